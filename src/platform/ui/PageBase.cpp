/*
 * Opens a page by activating its container before the search and CallStart, so the page starts on
 * a shown object.
 */
#include "platform/ui/PageBase.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void PageBase::Open(GameObject* container) {
    if (!container) return;
    container->SetActive(true);
    if (auto* page = container->GetComponentInChildren<PageBase>(true)) page->CallStart();
    else LOGW("UI") << "page " << container->name() << " has no page component";
}

} // namespace engine

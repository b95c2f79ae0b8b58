/*
 * The container is activated before its page is searched for, so CallStart already finds it
 * switched on.
 */
#include "run/PageBase.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void PageBase::Open(engine::GameObject* container) {
    if (!container) return;
    container->SetActive(true);
    if (auto* page = container->GetComponentInChildren<PageBase>(true)) page->CallStart();
    else LOGW("UI") << "page " << container->name() << " has no page component";
}

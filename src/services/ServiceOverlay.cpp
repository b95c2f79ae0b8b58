/*
 * Finds the canvas holding the toast, busy indicator and dialog by its object name, or builds it,
 * so that later calls get the same one back.
 */
#include "services/ServiceOverlay.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiFactory.h"
#include "services/AlertDialogPopup.h"
#include "services/BusyIndicator.h"
#include "services/ToastPopupScript.h"

ServiceOverlay* ServiceOverlay::Of(engine::World& world) {
    // An object of this name that lacks the component does not count; a new canvas is then built
    // beside it.
    if (engine::GameObject* existing = world.Find("ServiceOverlay"))
        if (auto* overlay = existing->GetComponent<ServiceOverlay>()) return overlay;
    engine::GameObject* canvas = engine::Ui::CreateCanvas(world, "ServiceOverlay", kSortOrder);
    canvas->DontDestroyOnLoad();
    auto* overlay = canvas->AddComponent<ServiceOverlay>();
    // Later children cover earlier ones: the toast stays readable over the busy indicator and
    // the dialog.
    overlay->busy = BusyIndicator::Build(canvas);
    overlay->dialog = AlertDialogPopup::Build(canvas);
    overlay->toast = ToastPopupScript::Build(canvas);
    return overlay;
}

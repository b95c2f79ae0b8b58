#include "run/KeyShortcuts.h"

#include "platform/core/World.h"
#include "run/PageMainGame.h"
#include "services/AlertDialogPopup.h"
#include "services/CorvelLibHandler_Corvel.h"
#include "services/ServiceOverlay.h"
#include "state/Modules.h"

void KeyShortcuts::Update() {
    PageMainGame* page = PageMainGame::Current();
    if (!page || world().time().timeScale == 0) return;
    const engine::Input& in = world().input();
    if (Modules::statusGame == StatusGame::menu) {
        // A page or popup over the menu takes the keys' place of the finger: only a bare menu
        // starts a run.
        CorvelLibHandler_Corvel* bridge = CorvelLibHandler_Corvel::Instance;
        if (bridge && !bridge->StackManager.empty()) return;
        ServiceOverlay* overlay = ServiceOverlay::Of(world());
        if (overlay && overlay->dialog && overlay->dialog->IsOpen()) return;
        if (in.GetKeyDown(engine::Key::Up) || in.GetKeyDown(engine::Key::Enter)) page->ClickPlayGame(true);
        return;
    }
    if (Modules::statusGame == StatusGame::play && in.GetKeyDown(engine::Key::Space)) {
        // Two presses on one spot, through the same recognition a finger goes through.
        engine::vec2 centre = in.ScreenSize() * 0.5f;
        page->InputButtonDown(centre);
        page->InputButtonUp();
        page->InputButtonDown(centre);
        page->InputButtonUp();
    }
}

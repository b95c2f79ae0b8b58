#include "run/KeyShortcuts.h"

#include "effects/GameUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "run/MainGamePages.h"
#include "run/PageMainGame.h"
#include "services/AlertDialogPopup.h"
#include "services/CorvelLibHandler_Corvel.h"
#include "services/ServiceOverlay.h"
#include "state/Modules.h"

namespace {

engine::GameObject* RunButton(const char* name) {
    engine::Transform* t = Modules::containButtonBuy ? Modules::containButtonBuy->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

} // namespace

void KeyShortcuts::Update() {
    PageMainGame* page = PageMainGame::Current();
    if (!page) return;
    const engine::Input& in = world().input();
    ServiceOverlay* overlay = ServiceOverlay::Of(world());
    bool dialogOpen = overlay && overlay->dialog && overlay->dialog->IsOpen();
    // A page over the menu or the run (the pause page among them, while time stands still)
    // takes Enter as the tap on its first button; the exit question keeps its own keys.
    if (in.GetKeyDown(engine::Key::Enter) && !dialogOpen && ContinueTopMainGamePage()) return;
    if (world().time().timeScale == 0) return;
    if (Modules::statusGame == StatusGame::menu && !Modules::mPlayStart) {
        // A page or popup over the menu takes the keys' place of the finger: only a bare menu
        // starts a run.
        CorvelLibHandler_Corvel* bridge = CorvelLibHandler_Corvel::Instance;
        if (bridge && !bridge->StackManager.empty()) return;
        if (dialogOpen) return;
        if (in.GetKeyDown(engine::Key::Up) || in.GetKeyDown(engine::Key::Enter)) page->ClickPlayGame(true);
        return;
    }
    if (page->IsStartSkippable()) {
        for (engine::Key k : {engine::Key::Up, engine::Key::Down, engine::Key::Left, engine::Key::Right, engine::Key::Space, engine::Key::Enter})
            if (in.GetKeyDown(k)) {
                page->SkipStart();
                return;
            }
        return;
    }
    if (Modules::statusGame != StatusGame::play) return;
    if (in.GetKeyDown(engine::Key::Space)) {
        // Two presses on one spot, through the same recognition a finger goes through.
        engine::vec2 centre = in.ScreenSize() * 0.5f;
        page->InputButtonDown(centre);
        page->InputButtonUp();
        page->InputButtonDown(centre);
        page->InputButtonUp();
    }
    if (in.GetKeyDown(engine::Key::H)) GameUi::Press(RunButton("headStart"));
    if (in.GetKeyDown(engine::Key::B)) GameUi::Press(RunButton("scoreBooster"));
    if (in.GetKeyDown(engine::Key::P)) GameUi::Press(page->buttonPause);
}

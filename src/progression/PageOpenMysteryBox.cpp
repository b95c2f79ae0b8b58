/*
 * Shows the registry's mystery box count on a plain page and routes its button onward by the next
 * page the run flow has set.
 */
#include "progression/PageOpenMysteryBox.h"

#include "effects/GameUi.h"
#include "state/Modules.h"

engine::GameObject* PageOpenMysteryBox::Build(engine::World& w, engine::GameObject* parent) {
    engine::GameObject* container = GameUi::Fill("containOpenBox", parent);
    auto* page = PlainPage::Make<PageOpenMysteryBox>(container, "PageOpenMysteryBox", GameUi::kOrange);
    page->title = "Mystery box";
    page->body = [] { return GameUi::Localised("Mystery boxes found") + ": " + std::to_string(Modules::totalMysteryBox); };
    page->primaryCaption = "Open";
    page->onPrimary = [] {
        // Without a results container even a ShowAchievement request falls back to the menu, so
        // the button still has somewhere to go.
        if (Modules::mNextPageOpenMysteryBox == NextPageOpenMysteryBox::ShowAchievement && Modules::containAchievement) {
            GameUi::Show(Modules::containOpenBox, false);
            engine::PageBase::Open(Modules::containAchievement);
        } else {
            Modules::ReturnToMenu();
        }
    };
    container->SetActive(false);
    return container;
}

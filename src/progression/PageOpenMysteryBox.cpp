#include "progression/PageOpenMysteryBox.h"

#include "run/RunLabels.h"
#include "run/RunUi.h"
#include "state/Modules.h"

engine::GameObject* PageOpenMysteryBox::Build(engine::World& w, engine::GameObject* parent) {
    engine::GameObject* container = RunUi::Fill(w, "containOpenBox", parent);
    auto* page = PlainPage::Make<PageOpenMysteryBox>(w, container, "PageOpenMysteryBox", RunUi::kOrange);
    page->title = "Mystery box";
    page->body = [] { return RunLabels::Localised("Mystery boxes found") + ": " + std::to_string(Modules::totalMysteryBox); };
    page->primaryCaption = "Open";
    page->onPrimary = [] {
        if (Modules::mNextPageOpenMysteryBox == NextPageOpenMysteryBox::ShowAchievement && Modules::containAchievement) {
            RunLabels::Show(Modules::containOpenBox, false);
            PageBase::Open(Modules::containAchievement);
        } else {
            Modules::ReturnToMenu();
        }
    };
    container->SetActive(false);
    return container;
}

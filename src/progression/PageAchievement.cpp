#include "progression/PageAchievement.h"

#include "effects/GameUi.h"
#include "platform/core/Mathf.h"
#include "state/Modules.h"

namespace {

std::string RunNumbers() {
    using GameUi::Localised;
    return Localised("Score") + " " + std::to_string(engine::Mathf::RoundToInt(Modules::scorePlayer)) + "\n" + Localised("Coins") + " " +
           std::to_string(Modules::coinPlayer) + "\n" + Localised("High Score") + " " +
           std::to_string(engine::Mathf::RoundToInt(Modules::totalScore));
}

} // namespace

engine::GameObject* PageAchievement::Build(engine::World& w, engine::GameObject* parent) {
    engine::GameObject* container = GameUi::Fill("containAchievement", parent);
    auto* page = PlainPage::Make<PageAchievement>(container, "PageAchievement", GameUi::kBlue);
    page->title = "Run over";
    page->body = RunNumbers;
    page->primaryCaption = "Menu";
    page->onPrimary = [] { Modules::ReturnToMenu(); };
    page->secondaryCaption = "Play again";
    page->onSecondary = [] {
        Modules::autoTapPlay = true;
        Modules::ReturnToMenu();
    };
    container->SetActive(false);
    return container;
}

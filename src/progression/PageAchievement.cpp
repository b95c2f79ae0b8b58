#include "progression/PageAchievement.h"

#include "platform/core/Mathf.h"
#include "run/RunLabels.h"
#include "run/RunUi.h"
#include "state/Modules.h"

namespace {

std::string RunNumbers() {
    return RunLabels::Localised("Score") + " " + std::to_string(engine::Mathf::RoundToInt(Modules::scorePlayer)) + "\n" + RunLabels::Localised("Coins") + " " +
           std::to_string(Modules::coinPlayer) + "\n" + RunLabels::Localised("High Score") + " " + std::to_string(engine::Mathf::RoundToInt(Modules::totalScore));
}

} // namespace

engine::GameObject* PageAchievement::Build(engine::World& w, engine::GameObject* parent) {
    engine::GameObject* container = RunUi::Fill(w, "containAchievement", parent);
    auto* page = PlainPage::Make<PageAchievement>(w, container, "PageAchievement", RunUi::kBlue);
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

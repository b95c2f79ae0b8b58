/*
 * Fills a plain page with the run's results and two ways out, both through the menu; the numbers
 * are read from the shared registry when the body function is called, not when the page is built.
 */
#include "progression/PageAchievement.h"

#include "effects/GameUi.h"
#include "platform/core/Mathf.h"
#include "services/PluginManager.h"
#include "state/Modules.h"

namespace {

std::string RunNumbers() {
    using GameUi::Localised;
    std::string text = Localised("Score") + " " + std::to_string(GameUi::ShownScore(Modules::scorePlayer)) + "\n" + Localised("Coins") +
                       " " + std::to_string(Modules::coinPlayer);
    // No best line until the player has one of their own.
    if (std::string best = GameUi::BestText(); !best.empty()) text += "\n" + Localised("High Score") + " " + best;
    return text;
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
        // Set before the return, so the flag is already up on the way to the menu; this is all
        // that separates the two buttons.
        Modules::autoTapPlay = true;
        Modules::ReturnToMenu();
    };
    container->SetActive(false);
    return container;
}

void PageAchievement::CallStart() {
    PlainPage::CallStart();
    // Without a plugin manager the page still shows, just without the advert request.
    if (PluginManager::Instance) PluginManager::Instance->ShowLevelCompletedInterstitialAd();
}

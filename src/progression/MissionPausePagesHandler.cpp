/*
 * Sets up one box that serves as the pause page or the missions page, depending on whether the
 * game is paused when the page starts.
 */
#include "progression/MissionPausePagesHandler.h"

#include "effects/GameUi.h"
#include "platform/core/Mathf.h"
#include "services/PluginManager.h"
#include "state/Modules.h"

engine::GameObject* MissionPausePagesHandler::Build(engine::World& w, engine::GameObject* parent) {
    return PlainPage::Make<MissionPausePagesHandler>(parent, "mMissionsPauseBox", GameUi::kPurple)->gameObject();
}

void MissionPausePagesHandler::CallStart() {
    bool paused = Modules::mInPause;
    title = paused ? "Paused" : "Missions";
    // The score is read whenever body is called, not captured here.
    if (paused) body = [] { return GameUi::Localised("Score") + " " + std::to_string(GameUi::ShownScore(Modules::scorePlayer)); };
    else body = [] { return GameUi::Localised("No missions yet"); };
    primaryCaption = paused ? "Resume" : "Close";
    secondaryCaption = paused ? "Home" : "";
    // Outside a pause the primary action is an empty function, so there is nothing to resume.
    onPrimary = paused ? std::function<void()>([] { Modules::ResumeFromPause(); }) : std::function<void()>();
    onSecondary = [] {
        Modules::HomeFromPause();
        if (PluginManager::Instance) PluginManager::Instance->ShowPauseToHomeInterstitalAd();
    };
    // Runs last so that the base page starts with the fields set above.
    PlainPage::CallStart();
}

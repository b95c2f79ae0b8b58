#include "progression/MissionPausePagesHandler.h"

#include "platform/core/Mathf.h"
#include "run/RunLabels.h"
#include "run/RunUi.h"
#include "state/Modules.h"

engine::GameObject* MissionPausePagesHandler::Build(engine::World& w, engine::GameObject* parent) {
    return PlainPage::Make<MissionPausePagesHandler>(w, parent, "mMissionsPauseBox", RunUi::kPurple)->gameObject();
}

void MissionPausePagesHandler::CallStart() {
    bool paused = Modules::mInPause;
    title = paused ? "Paused" : "Missions";
    if (paused) body = [] { return RunLabels::Localised("Score") + " " + std::to_string(engine::Mathf::RoundToInt(Modules::scorePlayer)); };
    else body = [] { return RunLabels::Localised("No missions yet"); };
    primaryCaption = paused ? "Resume" : "Close";
    secondaryCaption = paused ? "Home" : "";
    onPrimary = paused ? std::function<void()>([] { Modules::ResumeFromPause(); }) : std::function<void()>();
    onSecondary = [] { Modules::HomeFromPause(); };
    PlainPage::CallStart();
}

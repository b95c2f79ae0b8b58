#include "run/MainGamePages.h"

#include "platform/core/GameObject.h"
#include "progression/MissionPausePagesHandler.h"
#include "progression/PageAchievement.h"
#include "progression/PageOpenMysteryBox.h"
#include "progression/WelcomeBackOffer.h"
#include "run/PageHighScore.h"
#include "services/AgeConfirmationPopUp.h"
#include "state/Modules.h"
#include "state/SceneReferences.h"

namespace {

const MainGamePage kPages[] = {
    {&Modules::containHighScore, PageHighScore::Build, true},
    {&Modules::containAchievement, PageAchievement::Build, true},
    {&Modules::containOpenBox, PageOpenMysteryBox::Build, true},
    {&Modules::mMissionsPauseBox, MissionPausePagesHandler::Build, true},
    {&Modules::mWelcomeBackPopUp, WelcomeBackOffer::Build, false},
    {&Modules::mPopUpDOB, AgeConfirmationPopUp::Build, false},
};

} // namespace

std::span<const MainGamePage> MainGamePages() { return kPages; }

void BuildMainGamePages(engine::World& w, engine::GameObject* parent) {
    SceneReferences* refs = SceneReferences::On(parent);
    for (const MainGamePage& p : kPages) refs->Publish(p.slot, p.build(w, parent));
}

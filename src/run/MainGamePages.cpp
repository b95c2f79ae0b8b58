/*
 * One table ties registry fields to page builders, and the functions here walk it to build, list
 * and find pages. Building goes front to back and the search for the top page back to front, so
 * both rely on the same drawing order. Whether a page is open is read afresh from its objects,
 * with no separate list of open pages to keep in step.
 */
#include "run/MainGamePages.h"

#include "effects/GameUi.h"
#include "effects/PlainPage.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PageBase.h"
#include "progression/MissionPausePagesHandler.h"
#include "progression/PageAchievement.h"
#include "progression/PageOpenMysteryBox.h"
#include "progression/WelcomeBackOffer.h"
#include "run/MessageSaveMe.h"
#include "run/PageHighScore.h"
#include "run/PopupNotEnoughKeys.h"
#include "services/AgeConfirmationPopUp.h"
#include "state/Modules.h"
#include "state/SceneReferences.h"

namespace {

// Order matters here: with the high-score page and the mystery-box page both open, the mystery-box
// entry stands later and is the one TopMainGamePage returns.
const MainGamePage kPages[] = {
    {&Modules::mesSaveMeBox, MessageSaveMe::Build, true},
    {&Modules::mesNotEnoughKey, PopupNotEnoughKeys::Build, true},
    {&Modules::containHighScore, PageHighScore::Build, true},
    {&Modules::containAchievement, PageAchievement::Build, true},
    {&Modules::containOpenBox, PageOpenMysteryBox::Build, true},
    {&Modules::mMissionsPauseBox, MissionPausePagesHandler::Build, true},
    {&Modules::mWelcomeBackPopUp, WelcomeBackOffer::Build, false},
    {&Modules::mPopUpDOB, AgeConfirmationPopUp::Build, false},
};

// The page of an entry when it is shown: the holder and its page are both up.
engine::PageBase* ShownPage(const MainGamePage& p) {
    engine::GameObject* holder = *p.slot;
    if (!holder || !holder->activeInHierarchy()) return nullptr;
    // The search takes in inactive children, so a closed page under an active holder is found and
    // then rejected by its own state.
    engine::PageBase* page = holder->GetComponentInChildren<engine::PageBase>(true);
    return page && page->gameObject()->activeInHierarchy() ? page : nullptr;
}

} // namespace

std::span<const MainGamePage> MainGamePages() { return kPages; }

void BuildMainGamePages(engine::World& w, engine::GameObject* parent) {
    SceneReferences* refs = SceneReferences::On(parent);
    for (const MainGamePage& p : kPages) refs->Publish(p.slot, p.build(w, parent));
}

std::vector<std::string> OpenMainGamePages() {
    std::vector<std::string> names;
    for (const MainGamePage& p : kPages)
        if (ShownPage(p)) names.push_back((*p.slot)->name());
    return names;
}

engine::PageBase* TopMainGamePage() {
    for (auto it = std::rbegin(kPages); it != std::rend(kPages); ++it)
        if (engine::PageBase* page = ShownPage(*it)) return page;
    return nullptr;
}

bool ContinueTopMainGamePage() {
    engine::PageBase* page = TopMainGamePage();
    if (!page) return false;
    if (auto* plain = dynamic_cast<PlainPage*>(page)) return GameUi::Press(plain->primaryButton);
    if (auto* high = dynamic_cast<PageHighScore*>(page)) {
        high->TapToContinue();
        return true;
    }
    // Other page types report false, which leaves the key to the caller.
    return false;
}

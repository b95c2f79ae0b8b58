#include "run/RunStats.h"

#include <algorithm>

#include "platform/core/World.h"
#include "run/HeroController.h"
#include "state/Modules.h"

namespace {
RunStats* gCurrent = nullptr;

const char* CrashKindName(TypeFalling kind) {
    switch (kind) {
    case TypeFalling::front: return "front";
    case TypeFalling::back: return "back";
    case TypeFalling::backScene: return "backScene";
    default: return "policeCatch";
    }
}

} // namespace

RunStats* RunStats::Current() { return gCurrent; }

void RunStats::CountPickup(TypeItems kind) {
    if (gCurrent) ++gCurrent->pickups[TypeItemsName(kind)];
}

void RunStats::CountPowerUp(TypeItems kind) {
    if (gCurrent) ++gCurrent->powerUps[TypeItemsName(kind)];
}

void RunStats::CountRevive() {
    if (gCurrent) ++gCurrent->revives;
}

void RunStats::CountHoverboardUsed() {
    if (gCurrent) ++gCurrent->hoverboardsUsed;
}

void RunStats::Awake() {
    gCurrent = this;
    HeroController::crashed = [this](TypeFalling kind) {
        ++crashKinds[CrashKindName(kind)];
        if (kind != TypeFalling::front && kind != TypeFalling::back && kind != TypeFalling::backScene) ++chaserCatches;
        crashHeard_ = true;
    };
    HeroController::stumbled = [this](const std::string& cause) { ++stumbleCauses[cause]; };
}

void RunStats::OnDestroy() {
    if (gCurrent != this) return;
    gCurrent = nullptr;
    HeroController::crashed = nullptr;
    HeroController::stumbled = nullptr;
}

std::vector<float> RunStats::AllRunSeconds() const {
    std::vector<float> all = runSeconds;
    if (runNow_ > 0) all.push_back(runNow_);
    return all;
}

void RunStats::LateUpdate() {
    StatusGame s = Modules::statusGame;
    bool inRun = s == StatusGame::play || s == StatusGame::over || s == StatusGame::flyScene || s == StatusGame::bonusEffect || s == StatusGame::stop;
    if (inRun) {
        lastRunScore = Modules::scorePlayer;
        lastRunCoins = Modules::coinPlayer;
        bestRunScore = std::max(bestRunScore, lastRunScore);
    }
    bool over = s == StatusGame::over;
    bool wasOver = over_;
    if (over && !over_) {
        ++crashes;
        if (!crashHeard_) ++crashKinds["offTrack"];
        crashHeard_ = false;
    }
    over_ = over;
    // A run lasts while it is played; a revive carries it on, the menu ends it.
    if (s == StatusGame::play || s == StatusGame::flyScene || s == StatusGame::bonusEffect) runNow_ += world().time().deltaTime;
    if (s == StatusGame::menu && runNow_ > 0) {
        runSeconds.push_back(runNow_);
        runNow_ = 0;
    }
    HeroController* hero = Modules::mCurrentHeroController;
    if (!hero || hero->onlyShowMenu > 0) return;
    // A buffered move starts in the frame its predecessor ends, so the runner never looks idle
    // between them; each move heads for a lane of its own, and a new target is a new move.
    if (hero->mesStartMove && (!moving_ || hero->numberLaneNew != movingTo_)) ++laneChanges;
    if (hero->mesStartJump && !jumping_) ++jumps;
    if (hero->isDown && !rolling_) ++rolls;
    // A stumble steps the runner back; the one that lets the chaser catch up ends the run in the
    // same frame (a catch), and is a stumble all the same.
    bool caught = over && !wasOver && hero->statusHero == StatusHero::fallC;
    if ((hero->mesStartBack && !backing_ && s == StatusGame::play) || caught) ++stumbles;
    moving_ = hero->mesStartMove;
    movingTo_ = hero->numberLaneNew;
    jumping_ = hero->mesStartJump;
    rolling_ = hero->isDown;
    backing_ = hero->mesStartBack;
}

#include "run/RunStats.h"

#include <algorithm>

#include "run/HeroController.h"
#include "state/Modules.h"

namespace {
RunStats* gCurrent = nullptr;
}

RunStats* RunStats::Current() { return gCurrent; }

void RunStats::Awake() { gCurrent = this; }

void RunStats::OnDestroy() {
    if (gCurrent == this) gCurrent = nullptr;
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
    if (over && !over_) ++crashes;
    over_ = over;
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

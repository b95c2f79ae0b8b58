#include "run/RunStats.h"

#include <algorithm>

#include "run/HeroController.h"
#include "state/Modules.h"

namespace {
RunStats* gCurrent = nullptr;
}

RunStats* RunStats::Current() { return gCurrent; }

void RunStats::CountPickup(TypeItems kind) {
    if (gCurrent) ++gCurrent->pickups[TypeItemsName(kind)];
}

void RunStats::CountPowerUp(TypeItems kind) {
    if (gCurrent) ++gCurrent->powerUps[TypeItemsName(kind)];
}

void RunStats::CountHoverboardUsed() {
    if (gCurrent) ++gCurrent->hoverboardsUsed;
}

std::string RunStats::CountsJson(const std::map<std::string, long>& counts) {
    std::string out = "{";
    for (const auto& [name, n] : counts) {
        if (out.size() > 1) out += ", ";
        out += "\"" + name + "\": " + std::to_string(n);
    }
    return out + "}";
}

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
    if (over && !over_) ++crashes;
    over_ = over;
    HeroController* hero = Modules::mCurrentHeroController;
    if (!hero || hero->onlyShowMenu > 0) return;
    if (hero->mesStartMove && !moving_) ++laneChanges;
    if (hero->mesStartJump && !jumping_) ++jumps;
    if (hero->isDown && !rolling_) ++rolls;
    if (hero->mesStartBack && !backing_ && s == StatusGame::play) ++stumbles;
    moving_ = hero->mesStartMove;
    jumping_ = hero->mesStartJump;
    rolling_ = hero->isDown;
    backing_ = hero->mesStartBack;
}

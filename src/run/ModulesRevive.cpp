// The registry's revive operations: the doubling key price, paying it, bringing the runner back
// after a fatal crash and handing the run back to play once the revive jump is over.
#include <climits>

#include "effects/GameUi.h"
#include "platform/core/World.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "run/PageMainGame.h"
#include "run/RunStats.h"
#include "run/TerrainController.h"
#include "state/Modules.h"

// Doubles with each revive: timeSaveMe 0, 1, 2 give 1, 2, 4. 1 << 30 is the last power of two an
// int holds, so from 31 on the price stays at INT_MAX.
int Modules::RevivePrice() {
    if (timeSaveMe <= 0) return 1;
    if (timeSaveMe >= 31) return INT_MAX;
    return 1 << timeSaveMe;
}

bool Modules::HandleReborn() {
    int price = RevivePrice();
    if (totalKey < price) return false;
    // Uses the price read above, because RebornSuccess raises timeSaveMe and with it the next
    // price.
    totalKey -= price;
    SaveKey();
    RebornSuccess();
    return true;
}

// Shared by the paid and the free revive. It leaves statusGame at over; RebornGame sets it back to
// play later and acts only from that state.
void Modules::RebornSuccess() {
    mRespawn = true;
    HeroController* hero = mCurrentHeroController;
    if (hero) hero->ResetItemUse();
    RebornGameReset();
    if (hero) {
        hero->ReStart();
        hero->Invoke("SetAniRespawn", 0.1f, [hero] { hero->SetAniRespawn(); });
    }
    PlayAudioClipFree(audioParReborn, false);
    // Comes after ReStart because the clearing is centred on the runner's current position.
    RemovingImmediateObstacles();
    if (PageMainGame* page = PageMainGame::Current())
        if (EnemyController* chaser = page->Chaser()) chaser->ReStart(false);
    if (hero) hero->statusHero = StatusHero::run;
    UpdateIndexRunTerrain();
    RunStats::CountRevive();
}

void Modules::RebornGameReset() {
    speedAddMoreUse = 1;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    distanceEnemy = 2;
    if (timeSaveMe < INT_MAX) ++timeSaveMe;
    GameUi::Show(panelCrackGlass, false);
    runGameOverEffect = false;
    getPointFirst = false;
}

void Modules::RebornGame() {
    if (statusGame != StatusGame::over) return;
    speedGame -= 0.35f;
    if (speedGame < minSpeedGame) speedGame = minSpeedGame;
    if (TerrainController* track = TerrainController::Current()) {
        // The direct call below replaces the scheduled one, so the lowered speed applies at once.
        track->CancelInvoke("UpdateSpeedMap");
        track->UpdateSpeedMap();
    }
    statusGame = StatusGame::play;
}

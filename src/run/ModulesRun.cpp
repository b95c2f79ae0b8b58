// The registry's run-flow operations: return to the menu, game over, the resume point, the
// bonus-road banner, the clearing around the runner, and the sound helpers the run uses.
#include <algorithm>
#include <cmath>

#include "effects/GameUi.h"
#include "localisation/AllLanguages.h"
#include "platform/core/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/ui/PageBase.h"
#include "platform/ui/UiClone.h"
#include "run/BarrierController.h"
#include "run/BarrierInformation.h"
#include "run/HeroController.h"
#include "run/HighItemsController.h"
#include "run/ItemInformation.h"
#include "run/PageMainGame.h"
#include "run/TerrainController.h"
#include "run/TimedDestroy.h"
#include "state/GameDataHandler.h"
#include "state/Modules.h"

namespace {

// Set once a run is banked; the next return to the menu clears it, so a second exit for the same
// run (a fall out of the world racing a crash, a quit on the results page) banks nothing.
bool gRunBanked = false;

// Null without a current world, so callers check it before playing anything.
engine::AudioSystem* Audio() {
    engine::World* w = engine::World::Current();
    return w ? w->services().audio : nullptr;
}

double Now() {
    engine::World* w = engine::World::Current();
    return w ? w->time().time : 0.0;
}

} // namespace

// Clears the state of one run but leaves saved totals such as totalCoin and totalScore alone. The
// run's coins and score are dropped here, so BankRun has to come first if they are to count.
void Modules::ResetGame() {
    statusGame = StatusGame::menu;
    speedGame = minSpeedGame;
    speedAddMoreUse = 1;
    scorePlayer = 0;
    coinPlayer = 0;
    xPointPlayer = 1;
    numberXpoint = 1;
    // Brings the revive price back to 1 key.
    timeSaveMe = 0;
    distanceEnemy = 1;
    totalMysteryBox = 0;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    allowUseHoverbike = true;
    insideTunnel = false;
    if (HighItemsController* air = HighItemsController::Current()) air->ResetAllItems();
    startBonusRoad = false;
    mRespawn = false;
    pitchCoin = 0.95f;
    oldTime = 0;
    runGameOverEffect = false;
    getPointFirst = false;
    gRunBanked = false;
    ResetMissions();
    ResetChallenge();
    GameUi::Show(panelCrackGlass, false);
    for (GameObject* p : {panelHighScoreNow, panelViewEnemy, panelBonus, panelBGEffectBonus, panelTextEffectBonus, panelTextEffectWinLose,
                          parentResultOnline})
        GameUi::Show(p, false);
    // While the guide is switched on, every run starts it over: step 0, all its children visible
    // and the arrow unturned.
    if (gameGuide == "YES") {
        stepGuide = 0;
        if (panelGameGuide) {
            for (engine::Transform* c : panelGameGuide->transform()->children()) c->gameObject()->SetActive(true);
            if (engine::Transform* t = panelGameGuide->transform()->Find("ArrowGuide")) t->SetLocalEulerAngles(engine::vec3(0.0f));
        }
    }
    engine::World* w = engine::World::Current();
    // Clears buy buttons and power-up panels left over from the last run; SetPanelShowItem puts
    // its panels under containMesItems.
    for (GameObject* holder : {containButtonBuy, containMesItems})
        if (holder && w)
            for (engine::Transform* c : holder->transform()->children()) w->Destroy(c->gameObject());
    GameUi::Set(textXPointPlay, "x" + std::to_string(xPointPlayer));
}

// Adds the run to the saved totals once. A second call for the same run, or a call from the menu,
// returns false and changes nothing, so coins are not added twice.
bool Modules::BankRun() {
    if (gRunBanked || statusGame == StatusGame::menu) return false;
    gRunBanked = true;
    UpdateIndexRunTerrain();
    totalCoin += coinPlayer;
    SaveCoin();
    // Pickups add keys and stocks to their totals straight away; they are written with the run.
    SaveKey();
    SaveSkis();
    SaveHeadStart();
    SaveScoreBooster();
    // A score that only equals the best is not a new best.
    if (scorePlayer > totalScore) {
        totalScore = scorePlayer;
        SaveScore();
    }
    GameDataHandler::SaveNow();
    return true;
}

void Modules::HandleGameOver() {
    // Has to be read before BankRun, which raises totalScore to the new score: 500 against a best
    // of 400 is a new best here, but afterwards the test would compare 500 with 500.
    bool newBest = scorePlayer > totalScore;
    if (!BankRun()) {
        LOGW("Run") << "game over for a run that was already banked; no page opens";
        return;
    }
    GameUi::Show(containMainGame, false);
    // One page opens, and a new best goes first: the mystery box page is chosen here only when the
    // score set no record.
    if (newBest) {
        engine::PageBase::Open(containHighScore);
    } else if (totalMysteryBox >= 1) {
        mNextPageOpenMysteryBox = NextPageOpenMysteryBox::ShowAchievement;
        engine::PageBase::Open(containOpenBox);
    } else {
        engine::PageBase::Open(containAchievement);
    }
}

void Modules::ReturnToMenu() {
    if (PageMainGame* page = PageMainGame::Current()) page->ResetGame();
}

void Modules::ResumeFromPause() {
    if (PageMainGame* page = PageMainGame::Current()) page->ResumeFromPause();
}

void Modules::HomeFromPause() {
    if (engine::World* w = engine::World::Current()) w->time().timeScale = 1;
    mInPause = false;
    // Banked before the return to the menu: BankRun refuses once statusGame is menu, and ResetGame
    // zeroes the coins and score it adds.
    BankRun();
    autoTapPlay = false;
    ReturnToMenu();
    ResetOneRunMissionData();
}

// Stores where on the track the run stands. BankRun calls it at the end of a run and RebornSuccess
// after each revive, so it also runs in the middle of a run.
void Modules::UpdateIndexRunTerrain() {
    TerrainController* track = TerrainController::Current();
    if (!track) return;
    // Four values packed in one vector: x the terrain type, y the terrain index, z the terrain's
    // point and w the runner's point.
    engine::vec4 v = track->GetPointRunTerrain();
    // A negative index means there is no position to store; the one saved earlier stays.
    if (engine::Mathf::RoundToInt(v.y) < 0) return;
    indexTypeTerrain = engine::Mathf::RoundToInt(v.x);
    indexRunTerrain = engine::Mathf::RoundToInt(v.y);
    pointRunTerrain = v.z;
    pointHeroTerrain = v.w;
    listCodeTerrain = track->listCodeTerrain;
    // Done before the saves below, so the zeroed point is what gets written. Runner and track go
    // back to the start together to match it.
    if (track->SavedChainRestarts()) {
        pointRunTerrain = 0;
        if (mainCharacter) mainCharacter->transform()->SetPosition(engine::vec3(0.0f));
        track->ResetTerrain();
    }
    SaveIndexTypeTerrain();
    SaveIndexRunTerrain();
    SavePointRunTerrain();
    SavePointHeroTerrain();
    SaveCodeRunTerrain();
}

// 1 shows the losing text, 0 the winning one, and any other value the bonus road announcement.
void Modules::ShowMessageBonusRoad(int typeMessage) {
    if (!panelTextEffectBonus) return;
    // A win or loss text stays until its panel is hidden; an announcement may be replaced at once.
    if (panelTextEffectBonus->activeSelf() && (oldTypeMessage == 0 || oldTypeMessage == 1)) return;
    panelTextEffectBonus->SetActive(true);
    const AllLanguages::Phrase* top = &AllLanguages::playBonus;
    const AllLanguages::Phrase* down = &AllLanguages::playRoad;
    if (typeMessage == 1) {
        top = &AllLanguages::playLoseTop;
        down = &AllLanguages::playLoseDown;
    } else if (typeMessage == 0) {
        top = &AllLanguages::playWinTop;
        down = &AllLanguages::playWinDown;
    }
    auto& kids = panelTextEffectBonus->transform()->children();
    if (kids.size() >= 2) {
        GameUi::Set(kids[0]->gameObject(), AllLanguages::Text(*top, indexLanguage));
        GameUi::Set(kids[1]->gameObject(), AllLanguages::Text(*down, indexLanguage));
    } else {
        // A panel without two text children takes both lines itself.
        GameUi::Set(panelTextEffectBonus, AllLanguages::Text(*top, indexLanguage) + "\n" + AllLanguages::Text(*down, indexLanguage));
    }
    oldTypeMessage = typeMessage;
}

void Modules::ShowPanelEffectAddPoint(int pointAdd, engine::vec3 location, GameObject* parent, float timeDestroy) {
    if (!panelEffectAddPoint || !parent) return;
    GameObject* copy = engine::Ui::Instantiate(*panelEffectAddPoint, parent->transform(), location);
    if (!copy) return;
    copy->SetActive(true);
    if (engine::Transform* t = copy->transform()->FindDeep("TextXPoint")) GameUi::Set(t->gameObject(), "+" + std::to_string(pointAdd));
    // The copy removes itself after `timeDestroy`; the template is left for the next call.
    copy->AddComponent<TimedDestroy>(timeDestroy);
}

// Any other value of itemBonusViewAds grants nothing. Hoverboards are capped at maxHoverboard,
// keys are not.
void Modules::RewardKeysSkis() {
    if (itemBonusViewAds == "Skis") {
        int add = engine::Random::Range(engine::Mathf::RoundToInt(numberSkisBonus.x), engine::Mathf::RoundToInt(numberSkisBonus.y));
        AddCapped(totalSkis, add, maxHoverboard);
        SaveSkis();
    } else if (itemBonusViewAds == "Key") {
        totalKey += engine::Random::Range(engine::Mathf::RoundToInt(numberKeyBonus.x), engine::Mathf::RoundToInt(numberKeyBonus.y));
        SaveKey();
    }
}

void Modules::RemovingImmediateObstacles() {
    if (!mainCharacter) return;
    static std::vector<engine::Collider*> found;
    // Brings moves made earlier in this step to the physics side, so the query sees the runner
    // where the revive has put it.
    engine::Physics::SyncTransforms();
    // The radius grows with speed, since a faster runner needs more clear track: a range of 10 at
    // speed 1.5 clears 15 units.
    engine::Physics::OverlapSphere(mainCharacter->transform()->position(), rangeReborn * speedGame, found);
    for (engine::Collider* c : found) {
        GameObject* o = c->gameObject();
        if (auto* b = o->GetComponent<BarrierInformation>()) {
            if (b->parentBarrier && !b->neverDestroy) {
                if (auto* ctrl = b->parentBarrier->GetComponent<BarrierController>()) ctrl->ResetBarrier();
                // Water is reset but stays visible, while other barriers disappear. Those marked
                // neverDestroy are not touched at all.
                if (!b->isWater) b->parentBarrier->SetActive(false);
            }
        } else if (auto* item = o->GetComponent<ItemInformation>()) {
            // Gates and tunnel markers stay in place; other items around the runner are reset and
            // hidden.
            if (item->typeItem != TypeItems::nextGate && item->typeItem != TypeItems::startTunner && item->typeItem != TypeItems::endTunner) {
                item->ResetItem();
                o->SetActive(false);
            }
        }
    }
}

void Modules::PlayAudioClipFree(const std::string& clip, bool typeCoin) {
    if (clip.empty() || volumeAction <= 0) return;
    engine::AudioSystem* audio = Audio();
    float now = static_cast<float>(Now());
    if (typeCoin) {
        // Coin sounds less than 0.1 s after the last one played are dropped, and within 0.5 s the
        // pitch climbs a notch up to maxPitchCoin. Coins at 1.00, 1.05 and 1.12 s play, drop, and
        // play higher. After a longer gap the pitch starts again from minPitchCoin.
        if (oldTimePlayCoin != 0 && now - oldTimePlayCoin < 0.1f) return;
        if (oldTime != 0 && now - oldTime < 0.5f) pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
        else pitchCoin = minPitchCoin;
        oldTime = now;
    }
    if (!audio) return;
    float pitch = typeCoin ? pitchCoin : 1.0f;
    if (audioSource.empty()) {
        audio->PlayEffect(clip, volumeAction, pitch);
    } else {
        // With a slot list, its length caps how many effects sound at once: 0 or a finished voice
        // is free, and when all are busy the new sound is dropped. An empty list sets no cap.
        auto slot = std::find_if(audioSource.begin(), audioSource.end(), [&](int v) { return v == 0 || !audio->IsPlaying(v); });
        if (slot == audioSource.end()) return;
        *slot = audio->PlayEffect(clip, volumeAction, pitch);
    }
    if (typeCoin) oldTimePlayCoin = now;
}

void Modules::PlayAudioClipLoop(const std::string& clip, GameObject* tran) {
    (void)tran;  // one music channel: the object only says who owns the music
    engine::AudioSystem* audio = Audio();
    // An empty clip leaves the current music playing.
    if (!audio || clip.empty()) return;
    audio->SetMusicVolume(volumeBackground);
    audio->PlayMusic(clip, true);
}

void Modules::SetAllowHoverbike(bool valueSet) {
    if (allowUseHoverbike == valueSet) return;
    // Set before the container check, so the flag holds even when there are no buttons to update.
    allowUseHoverbike = valueSet;
    if (!containButtonBuy) return;
    for (engine::Transform* c : containButtonBuy->transform()->children()) {
        if (c->gameObject()->name() != "headStart") continue;
        if (engine::Transform* lock = c->Find("IconLock")) {
            lock->gameObject()->SetActive(!valueSet);
            for (engine::Transform* l : lock->children()) l->gameObject()->SetActive(!valueSet);
        }
    }
}

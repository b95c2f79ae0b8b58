#include "run/PageMainGame.h"

#include <algorithm>
#include <cmath>

#include "effects/GameUi.h"
#include "localisation/AllLanguages.h"
#include "localisation/LanguageHandler.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/ui/PageBase.h"
#include "platform/ui/PopupAnimator.h"
#include "run/CameraController.h"
#include "run/ChangeHeightFog.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "run/MainGamePages.h"
#include "run/MessageSaveMe.h"
#include "run/RunnerFactory.h"
#include "run/TerrainController.h"
#include "run/characters/CharacterTable.h"
#include "services/BackKeyStack.h"
#include "services/PluginManager.h"
#include "state/GameData.h"
#include "state/GameDataHandler.h"
#include "state/Modules.h"

using engine::GameObject;

namespace {
PageMainGame* gCurrent = nullptr;

std::string Text(const std::string& key) { return GameUi::Localised(key); }

// The back-key entry of a run in play: the back key pauses.
constexpr const char* kPauseEntry = "PauseGame";
// The camera animator's swing from the menu to the run and the run view it ends in.
constexpr const char* kCameraSwing = "CameraMenuToRun";
constexpr const char* kCameraRunView = "CameraMenuRun";
// Seconds of the walk into place left over that count as none: far below a frame, far above
// what float sums of frame times drift by.
constexpr float kWalkRounding = 1e-4f;
} // namespace

PageMainGame* PageMainGame::Current() { return gCurrent; }

HeroController* PageMainGame::Hero() const { return Modules::mCurrentHeroController; }

EnemyController* PageMainGame::Chaser() const { return createEnemyLeft ? createEnemyLeft->GetComponent<EnemyController>() : nullptr; }

void PageMainGame::Awake() {
    gCurrent = this;
    originSwipeDistX = minSwipeDistX;
    originSwipeDistY = minSwipeDistY;
    Modules::applySwipeSensitivity = [this](int offset) {
        minSwipeDistX = originSwipeDistX + static_cast<float>(offset);
        minSwipeDistY = originSwipeDistY + static_cast<float>(offset);
    };
    Modules::UpdateValueSensitivity();
    HeroController::guideStepDone = [this](int step) { GuideStepDone(step); };
    // 2 s after a fatal crash the revive offer opens; a scene built without it ends the run then.
    HeroController::startShowMessage = [] {
        if (Modules::statusGame != StatusGame::over) return;
        if (MessageSaveMe* offer = MessageSaveMe::Current()) offer->StartShowMessage();
        else Modules::HandleGameOver();
    };
    HeroController::rebornGame = [] { Modules::RebornGame(); };
    if (!makeRunner) makeRunner = BuildRunner;
    if (!makeChaser) makeChaser = BuildChaser;
    pauseListener_ = engine::Application::AddPauseListener([this](bool paused) {
        if (paused) OnApplicationPause();
    });
    if (animation)
        animation->onComplete.AddListener([this](const std::string& trigger) {
            if (trigger == "TriPlay" && Modules::statusGame == StatusGame::menu && Modules::mPlayStart) StartMainGame();
        });
}

void PageMainGame::OnDestroy() {
    engine::Application::RemovePauseListener(pauseListener_);
    BackKeyStack::Remove(kPauseEntry);
    if (gCurrent == this) gCurrent = nullptr;
    HeroController::guideStepDone = nullptr;
    HeroController::startShowMessage = nullptr;
    HeroController::rebornGame = nullptr;
    Modules::applySwipeSensitivity = nullptr;
    // The runner goes with the scene; the registry must not keep pointing at it.
    Modules::mainCharacter = nullptr;
    Modules::mCurrentHeroController = nullptr;
}

void PageMainGame::Start() {
    ResetGame();
    GameData* data = GameDataHandler::Current();
    if (data && data->mUserDOBYearSaved) {
        if (data->mCanShowWelcomeBack) engine::PageBase::Open(Modules::mWelcomeBackPopUp);
    } else {
        engine::PageBase::Open(Modules::mPopUpDOB);
    }
    if (data) data->mCanShowWelcomeBack = true;
    Modules::mEnteredGame = false;
    // A rewarded advert is loaded ahead, so the first revive or reward offer can show one.
    if (PluginManager* hub = PluginManager::Instance) hub->RequestRewardedVideoAd();
    started_ = true;
}

bool PageMainGame::IsMenuShown() const {
    return started_ && containUIMenu && containUIMenu->activeInHierarchy() && Modules::statusGame == StatusGame::menu && !Modules::mPlayStart;
}

void PageMainGame::ResetGame() {
    engine::World& w = world();
    w.time().timeScale = 1;
    countdown_ = -1;
    GameUi::Show(countTimeResume, false);
    mesAniStart = false;
    BackKeyStack::Remove(kPauseEntry);
    GameUi::Show(Modules::parSpeedFly, false);
    GameUi::Show(containUIMenu, true);
    Modules::ArrangeFooterBanner(mPanelFooterMenu);
    GameUi::Show(containUIPlay, false);
    if (GameData* data = GameDataHandler::Current())
        if (data->TargetCountRandomGift == 0) data->TargetCountRandomGift = engine::Random::Range(2, 5);
    GameUi::Set(Modules::textCoinPlay, "0");
    if (!Modules::audioMenuBackgrond.empty())
        Modules::PlayAudioClipLoop(Modules::audioMenuBackgrond[engine::Random::Range(0, static_cast<int>(Modules::audioMenuBackgrond.size()))],
                                   gameObject());
    if (animation) {
        animation->SetEnabled(true);
        animation->SetTrigger("TriReset");
    }
    GameUi::Show(Modules::containMainGame, true);
    for (const MainGamePage& p : MainGamePages())
        if (p.closedByMenu) GameUi::Show(*p.slot, false);
    Modules::ResetGame();
    if (gameGuideShown()) ShowGuideText(Text("SWIPE LEFT"), 0, true);
    Modules::mMysteryBox = MysteryBox::PreRegularChestBox;
    Modules::mPreMysteryBoxEventCollected = false;
    Modules::mPlayStart = false;
    if (TerrainController* track = TerrainController::Current()) track->ResetTerrain();
    if (engine::Camera* cam = engine::Camera::Main()) {
        if (auto* follow = cam->gameObject()->GetComponent<CameraController>()) follow->CallStart();
        if (auto* fog = cam->gameObject()->GetComponent<ChangeHeightFog>()) {
            fog->ResetValue();
            fog->SetEnabled(false);
        }
    }
    CreateCharacters();
    // The best pill shows once the player has a best of their own.
    std::string best = GameUi::BestText();
    GameUi::Set(textBestMenu, best);
    for (engine::GameObject* o : {textBestMenu, bestMenuBack, bestMenuIcon}) GameUi::Show(o, !best.empty());
    GameUi::Set(textCoinMenu, std::to_string(Modules::totalCoin));
    if (PluginManager* hub = PluginManager::Instance) hub->SetReachedPage("menu_page");
    CheckTapNow();
}

bool PageMainGame::gameGuideShown() const { return Modules::gameGuide == "YES" && Modules::panelGameGuide; }

void PageMainGame::CreateCharacters() {
    engine::World& w = world();
    int index = Modules::GetInt(Modules::codeHeroUse) - 1;
    if (index < 0 || index >= CharacterTable::Count()) {
        LOGW("Run") << "selected character " << Modules::codeHeroUse << " is unknown; showing the first";
        index = 0;
    }
    // One runner and one chaser live as long as the scene: the camera and the chaser keep
    // pointers to the runner, so it is dressed and placed again rather than made anew.
    if (!Modules::mainCharacter && makeRunner) makeRunner(w);
    if (HeroController* hero = Hero()) {
        hero->transform()->SetPosition(engine::vec3(0, Modules::pointHeroTerrain, 0));
        hero->HeroCostume(index, false);
        hero->transform()->SetEulerAngles(mRotationCharMenu);
        hero->mHeroNow = index;
        hero->CancelInvoke();
        hero->CallAniIdlesLoop();
    }
    if (!createEnemyLeft && makeChaser) createEnemyLeft = makeChaser(w);
    if (createEnemyLeft) {
        createEnemyLeft->transform()->SetPosition(pointStartEnemyLeft + engine::vec3(0, Modules::pointHeroTerrain, 0));
        createEnemyLeft->transform()->SetEulerAngles(engine::vec3(0.0f));
        if (EnemyController* e = Chaser()) e->CallAniMenu(e->aniIdleStart, 1);
    }
}

void PageMainGame::CheckTapNow() {
    if (!Modules::autoTapPlay) return;
    Modules::autoTapPlay = false;
    ClickPlayGame(false);
}

void PageMainGame::ClickPlayGame(bool playAudio) {
    // One press per visit of the menu: the menu animates away and the run starts at its end.
    if (Modules::statusGame != StatusGame::menu || Modules::mPlayStart || mesAniStart) return;
    if (HeroController* hero = Hero()) hero->transform()->SetEulerAngles(engine::vec3(0.0f));
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::PlayAudioClipFree(Modules::audioPoStart, false);
    int theme = static_cast<int>(Modules::Theme());
    static const std::string* clips[] = {&Modules::audioPlayBgBeachExb, &Modules::audioPlayBgWaterOnRoad, &Modules::audioPlayBgBeach,
                                         &Modules::audioPlayBgVillage,  &Modules::audioPlayBgCity,        &Modules::audioPlayBgSnow};
    Modules::mAudioCurrentTheme = *clips[theme >= 0 && theme < 6 ? theme : 0];
    Modules::PlayAudioClipLoop(Modules::mAudioCurrentTheme, gameObject());
    GameUi::Show(containUIMenu, false);
    if (HeroController* hero = Hero()) {
        hero->CancelInvoke();
        if (hero->mHeroNow >= 0 && hero->mHeroNow < static_cast<int>(hero->Effect_Character.size()) && hero->Effect_Character[hero->mHeroNow])
            hero->Effect_Character[hero->mHeroNow]->SetActive(false);
    }
    Modules::mPlayStart = true;
    // From the press of play the back key belongs to the run: during the walk into place it
    // does nothing (rather than ask to quit), from play on it pauses.
    BackKeyStack::Push(kPauseEntry, [this] { ButtonPauseGameClick(); });
    if (GameData* data = GameDataHandler::Current())
        if (!data->mUIIntroCompleted && ++data->mUIIntroStep >= Modules::mUIIntroStepsTotal) data->mUIIntroCompleted = true;
    // A run started straight from a rebuilt track ("Play again") comes before the segments ahead
    // have put their content back a few objects a frame; finish that first, so the clearing
    // ahead of the runner is the same as from a menu the player lingered on.
    if (TerrainController* track = TerrainController::Current()) track->FinishPendingResets();
    Modules::RemovingImmediateObstacles();
    if (PluginManager* hub = PluginManager::Instance) {
        hub->RequestInterstitial();
        hub->SetReachedPage("menu_page_go");
    }
    ++runsStarted;
    playFrame_ = world().time().frameCount;
    bool fades = animation && animation->HasClip("TriPlay");
    if (engine::Animator* a = CameraAnimator()) {
        // The camera's swing lands as control comes: after the menu's fade and the walk in.
        float swing = a->StateLength(kCameraSwing);
        float budget = (fades ? animation->ClipLength("TriPlay") : 0.0f) + walkInSeconds;
        a->speed = swing > 0 && budget > 0 ? swing / budget : 1.0f;
        a->SetTrigger("TriPlay");
    }
    if (fades) animation->SetTrigger("TriPlay");
    else StartMainGame();
}

void PageMainGame::StartMainGame() {
    if (Modules::statusGame != StatusGame::menu) return;
    Modules::statusGame = StatusGame::start;
    SetupCharacterStart();
}

void PageMainGame::SetupCharacterStart() {
    Modules::PlayAudioClipFree(Modules::audioSurprise, false);
    HeroController* hero = Hero();
    if (hero) {
        pointHeroTarget = hero->transform()->position();
        engine::vec3 mark = hero->pointShowHero ? hero->pointShowHero->transform()->position() : pointHeroTarget;
        hero->transform()->SetPosition(engine::vec3(mark.x, Modules::pointHeroTerrain, mark.z));
        for (engine::GameObject* o : hero->listObjectHide)
            if (o) o->SetActive(false);
        // The design's clip at speed 1 sets the length; it plays faster to end on time.
        float len = hero->CallAniMenu(hero->clips.aniOhNoMenu, 1, false);
        startPace_ = len > 0 ? len / walkInSeconds : 1.0f;
        if (len > 0) hero->CallAniMenu(hero->clips.aniOhNoMenu, startPace_, false);
        timeAniStart = len > 0 ? walkInSeconds : 1.0f;
    } else {
        startPace_ = 1;
        timeAniStart = 1.0f;
    }
    runTimeAniStart = 0;
    mesAniStart = true;
    if (EnemyController* e = Chaser()) {
        e->CallAniMenu(e->aniIdleStart, 1);
        pointEnemyLeftTarget = engine::vec3(e->pointX, createEnemyLeft->transform()->position().y, e->pointZNear);
    }
}

void PageMainGame::SetupCharacterPlay() {
    if (HeroController* hero = Hero()) {
        hero->SetupShowMenu(0);
        hero->ReStart();
    }
    if (EnemyController* e = Chaser()) e->ReStart(false);
}

void PageMainGame::Update() {
    engine::World& w = world();
    if (countdown_ >= 0) {
        countdown_ -= w.time().unscaledDeltaTime;
        if (countdown_ < 0) {
            w.time().timeScale = 1;
            GameUi::Show(countTimeResume, false);
        } else {
            ShowCountdown();
        }
    }
    if (w.time().timeScale == 0) {
        oldSwipe.clear();
        firstSwipe = false;
        return;
    }
    if (mesAniStart) {
        // The walk lasts timeAniStart and no frame longer: the last frame walks only what is
        // left, and a remainder below a frame's rounding (sixty steps of 1/60 s add up to a hair
        // under a second in floats) is no reason to walk a whole extra frame.
        float left = timeAniStart - runTimeAniStart;
        if (left > kWalkRounding) {
            float dt = std::min(w.time().deltaTime, left);
            WalkIn(dt);
            runTimeAniStart += dt;
        } else {
            BeginPlay();
        }
    }
    // The keys that skipped the way in do nothing more.
    if (skipFrame_ == w.time().frameCount) return;
    const engine::Input& in = w.input();
    struct KeyMove {
        engine::Key key;
        const char* dir;
    };
    static constexpr KeyMove keys[] = {{engine::Key::Up, "up"}, {engine::Key::Down, "down"}, {engine::Key::Left, "left"}, {engine::Key::Right, "right"}};
    for (const KeyMove& k : keys) {
        if (in.GetKeyDown(k.key)) Swipe(k.dir);
        // A key's release ends its "press", as lifting a finger does, so the next key may be
        // buffered again.
        if (in.GetKeyUp(k.key) && oldSwipe == k.dir) oldSwipe.clear();
    }
}

void PageMainGame::WalkIn(float dt) {
    float step = 7.5f * startPace_ * dt;
    if (HeroController* hero = Hero())
        hero->transform()->SetPosition(engine::Mathf::MoveTowards(hero->transform()->position(), pointHeroTarget, step));
    if (createEnemyLeft)
        createEnemyLeft->transform()->SetPosition(engine::Mathf::MoveTowards(createEnemyLeft->transform()->position(), pointEnemyLeftTarget, step));
}

void PageMainGame::BeginPlay() {
    mesAniStart = false;
    if (HeroController* hero = Hero()) hero->transform()->SetPosition(pointHeroTarget);
    Modules::statusGame = StatusGame::play;
    GameUi::Show(containUIPlay, true);
    CreateButtonItemBuys();
    SetupCharacterPlay();
    Invoke("CheckAvatarEnemy", 1.0f, [] {
        // Until rivals exist the target is the player's own best, named as such.
        Modules::totalScoreNow = Modules::totalScore;
        if (Modules::panelHighScoreNow)
            if (engine::Transform* name = Modules::panelHighScoreNow->transform()->Find("TextHighScore"))
                GameUi::Set(name->gameObject(), AllLanguages::Text(AllLanguages::playHighScore, Modules::indexLanguage));
        // The points missing show from the start, not only from the first scoring frame.
        GameUi::Set(Modules::textHighScore, std::to_string(GameUi::ShownScore(Modules::totalScoreNow - Modules::scorePlayer)));
        GameUi::Show(Modules::panelHighScoreNow, true);
    });
    GameUi::Show(Modules::panelMissions, false);
    GameUi::Show(Modules::panelChallenge, false);
    if (Modules::gameGuide == "YES") {
        Modules::SetAllowHoverbike(false);
        GameUi::Show(Modules::panelGameGuide, true);
        ShowGuideText(Text("SWIPE LEFT"), 0, true);
        Modules::distanceEnemy = 2;
    } else {
        ShowMissionsChallenge();
    }
}

bool PageMainGame::IsStartSkippable() const {
    if (world().time().frameCount == playFrame_ || world().time().timeScale == 0) return false;
    return (Modules::statusGame == StatusGame::menu && Modules::mPlayStart) || mesAniStart;
}

void PageMainGame::SkipStart() {
    if (!IsStartSkippable()) return;
    skipFrame_ = world().time().frameCount;
    // Still fading the menu: the fade ends now, and its end begins the walk as it always does.
    if (Modules::statusGame == StatusGame::menu) {
        if (animation && animation->IsPlaying()) animation->FinishNow();
        if (Modules::statusGame == StatusGame::menu) StartMainGame();
    }
    if (!mesAniStart) return;
    // What the rest of the walk would have covered, then the end of the walk as it comes.
    WalkIn(std::max(0.0f, timeAniStart - runTimeAniStart));
    runTimeAniStart = timeAniStart;
    if (engine::Animator* a = CameraAnimator())
        if (!a->IsName(kCameraRunView) && a->HasState(kCameraRunView)) a->Play(kCameraRunView);
    BeginPlay();
}

engine::Animator* PageMainGame::CameraAnimator() const {
    engine::Camera* cam = engine::Camera::Main();
    return cam ? cam->gameObject()->GetComponent<engine::Animator>() : nullptr;
}

void PageMainGame::Swipe(const std::string& dir) {
    bool first = oldSwipe.empty();
    oldSwipe = dir;
    firstSwipe = false;
    if (HeroController* hero = Hero()) {
        if (dir == "right") hero->MoveRight(first);
        else if (dir == "left") hero->MoveLeft(first);
        else if (dir == "up") hero->MoveUp(first);
        else hero->MoveDown(first);
    }
    if (onMove) onMove(dir);
}

void PageMainGame::InputButtonDown(engine::vec2 position) {
    if (IsStartSkippable()) {
        SkipStart();
        return;
    }
    engine::vec2 screen = world().input().ScreenSize();
    float d = glm::length(position - oldTap);
    if (d <= screen.x / 480.0f * 10.0f) {
        if (HeroController* hero = Hero()) hero->UseSkis();
        // The hoverboard is the guide's fifth step; until the runner reports it, a double tap
        // with a board in stock completes it here.
        if (Modules::gameGuide == "YES" && Modules::stepGuide == 4 && Modules::statusGame == StatusGame::play && Modules::totalSkis >= 1)
            GuideStepDone(4);
        oldTap = engine::vec2(-1000.0f);
        if (onMove) onMove("doubletap");
    } else {
        oldTap = position;
        CancelInvoke("ResetDoubleTap");
        Invoke("ResetDoubleTap", 0.25f, [this] { ResetDoubleTap(); });
    }
    startPos = position;
    firstSwipe = true;
}

void PageMainGame::InputButtonStay(engine::vec2 position) {
    if (!firstSwipe || world().time().timeScale == 0) return;
    engine::vec2 screen = world().input().ScreenSize();
    float dx = std::fabs(position.x - startPos.x), dy = std::fabs(position.y - startPos.y);
    if (dx > dy) {
        if (dx <= minSwipeDistX * screen.x / 480.0f) return;
        float s = position.x - startPos.x;
        if (s > 0) Swipe("right");
        else if (s < 0) Swipe("left");
    } else {
        if (dy <= minSwipeDistY * screen.y / 800.0f) return;
        float s = position.y - startPos.y;
        if (s > 0) Swipe("up");
        else if (s < 0) Swipe("down");
    }
}

void PageMainGame::InputButtonUp() {
    firstSwipe = false;
    oldSwipe.clear();
}

void PageMainGame::ShowGuideText(const std::string& key, float arrow, bool showArrow, bool showIcon) {
    if (!Modules::panelGameGuide) return;
    if (engine::Transform* t = Modules::panelGameGuide->transform()->Find("TextGuide")) GameUi::Set(t->gameObject(), key);
    if (engine::Transform* a = Modules::panelGameGuide->transform()->Find("ArrowGuide")) {
        a->gameObject()->SetActive(showArrow);
        a->SetLocalEulerAngles(engine::vec3(0, 0, arrow));
    }
    if (engine::Transform* icon = Modules::panelGameGuide->transform()->Find("IconItemBuy")) icon->gameObject()->SetActive(showIcon);
}

void PageMainGame::GuideStepDone(int step) {
    if (Modules::gameGuide != "YES" || step != Modules::stepGuide) return;
    Modules::stepGuide = step + 1;
    switch (step) {
    case 0: ShowGuideText(Text("SWIPE RIGHT"), 180, true); break;
    case 1: ShowGuideText(Text("SWIPE UP"), 270, true); break;
    case 2: ShowGuideText(Text("SWIPE DOWN"), 90, true); break;
    case 3:
        ShowGuideText(Text("Double tap to") + "\n" + Text("use") + " <color=lime>" + Text("HoverboardCaps") + "</color>", 0, false);
        break;
    case 4:
        if (Modules::totalHeadStart >= 1) {
            Modules::SetAllowHoverbike(true);
            ShowGuideText(Text("To use") + " <color=lime>" + Text("HoverbikeCaps") + "</color>\n" + Text("Tap the button with the icon"), 0, false, true);
        } else {
            FinishGuide();
        }
        break;
    case 5: FinishGuide(); break;
    default: break;
    }
}

void PageMainGame::FinishGuide() {
    ShowGuideText(Text("Gorgeous moves") + "\n<color=lime>" + Text("Let's GO") + "</color>", 0, false);
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    Invoke("RemoveGuide", 1.0f, [this] {
        GameUi::Show(Modules::panelGameGuide, false);
        ShowMissionsChallenge();
    });
}

void PageMainGame::CreateButtonItemBuys() {
    GameObject* holder = Modules::containButtonBuy;
    if (holder) {
        auto ensure = [holder](const char* name, int stock, const std::function<GameObject*(GameObject*)>& make) {
            engine::Transform* t = holder->transform()->Find(name);
            if (!t && stock >= 1 && make) make(holder);
            if ((t = holder->transform()->Find(name))) {
                t->gameObject()->SetActive(stock >= 1);
                if (engine::Transform* n = t->Find("Number")) GameUi::Set(n->gameObject(), std::to_string(stock));
            }
        };
        ensure("headStart", Modules::totalHeadStart, makeButtonHeadStart);
        ensure("scoreBooster", Modules::totalScoreBooster, makeButtonScoreBooster);
        // With a head start the booster sits below it; alone it takes the middle.
        if (engine::Transform* b = holder->transform()->Find("scoreBooster"))
            b->SetLocalPosition(engine::vec3(0, Modules::totalHeadStart > 0 ? -95.0f : 0.0f, 0));
    }
    Modules::SetAllowHoverbike(false);
}

namespace {
// A run button's count after a use; the button goes once the stock is spent.
void ShowButtonStock(const char* name, int stock) {
    if (!Modules::containButtonBuy) return;
    engine::Transform* t = Modules::containButtonBuy->transform()->Find(name);
    if (!t) return;
    if (engine::Transform* n = t->Find("Number")) GameUi::Set(n->gameObject(), std::to_string(stock));
    if (stock < 1) t->gameObject()->SetActive(false);
}
} // namespace

void PageMainGame::ButtonHeadStartClick() {
    if (Modules::statusGame != StatusGame::play || !Modules::allowUseHoverbike) return;
    if (Modules::gameGuide == "YES") {
        if (Modules::stepGuide != 5) return;
        GuideStepDone(5);
    }
    if (Modules::totalHeadStart < 1) {
        ShowButtonStock("headStart", 0);
        return;
    }
    Modules::totalHeadStart -= 1;
    Modules::SaveHeadStart();
    ShowButtonStock("headStart", Modules::totalHeadStart);
    if (HeroController* hero = Hero()) hero->RunFunctionItem(TypeItems::hoverbike, hero->transform()->position().x, true);
}

void PageMainGame::ButtonScoreBoosterClick() {
    if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES") return;
    if (Modules::totalScoreBooster < 1) {
        ShowButtonStock("scoreBooster", 0);
        return;
    }
    Modules::totalScoreBooster -= 1;
    Modules::SaveScoreBooster();
    ShowButtonStock("scoreBooster", Modules::totalScoreBooster);
    if (HeroController* hero = Hero()) hero->RunFunctionItem(TypeItems::scoreBooster, hero->transform()->position().x, true);
}

void PageMainGame::ShowMissionsChallenge() {
    if (!Modules::dataMissionsUse.empty()) {
        Modules::UpdateValueMissions();
        GameUi::Show(Modules::panelMissions, true);
    }
    if (!Modules::dataChallengeUse.empty()) {
        Modules::UpdateValueChallenge();
        GameUi::Show(Modules::panelChallenge, true);
        Invoke("HideChallenge", 2.0f, [this] { GameUi::Show(Modules::panelChallenge, false); });
    }
}

void PageMainGame::HideCarPolice() { GameUi::Show(carPolice, false); }

void PageMainGame::ButtonPauseGameClick() {
    if (Modules::statusGame != StatusGame::play || world().time().timeScale == 0) return;
    BackKeyStack::Remove(kPauseEntry);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    world().time().timeScale = 0;
    countdown_ = -1;
    GameUi::Show(countTimeResume, false);
    Modules::mInPause = true;
    engine::PageBase::Open(Modules::mMissionsPauseBox);
}

void PageMainGame::ResumeFromPause() {
    Modules::mInPause = false;
    Modules::PlayAudioClipLoop(Modules::mAudioCurrentTheme, gameObject());
    GameUi::Show(Modules::mMissionsPauseBox, false);
    countdown_ = 3.0f;
    GameUi::Show(countTimeResume, true);
    ShowCountdown();
    // During the countdown the entry's pause does nothing (the time scale is still 0); from
    // the moment play goes on it pauses again.
    BackKeyStack::Push(kPauseEntry, [this] { ButtonPauseGameClick(); });
}

void PageMainGame::ShowCountdown() {
    int left = static_cast<int>(std::ceil(countdown_));
    GameUi::Set(textCountTime, Text("Resume in") + "\n" + std::to_string(left < 1 ? 1 : left));
}

void PageMainGame::OnApplicationPause() {
    if (Modules::statusGame != StatusGame::play) return;
    if (Modules::mMissionsPauseBox && Modules::mMissionsPauseBox->activeInHierarchy()) return;
    if (countdown_ >= 0) {
        // Sent away during the resume countdown: back to the pause page, not into play.
        countdown_ = -1;
        GameUi::Show(countTimeResume, false);
        BackKeyStack::Remove(kPauseEntry);
        Modules::mInPause = true;
        engine::PageBase::Open(Modules::mMissionsPauseBox);
        return;
    }
    ButtonPauseGameClick();
}

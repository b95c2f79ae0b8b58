#pragma once
// The main-game controller: one per main scene. It owns the loop menu -> start -> play -> game
// over -> result pages -> menu: the return to the menu (the run counters, the track rebuilt at
// the resume point, the characters made again), the press of play, the walk of runner and
// chaser into place, the first-run guide's panel, pausing, and the recognition of swipes, taps,
// double taps and arrow keys that drive the runner. Its screens (menu and HUD) are laid out by
// Build, in PageMainGameLayout.cpp; the pages around a run come from the scene's page table.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Mathf.h"

namespace engine {
class Animator;
class GameObject;
class PopupAnimator;
class World;
}
class HeroController;
class EnemyController;

class PageMainGame : public engine::Component {
public:
    // Builds the main game's screens under `parent` (the run's canvas): the touch area, the run's
    // HUD and the menu, each published into its registry field, and the controller itself on
    // their "CamContent" object, left inactive so that it wakes once the whole scene is built:
    // activate its object when the scene's pages are in place.
    static PageMainGame* Build(engine::World& w, engine::GameObject* parent);

    // The menu and the run's HUD (the HUD's texts and panels that other code reads are the
    // registry's fields: Modules::textScorePlay, Modules::panelGameGuide ...).
    engine::GameObject *containUIMenu = nullptr, *containUIPlay = nullptr, *mPanelFooterMenu = nullptr;
    engine::GameObject *textBestMenu = nullptr, *textCoinMenu = nullptr, *buttonPlay = nullptr, *buttonPause = nullptr;
    engine::GameObject *bestMenuBack = nullptr, *bestMenuIcon = nullptr;  // the best pill around textBestMenu
    // The resume countdown: the panel and its label ("Resume in" and the seconds left).
    engine::GameObject *countTimeResume = nullptr, *textCountTime = nullptr;
    // The menu's own animation ("TriPlay" takes the menu away, "TriReset" brings it back).
    engine::PopupAnimator* animation = nullptr;

    // Start animation.
    bool mesAniStart = false;
    float timeAniStart = 1.0f;
    float runTimeAniStart = 0;
    engine::vec3 pointHeroTarget{0.0f};
    engine::vec3 pointEnemyLeftTarget{0.0f};
    engine::vec3 pointStartEnemyLeft{0, 0, -30};
    engine::vec3 pointStartEnemyRight{0, 0, -30};
    engine::GameObject* createEnemyLeft = nullptr;
    engine::GameObject* carPolice = nullptr;
    engine::vec3 mRotationCharMenu{0, 180, 0};
    // Seconds from the menu's fade to control (the start clip and the walk play faster to fit).
    float walkInSeconds = 0.8f;
    // How the characters are made (the runner's factories unless a test replaces them).
    std::function<engine::GameObject*(engine::World&)> makeRunner;
    std::function<engine::GameObject*(engine::World&)> makeChaser;
    // Makes the head start button under the run's button holder (none: no button).
    std::function<engine::GameObject*(engine::GameObject* holder)> makeButtonHeadStart;
    // The same for the score booster button.
    std::function<engine::GameObject*(engine::GameObject* holder)> makeButtonScoreBooster;

    // Input.
    std::string oldSwipe;
    bool firstSwipe = false;
    float minSwipeDistX = 30, minSwipeDistY = 30;
    float originSwipeDistX = 30, originSwipeDistY = 30;
    engine::vec2 startPos{0.0f};
    engine::vec2 oldTap{-1000.0f, -1000.0f};

    // Run counters over the controller's life, for summaries.
    int runsStarted = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ResetGame();
    void ClickPlayGame(bool playAudio);
    void CheckTapNow();
    void StartMainGame();
    void SetupCharacterStart();
    void SetupCharacterPlay();
    void CreateCharacters();
    void ButtonPauseGameClick();
    // Leaves the pause page: a 3-2-1 countdown in real time, then play goes on.
    void ResumeFromPause();
    void ShowMissionsChallenge();
    void HideCarPolice();
    // Whether a run is on its way in (the menu fading, the walk into place): a tap or a key then
    // skips to play. Not on the frame of the press of play itself.
    bool IsStartSkippable() const;
    // Ends the way in at once, with everything where it would have been at its end: the walk
    // done, the camera in the run view, play begun. Nothing outside the way in.
    void SkipStart();
    // Whether the main menu is up for the player: the page has had its first frame (and opened
    // the greeting it opens), the menu is shown and no run is on its way in.
    bool IsMenuShown() const;
    // The app went to the background: a run in play pauses (during the resume countdown it
    // goes back to the pause page).
    void OnApplicationPause();

    // Touch area: press, hold (every frame while down) and release, in screen pixels.
    void InputButtonDown(engine::vec2 position);
    void InputButtonStay(engine::vec2 position);
    void InputButtonUp();
    void ResetDoubleTap() { oldTap = engine::vec2(-1000.0f); }

    // A guide step completed by the runner (0 left, 1 right, 2 jump, 3 roll, 4 hoverboard, 5 head start).
    void GuideStepDone(int step);
    // The head start button of the run (also the guide's last step): a hoverbike flight from
    // stock, only in play while the button is unlocked.
    void ButtonHeadStartClick();
    // The score booster button: one more on the multiplier for the rest of the run, from stock;
    // not during the guide.
    void ButtonScoreBoosterClick();

    HeroController* Hero() const;
    EnemyController* Chaser() const;
    // The controller of the world, or nullptr.
    static PageMainGame* Current();

    // Called for every recognised swipe or arrow key ("left", "right", "up", "down") and double
    // tap ("doubletap"), after the runner was told.
    std::function<void(const std::string&)> onMove;

private:
    void Swipe(const std::string& dir);
    // `showIcon`: the run button's icon beside the text, for the step that asks for that button.
    void ShowGuideText(const std::string& key, float arrow, bool showArrow, bool showIcon = false);
    void FinishGuide();
    void ShowCountdown();
    void CreateButtonItemBuys();
    // One frame of the walk into place, `dt` seconds of it.
    void WalkIn(float dt);
    // The end of the start animation: play begins.
    void BeginPlay();
    engine::Animator* CameraAnimator() const;
    bool gameGuideShown() const;
    // The start animation's pace against the design's (its clip and walk at speed 1).
    float startPace_ = 1;
    int64_t playFrame_ = -1;  // the frame of the press of play
    int64_t skipFrame_ = -1;  // the frame a skip ended the way in: its keys do nothing more
    float countdown_ = -1;
    int pauseListener_ = 0;
    bool started_ = false;  // Start has run: the menu and its greeting are set up
};

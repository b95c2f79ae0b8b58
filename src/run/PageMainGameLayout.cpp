// The main game's own screens: the touch area that reads swipes, the run's HUD (score,
// multiplier, coins, the pause button, the score target, the guide, the run's item buttons and
// the resume countdown) and the menu (title, best score, coins and a tap anywhere to play).
#include "effects/GameUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/TouchArea.h"
#include "run/PageMainGame.h"
#include "run/RunTuning.h"
#include "run/TerrainController.h"
#include "state/Modules.h"
#include "state/SceneReferences.h"
#include "run/CrashPresentation.h"

using engine::GameObject;
using engine::vec2;
using engine::vec4;
using GameUi::kGreen;
using GameUi::kInk;
using GameUi::kPurple;

namespace {

// The HUD's panels and the guide only show things: a swipe that starts on them must still reach
// the touch area below, so only buttons catch the pointer.
void PassTouches(GameObject* root) {
    for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(true))
        if (!g->gameObject()->GetComponent<engine::Button>()) g->raycastTarget = false;
}

void BuildHud(GameObject* root, PageMainGame* page, SceneReferences* refs) {
    GameObject* hud = GameUi::Fill("containUIPlay", root);
    page->containUIPlay = hud;
    GameUi::Panel("ScoreBack", hud, vec2(1, 1), vec2(-100, -38), vec2(188, 52), kInk, 20);
    refs->Publish(&Modules::textScorePlay, GameUi::Label("textScorePlay", hud, "0000000", 36, vec2(1, 1), vec2(-100, -38), vec2(184, 50)));
    refs->Publish(&Modules::textXPointPlay,
                  GameUi::Label("textXPointPlay", hud, "x1", 26, vec2(1, 1), vec2(-38, -88), vec2(60, 36), vec4(1.0f, 0.85f, 0.3f, 1)));
    GameUi::Panel("CoinBack", hud, vec2(1, 1), vec2(-110, -134), vec2(140, 44), kInk, 20);
    GameUi::Icon("CoinIcon", hud, "coin", vec2(1, 1), vec2(-160, -134), vec2(36, 36));
    refs->Publish(&Modules::textCoinPlay, GameUi::Label("textCoinPlay", hud, "0", 28, vec2(1, 1), vec2(-96, -134), vec2(100, 40)));
    page->buttonPause = GameUi::Button("ButtonPause", hud, "", vec2(0, 1), vec2(44, -44), vec2(64, 64), vec4(0.2f, 0.3f, 0.5f, 0.85f),
                                      [page] { page->ButtonPauseGameClick(); });
    GameUi::Icon("Icon", page->buttonPause, "pause", vec2(0.5f), vec2(0.0f), vec2(40, 40));
    // The score target: whom or what the player is about to beat (its name, "TextHighScore")
    // and the points still missing.
    GameObject* target = GameUi::Panel("panelHighScoreNow", hud, vec2(0, 1), vec2(180, -48), vec2(200, 62), kInk, 20);
    GameUi::Icon("AvatarIcon", target, "star", vec2(0, 0.5f), vec2(28, 0), vec2(38, 38));
    GameUi::Label("TextHighScore", target, "", 17, vec2(0.5f), vec2(20, 14), vec2(150, 24), vec4(1.0f, 0.85f, 0.3f, 1));
    refs->Publish(&Modules::textHighScore, GameUi::Label("textHighScore", target, "", 24, vec2(0.5f), vec2(20, -10), vec2(150, 32)));
    target->SetActive(false);
    refs->Publish(&Modules::panelHighScoreNow, target);

    GameObject* guide = GameUi::Rect("panelGameGuide", hud, vec2(0.5f, 0.5f), vec2(0, -120), vec2(460, 220));
    GameUi::Panel("Back", guide, vec2(0.5f), vec2(0, 0), vec2(420, 150), kInk, 24);
    GameUi::Label("TextGuide", guide, "", 34, vec2(0.5f), vec2(0, -20), vec2(400, 100));
    GameUi::Icon("ArrowGuide", guide, "arrowLeft", vec2(0.5f), vec2(0, 50), vec2(64, 64), vec4(1.0f, 0.9f, 0.3f, 1));
    GameUi::Icon("IconItemBuy", guide, "play", vec2(0.5f), vec2(170, 50), vec2(40, 40))->SetActive(false);
    guide->SetActive(false);
    refs->Publish(&Modules::panelGameGuide, guide);

    GameObject* buy = GameUi::Rect("containButtonBuy", hud, vec2(0, 0.5f), vec2(60, -40), vec2(100, 240));
    // The run's item buttons are made anew for every run (the return to the menu clears them).
    page->makeButtonHeadStart = [page](GameObject* holder) {
        GameObject* head = GameUi::Button("headStart", holder, "", vec2(0.5f), vec2(0, 48), vec2(80, 80), kPurple, [page] { page->ButtonHeadStartClick(); });
        GameUi::Icon("Icon", head, "star", vec2(0.5f), vec2(0.0f), vec2(48, 48));
        GameUi::Label("Number", head, "", 22, vec2(0, 0), vec2(16, 14), vec2(36, 28));
        // A new button starts in the current lock state: the lock is only redrawn on a change.
        GameUi::Icon("IconLock", head, "lock", vec2(1, 1), vec2(-12, -12), vec2(30, 30))->SetActive(!Modules::allowUseHoverbike);
        return head;
    };
    page->makeButtonScoreBooster = [page](GameObject* holder) {
        GameObject* boost = GameUi::Button("scoreBooster", holder, "", vec2(0.5f), vec2(0, -48), vec2(80, 80), vec4(0.95f, 0.6f, 0.1f, 1),
                                           [page] { page->ButtonScoreBoosterClick(); });
        GameUi::Label("Plus", boost, "+1", 30, vec2(0.5f), vec2(0.0f), vec2(70, 44));
        GameUi::Label("Number", boost, "", 22, vec2(0, 0), vec2(16, 14), vec2(36, 28));
        return boost;
    };
    refs->Publish(&Modules::containButtonBuy, buy);
    refs->Publish(&Modules::containMesItems, GameUi::Rect("containMesItems", hud, vec2(1, 0), vec2(-86, 140), vec2(150, 56)));
    // A power-up's progress panel, copied for each power-up that starts: its tint and word, the
    // draining bar, and the board count for the hoverboard.
    GameObject* item = GameUi::Panel("panelShowEatItemsLeft", hud, vec2(1, 0), vec2(-86, 140), vec2(150, 56), kInk, 16);
    GameUi::Icon("Icon", item, "circle", vec2(0, 0.5f), vec2(26, 0), vec2(36, 36));
    GameUi::Label("Name", item, "", 18, vec2(0.5f), vec2(18, 10), vec2(100, 24));
    GameObject* barBack = GameUi::Panel("RunTimeBack", item, vec2(0.5f), vec2(18, -12), vec2(96, 12), vec4(0, 0, 0, 0.5f), 6);
    (void)barBack;
    GameObject* bar = GameUi::Rect("RunTime", item, vec2(0.5f), vec2(18, -12), vec2(94, 10));
    auto* fill = bar->AddComponent<engine::Image>(engine::Sprites::RoundedRect(5), vec4(0.4f, 1.0f, 0.45f, 1));
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    GameUi::Label("Number", item, "", 20, vec2(0, 0.5f), vec2(26, -2), vec2(34, 28));
    item->SetActive(false);
    refs->Publish(&Modules::panelShowEatItemsLeft, item);
    // Where the floating "+N" of the multiplier appears: beside its label.
    GameObject* addPoint = GameUi::Rect("panelEffectAddPoint", hud, vec2(0.5f), vec2(0.0f), vec2(80, 40));
    GameUi::Label("TextXPoint", addPoint, "", 30, vec2(0.5f), vec2(0.0f), vec2(80, 40), vec4(1.0f, 0.85f, 0.3f, 1));
    addPoint->SetActive(false);
    refs->Publish(&Modules::panelEffectAddPoint, addPoint);
    refs->Publish(&Modules::containEffectAddPoint, GameUi::Rect("containEffectAddPoint", hud, vec2(1, 1), vec2(-38, -130), vec2(80, 40)));

    GameObject* count = GameUi::Panel("countTimeResume", hud, vec2(0.5f), vec2(0, 60), vec2(260, 170), kInk, 28);
    page->textCountTime = GameUi::Label("textCountTime", count, "", 48, vec2(0.5f), vec2(0.0f), vec2(250, 160));
    count->SetActive(false);
    page->countTimeResume = count;
    PassTouches(hud);
    hud->SetActive(false);
}

void BuildMenu(GameObject* root, PageMainGame* page) {
    GameObject* menu = GameUi::Fill("containUIMenu", root);
    page->containUIMenu = menu;
    GameObject* tap = GameUi::Fill("TapToPlay", menu);
    tap->AddComponent<engine::Image>(engine::Sprites::White(), vec4(1, 1, 1, 0));
    tap->AddComponent<engine::Button>()->onClick.AddListener([page] { page->ClickPlayGame(true); });
    page->buttonPlay = tap;
    GameUi::Label("Title", menu, "LANE DASH", 66, vec2(0.5f, 1), vec2(0, -120), vec2(470, 100), vec4(1.0f, 0.9f, 0.3f, 1));
    page->bestMenuBack = GameUi::Panel("BestBack", menu, vec2(0.5f, 1), vec2(0, -205), vec2(260, 50), kInk, 22);
    page->bestMenuIcon = GameUi::Icon("BestIcon", menu, "star", vec2(0.5f, 1), vec2(-100, -205), vec2(34, 34));
    page->textBestMenu = GameUi::Label("textBestMenu", menu, "", 30, vec2(0.5f, 1), vec2(14, -205), vec2(200, 44));
    GameUi::Panel("CoinBack", menu, vec2(1, 1), vec2(-95, -40), vec2(170, 48), kInk, 22);
    GameUi::Icon("CoinIcon", menu, "coin", vec2(1, 1), vec2(-155, -40), vec2(34, 34));
    page->textCoinMenu = GameUi::Label("textCoinMenu", menu, "0", 28, vec2(1, 1), vec2(-86, -40), vec2(120, 44));
    GameObject* play = GameUi::Panel("PlayBack", menu, vec2(0.5f, 0), vec2(0, 130), vec2(320, 92), kGreen, 30);
    GameUi::FollowLanguage(GameUi::Label("PlayText", play, "Tap to play", 40, vec2(0.5f), vec2(0.0f), vec2(310, 80)), "Tap to play");
    play->GetComponent<engine::Image>()->raycastTarget = false;
    page->mPanelFooterMenu = GameUi::Rect("Footer", menu, vec2(0.5f, 0), vec2(0, 20), vec2(480, 40));
}

} // namespace

PageMainGame* PageMainGame::Build(engine::World& w, GameObject* parent) {
    SceneReferences* refs = SceneReferences::On(parent);
    const RunTuning& tuning = RunTuning::Shared(w.services().contentDir);
    GameObject* main = refs->Publish(&Modules::containMainGame, GameUi::Fill("containMainGame", parent));
    auto* area = GameUi::Fill("TouchArea", main)->AddComponent<engine::TouchArea>();

    GameObject* content = GameUi::Fill("CamContent", main);
    content->SetActive(false);
    auto* page = content->AddComponent<PageMainGame>();
    page->minSwipeDistX = tuning.minSwipeDistX;
    page->walkInSeconds = tuning.walkInSeconds;
    page->minSwipeDistY = tuning.minSwipeDistY;
    BuildHud(main, page, refs);
    BuildMenu(main, page);
    if (TerrainController* track = TerrainController::Current()) {
        track->containEffectAvatar = main;
        // The score-target effect: the passed target's avatar and name float up for a second.
        track->makeEffectAvatar = [](GameObject* holder) {
            GameObject* e = GameUi::Rect("EffectAvatar", holder, vec2(0.5f), vec2(0, 200), vec2(400, 60));
            GameUi::Icon("AvatarIcon", e, "star", vec2(0, 0.5f), vec2(40, 0), vec2(48, 48));
            GameUi::Label("TextHighScore", e, "", 32, vec2(0.5f), vec2(20, 0), vec2(320, 50), vec4(1.0f, 0.9f, 0.3f, 1));
            return e;
        };
    }
    // Over the run's screen, under the pages: the glass a crash into an obstacle cracks.
    refs->Publish(&Modules::panelCrackGlass, CrashPresentation::BuildCrackGlass(w, main));
    area->onPress.AddListener([page](vec2 p) { page->InputButtonDown(p); });
    area->onHold.AddListener([page](vec2 p) { page->InputButtonStay(p); });
    area->onRelease.AddListener([page](vec2) { page->InputButtonUp(); });
    return page;
}

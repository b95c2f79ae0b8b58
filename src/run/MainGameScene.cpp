#include "run/MainGameScene.h"

#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "localisation/UITextObserver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CountingLabel.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/TouchArea.h"
#include "run/ChangeHeightFog.h"
#include "run/CrashPresentation.h"
#include "run/CreatePoolTerrains.h"
#include "run/CurvedController.h"
#include "run/PageHighScore.h"
#include "run/PageMainGame.h"
#include "run/PlainPage.h"
#include "run/RunLabels.h"
#include "run/RunTuning.h"
#include "run/RunUi.h"
#include "run/RunnerFactory.h"
#include "run/SegmentLibrary.h"
#include "run/TerrainController.h"
#include "state/LoadController.h"
#include "state/Modules.h"
#include "state/TextLoading.h"

using engine::GameObject;
using engine::vec2;
using engine::vec4;

namespace {

const vec4 kBlue(0.16f, 0.5f, 0.95f, 1.0f);
const vec4 kGreen(0.2f, 0.75f, 0.35f, 1.0f);
const vec4 kOrange(1.0f, 0.6f, 0.15f, 1.0f);
const vec4 kPurple(0.55f, 0.35f, 0.9f, 1.0f);
const vec4 kInk(0.08f, 0.1f, 0.2f, 0.55f);

// A label that follows the language: `key` is the English text.
GameObject* FollowLanguage(GameObject* label, const std::string& key) {
    label->AddComponent<UITextObserver>()->key = key;
    return label;
}

// The HUD's panels and the guide only show things: a swipe that starts on them must still reach
// the touch area below, so only buttons catch the pointer.
void PassTouches(GameObject* root) {
    for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(true))
        if (!g->gameObject()->GetComponent<engine::Button>()) g->raycastTarget = false;
}

GameObject* Canvas(engine::World& w, const std::string& name, int order) {
    GameObject* c = w.CreateObject(name);
    c->AddComponent<engine::RectTransform>()->Stretch();
    c->AddComponent<engine::Canvas>()->SetSortOrder(order);
    return c;
}

} // namespace

void FillRegistryClips(const char* contentDir) {
    std::ifstream in(std::string(contentDir) + "/audio/clips.json");
    if (!in) {
        LOGW("Audio") << "no audio/clips.json in " << contentDir << "; the run plays without named clips";
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (j.is_discarded() || !j.contains("clips") || !j["clips"].is_object()) {
        LOGW("Audio") << "audio/clips.json is not a clip table; the run plays without named clips";
        return;
    }
    std::map<std::string, std::string*> single = {
        {"audioPlayBgVillage", &Modules::audioPlayBgVillage}, {"audioPlayBgWaterOnRoad", &Modules::audioPlayBgWaterOnRoad},
        {"audioPlayBgBeach", &Modules::audioPlayBgBeach},     {"audioPlayBgBeachExb", &Modules::audioPlayBgBeachExb},
        {"audioPlayBgCity", &Modules::audioPlayBgCity},       {"audioPlayBgSnow", &Modules::audioPlayBgSnow},
        {"audioRoadBonus", &Modules::audioRoadBonus},         {"audioButton", &Modules::audioButton},
        {"audioTapPlay", &Modules::audioTapPlay},             {"audioOpenBox", &Modules::audioOpenBox},
        {"audioOpenBoxReward", &Modules::audioOpenBoxReward}, {"audioSwipeMove", &Modules::audioSwipeMove},
        {"audioUpSkis", &Modules::audioUpSkis},               {"audioCollider", &Modules::audioCollider},
        {"audioColliderDie", &Modules::audioColliderDie},     {"audioSurprise", &Modules::audioSurprise},
        {"audioShowMessage", &Modules::audioShowMessage},     {"audioRocket", &Modules::audioRocket},
        {"audioCable", &Modules::audioCable},                 {"audioTrapoline", &Modules::audioTrapoline},
        {"audioBrokenGlass", &Modules::audioBrokenGlass},     {"audioParReborn", &Modules::audioParReborn},
        {"audioParColSkis", &Modules::audioParColSkis},       {"audioBonusText", &Modules::audioBonusText},
        {"audioEatBonusBox", &Modules::audioEatBonusBox},     {"audioPoStart", &Modules::audioPoStart},
        {"audioPoNear", &Modules::audioPoNear},               {"audioPoFar", &Modules::audioPoFar},
        {"audioDailyBonus", &Modules::audioDailyBonus},       {"audioMagnet", &Modules::audioMagnet},
        {"audioCoin", &Modules::audioCoin},                   {"audioDiamond", &Modules::audioDiamond},
        {"audioSnowFallWithRocks", &Modules::audioSnowFallWithRocks}, {"audioIceFallBreak", &Modules::audioIceFallBreak},
        {"audioPillarBreakFall", &Modules::audioPillarBreakFall},
    };
    std::map<std::string, std::vector<std::string>*> lists = {
        {"audioMenuBackgrond", &Modules::audioMenuBackgrond}, {"audioSwipeUp", &Modules::audioSwipeUp},
        {"audioSwipeDown", &Modules::audioSwipeDown},         {"audioLevelFail", &Modules::audioLevelFail},
        {"audioHighScore", &Modules::audioHighScore},         {"audioFallInToWater", &Modules::audioFallInToWater},
    };
    std::map<std::string, std::vector<std::string>> found;
    for (auto& [name, value] : j["clips"].items()) {
        if (auto it = single.find(name); it != single.end()) {
            if (it->second->empty()) *it->second = name;
            continue;
        }
        std::string stem = name;
        while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
        if (lists.count(stem)) found[stem].push_back(name);
    }
    for (auto& [stem, names] : found) {
        std::sort(names.begin(), names.end());
        if (lists[stem]->empty()) *lists[stem] = names;
    }
    if (Modules::audioSource.empty()) Modules::audioSource.assign(8, 0);
}

CreatePoolTerrains* EnsurePool(engine::World& world) {
    if (CreatePoolTerrains* pool = CreatePoolTerrains::Current()) return pool;
    const std::string& content = world.services().contentDir;
    GameObject* obj = world.CreateObject("PoolTerrains");
    obj->DontDestroyOnLoad();
    auto* pool = obj->AddComponent<CreatePoolTerrains>();
    pool->SetLibrary(SegmentLibrary::Shared(content));
    pool->tuning = RunTuning::Shared(content);
    Modules::poolTerrains = obj;
    if (!Modules::poolOthers) {
        GameObject* others = world.CreateObject("PoolOthers");
        others->DontDestroyOnLoad();
        Modules::poolOthers = others;
    }
    return pool;
}

void BuildLoadingScene(engine::World& world) {
    CreatePoolTerrains* pool = EnsurePool(world);
    GameObject* canvas = Canvas(world, "LoadingCanvas", 0);
    GameObject* bg = RunUi::Fill(world, "Background", canvas);
    bg->AddComponent<engine::Image>(engine::Sprites::VerticalGradient(vec4(0.35f, 0.65f, 1.0f, 1), vec4(0.95f, 0.75f, 0.45f, 1)));
    RunUi::Label(world, "Title", canvas, "LANE DASH", 64, vec2(0.5f, 0.5f), vec2(0, 180), vec2(460, 100));
    RunUi::Panel(world, "BarBack", canvas, vec2(0.5f, 0.5f), vec2(0, -120), vec2(360, 34), kInk, 17);
    GameObject* bar = RunUi::Rect(world, "Bar", canvas, vec2(0.5f, 0.5f), vec2(0, -120), vec2(352, 26));
    auto* fill = bar->AddComponent<engine::Image>(engine::Sprites::RoundedRect(13), vec4(1.0f, 0.82f, 0.2f, 1.0f));
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0;
    GameObject* percent = RunUi::Label(world, "Percent", canvas, "0%", 28, vec2(0.5f, 0.5f), vec2(0, -170), vec2(200, 40));
    GameObject* loading = RunUi::Label(world, "Loading", canvas, "Loading", 30, vec2(0.5f, 0.5f), vec2(0, -70), vec2(300, 44));
    auto* dots = loading->AddComponent<TextLoading>();
    dots->onTextChanged = [loading](const std::string& t) { RunLabels::Set(loading, t); };

    GameObject* ctrl = world.CreateObject("LoadController");
    auto* load = ctrl->AddComponent<LoadController>();
    load->poolTerrains = Modules::poolTerrains;
    load->poolOthers = Modules::poolOthers;
    load->startPoolCreation = [pool] {
        // A pool built on an earlier visit stays as it is.
        if (pool->listUseTerrain.empty()) pool->CallStart();
    };
    load->poolProgress = [pool] { return pool->mesStart ? pool->GetPercent() : (pool->listUseTerrain.empty() ? 0.0f : 1.0f); };
    load->onProgress = [fill, percent](float f, const std::string& text) {
        fill->fillAmount = f;
        RunLabels::Set(percent, text);
    };
}

namespace {

// The run's HUD: score, multiplier, coins, the pause button, the guide and the target panel.
void BuildHud(engine::World& w, GameObject* root, PageMainGame* page) {
    GameObject* hud = RunUi::Fill(w, "containUIPlay", root);
    page->containUIPlay = hud;
    RunUi::Panel(w, "ScoreBack", hud, vec2(1, 1), vec2(-100, -38), vec2(188, 52), kInk, 20);
    page->textScorePlay = RunUi::Label(w, "textScorePlay", hud, "0000000", 36, vec2(1, 1), vec2(-100, -38), vec2(184, 50));
    page->textXPointPlay = RunUi::Label(w, "textXPointPlay", hud, "x1", 26, vec2(1, 1), vec2(-38, -88), vec2(60, 36), vec4(1.0f, 0.85f, 0.3f, 1));
    RunUi::Panel(w, "CoinBack", hud, vec2(1, 1), vec2(-110, -134), vec2(140, 44), kInk, 20);
    RunUi::Icon(w, "CoinIcon", hud, "coin", vec2(1, 1), vec2(-160, -134), vec2(36, 36));
    page->textCoinPlay = RunUi::Label(w, "textCoinPlay", hud, "0", 28, vec2(1, 1), vec2(-96, -134), vec2(100, 40));
    page->buttonPause = RunUi::Button(w, "ButtonPause", hud, "", vec2(0, 1), vec2(44, -44), vec2(64, 64), vec4(0.2f, 0.3f, 0.5f, 0.85f),
                                      [page] { page->ButtonPauseGameClick(); });
    RunUi::Icon(w, "Icon", page->buttonPause, "pause", vec2(0.5f), vec2(0.0f), vec2(40, 40));
    GameObject* target = RunUi::Panel(w, "panelHighScoreNow", hud, vec2(0, 1), vec2(150, -44), vec2(150, 48), kInk, 20);
    RunUi::Icon(w, "AvatarIcon", target, "star", vec2(0, 0.5f), vec2(26, 0), vec2(34, 34));
    page->textHighScore = RunUi::Label(w, "textHighScore", target, "", 24, vec2(0.5f), vec2(16, 0), vec2(110, 40));
    target->SetActive(false);
    page->panelHighScoreNow = target;

    GameObject* guide = RunUi::Rect(w, "panelGameGuide", hud, vec2(0.5f, 0.5f), vec2(0, -120), vec2(460, 220));
    RunUi::Panel(w, "Back", guide, vec2(0.5f), vec2(0, 0), vec2(420, 150), kInk, 24);
    RunUi::Label(w, "TextGuide", guide, "", 34, vec2(0.5f), vec2(0, -20), vec2(400, 100));
    RunUi::Icon(w, "ArrowGuide", guide, "arrowLeft", vec2(0.5f), vec2(0, 50), vec2(64, 64), vec4(1.0f, 0.9f, 0.3f, 1));
    RunUi::Icon(w, "IconItemBuy", guide, "play", vec2(0.5f), vec2(170, 50), vec2(40, 40))->SetActive(false);
    guide->SetActive(false);
    page->panelGameGuide = guide;

    GameObject* buy = RunUi::Rect(w, "containButtonBuy", hud, vec2(0, 0.5f), vec2(60, -40), vec2(100, 240));
    // The run's item buttons are made anew for every run (the return to the menu clears them).
    page->makeButtonHeadStart = [&w, page](GameObject* holder) {
        GameObject* head = RunUi::Button(w, "headStart", holder, "", vec2(0.5f), vec2(0, 0), vec2(80, 80), kPurple, [page] { page->ButtonHeadStartClick(); });
        RunUi::Icon(w, "Icon", head, "star", vec2(0.5f), vec2(0.0f), vec2(48, 48));
        // A new button starts in the current lock state: the lock is only redrawn on a change.
        RunUi::Icon(w, "IconLock", head, "lock", vec2(1, 1), vec2(-12, -12), vec2(30, 30))->SetActive(!Modules::allowUseHoverbike);
        return head;
    };
    page->containButtonBuy = buy;
    page->containMesItems = RunUi::Rect(w, "containMesItems", hud, vec2(1, 0), vec2(-80, 200), vec2(140, 300));

    GameObject* count = RunUi::Panel(w, "countTimeResume", hud, vec2(0.5f), vec2(0, 60), vec2(260, 170), kInk, 28);
    page->textCountTime = RunUi::Label(w, "textCountTime", count, "", 48, vec2(0.5f), vec2(0.0f), vec2(250, 160));
    count->SetActive(false);
    page->countTimeResume = count;
    PassTouches(hud);
    hud->SetActive(false);
}

// The menu: title, best score and coins, and a tap anywhere to play.
void BuildMenu(engine::World& w, GameObject* root, PageMainGame* page) {
    GameObject* menu = RunUi::Fill(w, "containUIMenu", root);
    page->containUIMenu = menu;
    GameObject* tap = RunUi::Fill(w, "TapToPlay", menu);
    tap->AddComponent<engine::Image>(engine::Sprites::White(), vec4(1, 1, 1, 0));
    tap->AddComponent<engine::Button>()->onClick.AddListener([page] { page->ClickPlayGame(true); });
    page->buttonPlay = tap;
    RunUi::Label(w, "Title", menu, "LANE DASH", 66, vec2(0.5f, 1), vec2(0, -120), vec2(470, 100), vec4(1.0f, 0.9f, 0.3f, 1));
    RunUi::Panel(w, "BestBack", menu, vec2(0.5f, 1), vec2(0, -205), vec2(260, 50), kInk, 22);
    RunUi::Icon(w, "BestIcon", menu, "star", vec2(0.5f, 1), vec2(-100, -205), vec2(34, 34));
    page->textBestMenu = RunUi::Label(w, "textBestMenu", menu, "100", 30, vec2(0.5f, 1), vec2(14, -205), vec2(200, 44));
    RunUi::Panel(w, "CoinBack", menu, vec2(1, 1), vec2(-95, -40), vec2(170, 48), kInk, 22);
    RunUi::Icon(w, "CoinIcon", menu, "coin", vec2(1, 1), vec2(-155, -40), vec2(34, 34));
    page->textCoinMenu = RunUi::Label(w, "textCoinMenu", menu, "0", 28, vec2(1, 1), vec2(-86, -40), vec2(120, 44));
    GameObject* play = RunUi::Panel(w, "PlayBack", menu, vec2(0.5f, 0), vec2(0, 130), vec2(320, 92), kGreen, 30);
    FollowLanguage(RunUi::Label(w, "PlayText", play, "Tap to play", 40, vec2(0.5f), vec2(0.0f), vec2(310, 80)), "Tap to play");
    play->GetComponent<engine::Image>()->raycastTarget = false;
    page->mPanelFooterMenu = RunUi::Rect(w, "Footer", menu, vec2(0.5f, 0), vec2(0, 20), vec2(480, 40));
}

std::string RunNumbers() {
    return RunLabels::Localised("Score") + " " + std::to_string(engine::Mathf::RoundToInt(Modules::scorePlayer)) + "\n" + RunLabels::Localised("Coins") + " " +
           std::to_string(Modules::coinPlayer) + "\n" + RunLabels::Localised("High Score") + " " + std::to_string(engine::Mathf::RoundToInt(Modules::totalScore));
}

void BuildPages(engine::World& w, GameObject* root, PageMainGame* page) {
    // High score.
    GameObject* hs = RunUi::Fill(w, "containHighScore", root);
    GameObject* hsPage = RunUi::Fill(w, "MainCamera", hs);
    auto* high = hsPage->AddComponent<PageHighScore>();
    GameObject* back = RunUi::Backdrop(w, hsPage, vec4(0.05f, 0.08f, 0.2f, 0.3f));
    back->AddComponent<engine::Button>()->onClick.AddListener([high] { high->TapToContinue(); });
    FollowLanguage(RunUi::Label(w, "Title", hsPage, "New high score!", 48, vec2(0.5f, 0.5f), vec2(0, 180), vec2(470, 80), vec4(1.0f, 0.85f, 0.25f, 1)), "New high score!");
    high->textHighScore = RunUi::Label(w, "textHighScore", hsPage, "0", 72, vec2(0.5f, 0.5f), vec2(0, 80), vec2(460, 100));
    high->textHighScore->AddComponent<engine::CountingLabel>();
    FollowLanguage(RunUi::Label(w, "Tap", hsPage, "Tap to continue", 28, vec2(0.5f, 0), vec2(0, 120), vec2(400, 50)), "Tap to continue");
    page->containHighScore = hs;
    hs->SetActive(false);

    // Results.
    GameObject* results = RunUi::Fill(w, "containAchievement", root);
    PlainPage* res = PlainPage::Build(w, results, "PageAchievement", kBlue);
    res->title = "Run over";
    res->body = RunNumbers;
    res->primaryCaption = "Menu";
    res->onPrimary = [page] { page->ResetGame(); };
    res->secondaryCaption = "Play again";
    res->onSecondary = [page] {
        Modules::autoTapPlay = true;
        page->ResetGame();
    };
    page->containAchievement = results;
    results->SetActive(false);

    // Mystery boxes picked up in the run.
    GameObject* boxes = RunUi::Fill(w, "containOpenBox", root);
    PlainPage* box = PlainPage::Build(w, boxes, "PageOpenMysteryBox", kOrange);
    box->title = "Mystery box";
    box->body = [] { return RunLabels::Localised("Mystery boxes found") + ": " + std::to_string(Modules::totalMysteryBox); };
    box->primaryCaption = "Open";
    box->onPrimary = [page] {
        if (Modules::mNextPageOpenMysteryBox == NextPageOpenMysteryBox::ShowAchievement && page->containAchievement) {
            page->containOpenBox->SetActive(false);
            page->containAchievement->SetActive(true);
            if (auto* p = page->containAchievement->GetComponentInChildren<PageBase>(true)) p->CallStart();
        } else {
            page->ResetGame();
        }
    };
    page->containOpenBox = boxes;
    boxes->SetActive(false);

    // The shared missions and pause page.
    PlainPage* pause = PlainPage::Build(w, root, "mMissionsPauseBox", kPurple);
    pause->onOpen = [pause, page] {
        bool paused = Modules::mInPause;
        pause->title = paused ? "Paused" : "Missions";
        pause->body = paused ? std::function<std::string()>([] { return RunLabels::Localised("Score") + " " + std::to_string(engine::Mathf::RoundToInt(Modules::scorePlayer)); })
                             : std::function<std::string()>([] { return RunLabels::Localised("No missions yet"); });
        pause->primaryCaption = paused ? "Resume" : "Close";
        pause->secondaryCaption = paused ? "Home" : "";
        pause->onPrimary = paused ? std::function<void()>([page] { page->ResumeFromPause(); }) : std::function<void()>();
        pause->onSecondary = [page] { page->HomeFromPause(); };
    };
    page->mMissionsPauseBox = pause->gameObject();

    PlainPage* welcome = PlainPage::Build(w, root, "mWelcomeBackPopUp", kGreen);
    welcome->title = "Welcome back";
    welcome->body = [] { return RunLabels::Localised("Ready for another run?"); };
    welcome->primaryCaption = "Let's go";
    page->mWelcomeBackPopUp = welcome->gameObject();

    PlainPage* age = PlainPage::Build(w, root, "mPopUpDOB", kBlue);
    age->title = "Hello!";
    age->body = [] { return RunLabels::Localised("Swipe to dodge, jump and roll.") + "\n" + RunLabels::Localised("Have fun!"); };
    age->primaryCaption = "OK";
    page->mPopUpDOB = age->gameObject();
}

} // namespace

void BuildMainGameScene(engine::World& world) {
    const std::string& content = world.services().contentDir;
    const RunTuning& tuning = RunTuning::Shared(content);
    const SegmentLibrary& library = SegmentLibrary::Shared(content);
    FillRegistryClips(content.c_str());
    Modules::minSpeedGame = tuning.minSpeedGame;
    Modules::maxSpeedGame = tuning.maxSpeedGame;

    CreatePoolTerrains* pool = EnsurePool(world);
    if (pool->listUseTerrain.empty()) {
        LOGI("Track") << "building the segment pool now (no loading scene ran)";
        pool->CallStart();
        pool->BuildAll();
    }

    engine::RenderSettings::fog.enabled = true;
    engine::RenderSettings::fog.start = tuning.fogStart;
    engine::RenderSettings::fog.end = tuning.fogEnd;

    GameObject* cam = BuildRunCamera(world);
    auto* track = cam->AddComponent<TerrainController>();
    track->poolTerrains = pool;
    track->listIndexScenesNormal = library.NormalScenes();
    track->listIndexScenesBonus = library.BonusScenes();
    track->ApplyTuning(tuning);
    auto* bend = cam->AddComponent<CurvedController>();
    bend->minXBend = -tuning.bendX;
    bend->maxXBend = tuning.bendX;
    bend->minYBend = -tuning.bendY;
    bend->maxYBend = 0.3f;
    cam->AddComponent<CrashPresentation>();
    auto* fog = cam->AddComponent<ChangeHeightFog>();
    fog->fogOrigin = vec2(tuning.fogStart, tuning.fogEnd);
    fog->SetEnabled(false);

    GameObject* canvas = Canvas(world, "RunCanvas", 10);
    GameObject* main = RunUi::Fill(world, "containMainGame", canvas);
    GameObject* touch = RunUi::Fill(world, "TouchArea", main);
    auto* area = touch->AddComponent<engine::TouchArea>();

    // Where the high-score page shows the character: in front of the camera, facing it.
    GameObject* showHero = world.CreateObject("PointShowHero", cam->transform());
    showHero->transform()->SetLocalPosition(engine::vec3(0, -2.6f, 7.5f));

    GameObject* content2 = RunUi::Fill(world, "CamContent", main);
    content2->SetActive(false);
    auto* page = content2->AddComponent<PageMainGame>();
    page->containMainGame = main;
    page->minSwipeDistX = tuning.minSwipeDistX;
    page->minSwipeDistY = tuning.minSwipeDistY;
    BuildHud(world, main, page);
    BuildMenu(world, main, page);
    track->containEffectAvatar = main;
    // The score-target effect: the passed target's avatar and name float up for a second.
    track->makeEffectAvatar = [&world](GameObject* parent) {
        GameObject* e = RunUi::Rect(world, "EffectAvatar", parent, vec2(0.5f), vec2(0, 200), vec2(400, 60));
        RunUi::Icon(world, "AvatarIcon", e, "star", vec2(0, 0.5f), vec2(40, 0), vec2(48, 48));
        RunUi::Label(world, "TextHighScore", e, "", 32, vec2(0.5f), vec2(20, 0), vec2(320, 50), vec4(1.0f, 0.9f, 0.3f, 1));
        return e;
    };
    BuildPages(world, canvas, page);
    if (page->containHighScore)
        if (auto* hs = page->containHighScore->GetComponentInChildren<PageHighScore>(true)) hs->pointShowHero = showHero;
    // Over the run's screen, under the pages: the glass a crash into an obstacle cracks.
    page->panelCrackGlass = CrashPresentation::BuildCrackGlass(world, main);
    area->onPress.AddListener([page](vec2 p) { page->InputButtonDown(p); });
    area->onHold.AddListener([page](vec2 p) { page->InputButtonStay(p); });
    area->onRelease.AddListener([page](vec2) { page->InputButtonUp(); });
    content2->SetActive(true);
}

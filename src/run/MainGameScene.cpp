/*
 * Builds the loading scene and the run's scene, along with the segment pool and the clip names
 * they need. EnsurePool creates the pool object once and keeps it across scene loads; the loading
 * scene fills it through callbacks given to LoadController, and the main scene fills it at once if
 * it is still empty. An empty listUseTerrain is the sign for that in both. The main scene then
 * sets up fog, camera, track and bending from the tuning and the library, and adds the canvas
 * last.
 */
#include "run/MainGameScene.h"

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "localisation/UITextObserver.h"
#include "platform/core/Files.h"
#include "effects/GameUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiFactory.h"
#include "run/CarriedModels.h"
#include "run/ChangeHeightFog.h"
#include "run/CrashPresentation.h"
#include "run/HighItemsController.h"
#include "run/CreatePoolTerrains.h"
#include "run/CurvedController.h"
#include "run/MainGamePages.h"
#include "run/PageMainGame.h"
#include "run/RunTuning.h"
#include "run/RunnerFactory.h"
#include "run/SegmentLibrary.h"
#include "run/TerrainController.h"
#include "state/LoadController.h"
#include "state/Modules.h"
#include "state/TextLoading.h"

using engine::GameObject;
using engine::vec2;
using engine::vec4;

// Stores clip names, not file paths: the key in the table becomes the value of the field of the
// same name. A missing or malformed table is logged and leaves the fields as they were. Only empty
// fields are filled, so a second visit to the scene changes no name already set.
void FillRegistryClips(const char* contentDir) {
    std::string text;
    if (engine::Files::Read(std::string(contentDir) + "/audio/clips.json", engine::Files::kContentLimit, text, "Audio") !=
        engine::Files::ReadStatus::Ok) {
        LOGW("Audio") << "no audio/clips.json in " << contentDir << "; the run plays without named clips";
        return;
    }
    // The last two arguments turn off exceptions and allow comments in the file; a syntax error
    // then shows up as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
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
        // An exact match wins before digits are looked at, so a single clip whose name ended in a
        // digit would still reach its own field.
        if (auto it = single.find(name); it != single.end()) {
            if (it->second->empty()) *it->second = name;
            continue;
        }
        // audioSwipeUp1 and audioSwipeUp2 both shorten to audioSwipeUp and land in that list; a
        // name without digits joins it too. Names that match neither table are dropped.
        std::string stem = name;
        while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
        if (lists.count(stem)) found[stem].push_back(name);
    }
    // Names are gathered first and assigned afterwards, since the test for an empty list would
    // otherwise stop after the first clip.
    for (auto& [stem, names] : found) {
        std::sort(names.begin(), names.end());
        if (lists[stem]->empty()) *lists[stem] = names;
    }
    if (Modules::audioSource.empty()) Modules::audioSource.assign(8, 0);
}

// A new pool gets its library and tuning here but no segments; a caller starts the building with
// CallStart.
CreatePoolTerrains* EnsurePool(engine::World& world) {
    if (CreatePoolTerrains* pool = CreatePoolTerrains::Current()) return pool;
    const std::string& content = world.services().contentDir;
    GameObject* obj = world.CreateObject("PoolTerrains");
    // Without this the pool would go with the loading scene, and the main scene would have to
    // build it again.
    obj->DontDestroyOnLoad();
    auto* pool = obj->AddComponent<CreatePoolTerrains>();
    pool->SetLibrary(SegmentLibrary::Shared(content));
    pool->tuning = RunTuning::Shared(content);
    Modules::poolTerrains = obj;
    // Tested on its own, so an existing PoolOthers object is kept when only the terrain pool has
    // to be made.
    if (!Modules::poolOthers) {
        GameObject* others = world.CreateObject("PoolOthers");
        others->DontDestroyOnLoad();
        Modules::poolOthers = others;
    }
    return pool;
}

void BuildLoadingScene(engine::World& world) {
    CreatePoolTerrains* pool = EnsurePool(world);
    GameObject* canvas = engine::Ui::CreateCanvas(world, "LoadingCanvas", 0);
    GameObject* bg = GameUi::Fill("Background", canvas);
    bg->AddComponent<engine::Image>(engine::Sprites::VerticalGradient(vec4(0.35f, 0.65f, 1.0f, 1), vec4(0.95f, 0.75f, 0.45f, 1)));
    GameUi::Label("Title", canvas, "LANE DASH", 64, vec2(0.5f, 0.5f), vec2(0, 180), vec2(460, 100));
    GameUi::Panel("BarBack", canvas, vec2(0.5f, 0.5f), vec2(0, -120), vec2(360, 34), GameUi::kInk, 17);
    // The bar of 352 by 26 sits centred in this 360 by 34 frame, leaving a rim of 4 on each side;
    // the corner radii 17 and 13 are half of each height.
    GameObject* bar = GameUi::Rect("Bar", canvas, vec2(0.5f, 0.5f), vec2(0, -120), vec2(352, 26));
    auto* fill = bar->AddComponent<engine::Image>(engine::Sprites::RoundedRect(13), vec4(1.0f, 0.82f, 0.2f, 1.0f));
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0;
    GameObject* percent = GameUi::Label("Percent", canvas, "0%", 28, vec2(0.5f, 0.5f), vec2(0, -170), vec2(200, 40));
    GameObject* loading = GameUi::Label("Loading", canvas, "Loading", 30, vec2(0.5f, 0.5f), vec2(0, -70), vec2(300, 44));
    auto* dots = loading->AddComponent<TextLoading>();
    dots->onTextChanged = [loading](const std::string& t) { GameUi::Set(loading, t); };

    GameObject* ctrl = world.CreateObject("LoadController");
    auto* load = ctrl->AddComponent<LoadController>();
    load->poolTerrains = Modules::poolTerrains;
    load->poolOthers = Modules::poolOthers;
    load->startPoolCreation = [pool] {
        // A pool built on an earlier visit stays as it is.
        if (pool->listUseTerrain.empty()) pool->CallStart();
    };
    // While mesStart is set the pool's own figure counts. Otherwise an empty pool reads 0 and a
    // filled one 1, so a return to this scene reports a finished pool at once.
    load->poolProgress = [pool] { return pool->mesStart ? pool->GetPercent() : (pool->listUseTerrain.empty() ? 0.0f : 1.0f); };
    load->onProgress = [fill, percent](float f, const std::string& text) {
        fill->fillAmount = f;
        GameUi::Set(percent, text);
    };
}

void BuildMainGameScene(engine::World& world) {
    const std::string& content = world.services().contentDir;
    const RunTuning& tuning = RunTuning::Shared(content);
    const SegmentLibrary& library = SegmentLibrary::Shared(content);
    FillRegistryClips(content.c_str());
    // The speed limits are copied into the registry on each build of the scene, replacing what an
    // earlier run left there.
    Modules::minSpeedGame = tuning.minSpeedGame;
    Modules::maxSpeedGame = tuning.maxSpeedGame;

    CreatePoolTerrains* pool = EnsurePool(world);
    // CallStart begins the build and BuildAll completes it within this call, so the track below
    // finds its segments.
    if (pool->listUseTerrain.empty()) {
        LOGI("Track") << "building the segment pool now (no loading scene ran)";
        pool->CallStart();
        pool->BuildAll();
    }

    engine::RenderSettings::fog.enabled = true;
    engine::RenderSettings::fog.start = tuning.fogStart;
    engine::RenderSettings::fog.end = tuning.fogEnd;

    GameObject* cam = BuildRunCamera(world);
    BuildCarriedModels(world, cam);
    // On the pool object: it lives as long as the pooled track the air row rides on.
    HighItemsController::Build(world, pool->gameObject());
    auto* track = cam->AddComponent<TerrainController>();
    track->poolTerrains = pool;
    track->listIndexScenesNormal = library.NormalScenes();
    track->listIndexScenesBonus = library.BonusScenes();
    track->ApplyTuning(tuning);
    auto* bend = cam->AddComponent<CurvedController>();
    // Sideways bending is symmetric, while the vertical range has a fixed upper end: a bendY of 2
    // gives -2 to 0.3.
    bend->minXBend = -tuning.bendX;
    bend->maxXBend = tuning.bendX;
    bend->minYBend = -tuning.bendY;
    bend->maxYBend = 0.3f;
    cam->AddComponent<CrashPresentation>();
    auto* fog = cam->AddComponent<ChangeHeightFog>();
    // The origin repeats the distances given to RenderSettings above, so the two must change
    // together. The component stays off until something enables it.
    fog->fogOrigin = vec2(tuning.fogStart, tuning.fogEnd);
    fog->SetEnabled(false);

    // The run's canvas: the main game's screens first, then every page of the table over them;
    // the main-game controller wakes once all of them exist.
    GameObject* canvas = engine::Ui::CreateCanvas(world, "RunCanvas", 10);
    PageMainGame* page = PageMainGame::Build(world, canvas);
    BuildMainGamePages(world, canvas);
    page->gameObject()->SetActive(true);
}

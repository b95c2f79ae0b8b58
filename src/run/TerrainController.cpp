/*
 * Lays track as a short chain of pooled segments and slides that chain along z past a runner near
 * z 0, instead of moving the runner through the world. Each playing frame LateUpdate moves the
 * chain, recycles a passed segment and lays the next through AddNewTerrain, then turns the
 * distance moved into score. ResetTerrain, SetNewScene and SetBonusScene hide the chain and build
 * a new one. The shared state is the live list, the next position runCodeTerrain and the direction
 * runFront, which must agree: the bonus road is laid backwards with runFront -1 and later turned
 * round.
 */
#include "run/TerrainController.h"

#include <algorithm>
#include <cmath>

#include "effects/GameUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "run/AudioInformation.h"
#include "run/CreatePoolTerrains.h"
#include "run/HeroController.h"
#include "run/SegmentLibrary.h"
#include "run/TerrainInformation.h"
#include "run/ThemeLook.h"
#include "run/TimedDestroy.h"
#include "state/Modules.h"

namespace {
TerrainController* gCurrent = nullptr;

} // namespace

TerrainController* TerrainController::Current() { return gCurrent; }

void TerrainController::Awake() { gCurrent = this; }

// Clears the pointer only while it still names this object, so destroying an old controller after
// a new one has woken does not unregister the new one.
void TerrainController::OnDestroy() {
    if (gCurrent == this) gCurrent = nullptr;
}

// The working chain lengths and their origin copies are set together, because the bonus road
// enlarges the working values and a reset or scene change restores them from the copies.
void TerrainController::ApplyTuning(const RunTuning& tuning) {
    maxShowTerrainFront = originMaxShowFront = tuning.maxShowTerrainFront;
    maxShowTerrainBack = originMaxShowBack = tuning.maxShowTerrainBack;
    numEditSpeed = tuning.numEditSpeed;
    pointBySpeed = tuning.pointBySpeed;
    timeChangeSpeed = tuning.timeChangeSpeed;
    stepSpeedMove = tuning.stepSpeedMove;
    destanShowMore = tuning.destanShowMore;
    distanEffect = tuning.distanEffect;
    speedEffect = tuning.speedEffect;
}

void TerrainController::Start() {
    originMaxShowFront = maxShowTerrainFront;
    originMaxShowBack = maxShowTerrainBack;
}

// Gives nullptr when the pool is missing or the index is out of range, so callers must test the
// result. The scene's codes and its pooled instances (see Pool) are parallel lists: the same
// position means the same segment.
const std::vector<std::string>* TerrainController::Codes(int scene) const {
    if (!poolTerrains || scene < 0 || scene >= static_cast<int>(poolTerrains->listSceneTerrain.size())) return nullptr;
    return &poolTerrains->listSceneTerrain[scene].listTerrain;
}

const std::vector<TerrainInformation*>* TerrainController::Pool(int scene) const {
    if (!poolTerrains || scene < 0 || scene >= static_cast<int>(poolTerrains->listUseTerrain.size())) return nullptr;
    return &poolTerrains->listUseTerrain[scene].listTerrain;
}

// A scene counts as usable when it exists and has at least one code; otherwise the first normal
// scene is used, or 0 when there is none. The fallback itself is not checked, so users of Codes
// still test for nullptr.
int TerrainController::SanitizeScene(int scene) const {
    const auto* codes = Codes(scene);
    if (codes && !codes->empty()) return scene;
    int fallback = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
    LOGW("Track") << "scene " << scene << " has no segments; using scene " << fallback;
    return fallback;
}

// The first code decides the theme of the whole scene. An empty or missing scene gives 0, while a
// code without a theme, as on the bonus road, gives -1.
int TerrainController::SceneTheme(int scene) const {
    const auto* codes = Codes(scene);
    if (!codes || codes->empty()) return 0;
    return ThemeOfCode(codes->front());
}

void TerrainController::ApplySceneLook() {
    const ThemeLook& look = ThemeLook::Get(world().services().contentDir, SceneTheme(indexScenesNow));
    engine::RenderSettings::fog.color = engine::vec3(look.palette.fog);
    for (engine::Camera* cam : engine::Camera::All()) cam->clearColor = look.palette.sky;
}

// Segments belong to the pool, so they are switched off rather than destroyed. Being inactive is
// also what lets AddNewTerrain pick one as an alternative later.
void TerrainController::HideChain() {
    for (TerrainInformation* t : listShowTerrain)
        if (t) t->gameObject()->SetActive(false);
    listShowTerrain.clear();
}

// Starts a run from the resume values held in Modules. The scene is checked first, since the
// position can only be range-checked against the list of the scene finally chosen.
void TerrainController::ResetTerrain() {
    // Both speed timers are stopped first; otherwise a timer left from the previous run would go
    // on beside the one started below and the speed would climb twice as fast.
    CancelInvoke("UpdateSpeedBack");
    CancelInvoke("UpdateSpeedMap");
    oldIndexScenesNow = -1;
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    runFront = 1;
    indexScenesNow = Modules::indexTypeTerrain;
    runCodeTerrain = Modules::indexRunTerrain;
    pointCodeTerrain = Modules::pointRunTerrain;
    listCodeTerrain = Modules::listCodeTerrain;
    // A stored resume point from another build of the track (or a tampered one) must not put
    // the runner off the track: out-of-range values fall back to the scene's start.
    int scene = SanitizeScene(indexScenesNow);
    // Position, offset and saved codes describe the rejected scene, so they are dropped along with
    // it.
    if (scene != indexScenesNow) {
        indexScenesNow = scene;
        runCodeTerrain = 0;
        pointCodeTerrain = 0;
        listCodeTerrain.clear();
    }
    const auto* codes = Codes(indexScenesNow);
    if (codes && (runCodeTerrain < 0 || runCodeTerrain >= static_cast<int>(codes->size()))) {
        LOGW("Track") << "resume position " << runCodeTerrain << " is outside scene " << indexScenesNow << "; starting at its first segment";
        runCodeTerrain = 0;
        pointCodeTerrain = 0;
        listCodeTerrain.clear();
    }
    // The finite test is needed besides the range test: NaN compares false with 400 and would
    // otherwise pass into every segment's position.
    if (!std::isfinite(pointCodeTerrain) || std::fabs(pointCodeTerrain) > 400.0f) {
        LOGW("Track") << "resume point z " << pointCodeTerrain << " is not near the runner; using 0";
        pointCodeTerrain = 0;
    }
    HideChain();
    // The first segment, the one at the resume point, restarts with handleSafe false and the rest
    // with true.
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i > 0);
    ApplySceneLook();
    Invoke("UpdateSpeedMap", timeChangeSpeed, [this] { UpdateSpeedMap(); });
}

// Repeats ResetStep on every live segment until it returns false, so work normally spread over
// several calls is complete when this returns.
void TerrainController::FinishPendingResets() {
    for (TerrainInformation* seg : listShowTerrain)
        if (seg)
            while (seg->ResetStep()) {
            }
}

// Lays one segment at the end of the chain and moves runCodeTerrain one position in the direction
// of runFront. It may lay nothing, so callers must not count on the chain having grown.
void TerrainController::AddNewTerrain(bool handleSafe) {
    const auto* codes = Codes(indexScenesNow);
    const auto* pool = Pool(indexScenesNow);
    if (!codes || !pool || codes->empty() || pool->size() != codes->size()) return;
    const int count = static_cast<int>(codes->size());
    // A position whose design was left out has no instance: step over it (bounded by the list).
    for (int guard = 0; guard <= count; ++guard) {
        // Past the last position a normal scene starts again at 0, but with useBonus set nothing
        // more is laid and the road runs out.
        if (runCodeTerrain >= count) {
            if (Modules::useBonus) return;
            runCodeTerrain = 0;
        } else if (runCodeTerrain < 0) {
            // Walking backwards has passed position 0, so the road turns. With live positions 3,
            // 2, 1, 0 the reversed list reads 0, 1, 2, 3 and the next position is its size, 4. The
            // list order and runFront must change together, because MoveChain derives the spacing
            // from both.
            runCodeTerrain = static_cast<int>(listShowTerrain.size());
            std::reverse(listShowTerrain.begin(), listShowTerrain.end());
            // The bonus speed ramp is stopped before the old speed is restored; a later tick could
            // otherwise add to the restored value.
            CancelInvoke("UpdateSpeedBack");
            Modules::speedGame = oldSpeedGame;
            Modules::startBonusRoad = true;
            runFront = 1;
            AddNewTerrain(handleSafe);
            Modules::ShowMessageBonusRoad(2);
            return;
        }
        // The guide loops over the opening positions: with maxShowTerrainFront 5, positions 0 to 4
        // repeat.
        if (Modules::gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;
        if ((*pool)[runCodeTerrain]) break;
        runCodeTerrain += runFront >= 1 ? 1 : -1;
        if (guard == count) return;
    }
    int k = runCodeTerrain;
    if (runFront >= 1) {
        const std::vector<std::string>& ran = (*pool)[k]->listTerrainRan;
        std::string alternative;
        // Saved codes are used up one per segment laid, so a resumed chain repeats its earlier
        // choices. A code is honoured only if this position lists it as an alternative; if not,
        // the position's own segment is used without a random draw.
        if (!listCodeTerrain.empty()) {
            size_t semi = listCodeTerrain.find(';');
            std::string first = listCodeTerrain.substr(0, semi);
            listCodeTerrain = semi == std::string::npos ? std::string() : listCodeTerrain.substr(semi + 1);
            if (!ran.empty() && std::find(ran.begin(), ran.end(), first) != ran.end()) alternative = first;
        } else {
            // With percentRan 30, a roll below 30 swaps in one of the alternatives, picked at
            // random.
            int r = engine::Random::Range(0, 100);
            if (!ran.empty() && r < (*pool)[k]->percentRan) alternative = ran[engine::Random::Range(0, static_cast<int>(ran.size()))];
        }
        if (!alternative.empty()) {
            auto hidden = [&](int i) {
                TerrainInformation* t = (*pool)[i];
                return t && t->codeTerrain == alternative && !t->gameObject()->activeSelf();
            };
            int found = -1;
            for (int i = 0; i < k && found < 0; ++i)
                if (hidden(i)) found = i;
            // Positions from k up to k + maxShowTerrainFront are skipped because the chain is
            // about to need them itself. For k 10 and a front of 5 the search covers 0 to 9, then
            // 15 onwards. If no hidden match exists, the position keeps its own segment.
            for (int i = k + maxShowTerrainFront; i < count && found < 0; ++i)
                if (hidden(i)) found = i;
            if (found >= 0) k = found;
        }
    }
    TerrainInformation* seg = (*pool)[k];
    // A scene shorter than the chain would hand back a segment that is still live; moving it
    // would tear the chain apart, so the chain waits a segment instead.
    if (seg->gameObject()->activeSelf() && std::find(listShowTerrain.begin(), listShowTerrain.end(), seg) != listShowTerrain.end()) {
        LOGW("Track") << "segment " << seg->codeTerrain << " is still on the track; scene " << indexScenesNow << " is shorter than the chain";
        return;
    }
    // Only the first segment of an empty chain uses the stored offset; later ones are placed from
    // their neighbour.
    float z = pointCodeTerrain;
    if (!listShowTerrain.empty()) {
        TerrainInformation* last = listShowTerrain.back();
        // Positions are segment centres, so neighbours lie half of each length apart. After a
        // segment of length 20 at z 40, one of length 30 goes to 65 when running forward and to 15
        // on the backward road.
        z = last->transform()->localPosition().z + runFront * (last->lengthTerrain + seg->lengthTerrain) / 2;
    }
    seg->transform()->SetLocalPosition(engine::vec3(0, 0, z));
    seg->gameObject()->SetActive(true);
    seg->Restart(handleSafe);
    listShowTerrain.push_back(seg);
    ++segmentsLaid;
    // Advances from the planned position, not from k, so using an alternative does not disturb the
    // scene's order.
    runCodeTerrain += runFront >= 1 ? 1 : -1;
}

// Swaps the whole chain for another scene. After a bonus road it returns to the scene left behind
// and ignores the argument; otherwise a negative index asks for a random normal scene other than
// the current one.
void TerrainController::SetNewScene(int indexScene) {
    runFront = 1;
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    HideChain();
    int before = indexScenesNow;
    if (oldIndexScenesNow != -1) {
        indexScenesNow = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    } else {
        indexScenesNow = indexScene;
        if (indexScene < 0) {
            // The design asks for a scene different from the current one; with a single normal
            // scene there is none, so that scene is kept rather than drawing forever.
            std::vector<int> others;
            for (int s : listIndexScenesNormal)
                if (s != before) others.push_back(s);
            if (others.empty()) indexScenesNow = listIndexScenesNormal.empty() ? before : listIndexScenesNormal.front();
            else
                do {
                    // Redrawing is sure to end, because `others` has shown that at least one
                    // listed scene differs from the current one.
                    indexScenesNow = listIndexScenesNormal[engine::Random::Range(0, static_cast<int>(listIndexScenesNormal.size()))];
                } while (indexScenesNow == before);
        }
    }
    indexScenesNow = SanitizeScene(indexScenesNow);
    runCodeTerrain = 0;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
    ApplySceneLook();
    // Each theme plays its own track (the runner may never cross the new scene's music zone,
    // which lies at the very start of its first segment).
    int theme = SceneTheme(indexScenesNow);
    Modules::mAudioCurrentTheme = AudioInformation::ThemeClip(static_cast<AudioTheme>(theme < 0 ? 0 : theme));
    Modules::PlayAudioClipLoop(Modules::mAudioCurrentTheme, gameObject());
}

// Builds the bonus road from its last position backwards, at a standstill. The current speed and
// scene are remembered first: AddNewTerrain restores the speed when the road turns, and
// SetNewScene restores the scene.
void TerrainController::SetBonusScene() {
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    oldSpeedGame = Modules::speedGame;
    Modules::speedGame = 0;
    runFront = -1;
    HideChain();
    oldIndexScenesNow = indexScenesNow;
    if (listIndexScenesBonus.empty()) {
        LOGW("Track") << "no bonus scene; the bonus road stays on the current scene";
    } else {
        indexScenesNow = listIndexScenesBonus[engine::Random::Range(0, static_cast<int>(listIndexScenesBonus.size()))];
    }
    const auto* codes = Codes(indexScenesNow);
    runCodeTerrain = codes ? static_cast<int>(codes->size()) - 1 : 0;
    pointCodeTerrain = 0;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
    ApplySceneLook();
    CancelInvoke("UpdateSpeedBack");
    Invoke("UpdateSpeedBack", Modules::timeShowChest, [this] { UpdateSpeedBack(); });
}

// Adds 0.75 every quarter second until the speed is at least 10. From 0 these steps alone end at
// 10.5, since 9.75 still passes the test.
void TerrainController::UpdateSpeedBack() {
    if (Modules::speedGame < 10) {
        Modules::speedGame += 0.75f;
        Invoke("UpdateSpeedBack", 0.25f, [this] { UpdateSpeedBack(); });
    }
}

void TerrainController::UpdateSpeedMap() {
    if (Modules::statusGame == StatusGame::play) {
        // The cap is applied on the tick after it is exceeded, so the speed can be over the limit
        // by up to one step until then. Returning without a new Invoke ends the ramp until
        // ResetTerrain starts it again.
        if (Modules::speedGame > Modules::maxSpeedGame) {
            Modules::speedGame = Modules::maxSpeedGame;
            return;
        }
        Modules::speedGame += stepSpeedMove;
    }
    // Outside play the speed is left alone but the timer is renewed, so the ramp carries on when
    // play resumes.
    Invoke("UpdateSpeedMap", timeChangeSpeed, [this] { UpdateSpeedMap(); });
}

void TerrainController::GetListCodeTerrainNow() {
    listCodeTerrain.clear();
    for (size_t i = 0; i < listShowTerrain.size(); ++i) {
        if (i) listCodeTerrain += ';';
        listCodeTerrain += listShowTerrain[i]->codeTerrain;
    }
}

// Relies on GetPointRunTerrain having just run, since that call decides whether listCodeTerrain is
// filled or left empty.
bool TerrainController::SavedChainRestarts() const {
    // listCodeTerrain holds the live segments' codes when a resume point keeps the chain, and is
    // empty when the point moved back to an earlier position.
    if (listCodeTerrain.empty()) return false;
    return std::any_of(listShowTerrain.begin(), listShowTerrain.end(), [](const TerrainInformation* t) { return t && t->restartOnResume; });
}

// Works out where a later run should resume: x is the scene, y the position, z the first segment's
// offset and w the ground height value from the hero. It also rewrites listCodeTerrain as a side
// effect. Outside the normal scenes, such as on a bonus road, the result is all zeros.
engine::vec4 TerrainController::GetPointRunTerrain() {
    if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) == listIndexScenesNormal.end()) {
        listCodeTerrain.clear();
        return engine::vec4(0.0f);
    }
    float x = static_cast<float>(indexScenesNow);
    // Steps back from the next position to the first live one: next 7 with a front of 5 gives 2.
    // Soon after a wrap this is negative, so in a scene of 12, next 2 gives -3 and then 9; the
    // guide wraps by its shorter loop instead.
    float y = static_cast<float>(runCodeTerrain - maxShowTerrainFront);
    float w = Modules::mCurrentHeroController ? Modules::mCurrentHeroController->GetGroundNear() : 0.0f;
    listCodeTerrain.clear();
    if (y < 0) {
        const auto* codes = Codes(indexScenesNow);
        y += Modules::gameGuide == "YES" ? maxShowTerrainFront : (codes ? static_cast<float>(codes->size()) : 0.0f);
    }
    float z = 0;
    if (listShowTerrain.size() < 2) {
        z = listShowTerrain.empty() ? 0.0f : listShowTerrain.front()->transform()->localPosition().z;
        GetListCodeTerrainNow();
        return engine::vec4(x, y, z, w);
    }
    int n = engine::Mathf::RoundToInt(y);
    TerrainInformation* first = listShowTerrain[0];
    TerrainInformation* second = listShowTerrain[1];
    float secondZ = second->transform()->localPosition().z;
    // The exact spot is kept if the first segment supports the menu and the second either does too
    // or is far enough off. The distance test is on its near edge: with length 40 and
    // destanShowMore 20, its centre must be at z 40 or more.
    if (first->supportMenu && (second->supportMenu || secondZ >= second->lengthTerrain / 2 + destanShowMore)) {
        z = first->transform()->localPosition().z;
        GetListCodeTerrainNow();
    } else if (first->supportMenu) {
        // The first segment is suitable but the next is too close, so the chain is kept and
        // restarted with the first segment centred at z 0.
        y = static_cast<float>(n);
        z = 0;
        w = 0;
        GetListCodeTerrainNow();
    } else {
        const auto* pool = Pool(indexScenesNow);
        int found = -1;
        // The runner's own segment does not support the menu, so the nearest earlier one that does
        // is taken, or -1 if there is none. listCodeTerrain stays empty here because the live
        // codes would not match the new position.
        for (int i = n - 1; i >= 0 && pool; --i)
            if (i < static_cast<int>(pool->size()) && (*pool)[i] && (*pool)[i]->supportMenu) {
                found = i;
                break;
            }
        y = static_cast<float>(found);
        z = 0;
        w = 0;
    }
    return engine::vec4(x, y, z, w);
}

void TerrainController::CreateEffectAvatar(engine::GameObject* image, const std::string& name) {
    float now = static_cast<float>(world().time().time);
    // Calls within 0.2 seconds of the last accepted one are dropped, so effects do not pile up.
    if (now - oldTimeEffect < 0.2f) return;
    oldTimeEffect = now;
    if (!makeEffectAvatar || !containEffectAvatar) return;
    engine::GameObject* copy = makeEffectAvatar(containEffectAvatar);
    if (!copy) return;
    if (engine::Transform* t = copy->transform()->FindDeep("TextHighScore")) GameUi::Set(t->gameObject(), name);
    (void)image;
    copy->AddComponent<TimedDestroy>(1.0f);
}

void TerrainController::MoveChain(float dz) {
    if (listShowTerrain.empty()) return;
    // Only the first segment moves; the others are placed from it, so rounding never opens a
    // gap between neighbours however long the run lasts.
    engine::Transform* first = listShowTerrain.front()->transform();
    engine::vec3 p = first->localPosition();
    p.z += dz;
    first->SetLocalPosition(p);
    for (size_t i = 1; i < listShowTerrain.size(); ++i) {
        TerrainInformation* prev = listShowTerrain[i - 1];
        engine::Transform* t = listShowTerrain[i]->transform();
        // p.z runs along the chain as the centre of the segment being placed, using the same
        // half-length rule as AddNewTerrain.
        p.z += runFront * (prev->lengthTerrain + listShowTerrain[i]->lengthTerrain) / 2;
        engine::vec3 q = t->localPosition();
        q.z = p.z;
        t->SetLocalPosition(q);
    }
}

void TerrainController::Recycle() {
    if (listShowTerrain.empty()) return;
    if (runFront >= 1) {
        TerrainInformation* first = listShowTerrain.front();
        // A forward segment is dropped once its far edge is destanShowMore behind z 0: with length
        // 40 and a margin of 20, at centre -40. At most one segment is exchanged per call.
        if (first->transform()->localPosition().z <= -(first->lengthTerrain / 2) - destanShowMore) {
            first->gameObject()->SetActive(false);
            listShowTerrain.erase(listShowTerrain.begin());
            AddNewTerrain(true);
        }
    } else {
        // On the backward road the chain slides towards +z, so the trigger is the newest segment
        // coming near, while the one removed is the oldest, farthest ahead.
        TerrainInformation* last = listShowTerrain.back();
        if (last->transform()->localPosition().z >= -destanShowMore) {
            listShowTerrain.front()->gameObject()->SetActive(false);
            listShowTerrain.erase(listShowTerrain.begin());
            AddNewTerrain(true);
        }
    }
}

void TerrainController::UpdateScoreTarget() {
    if (!Modules::panelHighScoreNow || !Modules::panelHighScoreNow->activeSelf()) return;
    if (Modules::scorePlayer < Modules::totalScoreNow) {
        GameUi::Set(Modules::textHighScore, std::to_string(engine::Mathf::RoundToInt(Modules::totalScoreNow - Modules::scorePlayer)));
        return;
    }
    bool rivals = !Modules::fbHighScore.empty();
    // The name is read before the lists are popped below, as the last entry belongs to the rival
    // just passed.
    CreateEffectAvatar(nullptr, rivals && !Modules::fbNameEnemy.empty() ? Modules::fbNameEnemy.back() : "High Score");
    if (!rivals || Modules::fbHighScore.size() < 2) {
        Modules::panelHighScoreNow->SetActive(false);
    } else {
        // The last entry is the current target and the one before it the next. With 900, 500, 200
        // in the list, passing 200 makes 500 the target before 200 is removed.
        Modules::totalScoreNow = Modules::fbHighScore[Modules::fbHighScore.size() - 2];
    }
    if (rivals) {
        Modules::fbHighScore.pop_back();
        if (!Modules::fbNameEnemy.empty()) Modules::fbNameEnemy.pop_back();
        if (!Modules::fbAvatarEnemy.empty()) Modules::fbAvatarEnemy.pop_back();
    }
}

void TerrainController::LateUpdate() {
    const engine::Time& time = world().time();
    if (Modules::statusGame == StatusGame::over && !Modules::runGameOverEffect) {
        if (!listShowTerrain.empty()) {
            // The starting z is recorded once, so the slide is measured from where the chain stood
            // when the game ended.
            if (!Modules::getPointFirst) {
                Modules::getPointFirst = true;
                pointFirst = listShowTerrain.front()->transform()->localPosition().z;
            }
            // The design moves 0.25 a frame; scaled to a 60 Hz frame so every display rate
            // slides back the same distance in the same time.
            MoveChain(speedEffect * time.deltaTime * 60.0f);
            if (listShowTerrain.front()->transform()->localPosition().z > pointFirst + distanEffect) Modules::runGameOverEffect = true;
        } else {
            Modules::runGameOverEffect = true;
        }
    }
    if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect) return;
    // The chain stands still while the bonus panel is up, until runAffterDownBonus is set.
    if (Modules::panelBGEffectBonus && Modules::panelBGEffectBonus->activeSelf() && !Modules::runAffterDownBonus) return;
    if (listShowTerrain.empty()) return;
    float step = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * time.deltaTime;
    // Never carry a barrier through the runner between two physics steps.
    if (runFront > 0)
        if (HeroController* hero = Modules::mCurrentHeroController) step = hero->LimitWorldStep(step);
    // Forward running moves the chain towards -z and the bonus road towards +z. Moving comes
    // before recycling so that the edge tests see this frame's positions.
    MoveChain(-runFront * step);
    Recycle();
    if (Modules::gameGuide == "YES" || runFront < 0) return;
    // Score uses the step after the hero's limit, so only distance really moved counts. The guide
    // and the backward road have already returned above and earn nothing.
    Modules::scorePlayer += step * pointBySpeed * static_cast<float>(Modules::xPointPlayer);
    int n = static_cast<int>(GameUi::ShownScore(Modules::scorePlayer));
    GameUi::Set(Modules::textScorePlay, GameUi::ScoreText(Modules::scorePlayer));
    Modules::AddingMissionsData(Missions::Score, n);
    Modules::AddingMissionsData(Missions::Distance, n);
    UpdateScoreTarget();
}

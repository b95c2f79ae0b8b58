#pragma once
// The track: the chain of live segments laid end to end along z from the pool, walking the
// current scene's code list (with its random alternatives) forward, or backward in the reversed
// bonus scene. In its late step it moves the chain towards the runner by the game speed,
// recycles the segment that fell behind and lays the next one ahead, and adds the score for the
// distance covered; timed calls ramp the speed up. It also keeps the resume point where a run
// ended, so the menu and the next run start at the same place, switches scenes, and gives each
// scene its theme's sky and fog.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Mathf.h"
#include "run/RunTuning.h"

namespace engine {
class GameObject;
}
class CreatePoolTerrains;
class TerrainInformation;

class TerrainController : public engine::Component {
public:
    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    // Tuning (content/tuning.json, "track"; see ApplyTuning).
    int maxShowTerrainFront;
    int maxShowTerrainBack;
    int originMaxShowFront;
    int originMaxShowBack;
    int runFront = 1;
    std::vector<TerrainInformation*> listShowTerrain;
    int runCodeTerrain = 0;
    float pointCodeTerrain = 0;
    std::string listCodeTerrain;
    float numEditSpeed;
    float pointBySpeed;
    float timeChangeSpeed;
    float stepSpeedMove;
    float destanShowMore;
    engine::GameObject* effectAvatar = nullptr;
    engine::GameObject* containEffectAvatar = nullptr;
    CreatePoolTerrains* poolTerrains = nullptr;
    float oldSpeedGame = 1.0f;
    int oldIndexScenesNow = -1;
    float pointFirst = 0;
    float distanEffect;
    float speedEffect;
    float oldTimeEffect = 0;

    // Segments laid since the controller was created (for run summaries).
    long segmentsLaid = 0;
    // Makes the score-target effect's copy under containEffectAvatar; without it the effect is skipped.
    std::function<engine::GameObject*(engine::GameObject* parent)> makeEffectAvatar;

    // Starts with the built-in track tuning (RunTuning's defaults, the shipped values).
    TerrainController() { ApplyTuning(RunTuning{}); }
    // Takes the track values of the run tuning: chain length ahead and behind (also as the
    // values a scene switch returns to), speed and score per unit, the speed ramp, the recycle
    // distance and the slide back after a crash.
    void ApplyTuning(const RunTuning& tuning);

    // Rebuilds the chain at the saved resume point and starts the speed ramp.
    void ResetTerrain();
    // Ends the spread-out resets of the live segments at once, so their content is all in place
    // (the clearing before a run must see what the run will meet).
    void FinishPendingResets();
    // Lays one segment at the end of the chain; handleSafe spreads its content reset over frames.
    void AddNewTerrain(bool handleSafe);
    // Switches to another scene (-1: a random normal scene other than the current one).
    void SetNewScene(int indexScene);
    void SetBonusScene();
    // (scene, position of the first live segment, its z, ground height); all zero outside the
    // normal scenes. Also sets listCodeTerrain to what should be reproduced.
    engine::vec4 GetPointRunTerrain();
    void GetListCodeTerrainNow();
    // True when the chain saved in listCodeTerrain holds a segment marked to restart on resume.
    bool SavedChainRestarts() const;
    void UpdateSpeedMap();
    void UpdateSpeedBack();
    void CreateEffectAvatar(engine::GameObject* image, const std::string& name);

    // The theme of a scene (a Themes value), from its first code; -1 for the bonus road.
    int SceneTheme(int scene) const;
    // Sky, fog and clear colour of the current scene's theme.
    void ApplySceneLook();
    // The controller of the world, or nullptr.
    static TerrainController* Current();

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void LateUpdate() override;

private:
    const std::vector<std::string>* Codes(int scene) const;
    const std::vector<TerrainInformation*>* Pool(int scene) const;
    void HideChain();
    void Recycle();
    void MoveChain(float dz);
    int SanitizeScene(int scene) const;
    void UpdateScoreTarget();
};

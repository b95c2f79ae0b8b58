#pragma once
// Builds the pool of track segments once per process: one instance per position of every
// scene's code list, one per fixed step while the loading bar fills, all hidden, under one
// object that survives scene loads. During play the instances are only moved, shown, hidden
// and reset, never created or destroyed.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "run/RunTuning.h"
#include "run/SegmentDesign.h"

namespace engine {
class GameObject;
}
class SegmentLibrary;
class TerrainInformation;

// The codes of one scene, in track order.
struct ListCodeTerrain {
    std::vector<std::string> listTerrain;
};

// The built instances of one scene; entry j was built for code j (nullptr: no design matched).
struct ListUseTerrain {
    std::vector<TerrainInformation*> listTerrain;
};

class CreatePoolTerrains : public engine::Component {
public:
    // One template per design, matched by code.
    std::vector<const SegmentDesign*> listTypeTerrain;
    std::vector<ListCodeTerrain> listSceneTerrain;
    std::vector<ListUseTerrain> listUseTerrain;
    // Which scenes serve normal play and which the reversed bonus scene (from the scene list).
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    int totalObject = 0;
    int runTime = 0;
    bool mesStart = false;
    int indexI = 0;
    int indexJ = 0;
    std::vector<TerrainInformation*> listTerrainNow;
    RunTuning tuning;

    // Takes the designs and scene lists of a library (kept alive by the caller).
    void SetLibrary(const SegmentLibrary& library);
    // Starts building; the fixed steps do the work.
    void CallStart();
    // Built fraction for the progress bar: runTime / totalObject (1 when there is nothing to build).
    float GetPercent() const;
    bool IsDone() const { return !mesStart && runTime >= totalObject; }
    // Builds one instance (what a fixed step does); false when nothing was left to build.
    bool BuildOne();
    // Builds everything left at once (tools and benchmarks).
    void BuildAll();

    void FixedUpdate() override;
    void OnDestroy() override;

    // The pool of the world (Modules::poolTerrains), or nullptr.
    static CreatePoolTerrains* Current();
};

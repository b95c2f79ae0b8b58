/*
 * Turns the library's scene lists into hidden, ready-made segments, one per BuildOne call, whether
 * that comes from the fixed step or from BuildAll's loop. SetLibrary copies the codes, CallStart
 * rewinds the cursor and counts the work, and BuildOne gathers instances in listTerrainNow until
 * the scene is full, then moves that list to listUseTerrain. SetLibrary has to come before
 * CallStart, because the total is counted from the scene lists.
 */
#include "run/CreatePoolTerrains.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "run/SegmentBuilder.h"
#include "run/SegmentLibrary.h"
#include "run/TerrainInformation.h"
#include "state/Modules.h"

void CreatePoolTerrains::SetLibrary(const SegmentLibrary& library) {
    listTypeTerrain.clear();
    // Only addresses are kept, so the designs must stay in place until the last segment is built.
    for (const SegmentDesign& d : library.designs()) listTypeTerrain.push_back(&d);
    listSceneTerrain.clear();
    for (const SceneList& s : library.scenes()) listSceneTerrain.push_back(ListCodeTerrain{s.codes});
    listIndexScenesNormal = library.NormalScenes();
    listIndexScenesBonus = library.BonusScenes();
}

void CreatePoolTerrains::CallStart() {
    indexI = indexJ = runTime = 0;
    totalObject = 0;
    for (const ListCodeTerrain& s : listSceneTerrain) totalObject += static_cast<int>(s.listTerrain.size());
    listUseTerrain.clear();
    listTerrainNow.clear();
    mesStart = true;
}

float CreatePoolTerrains::GetPercent() const {
    if (totalObject <= 0) return 1.0f;
    return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

bool CreatePoolTerrains::BuildOne() {
    if (!mesStart) return false;
    // Scenes with nothing (left) to build close at once, so an empty list never stalls the build.
    while (indexI < static_cast<int>(listSceneTerrain.size()) && indexJ >= static_cast<int>(listSceneTerrain[indexI].listTerrain.size())) {
        listUseTerrain.push_back(ListUseTerrain{std::move(listTerrainNow)});
        listTerrainNow.clear();
        ++indexI;
        indexJ = 0;
    }
    if (indexI >= static_cast<int>(listSceneTerrain.size()) || runTime >= totalObject) {
        mesStart = false;
        return false;
    }
    const std::string& code = listSceneTerrain[indexI].listTerrain[indexJ];
    const SegmentDesign* design = nullptr;
    for (const SegmentDesign* d : listTypeTerrain)
        if (d && d->code == code) {
            design = d;
            break;
        }
    TerrainInformation* built = nullptr;
    if (design) {
        engine::GameObject* obj = SegmentBuilder::Build(world(), *design, transform(), tuning);
        obj->SetActive(false);
        built = obj->GetComponent<TerrainInformation>();
    } else {
        LOGW("Track") << "no design for code " << code << " of scene " << indexI << "; its position stays empty";
    }
    // An unmatched code still adds a null entry and counts in runTime, so entry j keeps matching
    // code j and the progress can reach 1.
    listTerrainNow.push_back(built);
    ++runTime;
    ++indexJ;
    // A scene is closed as soon as its last code is done. With scene sizes 2, 0 and 1, the second
    // call closes scene 0, and the third closes the empty scene 1 in the loop above before it
    // builds for scene 2.
    if (indexJ >= static_cast<int>(listSceneTerrain[indexI].listTerrain.size())) {
        listUseTerrain.push_back(ListUseTerrain{std::move(listTerrainNow)});
        listTerrainNow.clear();
        ++indexI;
        indexJ = 0;
    }
    if (runTime >= totalObject) {
        // Trailing empty scenes still get their (empty) entry so indices line up.
        while (static_cast<int>(listUseTerrain.size()) < static_cast<int>(listSceneTerrain.size())) listUseTerrain.push_back({});
        mesStart = false;
    }
    // The call that builds the last instance also returns true; the next one returns false at the
    // mesStart test.
    return true;
}

void CreatePoolTerrains::BuildAll() {
    while (BuildOne()) {
    }
}

void CreatePoolTerrains::FixedUpdate() {
    if (mesStart) BuildOne();
}

void CreatePoolTerrains::OnDestroy() {
    if (Modules::poolTerrains == gameObject()) Modules::poolTerrains = nullptr;
}

CreatePoolTerrains* CreatePoolTerrains::Current() {
    return Modules::poolTerrains ? Modules::poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr;
}

#pragma once
// One pooled track segment: its code, length, alternatives and menu support, and the content it
// resets each time it is laid. Displays (obstacles, pickups, decorations) are put back where
// they were built, shown and started; insteads (the replacements obstacles and pickups may show
// in their own place) are put back and hidden. A reset may be spread over frames, a few objects
// each, so laying a segment never stalls a frame.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Mathf.h"

namespace engine {
class GameObject;
}

class TerrainInformation : public engine::Component {
public:
    std::string codeTerrain = "A00";
    float lengthTerrain = 5.0f;
    std::vector<std::string> listTerrainRan;
    int percentRan = 0;
    bool supportMenu = true;
    // A resume point saved while this segment is live restarts the chain at z 0 at once, rather
    // than reproducing the runner's spot inside it. A flag of the design, not a letter of its
    // code: the letters name the themes.
    bool restartOnResume = false;
    engine::GameObject* objectTwoSide = nullptr;
    engine::GameObject* containDisplays = nullptr;
    engine::GameObject* containInsteads = nullptr;
    engine::GameObject* coinDisplays = nullptr;
    engine::GameObject* coinInsteads = nullptr;
    std::vector<engine::GameObject*> listObjectChilds;
    std::vector<engine::GameObject*> listDisplays;
    std::vector<engine::GameObject*> listInsteads;
    std::vector<engine::vec3> listOriginPointDisplays;
    std::vector<engine::vec3> listOriginPointInsteads;
    int runReset = 0;
    int typeReset = 0;
    bool startReset = false;
    int handelPerTime = 10;

    // Collects the content lists once, when the pool builds the segment.
    void GetStart();
    // Resets the content: at once, or (handleSafe) handelPerTime objects a frame.
    void Restart(bool handleSafe);
    // Steps a gradual reset by one object; false once it has finished.
    bool ResetStep();

    void Update() override;

private:
    void StartContent(engine::GameObject* obj);
};

#pragma once
// The loading scene: hands the segment pools to the registry, starts building the track pool a
// second after it starts, follows the build's progress every 0.02 s for the bar and the
// percentage label, and loads the next scene once the bar is full. The page's bar and label
// read `fill` and `percentText`.
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

class LoadController : public engine::Component {
public:
    std::string nameSceneLoad = "MainGame";
    engine::GameObject* poolTerrains = nullptr;
    engine::GameObject* poolOthers = nullptr;
    // The track pool's build: how to start it and how far it is (0 to 1). With no build to
    // follow the bar fills at once.
    std::function<void()> startPoolCreation;
    std::function<float()> poolProgress;
    // Told whenever fill or label change.
    std::function<void(float fill, const std::string& percentText)> onProgress;

    float fill = 0;
    std::string percentText = "0%";

    void Start() override;

    // The label for a fraction: the whole percentage, truncated, and "%".
    static std::string PercentText(float fraction);

private:
    void Poll();
};

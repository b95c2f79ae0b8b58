/*
 * Nests the repeating poll inside the delayed start, so progress is not polled before the build
 * has been started.
 */
#include "state/LoadController.h"

#include <algorithm>

#include "platform/core/World.h"
#include "state/Modules.h"

void LoadController::Start() {
    Modules::poolTerrains = poolTerrains;
    Modules::poolOthers = poolOthers;
    Invoke("StartCreatePool", 1.0f, [this] {
        if (startPoolCreation) startPoolCreation();
        InvokeRepeating("Poll", 0.0f, 0.02f, [this] { Poll(); });
    });
}

std::string LoadController::PercentText(float fraction) {
    // A fraction of 0.999 shows as 99%, so 100% appears only with a full bar.
    int percent = static_cast<int>(std::clamp(fraction, 0.0f, 1.0f) * 100.0f);
    return std::to_string(percent) + "%";
}

void LoadController::Poll() {
    fill = poolProgress ? std::clamp(poolProgress(), 0.0f, 1.0f) : 1.0f;
    percentText = PercentText(fill);
    if (onProgress) onProgress(fill, percentText);
    if (fill >= 1.0f) {
        // Polling stops before the scene is requested, so no further tick requests it again.
        CancelInvoke("Poll");
        world().LoadScene(nameSceneLoad);
    }
}

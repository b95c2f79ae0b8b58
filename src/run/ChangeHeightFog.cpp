/*
 * Ties the global fog and the backdrop's opacity to the runner's height during the balloon flight.
 * Each fixed step recomputes both from the stored ground values rather than from the last result,
 * so nothing accumulates.
 */
#include "run/ChangeHeightFog.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Rendering.h"
#include "state/Modules.h"

void ChangeHeightFog::FixedUpdate() {
    if (Modules::statusGame != StatusGame::flyScene || !Modules::mainCharacter) return;
    if (maxHeight <= 0) {
        // Logged once per component, as this would otherwise repeat every fixed step.
        if (!warnedHeight_) LOGW("Fog") << "maxHeight " << maxHeight << " is not positive; flight fog left alone";
        warnedHeight_ = true;
        return;
    }
    // With the defaults, height 25 gives r = 0.5 and fog from 35 to 65; at 50 it is 0 to 30.
    float r = Modules::mainCharacter->transform()->position().y / maxHeight;
    engine::RenderSettings::fog.start = std::max(fogOrigin.x * (1 - r), fogMinValue.x);
    engine::RenderSettings::fog.end = std::max(fogOrigin.y * (1 - r), fogMinValue.y);
    if (matBGFakeCity) {
        matBGFakeCity->color = colorOrigin;
        matBGFakeCity->color.a = engine::Mathf::Clamp01(1 - r);
    }
}

void ChangeHeightFog::ResetValue() {
    engine::RenderSettings::fog.start = fogOrigin.x;
    engine::RenderSettings::fog.end = fogOrigin.y;
    if (matBGFakeCity) matBGFakeCity->color = colorOrigin;
}

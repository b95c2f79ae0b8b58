/*
 * Copies four drifting values into the renderer's global bend settings, once in Start and then
 * after each physics step in play. Each value has its own Drift entry, so one can reach a bound
 * and get a new rate without touching the others. With the setting at 0, Awake clears the global
 * bend and disables the component.
 */
#include "run/CurvedController.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/Rendering.h"
#include "state/Modules.h"

void CurvedController::Awake() {
    if (Modules::curvedWorld == 0) {
        // The bend is global: a look left by an earlier scene must not outlive the setting.
        engine::RenderSettings::bend.curveX = 0;
        engine::RenderSettings::bend.curveY = 0;
        engine::RenderSettings::bend.biasX = 0;
        engine::RenderSettings::bend.biasY = 0;
        SetEnabled(false);
    }
}

void CurvedController::Start() { Apply(); }

void CurvedController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    Step(xBend, drifts_[XBend], speedXBend, minXBend, maxXBend);
    Step(yBend, drifts_[YBend], speedYBend, minYBend, maxYBend);
    Step(xBias, drifts_[XBias], speedXBias, minXBias, maxXBias);
    Step(yBias, drifts_[YBias], speedYBias, minYBias, maxYBias);
    Apply();
}

void CurvedController::Step(float& value, Drift& drift, engine::vec2 speed, float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    if (!drift.running) {
        // The game speed is read only at the draw, so a running drift keeps its rate when the
        // speed changes. A range of -0.01 to 0.01 at speed 2 gives -0.02 to 0.02.
        drift.rate = engine::Random::Range(std::min(speed.x, speed.y), std::max(speed.x, speed.y)) * Modules::speedGame;
        drift.running = true;
    }
    value += drift.rate;
    if (value < lo || value > hi) {
        // The value stops exactly on the bound. If the next rate points outward again, that drift
        // ends in its first step and another is drawn the step after.
        value = value < lo ? lo : hi;
        drift.running = false;
    }
}

float CurvedController::Value(Parameter p) const {
    switch (p) {
    case XBend: return xBend;
    case YBend: return yBend;
    case XBias: return xBias;
    default: return yBias;
    }
}

void CurvedController::Apply() const {
    engine::RenderSettings::bend.curveX = xBend;
    engine::RenderSettings::bend.curveY = yBend;
    engine::RenderSettings::bend.biasX = xBias;
    engine::RenderSettings::bend.biasY = yBias;
}

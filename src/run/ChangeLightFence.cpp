/*
 * Runs a fence light as a self-renewing timer: Start shows red and schedules a step, and each
 * timed step changes the colour and schedules the next. Calling ChangeLight directly advances the
 * colour but leaves the pending timer as it is.
 */
#include "run/ChangeLightFence.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Rendering.h"

void ChangeLightFence::Start() {
    yellowSinceRed_ = false;
    Show(LightColor::Red);
    ScheduleNext();
}

void ChangeLightFence::ChangeLight() {
    if (current_ == LightColor::Red) {
        Show(LightColor::Green);
    } else if (lightYellow && !yellowSinceRed_) {
        yellowSinceRed_ = true;
        Show(LightColor::Yellow);
    } else {
        yellowSinceRed_ = false;
        Show(LightColor::Red);
    }
}

void ChangeLightFence::Show(LightColor c) {
    // Set before the material check, so a missing material skips only the recolouring and the
    // cycle still moves on.
    current_ = c;
    const engine::MaterialPtr& mat = c == LightColor::Red ? lightRed : c == LightColor::Green ? lightGreen : lightYellow;
    if (!mat) {
        LOGW("FenceLight") << gameObject()->name() << ": no material for the "
                           << (c == LightColor::Red ? "red" : c == LightColor::Green ? "green" : "yellow")
                           << " light; colour left as it was";
        return;
    }
    gameObject()->GetComponentsInChildren(renderers_, true);
    for (engine::MeshRenderer* r : renderers_) r->material = mat;
}

void ChangeLightFence::ScheduleNext() {
    // A scene may give the range either way round; a zero range would flicker every frame.
    float lo = std::max(std::min(timeChange.x, timeChange.y), 0.05f);
    // Keeps hi at or above lo after the floor: a range of (0, 0) becomes 0.05 to 0.05.
    float hi = std::max(std::max(timeChange.x, timeChange.y), lo);
    Invoke("ChangeLight", engine::Random::Range(lo, hi), [this] {
        ChangeLight();
        ScheduleNext();
    });
}

/*
 * Moves an object down a curve computed from elapsed time, which OnEnable restarts; the step that
 * lands it starts the cracks of a FallingBlockController on the same object.
 */
#include "run/FallingObject.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void FallingObject::OnEnable() {
    // Read once, because later enables find the object where the last Place left it.
    if (!haveRest_) {
        rest_ = transform()->localPosition();
        haveRest_ = true;
    }
    elapsed = 0;
    Place();
}

void FallingObject::FixedUpdate() {
    if (Landed()) return;
    elapsed += world().time().fixedDeltaTime;
    Place();
    if (Landed())
        if (auto* block = GetComponent<FallingBlockController>()) block->ShowBlockCrack();
}

void FallingObject::Place() {
    // Falls from 1 to 0; halfway through, 0.5 squared leaves a quarter of the drop, 3.5 of 14.
    float left = 1.0f - std::min(elapsed / std::max(fallTime, 1e-3f), 1.0f);
    engine::vec3 p = rest_;
    p.y += dropHeight * left * left;
    transform()->SetLocalPosition(p);
}

void FallingBlockController::OnEnable() {
    // A timer left from the previous showing would otherwise reveal crack A too early.
    CancelInvoke("ShowCrackA");
    if (mCrackA) mCrackA->SetActive(false);
    if (mCrackB) mCrackB->SetActive(false);
}

void FallingBlockController::ShowBlockCrack() {
    if (mCrackB) mCrackB->SetActive(true);
    Invoke("ShowCrackA", 0.15f, [this] {
        if (mCrackA) mCrackA->SetActive(true);
    });
}

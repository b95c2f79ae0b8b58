#pragma once
// A world with one canvas and pointer helpers. The screen is the reference size unless a test
// changes it, so pointer pixels and layout pixels coincide.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/UiDrawList.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace engine::testing {

constexpr float kFrame = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        world.input().SetScreenSize(RectTransform::kReferenceSize);
        canvas = Ui::CreateCanvas(world, "Canvas");
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    void Press(vec2 p, int id = 0) { world.input().QueuePointer({id, PointerPhase::Began, p}); }
    void Move(vec2 p, int id = 0) { world.input().QueuePointer({id, PointerPhase::Moved, p}); }
    void Release(vec2 p, int id = 0) { world.input().QueuePointer({id, PointerPhase::Ended, p}); }
    // Press and release at one point, then one frame.
    void Tap(vec2 p) {
        Press(p);
        Release(p);
        Frames();
    }
    // A drag in `steps` frames from a to b, released at b.
    void Drag(vec2 a, vec2 b, int steps = 6) {
        Press(a);
        Frames();
        for (int i = 1; i <= steps; ++i) {
            Move(a + (b - a) * (static_cast<float>(i) / steps));
            Frames();
        }
        Release(b);
        Frames();
    }
    Transform* root() { return canvas->transform(); }
    UiDrawList& drawList() { return UiDrawList::Current(); }

    World world;
    GameObject* canvas = nullptr;
};

} // namespace engine::testing

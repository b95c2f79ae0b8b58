/*
 * Runs frames on a small UI and reads the quads left in the current draw list, where a later entry
 * is drawn over an earlier one. The tests build objects under the fixture's canvas, call Frames()
 * so that changes reach the list, then check order, colour, position, texture coordinates and
 * clipping. With the 480 x 800 reference screen and y pointing up, an object at offset 0 is
 * centred on (240, 400), and the expected numbers are worked out from there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace engine;
using engine::testing::UiFixture;

using UiDrawTest = UiFixture;

namespace {

// Takes the first match in draw order, so a test gives the object it looks for a colour of its
// own. The tolerance covers the four channels together. The pointer leads into the list's own
// storage and should not be kept across another frame. Null means no match, so callers check
// before use.
const UiQuad* QuadWithColor(const UiDrawList& list, vec4 c) {
    for (const UiQuad& q : list.quads)
        if (glm::length(q.color - c) < 1e-4f) return &q;
    return nullptr;
}

} // namespace

TEST_F(UiDrawTest, CanvasesDrawBySortOrderAndChildrenAfterTheirParents) {
    GameObject* top = Ui::CreateCanvas(world, "Top", 5);
    // This image is created before the red and green ones, yet blue is expected last: the canvas's
    // sort order of 5 decides, not the order of creation.
    Ui::CreateImage("TopImage", top->transform(), vec2(0.0f), vec2(10), nullptr, vec4(0, 0, 1, 1));
    Image* parent = Ui::CreateImage("Parent", root(), vec2(0.0f), vec2(100), nullptr, vec4(1, 0, 0, 1));
    Ui::CreateImage("Child", parent->gameObject()->transform(), vec2(0.0f), vec2(20), nullptr, vec4(0, 1, 0, 1));
    Frames();
    const auto& q = drawList().quads;
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].color, vec4(1, 0, 0, 1));
    EXPECT_EQ(q[1].color, vec4(0, 1, 0, 1));
    EXPECT_EQ(q[2].color, vec4(0, 0, 1, 1));
    EXPECT_EQ(drawList().referenceSize, vec2(480, 800));
    // Raising the first canvas above the other reorders the layers.
    canvas->GetComponent<Canvas>()->SetSortOrder(9);
    Frames();
    EXPECT_EQ(drawList().quads[0].color, vec4(0, 0, 1, 1));
}

TEST_F(UiDrawTest, HiddenObjectsAndFadedGroupsDrawAccordingly) {
    Image* panel = Ui::CreateImage("Panel", root(), vec2(0.0f), vec2(100), nullptr, vec4(1, 1, 1, 0.8f));
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Frames();
    ASSERT_EQ(drawList().quads.size(), 1u);
    // The group's alpha multiplies that of the image on the same object: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(drawList().quads[0].color.a, 0.4f, 1e-5f);
    panel->gameObject()->SetActive(false);
    Frames();
    EXPECT_TRUE(drawList().quads.empty());
}

TEST_F(UiDrawTest, ASlicedPanelKeepsItsCornersAndStretchesItsMiddle) {
    Image* panel = Ui::CreateImage("Panel", root(), vec2(0.0f), vec2(300, 200), Sprites::RoundedRect(20));
    // The type is not set by hand: passing this sprite has to be enough to make the image sliced,
    // and the nine quads follow from that.
    ASSERT_EQ(panel->type, Image::Type::Sliced);
    Frames();
    const auto& q = drawList().quads;
    ASSERT_EQ(q.size(), 9u);
    float corner = q[0].max.x - q[0].min.x;
    EXPECT_NEAR(corner, 20.5f, 0.6f);  // the radius, whatever the panel's size
    // The 300 x 200 panel spans x 90 to 390 and y 300 to 500. q[0] is the bottom-left cell and
    // q[8] the top-right one, so the first gives the left edge and the last gives the right and
    // top edges.
    EXPECT_NEAR(q[0].min.x, 90, 1e-3f);
    EXPECT_NEAR(q[8].max.x, 390, 1e-3f);
    EXPECT_NEAR(q[8].max.y, 500, 1e-3f);
    // All nine sample one texture (the sprite atlas), so they draw as one batch.
    for (const UiQuad& s : q) EXPECT_EQ(s.texture, q[0].texture);
    // The bottom-left cell shows the sprite's bottom-left corner: its v runs from the lower
    // border line down to the sprite's bottom edge.
    const Sprite& sp = *panel->sprite;
    EXPECT_NEAR(q[0].uvMin.x, sp.uvMin.x, 1e-6f);
    EXPECT_NEAR(q[0].uvMax.y, sp.uvMax.y, 1e-6f);
}

TEST_F(UiDrawTest, FillsAndRotationsReachTheQuad) {
    Image* ring = Ui::CreateImage("Cooldown", root(), vec2(0.0f), vec2(80), Sprites::Circle(), vec4(1, 1, 0, 1));
    ring->type = Image::Type::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillAmount = 0.25f;
    ring->fillClockwise = false;
    GameObject* arrow = Ui::CreateImage("ArrowGuide", root(), vec2(100, 0), vec2(40, 20), nullptr, vec4(0, 1, 1, 1))->gameObject();
    arrow->transform()->SetLocalEulerAngles(vec3(0, 0, 90));
    Frames();
    const UiQuad* fill = QuadWithColor(drawList(), vec4(1, 1, 0, 1));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->fill, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    EXPECT_FALSE(fill->fillClockwise);
    const UiQuad* rotated = QuadWithColor(drawList(), vec4(0, 1, 1, 1));
    ASSERT_NE(rotated, nullptr);
    // The quad keeps its layout box and carries the angle separately. The box stays centred on x
    // 240 + 100 = 340.
    EXPECT_NEAR(rotated->rotationDegrees, 90, 1e-3f);
    EXPECT_NEAR(rotated->max.x - rotated->min.x, 40, 1e-3f);  // unrotated size, turned about the centre
    EXPECT_NEAR((rotated->min.x + rotated->max.x) / 2, 340, 1e-3f);
}

TEST_F(UiDrawTest, ScrollContentIsClippedToItsViewportAndRowsOutsideAreSkipped) {
    ScrollRect* list = Ui::CreateScrollView("List", root(), vec2(0.0f), vec2(300, 120), false);
    // The rows are given one and the same position, and the list has to stack them. Without that
    // they would lie on top of each other and the count below would not be 3.
    for (int i = 0; i < 30; ++i)
        Ui::CreateImage("Row", list->content->gameObject()->transform(), vec2(0.0f), vec2(280, 50), nullptr, vec4(0.5f, 0.5f, 0.5f, 1));
    Frames();
    int rows = 0;
    for (const UiQuad& q : drawList().quads) {
        if (q.color != vec4(0.5f, 0.5f, 0.5f, 1)) continue;
        ++rows;
        EXPECT_TRUE(q.clip);
        // A 300 x 120 viewport around (240, 400) gives x 90 to 390 and y 340 to 460. The clip is
        // the whole viewport, even for a row that fits inside it.
        EXPECT_NEAR(q.clipMin.x, 90, 1e-3f);
        EXPECT_NEAR(q.clipMin.y, 340, 1e-3f);
        EXPECT_NEAR(q.clipMax.x, 390, 1e-3f);
        EXPECT_NEAR(q.clipMax.y, 460, 1e-3f);
    }
    EXPECT_EQ(rows, 3);  // two whole rows and a part of the third
}

TEST_F(UiDrawTest, PressedButtonsSquashAroundTheirCentre) {
    Button* b = Ui::CreateButton("Buy", root(), vec2(0.0f), vec2(200, 80), "Buy");
    auto bounds = [&] {  // of the background, not its (offset) shadow
        // Starts inside out, so the first quad kept replaces both corners. If none qualifies, it
        // stays inverted and its width is negative.
        Rect r{vec2(1e9f), vec2(-1e9f)};
        for (const UiQuad& q : drawList().quads) {
            if (q.color.a < 0.9f) continue;
            r.min = glm::min(r.min, q.min);
            r.max = glm::max(r.max, q.max);
        }
        return r;
    };
    Frames();
    Rect released = bounds();
    Press({240, 400});
    // Ten frames, a sixth of a second, give the squash time to pass 0.97.
    Frames(10);
    Rect pressed = bounds();
    EXPECT_LT(b->visualScale(), 0.97f);
    EXPECT_NEAR(pressed.center().x, released.center().x, 0.01f);
    EXPECT_NEAR(pressed.center().y, released.center().y, 0.01f);
    EXPECT_NEAR(pressed.width(), released.width() * b->visualScale(), 0.5f);
    EXPECT_NE(b->targetGraphic->stateTint, vec4(1.0f));  // and darkens
    Release({240, 400});
    Frames(10);
    // An exact match: the scale has to arrive at 1 within ten frames, not just come near it, or
    // the button would stay slightly shrunk.
    EXPECT_EQ(b->visualScale(), 1.0f);
    EXPECT_NEAR(bounds().width(), released.width(), 0.01f);
}

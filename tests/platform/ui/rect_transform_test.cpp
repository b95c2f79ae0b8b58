/*
 * Checks the rectangle arithmetic: where corners end up for given anchors, pivot, size and
 * position, and how they react to a resized parent, scale, rotation and insets. World coordinates
 * start at the bottom left of the 480 x 800 reference screen, with y up. No test here runs a
 * frame, so the corners have to be right as soon as a setter returns.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// Corner 0 is taken as the minimum and corner 2 as the maximum, so this fits upright rectangles.
// After a rotation corner 0 need not be the minimum.
void ExpectCorners(RectTransform* r, vec2 min, vec2 max) {
    auto c = r->GetWorldCorners();
    EXPECT_NEAR(c[0].x, min.x, 1e-3f);
    EXPECT_NEAR(c[0].y, min.y, 1e-3f);
    EXPECT_NEAR(c[2].x, max.x, 1e-3f);
    EXPECT_NEAR(c[2].y, max.y, 1e-3f);
    // Top left and bottom right complete the rectangle, clockwise from the bottom left.
    EXPECT_NEAR(c[1].x, min.x, 1e-3f);
    EXPECT_NEAR(c[1].y, max.y, 1e-3f);
    EXPECT_NEAR(c[3].x, max.x, 1e-3f);
    EXPECT_NEAR(c[3].y, min.y, 1e-3f);
}

} // namespace

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, CornersFollowAnchorsPivotAndAnchoredPosition) {
    // A 200 x 100 parent centred on the screen: x 140..340, y 350..450.
    GameObject* parent = Ui::CreateRect("Parent", root(), vec2(0.0f), vec2(200, 100));
    // The size is the anchor span plus sizeDelta, and the pivot sits at the anchor point plus
    // position. "stretched, inset 10" gives 200 - 20 by 100 - 20, so 180 x 80 centred on (240,
    // 400). "top-right corner, pivot top-right" puts the pivot at (340, 450) + (-5, -5) = (335,
    // 445), and 40 x 20 back from there is (295, 425).
    struct Case {
        const char* name;
        vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        vec2 min, max;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0, 0}, {220, 390}, {260, 410}},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {10, -5}, {230, 385}, {270, 405}},
        {"bottom-left corner, pivot bottom-left", {0, 0}, {0, 0}, {0, 0}, {40, 20}, {5, 5}, {145, 355}, {185, 375}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {40, 20}, {-5, -5}, {295, 425}, {335, 445}},
        {"top-right corner, pivot centred", {1, 1}, {1, 1}, {0.5f, 0.5f}, {40, 20}, {0, 0}, {320, 440}, {360, 460}},
        {"stretched, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {150, 360}, {330, 440}},
        {"stretched across the top, 30 tall", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {140, 420}, {340, 450}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {140, 350}, {240, 450}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* child = world.CreateObject(c.name, parent->transform());
        auto* r = child->AddComponent<RectTransform>();
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetSizeDelta(c.sizeDelta);
        r->SetAnchoredPosition(c.position);
        ExpectCorners(r, c.min, c.max);
        // The position read back must be the one set, not a value rewritten by the layout.
        EXPECT_NEAR(r->anchoredPosition().x, c.position.x, 1e-4f);
        EXPECT_NEAR(r->anchoredPosition().y, c.position.y, 1e-4f);
    }
}

TEST_F(RectTransformTest, RootRectanglesLayOutInTheReferenceScreen) {
    // With no parent, the rect is anchored to the reference screen itself. The anchor is (240,
    // 800), the centred pivot lies 40 lower at y 760, and half of the 80 height on either side
    // gives 720 to 800.
    GameObject* top = Ui::CreateRect("TopBar", nullptr, vec2(0, -40), vec2(480, 80), vec2(0.5f, 1));
    ExpectCorners(top->GetComponent<RectTransform>(), {0, 720}, {480, 800});
    ExpectCorners(canvas->GetComponent<RectTransform>(), {0, 0}, {480, 800});
}

TEST_F(RectTransformTest, ScaleAndRotationOfTheTransformApplyAroundThePivot) {
    GameObject* obj = Ui::CreateRect("Popup", root(), vec2(0.0f), vec2(100, 50));
    obj->transform()->SetLocalScale(vec3(0.5f, 0.5f, 1));
    ExpectCorners(obj->GetComponent<RectTransform>(), {215, 387.5f}, {265, 412.5f});
    // Scale goes back to 1 first, so the rotation is measured alone.
    obj->transform()->SetLocalScale(vec3(1.0f));
    obj->transform()->SetLocalEulerAngles(vec3(0, 0, 90));
    // A quarter turn moves the corners round, so the bounding box is compared instead: 100 x 50
    // becomes 50 x 100 around the same centre.
    Rect bounds = obj->GetComponent<RectTransform>()->WorldRect();
    EXPECT_NEAR(bounds.width(), 50, 1e-3f);
    EXPECT_NEAR(bounds.height(), 100, 1e-3f);
    EXPECT_NEAR(bounds.center().x, 240, 1e-3f);
}

TEST_F(RectTransformTest, ResizingAParentKeepsItsChildrenAnchored) {
    GameObject* panel = Ui::CreateRect("Panel", root(), vec2(0.0f), vec2(200, 100));
    GameObject* close = Ui::CreateRect("Close", panel->transform(), vec2(-10, -10), vec2(20, 20), vec2(1, 1), vec2(1, 1));
    auto* pr = panel->GetComponent<RectTransform>();
    pr->SetSizeDelta(vec2(300, 200));
    // Still 10 px inside the (grown) top-right corner: the panel now spans 90..390 x 300..500.
    ExpectCorners(close->GetComponent<RectTransform>(), {360, 470}, {380, 490});
    // Changing the pivot keeps anchoredPosition, so the panel moves: its bottom-left corner now
    // lies on the anchor point (240, 400). The child follows and stays 10 px inside the new
    // top-right corner (540, 600).
    pr->SetPivot(vec2(0, 0));
    EXPECT_EQ(pr->anchoredPosition(), vec2(0.0f));
    ExpectCorners(pr, {240, 400}, {540, 600});
    ExpectCorners(close->GetComponent<RectTransform>(), {510, 570}, {530, 590});
}

TEST_F(RectTransformTest, OffsetsDescribeAStretchedRectangle) {
    // The insets are left, bottom, right and top: 480 - 30 = 450 and 800 - 40 = 760. offsetMax is
    // measured from the top-right anchor, so insets there come out negative.
    GameObject* obj = Ui::CreateStretched("Inset", root(), vec4(10, 20, 30, 40));
    auto* r = obj->GetComponent<RectTransform>();
    ExpectCorners(r, {10, 20}, {450, 760});
    EXPECT_EQ(r->offsetMin(), vec2(10, 20));
    EXPECT_EQ(r->offsetMax(), vec2(-30, -40));
    EXPECT_TRUE(r->ContainsWorldPoint({11, 21}));
    EXPECT_FALSE(r->ContainsWorldPoint({9, 21}));
}

/*
 * Builds widgets under a canvas root and works them as a player would, with taps and drags at
 * screen positions, then checks their state and the events they sent. The root's centre is at
 * (240, 400) and y grows upwards, so a widget at offset (0, 100) is tapped at (240, 500). Frames
 * run after building so that layout has placed things before a press or a measurement relies on
 * them. Later tests copy templates, check stacking layouts and record page visibility events,
 * mostly without input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PageEvents.h"
#include "platform/ui/PopupAnimator.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiClone.h"

using namespace engine;
using engine::testing::UiFixture;

using ToggleTest = UiFixture;

TEST_F(ToggleTest, AClickFlipsItAndShowsTheCheck) {
    Toggle* music = Ui::CreateToggle("Music", root(), vec2(0.0f), vec2(200, 44), "Music", true);
    std::vector<bool> changes;
    music->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Frames();
    EXPECT_TRUE(music->graphic->enabled());
    Tap({240, 400});
    EXPECT_FALSE(music->isOn());
    EXPECT_FALSE(music->graphic->enabled());
    // Turns the toggle on silently, so the next call finds it already on. The tap's false
    // therefore stays the one recorded event.
    music->SetIsOnWithoutNotify(true);
    music->SetIsOn(true);  // no change, no event
    EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn) {
    auto* group = root()->gameObject()->AddComponent<ToggleGroup>();
    Toggle* low = Ui::CreateToggle("Low", root(), vec2(0, 100), vec2(200, 44), "Low", true);
    Toggle* high = Ui::CreateToggle("High", root(), vec2(0, 0), vec2(200, 44), "High", false);
    low->SetGroup(group);
    high->SetGroup(group);
    Frames();
    // High covers y 378 to 422 and Low 478 to 522, so a tap at the centre reaches High alone.
    Tap({240, 400});
    EXPECT_TRUE(high->isOn());
    EXPECT_FALSE(low->isOn());
    // A toggle without a group would switch off on this second tap, as the Music toggle above does
    // on its first.
    Tap({240, 400});  // pressing the one that is on keeps it on
    EXPECT_TRUE(high->isOn());
    EXPECT_EQ(group->ActiveToggle(), high);
}

class ScrollTest : public UiFixture {
protected:
    // Runs before each scroll test. The rows are created at the same place and the frame at the
    // end lets the layout stack them, so the tests start with a known content height.
    ScrollTest() {
        list = Ui::CreateScrollView("List", root(), vec2(0.0f), vec2(300, 300), true);
        for (int i = 0; i < 20; ++i) Ui::CreateText("Row", list->content->gameObject()->transform(), vec2(0.0f), vec2(280, 50), "Row");
        Frames();
    }
    // Zero at the top of the list and growing as later rows scroll into view; negative when the
    // list is pulled down past its start.
    float ContentY() { return list->content->anchoredPosition().y; }
    ScrollRect* list;
};

TEST_F(ScrollTest, ContentStacksAndStartsAtTheTop) {
    // 20 rows of 50, spacing 6, padding 4 above and below.
    EXPECT_NEAR(list->content->rect().height(), 20 * 50 + 19 * 6 + 8, 0.01f);
    // Normalized position runs from 1 at the top to 0 at the bottom, the reverse of ContentY.
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1.0f, 1e-4f);
    Transform* first = list->content->gameObject()->transform()->GetChild(0);
    Rect r = first->gameObject()->GetComponent<RectTransform>()->WorldRect();
    // The 300 tall view is centred on y 400, so its top edge is at 550 and the first row starts 4
    // below, after the padding.
    EXPECT_NEAR(r.max.y, 550 - 4, 0.01f);
}

TEST_F(ScrollTest, AFlickCarriesOnAndSlowsDown) {
    // The finger moves 120 up and the content follows it. The content is 1122 tall in a view of
    // 300, which leaves 822 to scroll.
    Drag({240, 300}, {240, 420}, 4);
    float afterRelease = ContentY();
    float v0 = list->velocity().y;
    EXPECT_GT(v0, 100.0f);
    Frames(10);
    EXPECT_GT(ContentY(), afterRelease);
    EXPECT_LT(list->velocity().y, v0);
    Frames(300);
    // Exactly zero: the slowdown has to end in a full stop and not shrink for ever.
    EXPECT_EQ(list->velocity().y, 0.0f);
}

TEST_F(ScrollTest, DraggedPastTheEndItSpringsBack) {
    Drag({240, 500}, {240, 300}, 4);  // pull the top of the list down past its start
    EXPECT_LT(ContentY(), -1.0f);
    Frames(120);
    // Half a unit off is about 0.0006 of the 822 scroll range, within the tolerance of the next
    // check.
    EXPECT_NEAR(ContentY(), 0.0f, 0.5f);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST_F(ScrollTest, TheScrollbarFollowsAndDrivesTheList) {
    auto* bar = list->gameObject()->transform()->Find("Scrollbar")->gameObject()->GetComponent<Scrollbar>();
    EXPECT_NEAR(bar->value(), 1.0f, 1e-4f);
    // The handle shows the visible share of the list: 300 / 1122 is about 0.27.
    EXPECT_NEAR(bar->size(), 300.0f / list->content->rect().height(), 0.01f);
    list->SetVerticalNormalizedPosition(0);
    Frames();
    EXPECT_NEAR(bar->value(), 0.0f, 1e-4f);
    // In this direction the change is immediate: the list has moved by the time SetValue returns.
    // The list's own change above is given a frame to reach the bar.
    bar->SetValue(0.5f);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.5f, 1e-3f);
    // A press on the bar's track moves the handle there (the bar runs x 380..390, y 254..546).
    Tap({385, 540});
    // The press is about 98% of the way up the track, (540 - 254) / 292, so the value must land
    // near 1, the top of the list.
    EXPECT_GT(bar->value(), 0.9f);
    EXPECT_GT(list->verticalNormalizedPosition(), 0.9f);
}

using DropdownTest = UiFixture;

TEST_F(DropdownTest, OpensAboveEverythingAndPicksAnOption) {
    Dropdown* dd = Ui::CreateDropdown("Language", root(), vec2(0, 100), vec2(240, 50), {"English", "Русский", "Français", "日本語"});
    // A second canvas with a high sort order, so opening above everything means more than being
    // last on its own canvas.
    Ui::CreateCanvas(world, "Popups", 50);
    std::vector<int> picked;
    dd->onValueChanged.AddListener([&](int v) { picked.push_back(v); });
    Frames();
    EXPECT_EQ(dd->captionText->text(), "English");
    Tap({240, 500});
    ASSERT_TRUE(dd->IsExpanded());
    EXPECT_EQ(dd->listObject()->GetComponent<Canvas>()->sortOrder(), Dropdown::kListSortOrder);
    // The list was created by the tap just now; a frame lays it out before its items are pressed.
    Frames();
    // The list hangs under the widget (y 475): its third item is about 2.5 rows below.
    Tap({240, 475 - 6 - 4 - 48 * 2.5f - 8});
    EXPECT_FALSE(dd->IsExpanded());
    // Values count from zero, so the third item reports 2.
    EXPECT_EQ(picked, std::vector<int>{2});
    EXPECT_EQ(dd->captionText->text(), "Français");
    Frames();
    // The closed list is destroyed, not just hidden. The frame before this gives the removal time
    // to happen.
    EXPECT_EQ(world.Find("Language List"), nullptr);
}

TEST_F(DropdownTest, APressOutsideTheListClosesItWithoutPicking) {
    Button* behind = Ui::CreateButton("Behind", root(), vec2(0, 200), vec2(200, 60), "Behind");
    int behindClicks = 0;
    behind->onClick.AddListener([&] { ++behindClicks; });
    // Centred on y 70 and 50 tall, the widget spans 45 to 95. The 45 left below it cannot hold
    // three rows of 48.
    Dropdown* dd = Ui::CreateDropdown("Quality", root(), vec2(0, -330), vec2(240, 50), {"Low", "Medium", "High"});
    Frames();
    Tap({240, 70});
    ASSERT_TRUE(dd->IsExpanded());
    // No room below the widget: the list opens above it.
    Rect listRect = dd->listObject()->transform()->Find("Panel")->gameObject()->GetComponent<RectTransform>()->WorldRect();
    EXPECT_GT(listRect.min.y, 95.0f);
    Tap({240, 600});  // on the button behind: the blocker takes it
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(behindClicks, 0);
    EXPECT_EQ(dd->value(), 0);
}

using TemplateTest = UiFixture;

TEST_F(TemplateTest, ACopyLandsUnderTheContainerWithItsOwnReferences) {
    GameObject* container = Ui::CreateRect("ContainButtonBuy", root(), vec2(100, 0), vec2(200, 600));
    Button* tmpl = Ui::CreateButton("PanelShowBuyItems", root(), vec2(0.0f), vec2(120, 120), "3", 30, Sprites::Star());
    auto* anim = tmpl->gameObject()->AddComponent<PopupAnimator>();
    PopupAnimator::Clip shake;
    shake.state = "Shake";
    shake.endState = "Idle";
    // A clip added at run time, so the copy can be checked for clips beyond those the animator
    // starts with.
    shake.scale = PopupAnimator::Track{1.0f, 1.1f, 0.1f, 0, Ease::Linear};
    anim->SetClip("TriShake", shake);
    int clicks = 0;
    tmpl->onClick.AddListener([&] { ++clicks; });
    Frames();

    GameObject* copy = Ui::Instantiate(*tmpl->gameObject(), container->transform(), vec3(-27, 425, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), container->transform());
    EXPECT_EQ(copy->transform()->localPosition(), vec3(-27, 425, 0));
    auto* button = copy->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->targetGraphic.get(), copy->GetComponent<Image>()) << "the copy tints its own background";
    Text* number = copy->transform()->Find("Text")->gameObject()->GetComponent<Text>();
    ASSERT_NE(number, nullptr);
    number->SetText("5");
    // Changing the copy's text must leave the template's at 3: the child objects are duplicated,
    // not shared.
    EXPECT_EQ(tmpl->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text(), "3");
    EXPECT_NE(copy->transform()->Find("Icon"), nullptr);
    EXPECT_EQ(button->onClick.listenerCount(), 0) << "listeners belong to whoever added them";
    auto* copyAnim = copy->GetComponent<PopupAnimator>();
    ASSERT_NE(copyAnim, nullptr);
    EXPECT_TRUE(copyAnim->HasClip("TriShake"));
    EXPECT_EQ(copyAnim->currentState(), "Open");  // shown, so it opens like the template did

    button->onClick.AddListener([&] { clicks += 10; });
    button->Press();
    // The template's listener would add 1 and the copy's adds 10, so exactly 10 shows that the
    // template's did not run.
    EXPECT_EQ(clicks, 10);
}

TEST_F(TemplateTest, ATemplateFunctionBuildsEachCopy) {
    GameObject* list = Ui::CreateRect("List", root(), vec2(0.0f), vec2(300, 600));
    // The function builds its row at the origin under the given parent; Instantiate then applies
    // the requested position, as the check on b shows.
    UiTemplate row([](Transform* parent) {
        Text* t = Ui::CreateText("Row", parent, vec2(0.0f), vec2(280, 40), "row");
        return t->gameObject();
    });
    GameObject* a = row.Instantiate(list->transform(), vec3(0, 100, 0));
    GameObject* b = row.Instantiate(list->transform(), vec3(0, 50, 0));
    EXPECT_NE(a, b);
    EXPECT_EQ(list->transform()->childCount(), 2);
    EXPECT_EQ(b->transform()->localPosition(), vec3(0, 50, 0));
}

using LayoutTest = UiFixture;

TEST_F(LayoutTest, HiddenChildrenLeaveNoGap) {
    GameObject* column = Ui::CreateRect("Column", root(), vec2(0.0f), vec2(200, 10), vec2(0.5f), vec2(0.5f, 1));
    auto* layout = column->AddComponent<LayoutGroup>();
    layout->spacing = 10;
    layout->fitContent = true;
    GameObject* a = Ui::CreateRect("A", column->transform(), vec2(0.0f), vec2(50, 30));
    GameObject* b = Ui::CreateRect("B", column->transform(), vec2(0.0f), vec2(50, 40));
    GameObject* c = Ui::CreateRect("C", column->transform(), vec2(0.0f), vec2(50, 20));
    Frames();
    // Three heights plus two gaps of 10 make 110. The column's own height of 10 is replaced
    // because fitContent is set.
    EXPECT_NEAR(column->GetComponent<RectTransform>()->rect().height(), 30 + 40 + 20 + 20, 0.01f);
    b->SetActive(false);
    Frames();
    // Without b one gap goes too: 30 + 20 + 10 = 60.
    EXPECT_NEAR(column->GetComponent<RectTransform>()->rect().height(), 30 + 20 + 10, 0.01f);
    Rect ra = a->GetComponent<RectTransform>()->WorldRect(), rc = c->GetComponent<RectTransform>()->WorldRect();
    // With y upwards, a's lower edge minus c's upper edge is the gap, a single spacing although b
    // still sits between them in the hierarchy.
    EXPECT_NEAR(ra.min.y - rc.max.y, 10, 0.01f);
    EXPECT_NEAR(ra.width(), 200, 0.01f);  // stretched across
}

TEST_F(LayoutTest, PageEventsReportShowingAndHiding) {
    GameObject* page = Ui::CreateStretched("PageShop", root());
    auto* events = page->AddComponent<PageEvents>();
    std::vector<std::string> seen;
    // The page was already showing when the listeners were added, so the record starts with the
    // first hide.
    events->onShown.AddListener([&] { seen.push_back("shown"); });
    events->onHidden.AddListener([&] { seen.push_back("hidden"); });
    page->SetActive(false);
    page->SetActive(true);
    canvas->SetActive(false);  // hiding a parent hides the page too
    EXPECT_EQ(seen, (std::vector<std::string>{"hidden", "shown", "hidden"}));
    canvas->SetActive(true);
    world.Destroy(page);  // a destroyed page is hidden one last time
    Frames();
    EXPECT_EQ(seen.back(), "hidden");
    // Hidden, shown, hidden from above, then shown with the canvas and hidden by the destruction.
    // The count matters because the last entry alone would also fit a missing pair.
    EXPECT_EQ(seen.size(), 5u);
}

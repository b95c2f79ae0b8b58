/*
 * Feeds queued pointer events through whole frames and counts what reaches a button, a popup, a
 * scroll list or the touch area beneath them. A press goes to the topmost thing that blocks it,
 * and a release elsewhere does not hand the pointer to another target. Events wait in the queue
 * until a frame runs, so a test has to run one before it looks at a result. Positions are screen
 * pixels from the bottom left, which equal layout units except in the test that doubles the
 * screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TouchArea.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// A menu button in the middle of the screen, a popup that can cover it, and the run's touch
// area under everything.
class PointerRouting : public UiFixture {
protected:
    // The touch area is created first so that it lies under the button, and canvas order 10 puts
    // the popup over both. The popup starts hidden, and the closing frame lets the setup take
    // effect before a test queues input.
    PointerRouting() {
        touch = Ui::CreateTouchArea(root());
        touch->onPress.AddListener([this](vec2 p) { presses.push_back(p); });
        touch->onHold.AddListener([this](vec2 p) { holds.push_back(p); });
        touch->onRelease.AddListener([this](vec2 p) { releases.push_back(p); });
        play = Ui::CreateButton("Play", root(), vec2(0, 0), vec2(200, 80), "Play");
        play->onClick.AddListener([this] { ++playClicks; });

        popupCanvas = Ui::CreateCanvas(world, "Popups", 10);
        popup = Ui::CreateStretched("Settings", popupCanvas->transform());
        popup->AddComponent<Image>(nullptr, vec4(0, 0, 0, 0.5f));  // the backdrop
        close = Ui::CreateButton("Close", popup->transform(), vec2(0, -200), vec2(160, 60), "Close");
        close->onClick.AddListener([this] { popup->SetActive(false); });
        popup->SetActive(false);
        Frames();
    }

    // The world holds these objects, so the pointers are plain. Once popupCanvas is destroyed and
    // a frame has run, popupCanvas, popup and close must not be used.
    TouchArea* touch;
    Button* play;
    Button* close;
    GameObject* popupCanvas;
    GameObject* popup;
    int playClicks = 0;
    std::vector<vec2> presses, holds, releases;
};

} // namespace

TEST_F(PointerRouting, AButtonClicksOnReleaseOverItAndNotWhenReleasedElsewhere) {
    Tap({240, 400});
    EXPECT_EQ(playClicks, 1);
    Press({240, 400});
    Frames();
    EXPECT_TRUE(play->IsPressed());
    // The button covers y 360 to 440, so 600 is well outside. The release gives no click, and the
    // touch area gets no press either, because the pointer went down on the button.
    Move({240, 600});
    Release({240, 600});
    Frames();
    EXPECT_EQ(playClicks, 1);
    EXPECT_FALSE(play->IsPressed());
    EXPECT_TRUE(presses.empty());
}

TEST_F(PointerRouting, APopupBlocksWhatIsUnderIt) {
    popup->SetActive(true);
    Frames();
    Tap({240, 400});
    EXPECT_EQ(playClicks, 0) << "the backdrop must swallow the press";
    EXPECT_TRUE(presses.empty()) << "nor may the touch area get it";
    // The popup is centred on (240, 400) and this button sits 200 lower. Its listener hides the
    // popup, so the next tap gets through to Play.
    Tap({240, 200});  // the popup's close button
    EXPECT_FALSE(popup->activeSelf());
    Tap({240, 400});
    EXPECT_EQ(playClicks, 1);
}

TEST_F(PointerRouting, TheTouchAreaGetsWhatNothingElseTakesInScreenPixels) {
    world.input().SetScreenSize({960, 1600});  // a 2x screen: pixels are twice the layout's
    // This is layout (50, 150), clear of the play button, which spans x 140 to 340 and y 360 to
    // 440.
    Press({100, 300});
    Frames();
    Move({100, 500});
    Frames();
    Frames();  // held still: still "holding"
    Release({100, 520});
    Frames();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0], vec2(100, 300));
    // The press frame gives the first hold, the move the second, and the still frame repeats the
    // last position. The release at y 520 adds no hold of its own, so the last one remains at 500.
    ASSERT_GE(holds.size(), 3u);
    EXPECT_EQ(holds[1], vec2(100, 500));
    EXPECT_EQ(holds.back(), vec2(100, 500));
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0], vec2(100, 520));
    // The same point in the play button's area (layout 240,400 is screen 480,800) is the button's.
    Tap({480, 800});
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(presses.size(), 1u);
}

TEST_F(PointerRouting, ASwipeInOneFrameStillReachesTheTouchAreaInOrder) {
    Press({100, 100});
    Move({100, 160});
    Move({100, 220});
    Release({100, 230});
    Frames();
    ASSERT_EQ(presses.size(), 1u);
    // Each queued move gives its own hold, in order, so the path is not reduced to its end point.
    // The first hold is at the first move, not at the press.
    ASSERT_GE(holds.size(), 2u);
    EXPECT_EQ(holds[0], vec2(100, 160));
    EXPECT_EQ(holds[1], vec2(100, 220));
    EXPECT_EQ(releases.size(), 1u);
}

TEST_F(PointerRouting, TwoFingersAreRoutedIndependently) {
    Press({100, 100}, 1);   // a finger on the touch area
    Press({240, 400}, 2);   // another on the button
    Frames();
    // Each pointer id keeps its own target: lifting finger 2 clicks the button while finger 1
    // stays down, so no release has reached the touch area yet.
    Release({240, 400}, 2);
    Frames();
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(presses.size(), 1u);
    EXPECT_TRUE(releases.empty());
    Release({100, 100}, 1);
    Frames();
    EXPECT_EQ(releases.size(), 1u);
}

TEST_F(PointerRouting, NonBlockingOrNonInteractableGroupsBehaveAsTheySay) {
    popup->SetActive(true);
    auto* group = popup->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;  // a page fading out lets presses through
    Frames();
    Tap({240, 400});
    EXPECT_EQ(playClicks, 1);
    group->blocksRaycasts = true;
    popup->SetActive(false);
    auto* menuGroup = play->gameObject()->AddComponent<CanvasGroup>();
    // The two flags differ. Without blocksRaycasts the press goes on to what lies below, while
    // without interactable the button still takes it and does nothing, so neither a click nor a
    // touch-area press is counted.
    menuGroup->interactable = false;  // still hit, but does not react
    Tap({240, 400});
    EXPECT_EQ(playClicks, 1);
    EXPECT_TRUE(presses.empty());
}

TEST_F(PointerRouting, APopupDestroyedUnderAHeldFingerIsForgotten) {
    popup->SetActive(true);
    Frames();
    Press({240, 200});  // holding the close button
    Frames();
    // Destruction finishes during the next frame. The finger still has the close button as its
    // target, so that link has to be dropped before the move and release arrive, or they would act
    // on a freed component.
    world.Destroy(popupCanvas);
    Frames();  // the popup's components are freed now
    Move({240, 210});
    Release({240, 210});
    Frames();
    EXPECT_EQ(world.Find("Popups"), nullptr);
    EXPECT_EQ(playClicks, 0);
    Tap({240, 400});
    EXPECT_EQ(playClicks, 1);
}

TEST_F(PointerRouting, AClickThatDestroysItsOwnPopupLetsTheNextPressThrough) {
    popup->SetActive(true);
    close->onClick.RemoveAllListeners();
    // The listener destroys the canvas that holds the very button calling it, so the button must
    // stay alive until the call returns. By the end of the same frame the popup has to be gone
    // from the world.
    close->onClick.AddListener([this] { world.Destroy(popupCanvas); });
    Tap({240, 200});
    EXPECT_EQ(world.Find("Popups"), nullptr);
    Tap({240, 400});
    EXPECT_EQ(playClicks, 1);
}

TEST_F(PointerRouting, ADragInAScrollListScrollsWithoutClickingTheRowUnderTheFinger) {
    ScrollRect* list = Ui::CreateScrollView("List", root(), vec2(0, 250), vec2(300, 200), false);
    int rowClicks = 0;
    for (int i = 0; i < 10; ++i) {
        Button* row = Ui::CreateButton("Row", list->content->gameObject()->transform(), vec2(0.0f), vec2(280, 60), "Row");
        row->onClick.AddListener([&] { ++rowClicks; });
    }
    Frames();
    float before = list->content->gameObject()->transform()->localPosition().y;
    // The viewport covers y 550 to 750, so the drag stays inside it. Its 80 px must move the
    // content by more than 60, and turning into a drag cancels the click on the row where it
    // began.
    Drag({240, 600}, {240, 680});
    EXPECT_EQ(rowClicks, 0);
    EXPECT_GT(list->content->gameObject()->transform()->localPosition().y, before + 60);
    // Ends any leftover motion, so the tap lands on a list at rest and counts as a click.
    list->StopMovement();
    Frames();
    Tap({240, 650});
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(PointerRouting, ClippedRowsCannotBePressedOutsideTheirViewport) {
    // The viewport covers y 600 to 700, while four rows of 60 need at least 240, so part of the
    // content lies hidden. The tap at y 560 is outside the viewport and the one at y 640 is
    // inside.
    ScrollRect* list = Ui::CreateScrollView("List", root(), vec2(0, 250), vec2(300, 100), false);
    int clicks = 0;
    for (int i = 0; i < 4; ++i) {
        Button* row = Ui::CreateButton("Row", list->content->gameObject()->transform(), vec2(0.0f), vec2(280, 60), "Row");
        row->onClick.AddListener([&] { ++clicks; });
    }
    Frames();
    // Rows below the viewport's bottom (y 600) are hidden and must not catch the press, which
    // falls to the play button... except the play button is not there either: the touch area.
    Tap({240, 560});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(presses.size(), 1u);
    Tap({240, 640});
    EXPECT_EQ(clicks, 1);
}

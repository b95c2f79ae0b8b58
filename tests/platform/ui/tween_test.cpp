/*
 * Steps simulated frames through the UI fixture and checks values at points picked from each
 * animation's length, at 60 frames a second. The easing tests need no world; they call the curve
 * functions directly. The tween tests start a tween on an object or a callback, advance the frames
 * and read the result back from the transform, the image or the callback's record. The popup and
 * counting label tests go one level up: a trigger or a target number goes in, and state names,
 * displayed text and completion events come out. Frame counts sit clearly before or after an
 * expected end, so rounding in the summed time does not decide a result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/ui/CountingLabel.h"
#include "platform/ui/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/PopupAnimator.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchArea.h"
#include "platform/ui/Tween.h"

using namespace engine;
using engine::testing::UiFixture;
using engine::testing::kFrame;

// The loop casts 0 up to Ease::Count, so the enum's values have to stay contiguous with Count
// last. A curve added before Count is then covered without touching this test.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_NEAR(Easing::Evaluate(e, 0), 0, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(e, 1), 1, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(e, -3), 0, 1e-5f);  // clamped
        EXPECT_NEAR(Easing::Evaluate(e, 7), 1, 1e-5f);
    }
}

TEST(Easing, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t, value;
    };
    // Values follow from the formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. OutBounce at
    // 0.5 is in its second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},    {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutSine, 0.5f, 0.5f},   {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.value, 1e-4f) << Easing::Name(c.ease);
    // The popup curve overshoots past 1 before settling; its mirror dips below 0 first.
    float peak = 0;
    // Taking the highest of 101 samples checks that there is an overshoot without fixing where on
    // the curve it lies.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Easing::Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
}

using TweenTest = UiFixture;

// The whole tween lasts 0.1 s of delay plus 0.25 s of movement, so it ends around frame 21.
TEST_F(TweenTest, MovesToTheTargetAfterItsDelayAndCompletesOnce) {
    GameObject* box = Ui::CreateRect("MysteryBox", root(), vec2(0.0f), vec2(50));
    box->transform()->SetLocalPosition(vec3(10, 20, 0));
    int done = 0;
    Tweens::MoveLocal(box, vec3(0, 0, 0), 0.25f).From(vec3(-250, 0, 0)).Delay(0.1f).SetEase(Ease::OutBack).OnComplete([&] { ++done; });
    // From applies at once, so the box does not sit at its old place during the delay.
    EXPECT_EQ(box->transform()->localPosition(), vec3(-250, 0, 0));
    Frames(5);  // 0.083 s: still waiting
    EXPECT_EQ(box->transform()->localPosition(), vec3(-250, 0, 0));
    // Frame 15 is at 0.25 s, which is 0.15 s into the move. OutBack may already be past the target
    // here, so the test asks only that the box has left its start.
    Frames(10);
    EXPECT_GT(box->transform()->localPosition().x, -250.0f);
    EXPECT_EQ(done, 0);
    Frames(20);
    // Compared exactly: the last step has to land on the target itself, not on a value the curve
    // nearly reaches.
    EXPECT_EQ(box->transform()->localPosition(), vec3(0.0f));
    EXPECT_EQ(done, 1);
    // Another half second shows that a finished tween is dropped and does not report its end
    // again.
    Frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tweens::IsTweening(box));
}

TEST_F(TweenTest, ScaledTweensStopWhilePausedAndUnscaledOnesRunOn) {
    GameObject* scaled = Ui::CreateRect("Scaled", root(), vec2(0.0f), vec2(50));
    GameObject* unscaled = Ui::CreateRect("Unscaled", root(), vec2(0.0f), vec2(50));
    Tweens::Scale(scaled, 2.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::Scale(unscaled, 2.0f, 0.5f).SetEase(Ease::Linear).Unscaled();
    // Paused after both tweens were started, so the scale is read as time advances and not fixed
    // when a tween is created.
    world.time().timeScale = 0;
    Frames(60);
    EXPECT_EQ(scaled->transform()->localScale().x, 1.0f);
    EXPECT_EQ(unscaled->transform()->localScale().x, 2.0f);
    world.time().timeScale = 1;
    // 40 frames are 0.67 s, enough for the full 0.5 s that the paused tween still has to run.
    Frames(40);
    EXPECT_EQ(scaled->transform()->localScale().x, 2.0f);
}

TEST_F(TweenTest, CancellingByTargetStopsOrCompletesEveryTweenOfIt) {
    Image* img = Ui::CreateImage("Coin", root(), vec2(0.0f), vec2(50));
    int done = 0;
    Tweens::MoveLocalY(img->gameObject(), 300, 1).OnComplete([&] { ++done; });
    Tweens::Fade(img->gameObject(), 0, 1).OnComplete([&] { ++done; });
    Frames(6);
    // A plain cancel stops both the move and the fade where they are: the position stays at its
    // value of this moment and neither callback runs.
    Tweens::Cancel(img->gameObject());
    float y = img->gameObject()->transform()->localPosition().y;
    Frames(60);
    EXPECT_EQ(img->gameObject()->transform()->localPosition().y, y);
    EXPECT_EQ(done, 0);
    // Started on the Image but cancelled through its game object, so both must count as the same
    // target. Passing true jumps to the end value and runs the callback inside the call, with no
    // frame in between.
    Tweens::Color(img, vec4(1, 0, 0, 1), 1).OnComplete([&] { ++done; });
    Tweens::Cancel(img->gameObject(), true);
    EXPECT_EQ(img->color, vec4(1, 0, 0, 1));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DestroyingTheTargetEndsItsTweens) {
    GameObject* toast = Ui::CreateRect("Toast", root(), vec2(0.0f), vec2(50));
    bool completed = false;
    Tweens::MoveLocalY(toast, 1500, 0.5f).OnComplete([&] { completed = true; });
    // A few frames first, so the object is destroyed while its tween is already moving it.
    Frames(3);
    world.Destroy(toast);
    Frames(60);  // the object's memory is gone: the tween must not touch it
    EXPECT_FALSE(completed);
    EXPECT_EQ(UiSystem::Of(world).tweens().activeCount(), 0u);
}

TEST_F(TweenTest, LoopsBackAndForthForAGivenNumberOfPasses) {
    GameObject* arrow = Ui::CreateRect("Arrow", root(), vec2(0.0f), vec2(50));
    int done = 0;
    float lowest = 1;
    // Four passes of 0.25 s take 1 s, or 60 frames: up to 1.2, back to 1, up and back again. The
    // 40 frames below end inside the third pass, before completion.
    Tweens::Scale(arrow, 1.2f, 0.25f).SetEase(Ease::Linear).Loop(4, true).OnComplete([&] { ++done; });
    for (int i = 0; i < 40; ++i) {
        Frames();
        // Starts after the first peak at frame 15, so the minimum catches the return towards 1
        // near frame 30 and not the initial scale.
        if (i > 20) lowest = std::min(lowest, arrow->transform()->localScale().x);
    }
    EXPECT_EQ(done, 0);
    Frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(arrow->transform()->localScale().x, 1.0f, 1e-5f);  // an even number of passes ends where it began
    EXPECT_LT(lowest, 1.1f);
}

TEST_F(TweenTest, ValueTweensCallBackAndChainFromTheirCompletion) {
    std::vector<float> seen;
    // With a null target there is no object to follow, and the callback is the sole output. The
    // second tween is started from inside the first one's completion, which has to be allowed.
    Tweens::Value(nullptr, 0, 100, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
        Tweens::Value(nullptr, 100, 0, 0.5f, [&](float v) { seen.push_back(v); });
    });
    // 0.5 s is 30 frames; the extra one covers a time sum that falls just short.
    Frames(31);
    EXPECT_EQ(seen.front(), 0);  // From applies at once
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), 100.0f) != seen.end());
    Frames(40);
    EXPECT_EQ(seen.back(), 0);
}

using PopupAnimatorTest = UiFixture;

TEST_F(PopupAnimatorTest, OpenPopsInAndCloseFadesOutThenHides) {
    Image* dialog = Ui::CreatePanel("Dialog", root(), vec2(0.0f), vec2(300, 300));
    GameObject* obj = dialog->gameObject();
    // Hidden before the animator is added, so that the opening begins at SetActive(true) below,
    // with the listener already in place.
    obj->SetActive(false);
    auto* anim = obj->AddComponent<PopupAnimator>();
    std::vector<std::string> finished;
    anim->onComplete.AddListener([&](const std::string& t) { finished.push_back(t); });

    world.time().timeScale = 0;  // popups open over a paused game
    obj->SetActive(true);
    EXPECT_EQ(anim->currentState(), "Open");
    // The opening's first values apply within SetActive itself, before a frame has passed, so the
    // dialog is not seen at full size first.
    EXPECT_NEAR(obj->transform()->localScale().x, 0.8f, 1e-5f);
    EXPECT_NEAR(obj->GetComponent<CanvasGroup>()->alpha, 0.0f, 1e-5f);
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        Frames();
        peak = std::max(peak, obj->transform()->localScale().x);
    }
    EXPECT_GT(peak, 1.01f);  // the overshoot
    EXPECT_EQ(anim->currentState(), "Opened");
    EXPECT_EQ(obj->transform()->localScale().x, 1.0f);
    EXPECT_EQ(obj->GetComponent<CanvasGroup>()->alpha, 1.0f);
    // The test sets no trigger to open the dialog, yet the automatic opening reports under its
    // trigger name.
    EXPECT_EQ(finished, std::vector<std::string>{"TriOpen"});

    anim->SetTrigger("TriClose");
    EXPECT_EQ(anim->currentState(), "Close");
    EXPECT_FALSE(obj->GetComponent<CanvasGroup>()->blocksRaycasts);  // no double taps on a closing popup
    Frames(20);
    EXPECT_EQ(anim->currentState(), "Closed");
    // The animator deactivates its own object once the closing has ended.
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(finished.back(), "TriClose");

    obj->SetActive(true);  // shown again: opens again from the start
    EXPECT_EQ(anim->currentState(), "Open");
    EXPECT_NEAR(obj->transform()->localScale().x, 0.8f, 1e-5f);
}

TEST_F(PopupAnimatorTest, PlayFadesAwayAndReportsItsEndResetBringsItBack) {
    GameObject* menu = Ui::CreateStretched("Menu", root());
    auto* anim = menu->AddComponent<PopupAnimator>("");
    bool started = false;
    anim->onComplete.AddListener([&](const std::string& t) { started |= t == "TriPlay"; });
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->SetTrigger("TriPlay");
    Frames(30);
    EXPECT_TRUE(started);
    EXPECT_EQ(anim->currentState(), "Played");
    EXPECT_TRUE(menu->activeSelf());  // the menu's controller lives on: only its look goes
    EXPECT_EQ(menu->GetComponent<CanvasGroup>()->alpha, 0.0f);
    // Invisible, it lets the run's swipes through to the touch area under it.
    int swipes = 0;
    Ui::CreateTouchArea(root())->onPress.AddListener([&](vec2) { ++swipes; });
    // Gives the menu a graphic that can take presses. The last tap needs it, to show that the menu
    // stops the press once it is visible again.
    menu->AddComponent<Image>(nullptr, vec4(0, 0, 0, 0.3f));
    Tap({240, 400});
    EXPECT_EQ(swipes, 1);
    anim->SetTrigger("TriReset");
    Frames(30);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(menu->GetComponent<CanvasGroup>()->alpha, 1.0f);
    Tap({240, 400});
    EXPECT_EQ(swipes, 1);  // back, the menu takes presses again
}

TEST_F(PopupAnimatorTest, HidingMidOpenSettlesAndUnknownTriggersWaitUntilReset) {
    GameObject* panel = Ui::CreateRect("Panel", root(), vec2(0.0f), vec2(100));
    auto* anim = panel->AddComponent<PopupAnimator>();
    Frames(3);
    // Three frames in, the opening is still running. Hiding must finish it at its end values, or
    // the panel would keep a half-grown scale.
    panel->SetActive(false);
    EXPECT_EQ(anim->currentState(), "Opened");
    EXPECT_EQ(panel->transform()->localScale().x, 1.0f);
    // No clip answers to this name, so nothing consumes the trigger and it stays set until
    // ResetTrigger.
    anim->SetTrigger("TriPhantom");
    EXPECT_TRUE(anim->IsTriggerSet("TriPhantom"));
    anim->ResetTrigger("TriPhantom");
    EXPECT_FALSE(anim->IsTriggerSet("TriPhantom"));
}

using CountingLabelTest = UiFixture;

TEST_F(CountingLabelTest, CountsUpToItsTargetAndShowsItExactly) {
    Text* text = Ui::CreateText("Coins", root(), vec2(0.0f), vec2(200, 40), "0");
    auto* counter = text->gameObject()->AddComponent<CountingLabel>();
    counter->thousandsSeparator = ',';
    counter->SetValue(0);
    bool done = false;
    counter->onComplete.AddListener([&] { done = true; });
    counter->CountTo(12345, 1.0f);
    Frames(30);
    double mid = counter->value();
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 12345);
    EXPECT_FALSE(done);
    // 61 frames in total, one more than the 1 s count needs.
    Frames(31);
    EXPECT_TRUE(done);
    EXPECT_EQ(text->text(), "12,345");
    counter->prefix = "x";
    counter->SetValue(2.5);  // halves go to the even number
    EXPECT_EQ(text->text(), "x2");
    // The prefix goes before the minus sign, and the separators group the digits without counting
    // the sign.
    counter->SetValue(-1234567);
    EXPECT_EQ(text->text(), "x-1,234,567");
    counter->CountTo(99, 5);
    // Finish jumps to the target of the 5 s count and updates the text at once, without waiting
    // for a frame.
    counter->Finish();
    EXPECT_EQ(text->text(), "x99");
}

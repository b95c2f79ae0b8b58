/*
 * Checks how window pixels become the game's 3:5 area and how window events become input, first
 * through the letterbox arithmetic alone and then through a real hidden window. In the fixture
 * tests, simulated mouse, finger, key and focus events enter the window, PumpEvents carries them
 * into Input, and BeginFrame makes them readable for one frame. A test therefore simulates first,
 * calls Frame(), and then asks Input. The last tests cover the size a window gets when the caller
 * names none.
 */
#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/gl/GlWindow.h"
#include "platform/gl/Letterbox.h"

using namespace engine;

TEST(Letterbox, FitsTheGameAreaCentredWithBarsOutside) {
    struct Case {
        int w, h;
        Letterbox expected;
    };
    // Boxes are x, y, width, height. The area takes the largest 3:5 shape and splits what is left
    // over: 1280x720 gives a width of 720 * 3 / 5 = 432 and x = (1280 - 432) / 2 = 424. A drawable
    // without width still gives a 1x1 area, so the size stays above zero.
    const Case cases[] = {
        {480, 800, {0, 0, 480, 800}},       // the reference shape: no bars
        {540, 900, {0, 0, 540, 900}},
        {540, 960, {0, 30, 540, 900}},      // taller: bars above and below
        {1080, 1920, {0, 60, 1080, 1800}},
        {1280, 720, {424, 0, 432, 720}},    // landscape: bars left and right
        {601, 1000, {0, 0, 600, 1000}},     // a pixel too wide rounds to the exact shape
        {0, 500, {0, 0, 1, 1}},             // minimised window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Letterbox b = Letterbox::Fit(c.w, c.h);
        EXPECT_EQ(b.x, c.expected.x);
        EXPECT_EQ(b.y, c.expected.y);
        EXPECT_EQ(b.width, c.expected.width);
        EXPECT_EQ(b.height, c.expected.height);
    }
}

TEST(Letterbox, MapsWindowPointsIntoGamePixelsFromTheBottomLeft) {
    struct Case {
        const char* what;
        vec2 window, drawable, point, expected;
    };
    // A point is scaled from window units to drawable pixels, shifted by the bars, and flipped so
    // that y grows upwards. In the high-density row (270, 480) doubles to (540, 960); with a bar
    // of 60 and a height of 1800, y = 60 + 1800 - 960 = 900. Points on the bars are not clamped at
    // this level, so -324 and 920 are correct results.
    const Case cases[] = {
        {"top left of a bare window", {480, 800}, {480, 800}, {0, 0}, {0, 800}},
        {"bottom right", {480, 800}, {480, 800}, {480, 800}, {480, 0}},
        {"centre past the top bar", {540, 960}, {540, 960}, {270, 480}, {270, 450}},
        {"inside the top bar", {540, 960}, {540, 960}, {100, 10}, {100, 920}},
        {"landscape, left edge of the area", {1280, 720}, {1280, 720}, {424, 720}, {0, 0}},
        {"landscape, in the left bar", {1280, 720}, {1280, 720}, {100, 360}, {-324, 360}},
        {"high-density screen", {540, 960}, {1080, 1920}, {270, 480}, {540, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Letterbox b = Letterbox::Fit(static_cast<int>(c.drawable.x), static_cast<int>(c.drawable.y));
        vec2 p = b.WindowToGame(c.point, c.window, c.drawable);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

class GlWindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        GlWindowOptions o;
        // This landscape size gives the mouse and finger tests bars to work with, 424 pixels on
        // each side.
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.vsync = false;
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test goes on with an
        // unopened window.
        ASSERT_TRUE(window.Open(o));
        window.PumpEvents(input);  // drain what the system queued at creation
        input.BeginFrame();
    }
    // Pumps the window and applies the events as the world does at the top of a frame.
    const std::vector<PointerEvent>& Frame() {
        // The pump must come before BeginFrame, or the simulated events would miss this frame.
        // Tests finish reading the returned list before they call Frame() again.
        window.PumpEvents(input);
        input.BeginFrame();
        return input.PointerEvents();
    }
    GlWindow window;
    Input input;
};

TEST_F(GlWindowInput, MouseActsAsFirstFingerInsideTheLetterboxedArea) {
    // 1280x720 shows a 432x720 game area from x = 424.
    ASSERT_EQ(window.letterbox().x, 424);
    ASSERT_EQ(window.letterbox().width, 432);
    EXPECT_EQ(input.ScreenSize(), vec2(432, 720));

    window.SimulateMouse(PointerPhase::Began, {10, 300});  // on the left bar: ignored
    // Once the press was ignored, the rest of the gesture must vanish too; a lone Moved or Ended
    // would reach the game without a Began.
    window.SimulateMouse(PointerPhase::Moved, {20, 300});
    window.SimulateMouse(PointerPhase::Ended, {20, 300});
    EXPECT_TRUE(Frame().empty());

    window.SimulateMouse(PointerPhase::Began, {500, 700});
    window.SimulateMouse(PointerPhase::Moved, {600, 400});
    const auto& ev = Frame();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].id, 0);
    EXPECT_EQ(ev[0].phase, PointerPhase::Began);
    // Game x is 500 - 424 = 76 and game y is 720 - 700 = 20.
    EXPECT_EQ(ev[0].position, vec2(76, 20));
    EXPECT_EQ(ev[1].phase, PointerPhase::Moved);
    EXPECT_EQ(ev[1].position, vec2(176, 320));
    EXPECT_TRUE(input.PointerDown());

    // A drag that leaves the area is held at its edge and still ends.
    window.SimulateMouse(PointerPhase::Moved, {1200, 100});
    window.SimulateMouse(PointerPhase::Ended, {1200, 100});
    const auto& out = Frame();
    ASSERT_EQ(out.size(), 2u);
    // x = 1200 - 424 = 776 is cut to the area's width of 432, while y = 720 - 100 = 620 is within
    // the area and stays.
    EXPECT_EQ(out[0].position, vec2(432, 620));
    EXPECT_EQ(out[1].phase, PointerPhase::Ended);
    EXPECT_FALSE(input.PointerDown());
}

TEST_F(GlWindowInput, FingersGetTheirOwnIdsFromOne) {
    // The system's finger numbers are arbitrary, so the window hands out the lowest free id,
    // starting at 1 because 0 belongs to the mouse. 9001 gets 1 and 42 gets 2; lifting 9001 frees
    // 1, which finger 7 then takes within the same frame.
    window.SimulateFinger(9001, PointerPhase::Began, {640, 360});
    window.SimulateFinger(42, PointerPhase::Began, {500, 100});
    window.SimulateFinger(9001, PointerPhase::Ended, {650, 360});
    window.SimulateFinger(7, PointerPhase::Began, {600, 200});  // reuses the freed id
    const auto& ev = Frame();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].id, 1);
    EXPECT_EQ(ev[1].id, 2);
    EXPECT_EQ(ev[2].id, 1);
    EXPECT_EQ(ev[2].phase, PointerPhase::Ended);
    EXPECT_EQ(ev[3].id, 1);
    EXPECT_NEAR(ev[0].position.x, 216, 0.01f);
    EXPECT_NEAR(ev[0].position.y, 360, 0.01f);
    EXPECT_FALSE(input.PointerDown());  // fingers are not the mouse
}

TEST_F(GlWindowInput, KeysArriveOncePerPressWithoutRepeat) {
    window.SimulateKey(Key::Left, true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Left));
    // Repeats while the key is held must not count as new presses, yet the key has to stay down
    // for GetKey.
    window.SimulateKey(Key::Left, true, /*repeat=*/true);
    window.SimulateKey(Key::Left, true, true);
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Left));
    EXPECT_TRUE(input.GetKey(Key::Left));
    window.SimulateKey(Key::Left, false);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::Left));

    for (Key k : {Key::Up, Key::Down, Key::Right, Key::Space, Key::Enter, Key::Escape, Key::Backspace}) {
        window.SimulateKey(k, true);
        Frame();
        EXPECT_TRUE(input.GetKeyDown(k)) << static_cast<int>(k);
        // Each key is released in a frame of its own, so press and release are seen apart and
        // nothing stays held for the next key.
        window.SimulateKey(k, false);
        Frame();
    }
}

TEST_F(GlWindowInput, FocusLossPausesAndLetsGoOfEverythingHeld) {
    int lost = 0;
    window.onFocusLost = [&] { ++lost; };
    window.SimulateKey(Key::Right, true);
    window.SimulateMouse(PointerPhase::Began, {640, 360});
    Frame();
    ASSERT_TRUE(input.GetKey(Key::Right));
    ASSERT_TRUE(input.PointerDown());

    window.SimulateFocusLost();
    const auto& ev = Frame();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(input.GetKey(Key::Right));
    EXPECT_FALSE(input.PointerDown());
    ASSERT_EQ(ev.size(), 1u);
    // The held mouse press is closed with an Ended event, so code that follows events sees the
    // gesture finish as well as code that polls PointerDown().
    EXPECT_EQ(ev[0].phase, PointerPhase::Ended);

    // With the flag off the callback stays silent, so the count remains 1 after a second loss.
    window.pauseOnFocusLoss = false;  // automated runs keep going
    window.SimulateFocusLost();
    Frame();
    EXPECT_EQ(lost, 1);
}

TEST_F(GlWindowInput, CloseAndScreenshotKeyRaiseTheirCallbacks) {
    int quits = 0, shots = 0;
    window.onQuitRequested = [&] { ++quits; };
    window.onScreenshotKey = [&] { ++shots; };
    window.SimulateQuit();
    window.SimulateKey(Key::F12, true);
    window.SimulateKey(Key::F12, false);
    Frame();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(shots, 1);
    // The screenshot key also reaches Input as an ordinary key, and its press and release together
    // raise just one callback.
    EXPECT_TRUE(input.GetKeyUp(Key::F12));
}

TEST_F(GlWindowInput, ResizingMovesTheAreaAndTheScreenSize) {
    window.SetWindowSize(600, 1200);
    Frame();
    if (window.windowWidth() != 600) GTEST_SKIP() << "this video driver does not resize windows";
    // A width of 600 gives a height of 600 * 5 / 3 = 1000, leaving (1200 - 1000) / 2 = 100 for the
    // top bar. The press below then lands at y = 100 + 1000 - 600 = 500.
    EXPECT_EQ(window.letterbox().y, 100);
    EXPECT_EQ(input.ScreenSize(), vec2(600, 1000));
    window.SimulateMouse(PointerPhase::Began, {300, 600});
    const auto& ev = Frame();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].position, vec2(300, 500));
}

TEST(GlWindowSize, FirstWindowTakesTheGamesShapeInsideTheUsableArea) {
    struct Case {
        const char* what;
        int usableW, usableH;
        int expectW, expectH;
    };
    // The window may take nine tenths of the usable area, rounded down, and the tighter side
    // decides. For 1366x728 the height is 655 and the width 655 * 3 / 5 = 393; for 500x1400 the
    // width is 450 and the height 750.
    const Case cases[] = {
        {"a laptop screen under its task bar", 1366, 728, 393, 655},
        {"a full HD desktop", 1920, 1040, 561, 936},
        {"the virtual screen of the scripted runs", 1280, 1024, 552, 921},
        {"a tall narrow display: its width decides", 500, 1400, 450, 750},
        {"nothing known of the display", 0, 0, 480, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int w = 0, h = 0;
        GlWindow::FitSize(c.usableW, c.usableH, w, h);
        EXPECT_EQ(w, c.expectW);
        EXPECT_EQ(h, c.expectH);
        // The fallback size of 480x800 cannot meet limits derived from a usable area of zero.
        if (c.usableW <= 0) continue;
        // The game area fills it: no bars beyond a pixel.
        Letterbox b = Letterbox::Fit(w, h);
        EXPECT_LE(w - b.width, 1);
        EXPECT_LE(h - b.height, 1);
        EXPECT_LE(w, c.usableW * 9 / 10);
        EXPECT_LE(h, c.usableH * 9 / 10);
    }
}

TEST(GlWindowSize, UnsizedWindowOpensAtTheGamesShape) {
    // Width and height are left at their defaults, which is what makes Open choose the size
    // itself.
    GlWindowOptions o;
    o.hidden = true;
    o.vsync = false;
    GlWindow window;
    ASSERT_TRUE(window.Open(o));
    Letterbox b = window.letterbox();
    EXPECT_LE(window.drawableWidth() - b.width, 1) << "bars beside the game area";
    EXPECT_LE(window.drawableHeight() - b.height, 1) << "bars above and below the game area";
}

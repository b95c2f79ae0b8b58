/*
 * Tests running a world in a window, from the text options to the frame loop. Two table-driven
 * tests feed the screenshot list and window size parsers good and bad input and check what they
 * leave in their output arguments. The others build a world, pass it to RunWindowed with a
 * callback that counts frames, and compare the result code and that count with the world's own
 * clock. The last one covers a run that asks for a display where there is none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scenes/DemoScene.h"
#include "app/WindowRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/NullRenderer.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"

namespace fs = std::filesystem;

namespace {

// Checks only the eight signature bytes that open every PNG file. A missing or shorter file puts
// the stream in a failed state, so the answer is false. The signature contains no zero byte, so
// comparing it as a C string covers all eight.
bool IsPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    return in && std::string(sig, 8) == "\x89PNG\r\n\x1a\n";
}

} // namespace

TEST(ScreenshotList, ParsesTimesAndPathsOrRejectsTheWholeList) {
    struct Case {
        std::string text;
        bool ok;
        size_t count;
    };
    // The last row holds a good entry followed by a bad one. Its count of 0 means that the good
    // entry must not stay in the output either.
    const Case cases[] = {
        {"2:shot.png", true, 1},
        {"0.5:/tmp/a.png,3:/tmp/b.png", true, 2},
        {"1:C:/x.png", true, 1},  // only the first colon separates
        {"shot.png", false, 0},
        {"2:", false, 0},
        {":a.png", false, 0},
        {"-1:a.png", false, 0},
        {"soon:a.png", false, 0},
        {"1:a.png,oops", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::pair<double, std::string>> out;
        EXPECT_EQ(ParseScreenshotList(c.text, out), c.ok);
        EXPECT_EQ(out.size(), c.count);
    }
    std::vector<std::pair<double, std::string>> out;
    ASSERT_TRUE(ParseScreenshotList("0.5:/tmp/a.png,3:C:/b.png", out));
    EXPECT_EQ(out[0], std::make_pair(0.5, std::string("/tmp/a.png")));
    EXPECT_EQ(out[1], std::make_pair(3.0, std::string("C:/b.png")));
}

TEST(WindowSize, ReadsWidthByHeightOrLeavesTheSizesAlone) {
    struct Case {
        std::string text;
        bool ok;
        int width, height;
    };
    // Rejected rows expect 7 and 9, the values the loop starts from, so writing just one side
    // before failing would show, as in 100x. Each side may go up to 16384; 16385 is already
    // refused.
    const Case cases[] = {
        {"1080x1920", true, 1080, 1920},
        {"540X960", true, 540, 960},
        {"1x1", true, 1, 1},
        {"16384x16384", true, 16384, 16384},
        {"16385x100", false, 7, 9},
        {"0x100", false, 7, 9},
        {"100x", false, 7, 9},
        {"x100", false, 7, 9},
        {"100", false, 7, 9},
        {"-5x100", false, 7, 9},
        {"100x100x100", false, 7, 9},
        {"1e3x100", false, 7, 9},
        {" 100x100", false, 7, 9},
        {"99999999999x1", false, 7, 9},
        {"", false, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int w = 7, h = 9;
        EXPECT_EQ(ParseWindowSize(c.text, w, h), c.ok);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(WindowRunner, TakesScriptedScreenshotsAndQuitsOnTime) {
    std::string dir = engine::Paths::MakeTempDir("window-runner");
    engine::World world;
    BuildDemoScene(world);
    engine::NullRenderer headless;
    world.services().renderer = &headless;
    WindowOptions opts;
    // A test window may not have the focus, and a pause would hold up the scripted times.
    opts.pauseOnFocusLoss = false;
    // Listed out of time order on purpose. With the quit at 0.4 seconds, the shots at 0.0 and 0.2
    // are due and the one at 5.0 is not.
    opts.screenshots = {{0.2, dir + "/late.png"}, {0.0, dir + "/first.png"}, {5.0, dir + "/never.png"}};
    opts.quitAfter = 0.4;
    int frames = 0;
    ASSERT_EQ(RunWindowed(world, opts, [&] { ++frames; }), 0);
    EXPECT_TRUE(IsPng(dir + "/first.png"));
    EXPECT_TRUE(IsPng(dir + "/late.png"));
    EXPECT_FALSE(fs::exists(dir + "/never.png"));
    EXPECT_GT(frames, 2);
    // The callback runs exactly once per world frame.
    EXPECT_EQ(world.time().frameCount, frames);
    EXPECT_GE(world.time().realtimeSinceStartup, 0.4);
    EXPECT_EQ(world.services().renderer, &headless);  // put back for the headless code after it
    fs::remove_all(dir);
}

TEST(WindowRunner, QuitRequestEndsTheLoopAfterTheCurrentFrame) {
    engine::World world;
    world.CreateObject("Camera")->AddComponent<engine::Camera>();
    int frames = 0;
    ASSERT_EQ(RunWindowed(world, WindowOptions{}, [&] {
                  // The request comes from inside the third frame. That frame still completes and
                  // no fourth one starts, so both counts end at 3.
                  if (++frames == 3) RequestWindowQuit();
              }),
              0);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(world.time().frameCount, 3);
}

// The tests run on SDL's offscreen driver, as the game does on a machine with no display.
TEST(WindowRunner, InteractivePlayWithoutADisplaySaysSoAndEndsAtOnce) {
    engine::World world;
    world.CreateObject("Camera")->AddComponent<engine::Camera>();
    WindowOptions interactive;
    interactive.needsDisplay = true;
    int frames = 0;
    // The message is read from the captured log. Capture goes off again before the checks, so
    // later tests log as usual.
    engine::Log::SetCapture(true);
    EXPECT_FALSE(CheckDisplayFor(interactive));
    // 3 sets this case apart from a normal end, which returns 0; the callback must not have run at
    // all.
    EXPECT_EQ(RunWindowed(world, interactive, [&] { ++frames; }), 3);
    std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    EXPECT_EQ(frames, 0);
    EXPECT_NE(log.find("no display"), std::string::npos) << log;
    EXPECT_NE(log.find("--headless"), std::string::npos) << "says what to do instead";
    // Unattended runs (a timed quit, scripted screenshots) need no display.
    EXPECT_TRUE(CheckDisplayFor(WindowOptions{}));
}

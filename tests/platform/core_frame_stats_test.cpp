/*
 * Feeds made-up frames to FrameStats and checks the figures it reports. AddFrame takes the work
 * time in ms, the frame's length in seconds, the draw calls and whether a run is on; that last
 * flag sorts frames into the launch, a run, or neither. The results are then read as percentiles
 * over the whole session, as a JSON summary, and as a window over recent frames with its overlay
 * text. ExpectShape checks the JSON's fields and types, so an empty or bad session must give the
 * same shape as a full one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/FrameStats.h"

using engine::FrameStats;

namespace {

// Every figure the bench command and the README's table read, with its JSON type.
void ExpectShape(const nlohmann::json& j) {
    // at() throws on a missing key, so a renamed field fails the test as surely as a wrong type.
    for (const char* k : {"width", "height", "frames"}) EXPECT_TRUE(j.at(k).is_number_integer()) << k;
    for (const char* k : {"seconds", "fps", "rssMb", "peakRssMb"}) EXPECT_TRUE(j.at(k).is_number()) << k;
    auto work = [](const nlohmann::json& w) {
        for (const char* k : {"p50", "p99", "max", "mean"}) EXPECT_TRUE(w.at(k).is_number()) << k;
        for (const char* k : {"over16_7", "over33"}) EXPECT_TRUE(w.at(k).is_number_integer()) << k;
    };
    work(j.at("workMs"));
    work(j.at("run").at("workMs"));
    EXPECT_TRUE(j.at("run").at("frames").is_number_integer());
    EXPECT_TRUE(j.at("run").at("fps").is_number());
    EXPECT_TRUE(j.at("drawCalls").at("mean").is_number());
    EXPECT_TRUE(j.at("drawCalls").at("max").is_number_integer());
    EXPECT_TRUE(j.at("launch").at("frames").is_number_integer());
    EXPECT_TRUE(j.at("launch").at("maxWorkMs").is_number());
    EXPECT_TRUE(j.at("launch").at("runStarted").is_boolean());
}

} // namespace

TEST(FrameStats, PercentilesAreWithinOneBucketOfTheExactOnes) {
    struct Case {
        const char* what;
        int frames;
        double (*workMs)(int i);
        double p50, p99;
    };
    // p99 of a hundred frames is the 99th in sorted order: one slow frame sits at place 100 and
    // stays out of it, while two fill places 99 and 100 and raise it to 40.
    const Case cases[] = {
        {"1 to 100 ms", 100, [](int i) { return i + 1.0; }, 50, 99},
        {"steady 8.25 ms", 500, [](int) { return 8.25; }, 8.25, 8.25},
        {"one slow frame in a hundred", 100, [](int i) { return i == 37 ? 40.0 : 5.0; }, 5, 5},
        {"two slow frames in a hundred", 100, [](int i) { return i % 50 == 0 ? 40.0 : 5.0; }, 5, 40},
        {"past the histogram's end", 10, [](int) { return 500.0; }, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameStats s;
        for (int i = 0; i < c.frames; ++i) s.AddFrame(c.workMs(i), 1 / 60.0, 10, true);
        // A frame is never reported faster than it was: the bucket's top edge, capped at the longest.
        EXPECT_GE(s.WorkPercentileMs(0.5), c.p50 - 1e-9);
        EXPECT_LE(s.WorkPercentileMs(0.5), c.p50 + FrameStats::kBucketMs + 1e-9);
        EXPECT_GE(s.WorkPercentileMs(0.99), c.p99 - 1e-9);
        EXPECT_LE(s.WorkPercentileMs(0.99), c.p99 + FrameStats::kBucketMs + 1e-9);
    }
}

TEST(FrameStats, TheLaunchIsKeptApartFromTheRuns) {
    FrameStats s;
    s.SetSize(1080, 1920);
    for (int i = 0; i < 30; ++i) s.AddFrame(i == 10 ? 45.0 : 4.0, 1 / 60.0, 3, false);  // loading, menu
    for (int i = 0; i < 60; ++i) s.AddFrame(12.0, 1 / 60.0, 40, true);                    // the first run
    for (int i = 0; i < 20; ++i) s.AddFrame(60.0, 1 / 60.0, 5, false);                    // its result page
    auto j = nlohmann::json::parse(s.ToJson());
    ExpectShape(j);
    EXPECT_EQ(j["width"], 1080);
    EXPECT_EQ(j["height"], 1920);
    EXPECT_EQ(j["frames"], 110);
    EXPECT_EQ(j["launch"]["frames"], 30);
    // The later 60 ms frames must not leak into the launch maximum.
    EXPECT_DOUBLE_EQ(j["launch"]["maxWorkMs"].get<double>(), 45.0);
    EXPECT_TRUE(j["launch"]["runStarted"].get<bool>());
    // Frames after the first run began but outside a run are neither launch nor run.
    EXPECT_EQ(j["run"]["frames"], 60);
    EXPECT_NEAR(j["run"]["workMs"]["p99"].get<double>(), 12.0, FrameStats::kBucketMs);
    EXPECT_EQ(j["run"]["workMs"]["over16_7"], 0);
    // 21 is the 45 ms launch frame plus the twenty 60 ms result-page frames, each past both
    // limits. The 12 ms run frames are under both.
    EXPECT_EQ(j["workMs"]["over16_7"], 21);
    EXPECT_EQ(j["workMs"]["over33"], 21);
    EXPECT_DOUBLE_EQ(j["workMs"]["max"].get<double>(), 60.0);
    EXPECT_EQ(j["drawCalls"]["max"], 40);
    EXPECT_NEAR(j["fps"].get<double>(), 60.0, 0.01);
}

TEST(FrameStats, NoFramesAndBadTimesGiveZerosNotNonsense) {
    FrameStats empty;
    auto j = nlohmann::json::parse(empty.ToJson());
    ExpectShape(j);
    EXPECT_EQ(j["frames"], 0);
    EXPECT_EQ(j["fps"], 0);
    EXPECT_EQ(j["workMs"]["p99"], 0);
    EXPECT_FALSE(j["launch"]["runStarted"].get<bool>());

    FrameStats bad;
    // Each of these frames still counts, but a time that is NaN, negative or infinite adds
    // nothing, so seconds stays 0 and fps must come out as 0 and not as a division by zero.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    bad.AddFrame(nan, nan, -4, false);
    bad.AddFrame(-3, -1, 2, false);
    bad.AddFrame(inf, inf, 2, false);
    j = nlohmann::json::parse(bad.ToJson());  // NaN would not even be JSON
    ExpectShape(j);
    EXPECT_EQ(j["frames"], 3);
    EXPECT_EQ(j["workMs"]["max"], 0);
    EXPECT_EQ(j["seconds"], 0);
    EXPECT_EQ(j["fps"], 0);
}

TEST(FrameStats, TheOverlayFollowsTheLastFramesOnly) {
    FrameStats s;
    for (int i = 0; i < 600; ++i) s.AddFrame(30.0, 1 / 30.0, 80, true);
    for (int i = 0; i < 200; ++i) s.AddFrame(6.0, 1 / 60.0, 25, true);
    // The last 200 frames must fill the window alone. If it held more than that, 30 ms frames
    // would enter and pull fps below 60.
    FrameStats::Window w = s.Recent();
    EXPECT_DOUBLE_EQ(w.workP50Ms, 6.0);
    EXPECT_DOUBLE_EQ(w.workP99Ms, 6.0);
    EXPECT_NEAR(w.fps, 60.0, 0.01);
    EXPECT_EQ(w.drawCalls, 25);
    // The whole session still remembers the slow start.
    EXPECT_GE(s.WorkPercentileMs(0.5), 30.0);
    std::string text = s.OverlayText();
    for (const char* part : {"60 fps", "p50 6.0 ms", "p99 6.0 ms", "25 draw calls", " MB"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
}

TEST(FrameStats, ResidentMemoryIsReadFromTheSystem) {
    double now = FrameStats::ResidentMegabytes(), peak = FrameStats::PeakResidentMegabytes();
    EXPECT_GT(now, 1.0);
    // The two readings come from separate calls, so the peak gets 1 MB of slack against the
    // current figure.
    EXPECT_GE(peak, now - 1.0);
}

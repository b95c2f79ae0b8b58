// The headless runner end to end: arguments, a scripted run and an autoplayed run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Headless.h"
#include "platform/core/Paths.h"

namespace {

// Runs the headless game in this process and returns its exit code and what it printed.
int RunGame(std::vector<std::string> args, std::string* out = nullptr) {
    // argv points into `prog` and `args`, so both must outlive the call. `args` is taken by value
    // to give writable strings of its own. The program name fills slot 0, as on a real command
    // line.
    std::vector<char*> argv;
    std::string prog = "lanedash";
    argv.push_back(prog.data());
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    int rc = RunHeadless(static_cast<int>(argv.size()), argv.data());
    // Fetching the text also ends the capture. GoogleTest allows one stdout capture at a time, so
    // this must happen before the next RunGame.
    std::string printed = testing::internal::GetCapturedStdout();
    if (out) *out = printed;
    return rc;
}

} // namespace

TEST(Headless, BadArgumentsPrintUsageAndExitTwo) {
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{"--seconds"}},
        {{"--seconds", "ten"}},
        {{"--seed", "-4"}},
        {{"--now", "yesterday"}},
        {{"--fly"}},
        {{"--input", "/nonexistent/script.txt"}},
        {{"--bot-skill", "1.5"}},
        {{"--bot-skill", "half"}},
        {{"--bot-skill"}},
    };
    for (const Case& c : cases) {
        // Stderr is captured here and stdout inside RunGame; the two captures are independent and
        // may overlap.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame(c.args), 2) << c.args[0];
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("usage"), std::string::npos) << c.args[0];
    }
}

TEST(Headless, MalformedInputLineIsNamedAndRefused) {
    std::string dir = engine::Paths::MakeTempDir("ld-input");
    std::string path = dir + "/script.txt";
    std::ofstream(path) << "1.0 play\n2.0 jump\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame({"--input", path, "--seconds", "3"}), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script.txt:2"), std::string::npos) << err;
}

TEST(Headless, SameArgumentsGiveTheSameSummary) {
    // Seed and start time are both fixed, since either could otherwise change the run between
    // calls.
    std::vector<std::string> args = {"--seed", "7", "--now", "2024-05-01T10:00:00", "--seconds", "40", "--autoplay", "--summary"};
    std::string a, b;
    ASSERT_EQ(RunGame(args, &a), 0);
    ASSERT_EQ(RunGame(args, &b), 0);
    // The whole text is compared, so a summary field that depended on real elapsed time would
    // break this test.
    EXPECT_EQ(a, b);
    // 40 seconds at 60 frames a second make 2400 frames.
    EXPECT_NE(a.find("\"frames\": 2400"), std::string::npos) << a;
    EXPECT_NE(a.find("\"runs\": "), std::string::npos) << a;
}

TEST(Headless, ScriptedInputDrivesTheRunnerThroughTheRealInputPath) {
    std::string dir = engine::Paths::MakeTempDir("ld-script");
    std::string path = dir + "/script.txt";
    // The first launch greets with a popup once the menu is up (after the segment pool's
    // build, however long that takes): Enter closes it, then play and a few moves once the walk
    // into place (0.3 s of fade, 0.8 s of walk) has given control, clear of this seed's
    // obstacles.
    std::ofstream(path) << "# close the greeting, then run\n"
                           "0 wait menu\n0.3 key Enter\n0.8 play\n3.0 left\n3.6 up\n4.4 right\n5.2 down\n5.6 right\n8.8 end\n";
    std::string out;
    ASSERT_EQ(RunGame({"--seed", "2", "--now", "2024-05-01T10:00:00", "--skip-guide", "--input", path, "--seconds", "120", "--summary"}, &out), 0);
    EXPECT_NE(out.find("\"runs\": 1"), std::string::npos) << out;
    // The left at 3.0 and the rights at 4.4 and 5.6 make three. The up at 3.6 is the jump and the
    // down at 5.2 the roll, so each scripted move must have been taken once.
    EXPECT_NE(out.find("\"laneChanges\": 3"), std::string::npos) << out;
    EXPECT_NE(out.find("\"jumps\": 1"), std::string::npos) << out;
    EXPECT_NE(out.find("\"rolls\": 1"), std::string::npos) << out;
    EXPECT_NE(out.find("\"statusGame\": \"play\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"pagesOpen\": []"), std::string::npos) << "the greeting was closed: " << out;
}

namespace {

// Plays an autoplayed game at the given skill and returns its parsed summary. The exit code is
// checked with EXPECT because ASSERT needs a function returning void. Parsing has exceptions off:
// malformed output gives a discarded value, which callers test for before they index into it.
nlohmann::json Summary(const std::string& skill, int seed, int seconds) {
    std::string out;
    EXPECT_EQ(RunGame({"--seed", std::to_string(seed), "--now", "2024-05-01T10:00:00", "--seconds", std::to_string(seconds), "--autoplay",
                       "--bot-skill", skill, "--summary"},
                      &out),
              0);
    return nlohmann::json::parse(out, nullptr, false);
}

} // namespace

TEST(BotSkill, ALowSkillReplaysTheSameRunsAndPlaysOnThroughTheResultPages) {
    nlohmann::json a = Summary("0.1", 4, 240), b = Summary("0.1", 4, 240);
    ASSERT_FALSE(a.is_discarded());
    EXPECT_EQ(a, b);
    // Each crash is followed by the pages and the next run, with no one pressing anything.
    EXPECT_GE(a["runs"].get<int>(), 2);
    // One duration per run, the unfinished one included.
    EXPECT_EQ(a["runSeconds"].size(), a["runs"].get<size_t>());
    // Each run but the last must have ended in a crash; the last has too if the game stopped in
    // the "over" state. Five runs therefore mean five crashes when it is over and four otherwise.
    EXPECT_EQ(a["crashes"].get<int>(), a["runs"].get<int>() - (a["statusGame"] == "over" ? 0 : 1));
    long kinds = 0;
    for (auto& [kind, n] : a["crashKinds"].items()) kinds += n.get<long>();
    EXPECT_EQ(kinds, a["crashes"].get<long>()) << "every crash has its kind";
}

TEST(BotSkill, FullSkillNeverCrashesWhileLowSkillRunsLastTensOfSecondsAndMeetSeveralCrashKinds) {
    // Durations and crash kinds are pooled over the three seeds, so the limits below apply to the
    // seeds together and a single seed may fall outside them.
    std::vector<float> runs;
    std::set<std::string> kinds;
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        nlohmann::json best = Summary("1", seed, 600);
        ASSERT_FALSE(best.is_discarded());
        EXPECT_EQ(best["crashes"].get<int>(), 0);
        EXPECT_EQ(best["stumbles"].get<int>(), 0);
        nlohmann::json low = Summary("0.3", seed, 600);
        ASSERT_FALSE(low.is_discarded());
        for (auto& r : low["runSeconds"]) runs.push_back(r.get<float>());
        for (auto& [kind, n] : low["crashKinds"].items()) kinds.insert(kind);
    }
    // Has to stop the test here, because the median below reads an element that an empty list does
    // not have.
    ASSERT_FALSE(runs.empty());
    std::sort(runs.begin(), runs.end());
    // The middle element after sorting; with an even count it is the upper of the two, so index 2
    // of 4.
    float median = runs[runs.size() / 2];
    EXPECT_GE(median, 10.0f);
    EXPECT_LT(median, 100.0f);
    EXPECT_GE(kinds.size(), 3u);
}

// The headless runner end to end: arguments, a scripted run and an autoplayed run.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/Headless.h"
#include "platform/core/Paths.h"

namespace {

// Runs the headless game in this process and returns its exit code and what it printed.
int RunGame(std::vector<std::string> args, std::string* out = nullptr) {
    std::vector<char*> argv;
    std::string prog = "lanedash";
    argv.push_back(prog.data());
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    int rc = RunHeadless(static_cast<int>(argv.size()), argv.data());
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
    };
    for (const Case& c : cases) {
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
    std::vector<std::string> args = {"--seed", "7", "--now", "2024-05-01T10:00:00", "--seconds", "40", "--autoplay", "--summary"};
    std::string a, b;
    ASSERT_EQ(RunGame(args, &a), 0);
    ASSERT_EQ(RunGame(args, &b), 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"frames\": 2400"), std::string::npos) << a;
    EXPECT_NE(a.find("\"runs\": "), std::string::npos) << a;
}

TEST(Headless, ScriptedInputDrivesTheRunnerThroughTheRealInputPath) {
    std::string dir = engine::Paths::MakeTempDir("ld-script");
    std::string path = dir + "/script.txt";
    // The first launch greets with a popup: a tap closes it, then play and a few moves once the
    // walk into place (0.3 s of fade, 0.8 s of walk) has given control.
    std::ofstream(path) << "# close the greeting, then run\n"
                           "3.5 tap\n4.0 play\n6.2 left\n6.8 up\n7.6 right\n8.4 down\n9.2 right\n";
    std::string out;
    ASSERT_EQ(RunGame({"--seed", "2", "--now", "2024-05-01T10:00:00", "--skip-guide", "--input", path, "--seconds", "12", "--summary"}, &out), 0);
    EXPECT_NE(out.find("\"runs\": 1"), std::string::npos) << out;
    EXPECT_NE(out.find("\"laneChanges\": 3"), std::string::npos) << out;
    EXPECT_NE(out.find("\"jumps\": 1"), std::string::npos) << out;
    EXPECT_NE(out.find("\"rolls\": 1"), std::string::npos) << out;
}

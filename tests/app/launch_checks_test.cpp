// A data folder, input file or screenshot path the game cannot use is said at once: on screen
// for a player, and as a non-zero exit naming the bad value for scripts and support.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Headless.h"
#include "app_launch.h"
#include "services/ServiceOverlay.h"
#include "services/ToastPopupScript.h"

namespace fs = std::filesystem;

namespace {

// What a finished program left behind; the code stays -1 when it could not be started or did not
// exit normally, which matches no expected code.
struct Outcome {
    int code;
    std::string output;  // stdout and stderr together
};

// Runs the built program, as a player's script would.
Outcome RunProgram(const std::vector<std::string>& args) {
    // The program is looked up beside the running test binary, so the working directory does not
    // matter.
    std::string cmd = (fs::read_symlink("/proc/self/exe").parent_path() / "lanedash").string();
    // Single quotes pass each argument through the shell as one word, so an argument must not
    // contain a single quote itself.
    for (const std::string& a : args) cmd += " '" + a + "'";
    // popen reads only standard output, so the error stream is merged into it.
    cmd += " 2>&1";
    Outcome o{-1, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return o;
    std::array<char, 4096> buf;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) o.output.append(buf.data(), n);
    int status = ::pclose(p);
    // pclose returns a wait status, not an exit code; a program ended by a signal has no exit code
    // and is reported as -1.
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

// Gives each test a fresh folder holding a regular file, "plain", and an empty directory,
// "folder". The tests use "absent" as a path that does not exist, so nothing may create it.
class LaunchChecks : public ::testing::Test {
protected:
    void SetUp() override {
        dir = engine::Paths::MakeTempDir("lanedash-checks");
        std::ofstream(dir + "/plain") << "x";
        fs::create_directory(dir + "/folder");
    }
    void TearDown() override {
        // With the error code overload a failed clean-up does not throw and so does not fail the
        // test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Folders where no progress can be kept. Permissions do not bind the superuser, who meets a
    // read-only folder in /sys instead.
    std::vector<std::pair<std::string, std::string>> UnusableFolders() {
        // Pairs of a trace name and a path. The second path can never become a folder, because its
        // parent is a regular file.
        std::vector<std::pair<std::string, std::string>> out = {{"a regular file", dir + "/plain"},
                                                                {"below a file", dir + "/plain/saves"}};
        if (::geteuid() != 0) {
            fs::create_directory(dir + "/locked");
            // Without the write permission the folder can still be opened and listed, but no file
            // can be created in it.
            fs::permissions(dir + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
            out.push_back({"a read-only folder", dir + "/locked"});
        } else if (fs::is_directory("/sys/kernel")) {
            out.push_back({"a read-only folder", "/sys/kernel"});
        }
        return out;
    }
    std::string dir;
};

} // namespace

// Launches the game on each unusable folder and expects the problem both from saveProblem and in
// the toast, then checks that a usable folder gives neither.
TEST_F(LaunchChecks, AnUnusableDataFolderIsShownOnScreenAtStart) {
    for (const auto& [name, folder] : UnusableFolders()) {
        SCOPED_TRACE(name);
        apptest::Launch launch(folder);
        EXPECT_NE(launch.game->saveProblem().find(folder), std::string::npos) << launch.game->saveProblem();
        ToastPopupScript* toast = ServiceOverlay::Of(launch.world())->toast;
        bool shown = false;
        // The toast may take some frames to appear, so it gets up to 120, two simulated seconds,
        // and the loop ends at the first match. Calling rfind with position 0 tests for a prefix
        // only.
        for (int i = 0; i < 120 && !shown; ++i) {
            launch.Seconds(apptest::kFrame);
            shown = toast->shownText().rfind("Progress will not be saved: " + folder, 0) == 0;
        }
        EXPECT_TRUE(shown) << "'" << toast->shownText() << "'";
        // For the paths at or below a file this is plainly false, as exists reports a path through
        // a regular file as not found rather than as an error.
        EXPECT_FALSE(fs::exists(folder + "/prefs.sqlite"));
    }
    // A usable folder says nothing of the kind.
    apptest::Launch fine(dir + "/folder");
    EXPECT_EQ(fine.game->saveProblem(), "");
    // One second is 60 frames, time for a wrong toast to show up.
    fine.Seconds(1);
    EXPECT_EQ(ServiceOverlay::Of(fine.world())->toast->shownText().find("Progress will not be saved"), std::string::npos);
}

// Calls RunHeadless inside the test process. An unusable data folder must give 1 and an unusable
// input file 2, so a script can tell them apart.
TEST_F(LaunchChecks, HeadlessRunsExitNonZeroNamingTheBadValue) {
    struct Case {
        std::string name;
        std::vector<std::string> args;
        int code;
        std::string named;
    };
    std::vector<Case> cases;
    for (const auto& [name, folder] : UnusableFolders())
        cases.push_back({name, {"--headless", "--seconds", "1", "--data-dir", folder}, 1, folder});
    cases.push_back({"--input naming a folder", {"--headless", "--seconds", "1", "--input", dir + "/folder"}, 2, dir + "/folder"});
    cases.push_back({"--input naming nothing", {"--headless", "--seconds", "1", "--input", dir + "/absent"}, 2, dir + "/absent"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        // The program name takes the first place, as in a real argument vector, so the options
        // start at index 1.
        args.insert(args.begin(), "lanedash");
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay unchanged until RunHeadless
        // returns.
        for (std::string& a : args) argv.push_back(a.data());
        testing::internal::CaptureStderr();
        int code = RunHeadless(static_cast<int>(argv.size()), argv.data());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code);
        // The quotes make the match exact: a message about '/x/plain/saves' does not pass for
        // '/x/plain'.
        EXPECT_NE(err.find("'" + c.named + "'"), std::string::npos) << err;
    }
}

// Runs the built program, so the codes checked are the ones a shell would see, for the windowed
// mode and the state and prefs commands as well.
TEST_F(LaunchChecks, TheProgramsExitCodesNameTheBadValue) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string named;
    };
    const std::string shotInFile = dir + "/plain/shot.png";
    const std::string shotNowhere = dir + "/absent/shot.png";
    // The windowed cases carry --quit-after, so a program that accepted the bad value would still
    // end by itself and then fail on its exit code.
    const Case cases[] = {
        {"a screenshot below a file", {"--screenshot", "0.5:" + shotInFile, "--quit-after", "1"}, 2, shotInFile},
        {"a screenshot in a missing folder", {"--screenshot", "0.5:" + shotNowhere, "--quit-after", "1"}, 2, shotNowhere},
        {"a screenshot onto a folder", {"--screenshot", "0.5:" + dir + "/folder", "--quit-after", "1"}, 2, dir + "/folder"},
        {"headless on a file", {"--headless", "--data-dir", dir + "/plain"}, 1, dir + "/plain"},
        {"headless input a folder", {"--headless", "--input", dir + "/folder"}, 2, dir + "/folder"},
        {"state on a file", {"state", "--data-dir", dir + "/plain"}, 1, dir + "/plain"},
        {"prefs below a file", {"prefs", "list", "--data-dir", dir + "/plain/x"}, 1, dir + "/plain/x"},
        {"a window of no width", {"--window", "0x960", "--quit-after", "1"}, 2, "0x960"},
        {"a window size without a height", {"--window", "540x", "--quit-after", "1"}, 2, "540x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = RunProgram(c.args);
        EXPECT_EQ(o.code, c.code) << o.output;
        EXPECT_NE(o.output.find("'" + c.named + "'"), std::string::npos) << o.output;
    }
}

TEST_F(LaunchChecks, AWindowedSessionThatCouldNotSaveEndsNonZero) {
    Outcome o = RunProgram({"--data-dir", dir + "/plain", "--offline", "--quit-after", "0.5"});
    EXPECT_EQ(o.code, 1) << o.output;
    // The folder is expected here without quotes, unlike in the messages checked above.
    EXPECT_NE(o.output.find("progress was not saved: " + dir + "/plain"), std::string::npos) << o.output;
}

TEST_F(LaunchChecks, FrameStatsComeAsOneJsonLineForTheWindowAsOpened) {
    Outcome o = RunProgram({"--data-dir", dir + "/folder", "--offline", "--window", "270x480", "--quit-after", "0.5",
                            "--frame-stats"});
    ASSERT_EQ(o.code, 0) << o.output;
    std::string last;
    std::istringstream lines(o.output);
    // Log lines share the merged output, so the statistics are taken from the last line that
    // starts with a brace.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') last = line;
    // Stops here when no such line came, because parsing an empty string would throw.
    ASSERT_FALSE(last.empty()) << o.output;
    auto j = nlohmann::json::parse(last);
    EXPECT_EQ(j.at("width"), 270);
    EXPECT_EQ(j.at("height"), 480);
    EXPECT_GT(j.at("frames").get<int>(), 0);
    EXPECT_GT(j.at("drawCalls").at("max").get<int>(), 0);
    EXPECT_GT(j.at("rssMb").get<double>(), 0);
    // Nobody played: every frame was the launch's.
    EXPECT_FALSE(j.at("launch").at("runStarted").get<bool>());
    // The frames are divided between launch and run: with no run started, the launch's count
    // equals the total and the run's is 0.
    EXPECT_EQ(j.at("launch").at("frames"), j.at("frames"));
    EXPECT_EQ(j.at("run").at("frames"), 0);
    for (const char* k : {"p50", "p99", "max"}) EXPECT_TRUE(j.at("workMs").at(k).is_number()) << k;

    // The same session without --frame-stats must not print the statistics; the "workMs" key
    // serves as their mark.
    Outcome quiet = RunProgram({"--data-dir", dir + "/folder", "--offline", "--quit-after", "0.3"});
    EXPECT_EQ(quiet.code, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("\"workMs\""), std::string::npos) << quiet.output;
}

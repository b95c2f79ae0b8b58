// The headless input script drives every page as a desktop player would: key actions alone
// take a first launch through the greeting and the guide into a scored run, "press NAME" presses
// the shown button of that name (and fails the run, naming it, when there is none), and the
// summary says which pages are open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Headless.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int code;
    std::string summary;  // stdout: the summary line
    std::string errors;   // stderr: the log and the messages
};

class HeadlessScript : public ::testing::Test {
protected:
    void SetUp() override { dir = engine::Paths::MakeTempDir("lanedash-script"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs `lanedash --headless --summary` with the script's lines on the test's save folder.
    Result Run(const std::string& script, double seconds) {
        std::string input = dir + "/input.txt";
        std::ofstream(input) << script;
        std::string save = dir + "/save";
        fs::create_directories(save);
        std::vector<std::string> args = {"lanedash", "--headless", "--summary", "--seed", "3", "--now", "2026-03-02T10:00:00",
                                         "--seconds", std::to_string(seconds), "--input", input, "--data-dir", save};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = RunHeadless(static_cast<int>(argv.size()), argv.data());
        Result r{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
        return r;
    }

    std::string dir;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

// Scripts wait for the menu (it comes once the segment pool is built, later as the pool grows)
// and end themselves; --seconds is only a bound no launch comes near.
constexpr double kAtMost = 120;

// The greeting opens with the menu.
TEST_F(HeadlessScript, KeysAloneTakeAFirstLaunchThroughTheGuideIntoAScoredRun) {
    const std::string keys =
        "0 wait menu\n"
        "0.8 key Enter  # closes the greeting\n"
        "1.8 key Enter  # plays\n"
        "4.8 key Left\n6.8 key Right\n8.8 key Up\n10.8 key Down\n"
        "12.8 key Space # the hoverboard\n"
        "14.8 key H     # the head start button, the guide's last step\n";
    Result r = Run(keys + "21.8 end\n", kAtMost);
    ASSERT_EQ(r.code, 0) << r.errors;
    EXPECT_TRUE(Has(r.summary, "\"gameGuide\": \"NO\"")) << r.summary;
    EXPECT_TRUE(Has(r.summary, "\"statusGame\": \"play\"")) << r.summary;
    EXPECT_TRUE(Has(r.summary, "\"pagesOpen\": []")) << r.summary;
    // A run scores only once the guide is done.
    EXPECT_FALSE(Has(r.summary, "\"scorePlayer\": 0.000")) << r.summary;

    // Without the head start key the guide waits at its last step.
    fs::remove_all(dir + "/save");
    Result waiting = Run(keys.substr(0, keys.find("14.8 key H")) + "21.8 end\n", kAtMost);
    EXPECT_TRUE(Has(waiting.summary, "\"gameGuide\": \"YES\"")) << waiting.summary;
}

TEST_F(HeadlessScript, PressNeedsAShownButtonAndNamesTheOneThatWasNot) {
    struct Case {
        const char* name;
        const char* script;
        int code;
        const char* logged;     // in the error output; nullptr: no error
        const char* pagesOpen;  // the summary's list at the end
    };
    const Case cases[] = {
        {"the greeting's button", "0.8 press Primary\n", 0, nullptr, "[]"},
        {"no button of that name", "0.8 press NoSuchButton\n", 3, "press 'NoSuchButton': no button of that name", "[\"mPopUpDOB\"]"},
        {"a hidden button", "0.8 press ButtonPause\n", 3, "press 'ButtonPause': the button is hidden", "[\"mPopUpDOB\"]"},
        {"pause in a run, from the pause page home",
         "0.8 press Primary\n1.8 press TapToPlay\n5.8 press ButtonPause\n6.8 press Secondary\n", 0, nullptr, "[]"},
        {"pause in a run, the page stays", "0.8 press Primary\n1.8 press TapToPlay\n5.8 press ButtonPause\n", 0, nullptr,
         "[\"mMissionsPauseBox\"]"},
        {"home from pause, then the menu again", "0.8 press Primary\n1.8 press TapToPlay\n5.8 press ButtonPause\n6.8 press Secondary\n"
         "7 wait menu\n0.5 press TapToPlay\n", 0, nullptr, "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir + "/save");
        Result r = Run(std::string("0 wait menu\n") + c.script + "7.8 end\n", kAtMost);
        EXPECT_EQ(r.code, c.code) << r.errors;
        if (c.logged) EXPECT_TRUE(Has(r.errors, c.logged)) << r.errors;
        else EXPECT_FALSE(Has(r.errors, "press '")) << r.errors;
        EXPECT_TRUE(Has(r.summary, std::string("\"pagesOpen\": ") + c.pagesOpen)) << r.summary;
    }
}

TEST_F(HeadlessScript, AMalformedPressOrKeyLineIsRefusedBeforeTheRunNamingTheLine) {
    struct Case {
        const char* script;
        const char* said;
    };
    const Case cases[] = {
        {"1 play\n2 key Tab\n", "input.txt:2: unknown key 'Tab'"},
        {"2 press\n", "input.txt:1: 'press' wants a button name"},
        {"2 key\n", "input.txt:1: 'key' wants a key name"},
        {"2 press Primary Secondary\n", "input.txt:1: unexpected 'Secondary' after 'press'"},
        {"2 left Right\n", "input.txt:1: unexpected 'Right' after 'left'"},
        {"2 wait\n", "input.txt:1: 'wait' wants 'menu'"},
        {"1 play\n2 wait run\n", "input.txt:2: 'wait' knows only 'menu', not 'run'"},
        {"2 end now\n", "input.txt:1: unexpected 'now' after 'end'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Result r = Run(c.script, 1);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(Has(r.errors, c.said)) << r.errors;
    }
}

// A wait that never ends is a script that never ran to its end: the run says so and exits 3.
TEST_F(HeadlessScript, AWaitStillHeldWhenTheRunEndsFailsTheRunNamingTheLine) {
    Result r = Run("0.5 tap\n1 wait menu\n0 key Enter\n", 2);
    EXPECT_EQ(r.code, 3) << r.errors;
    EXPECT_TRUE(Has(r.errors, "input line 2: the run ended at 2 s still waiting for the menu")) << r.errors;
    EXPECT_TRUE(Has(r.summary, "\"simSeconds\": 2.000")) << r.summary;
}

// The greeting stands in for the age question, which is asked once: its answer is kept, so the
// next start greets with the welcome-back popup instead.
TEST_F(HeadlessScript, TheGreetingShowsOnceAndEnterClosesIt) {
    struct Launch {
        const char* script;
        const char* pagesOpen;
    };
    const Launch launches[] = {
        {"0 wait menu\n0.3 end\n", "[\"mPopUpDOB\"]"},                 // not answered: asked again next time
        {"0 wait menu\n0.3 key Enter\n0.8 end\n", "[]"},                // answered with Enter
        {"0 wait menu\n0.3 end\n", "[\"mWelcomeBackPopUp\"]"},         // never again
        {"0 wait menu\n0.3 end\n", "[\"mWelcomeBackPopUp\"]"},
    };
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.script);
        Result r = Run(l.script, kAtMost);
        ASSERT_EQ(r.code, 0) << r.errors;
        EXPECT_TRUE(Has(r.summary, std::string("\"pagesOpen\": ") + l.pagesOpen)) << r.summary;
    }
}

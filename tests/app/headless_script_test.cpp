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

// The menu is up about three seconds after launch; the greeting opens with it.
TEST_F(HeadlessScript, KeysAloneTakeAFirstLaunchThroughTheGuideIntoAScoredRun) {
    const std::string keys =
        "4 key Enter   # closes the greeting\n"
        "5 key Enter   # plays\n"
        "8 key Left\n10 key Right\n12 key Up\n14 key Down\n"
        "16 key Space  # the hoverboard\n"
        "18 key H      # the head start button, the guide's last step\n";
    Result r = Run(keys, 25);
    ASSERT_EQ(r.code, 0) << r.errors;
    EXPECT_TRUE(Has(r.summary, "\"gameGuide\": \"NO\"")) << r.summary;
    EXPECT_TRUE(Has(r.summary, "\"statusGame\": \"play\"")) << r.summary;
    EXPECT_TRUE(Has(r.summary, "\"pagesOpen\": []")) << r.summary;
    // A run scores only once the guide is done.
    EXPECT_FALSE(Has(r.summary, "\"scorePlayer\": 0.000")) << r.summary;

    // Without the head start key the guide waits at its last step.
    fs::remove_all(dir + "/save");
    Result waiting = Run(keys.substr(0, keys.find("18 key H")), 25);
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
        {"the greeting's button", "4 press Primary\n", 0, nullptr, "[]"},
        {"no button of that name", "4 press NoSuchButton\n", 3, "press 'NoSuchButton': no button of that name", "[\"mPopUpDOB\"]"},
        {"a hidden button", "4 press ButtonPause\n", 3, "press 'ButtonPause': the button is hidden", "[\"mPopUpDOB\"]"},
        {"pause in a run, from the pause page home",
         "4 press Primary\n5 press TapToPlay\n9 press ButtonPause\n10 press Secondary\n", 0, nullptr, "[]"},
        {"pause in a run, the page stays", "4 press Primary\n5 press TapToPlay\n9 press ButtonPause\n", 0, nullptr,
         "[\"mMissionsPauseBox\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir + "/save");
        Result r = Run(c.script, 11);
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Result r = Run(c.script, 1);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(Has(r.errors, c.said)) << r.errors;
    }
}

// The greeting stands in for the age question, which is asked once: its answer is kept, so the
// next start greets with the welcome-back popup instead.
TEST_F(HeadlessScript, TheGreetingShowsOnceAndEnterClosesIt) {
    struct Launch {
        const char* script;
        double seconds;
        const char* pagesOpen;
    };
    const Launch launches[] = {
        {"", 3.5, "[\"mPopUpDOB\"]"},                 // not answered: asked again next time
        {"3.5 key Enter\n", 4, "[]"},                 // answered with Enter
        {"", 3.5, "[\"mWelcomeBackPopUp\"]"},         // never again
        {"", 3.5, "[\"mWelcomeBackPopUp\"]"},
    };
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.script);
        Result r = Run(l.script, l.seconds);
        ASSERT_EQ(r.code, 0) << r.errors;
        EXPECT_TRUE(Has(r.summary, std::string("\"pagesOpen\": ") + l.pagesOpen)) << r.summary;
    }
}

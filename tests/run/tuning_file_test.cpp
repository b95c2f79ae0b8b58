// The one reader of the tuning files: every problem in a small broken file is named with the
// file, the line of its key and the key itself, the bad value keeps its built-in setting, and the
// built-in settings are the shipped ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "run/RunTuning.h"
#include "run/RunnerTuning.h"
#include "run/TuningFile.h"

namespace {

// The path comes from the source directory set at build time, not from the working directory, so
// the tests read the files that ship.
std::string Content() { return std::string(LANEDASH_SOURCE_DIR) + "/content"; }

// Holds one test file in a directory of its own for as long as the object lives. The file keeps
// the name the case gives it, because that name appears in the expected messages.
struct TempFile {
    std::string dir = engine::Paths::MakeTempDir("tuning-file");
    std::string path;
    // Members are initialised in declaration order, so `dir` must stay above `path`, which is
    // built from it. The unnamed stream closes at the end of its statement, so the text is written
    // out before a loader opens the file.
    TempFile(const std::string& name, const std::string& text) : path(dir + "/" + name) { std::ofstream(path) << text; }
    ~TempFile() {
        // With an error code, remove_all reports a failed delete here instead of throwing
        // filesystem_error out of a destructor, which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Runs `load` with the log captured; returns what was logged.
std::string Logged(const std::function<void()>& load) {
    // Capture spans just this one call, so what the test logs before or after stays out of the
    // returned text.
    engine::Log::SetCapture(true);
    load();
    std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    return log;
}

// Every value a tuning struct lists, printed exactly, by key.
class Collect : public TuningFields {
public:
    // A key listed twice would keep its last value alone, so the keys within one struct must
    // differ for the comparisons to cover them.
    std::map<std::string, std::string> values;
    // The two bounds are left unnamed because nothing is checked here, and `v` is read but not
    // changed, although the interface passes it by reference for loaders to fill.
    void Value(const char* key, float& v, float, float) override { values[key] = Exact(v); }
    void Value(const char* key, int& v, int, int) override { values[key] = std::to_string(v); }
    // The three parts form one string, so a difference in a single part fails the comparison for
    // the whole key.
    void Value(const char* key, engine::vec3& v, float, float) override {
        values[key] = Exact(v.x) + " " + Exact(v.y) + " " + Exact(v.z);
    }

private:
    static std::string Exact(float f) {
        // %a writes a float in hexadecimal with its full mantissa: 0.1f becomes 0x1.99999ap-4. Two
        // different values therefore never print alike, while %g would round to six digits and
        // could hide a small difference between the shipped and the built-in setting.
        char b[40];
        std::snprintf(b, sizeof b, "%a", static_cast<double>(f));
        return b;
    }
};

// The struct is taken by value because Fields hands out references that can be written through.
// That way const objects and temporaries such as RunTuning{} can be passed, and the caller's
// object stays as it was.
template <typename T> std::map<std::string, std::string> ValuesOf(T t) {
    Collect c;
    t.Fields(c);
    return c.values;
}

} // namespace

TEST(TuningFile, ShippedFilesLoadWithoutComplaintAndEqualTheBuiltInValues) {
    // A value rejected from the file, or a file that is gone, must still play like the shipped
    // game: the built-in value of every key is the one the file ships.
    RunnerTuning runner;
    RunTuning run;
    std::string log = Logged([&] {
        runner = RunnerTuning::Load(Content() + "/runner.json");
        run = RunTuning::Load(Content() + "/tuning.json");
    });
    // The log needs its own check: a rejected value falls back to the built-in one and would then
    // pass the comparison below unnoticed.
    EXPECT_EQ(log, "");
    // Both maps of a pair come from the same Fields method, so at() finds its key; if one were
    // absent it would throw and fail the test.
    for (const auto& [shipped, builtIn] : {std::pair{ValuesOf(runner), ValuesOf(RunnerTuning{})}, std::pair{ValuesOf(run), ValuesOf(RunTuning{})}})
        for (const auto& [key, value] : shipped) EXPECT_EQ(value, builtIn.at(key)) << key;
}

TEST(TuningFile, EachProblemNamesTheFileTheLineAndTheKeyAndKeepsTheBuiltInValue) {
    // These two hold the built-in settings that the `kept` functions compare with. The functions
    // capture them by reference, so they must outlive the table.
    const RunTuning run;
    const RunnerTuning runner;
    // One broken file and what loading it must lead to. `file` also picks the loader: runner.json
    // goes to RunnerTuning and the other name to RunTuning.
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        // Starts with the file name, since the temporary directory is put in front of it later. An
        // empty string means that nothing at all may be logged.
        std::string expectInLog;
        // True when the values the case spoils still hold their built-in settings.
        std::function<bool(const RunTuning&, const RunnerTuning&)> kept;
    };
    // Line numbers follow from the \n in each text: with the stray bracket, three lines come
    // before it, so the message says 4. A file that does not parse must leave even the values
    // above the error at their built-in settings. Where two values contradict each other, as with
    // fogStart 90 and fogEnd 80, both fall back, and the message carries the line of the later
    // key, here 3.
    const Case cases[] = {
        {"not JSON: the line of the stray bracket", "runner.json", "{\n  \"runner\": {\n    \"moveLeftRight\": 6,\n  ]\n}\n",
         "runner.json:4: not valid JSON (syntax error",
         [&](const RunTuning&, const RunnerTuning& r) { return r.runner.moveLeftRight == runner.runner.moveLeftRight; }},
        {"not JSON: cut off", "tuning.json", "{\n  \"track\": {\n    \"numEditSpeed\": 60,\n", "tuning.json:4: not valid JSON",
         [&](const RunTuning& t, const RunnerTuning&) { return t.numEditSpeed == run.numEditSpeed; }},
        {"top level is a list", "tuning.json", "[1, 2]\n", "tuning.json:1: the top level is not an object", nullptr},
        {"text for a number", "runner.json", "{\n  \"runner\": {\n    \"speedMoveBack\": \"fast\"\n  }\n}\n",
         "runner.json:3: runner.speedMoveBack is not a number; keeping 8",
         [&](const RunTuning&, const RunnerTuning& r) { return r.runner.speedMoveBack == runner.runner.speedMoveBack; }},
        {"out of range", "runner.json", "{\n  // a comment is fine\n  \"body\": { \"gravity\": 9.81 }\n}\n",
         "runner.json:3: body.gravity = 9.81 is outside -500..-0.1; keeping -50",
         [&](const RunTuning&, const RunnerTuning& r) { return r.body.gravity == runner.body.gravity; }},
        {"a fraction for a whole number", "tuning.json", "{\n  \"track\": {\n\n    \"maxShowTerrainFront\": 4.5\n  }\n}\n",
         "tuning.json:4: track.maxShowTerrainFront = 4.5 is not a whole number; keeping 4",
         [&](const RunTuning& t, const RunnerTuning&) { return t.maxShowTerrainFront == run.maxShowTerrainFront; }},
        {"a whole number written with a point is fine", "tuning.json", "{ \"track\": { \"maxShowTerrainBack\": 5.0 } }", "",
         [&](const RunTuning& t, const RunnerTuning&) { return t.maxShowTerrainBack == 5; }},
        {"two numbers for a point", "runner.json", "{\n  \"camera\": {\n\n    \"originPoint\": [0, 8]\n  }\n}\n",
         "runner.json:4: camera.originPoint needs three numbers",
         [&](const RunTuning&, const RunnerTuning& r) { return r.camera.originPoint == runner.camera.originPoint; }},
        {"a section that is not an object", "tuning.json", "{\n  \"look\": 5,\n  \"input\": { \"minSwipeDistX\": 20 }\n}\n",
         "tuning.json:2: look is not an object",
         [&](const RunTuning& t, const RunnerTuning&) { return t.fogStart == run.fogStart && t.minSwipeDistX == 20; }},
        {"a misspelt key", "tuning.json", "{\n  \"track\": {\n    \"numEditSped\": 60\n  }\n}\n",
         "tuning.json:3: unknown key track.numEditSped; ignored",
         [&](const RunTuning& t, const RunnerTuning&) { return t.numEditSpeed == run.numEditSpeed; }},
        {"a key written twice: the last counts", "tuning.json",
         "{\n  \"input\": {\n    \"minSwipeDistY\": 20,\n    \"minSwipeDistY\": 25\n  }\n}\n",
         "tuning.json:4: input.minSwipeDistY is written 2 times",
         [&](const RunTuning& t, const RunnerTuning&) { return t.minSwipeDistY == 25; }},
        {"the line of the key itself, not of a comment or another section naming it", "tuning.json",
         "{\n  \"track\": { \"fogEnd\": 1 },\n  \"look\": {\n    // \"fogEnd\" lies beyond \"fogStart\"\n    \"fogEnd\": -3\n  }\n}\n",
         "tuning.json:5: look.fogEnd = -3 is outside",
         [&](const RunTuning& t, const RunnerTuning&) { return t.fogEnd == run.fogEnd; }},
        {"speeds the wrong way round", "tuning.json", "{\n  \"track\": {\n    \"minSpeedGame\": 2,\n    \"maxSpeedGame\": 1\n  }\n}\n",
         "tuning.json:4: maxSpeedGame is below minSpeedGame",
         [&](const RunTuning& t, const RunnerTuning&) { return t.minSpeedGame == run.minSpeedGame && t.maxSpeedGame == run.maxSpeedGame; }},
        {"fog that ends before it starts", "tuning.json", "{\n  \"look\": { \"fogStart\": 90,\n    \"fogEnd\": 80 }\n}\n",
         "tuning.json:3: the fog must end beyond where it starts",
         [&](const RunTuning& t, const RunnerTuning&) { return t.fogStart == run.fogStart && t.fogEnd == run.fogEnd; }},
        {"chaser far point in front of the near one", "runner.json", "{ \"chaser\": { \"pointZNear\": -30, \"pointZFar\": -4 } }",
         "runner.json:1: the chaser's far point must lie behind its near one",
         [&](const RunTuning&, const RunnerTuning& r) {
             // Both points have to fall back together, since restoring just one could pair a value
             // from the file with a built-in one that does not fit it.
             return r.chaser.pointZNear == runner.chaser.pointZNear && r.chaser.pointZFar == runner.chaser.pointZFar;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile f(c.file, c.text);
        // Fresh structs for each case, so that a value loaded by an earlier case cannot pass for
        // one that was kept.
        RunTuning t;
        RunnerTuning r;
        std::string log = Logged([&] {
            // Just one of the two structs is loaded. The other keeps its defaults, so a `kept`
            // function must look at the struct that belongs to its own file.
            if (std::string(c.file) == "runner.json") r = RunnerTuning::Load(f.path);
            else t = RunTuning::Load(f.path);
        });
        // The search wants the full path followed by the line number, but the expected text may
        // stop early: "look.fogEnd = -3 is outside" leaves out the bounds, so changing them does
        // not break the case.
        if (c.expectInLog.empty()) EXPECT_EQ(log, "");
        else EXPECT_NE(log.find(f.dir + "/" + c.expectInLog), std::string::npos) << log;
        if (!c.expectInLog.empty()) EXPECT_NE(log.find("W [Tuning] "), std::string::npos) << "one tag for every tuning problem";
        // An empty std::function tests as false, which skips this check for the case that names no
        // value.
        if (c.kept) EXPECT_TRUE(c.kept(t, r));
    }
}

TEST(TuningFile, MissingFileIsNamedAndGivesTheBuiltInSet) {
    RunTuning t;
    std::string log = Logged([&] { t = RunTuning::Load("/nonexistent/tuning.json"); });
    EXPECT_NE(log.find("/nonexistent/tuning.json cannot be read; using built-in values"), std::string::npos) << log;
    // Comparing whole maps covers each key that Fields lists, so a newly listed tuning value is
    // tested here without further work.
    EXPECT_EQ(ValuesOf(t), ValuesOf(RunTuning{}));
}

TEST(TuningFile, ColoursAndChoicesAreCheckedLikeNumbers) {
    TempFile f("themes.json", "{\n  \"sky\": [0.5, 0.6, 0.7],\n  \"glass\": [0.1, 0.2, 0.3, 0.4],\n  \"fog\": [2, 0, 0],\n"
                              "  \"trains\": [[1, 0, 0], [0, 1]],\n  \"style\": \"Snow\",\n  \"props\": \"Moon\"\n}\n");
    // The starting colour differs from those in the file, so it shows whether a value was written
    // or left alone.
    const engine::vec4 grey(0.5f, 0.5f, 0.5f, 1.0f);
    engine::vec4 sky = grey, glass = grey, fog = grey;
    engine::vec4 trains[2] = {grey, grey};
    // Choices are stored as indexes into the list. `style` starts at 0 so that Snow must change it
    // to 2, and `props` starts at 1, which is why the message says it keeps City.
    int style = 0, props = 1;
    const std::vector<std::string> styles = {"Village", "City", "Snow"};
    std::string log = Logged([&] {
        // The reader is created inside the captured call, so a message logged while it opens the
        // file would be caught too.
        TuningFile file(f.path);
        file.Colour("sky", sky);
        file.Colour("glass", glass);
        file.Colour("fog", fog);
        file.Colours("trains", trains, 2);
        file.Choice("style", style, styles);
        file.Choice("props", props, styles);
    });
    // Three numbers give a colour with alpha 1, while a fourth number, 0.4 for `glass`, sets the
    // alpha.
    EXPECT_EQ(sky, engine::vec4(0.5f, 0.6f, 0.7f, 1.0f));
    EXPECT_EQ(glass, engine::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    // The 2 spoils the whole colour: the two zeros beside it are not taken over either.
    EXPECT_EQ(fog, grey);
    EXPECT_EQ(trains[0], grey) << "a list with one bad entry is kept whole";
    EXPECT_EQ(style, 2);
    EXPECT_EQ(props, 1);
    EXPECT_NE(log.find("themes.json:4: fog needs a colour"), std::string::npos) << log;
    EXPECT_NE(log.find("themes.json:5: trains needs 2 colours"), std::string::npos) << log;
    EXPECT_NE(log.find("themes.json:7: props \"Moon\" is not one of Village, City, Snow; keeping City"), std::string::npos) << log;
}

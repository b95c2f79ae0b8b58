// The runner's content file: the shipped one loads cleanly, bad ones are named with their line
// and leave the built-in values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "run/RunnerTuning.h"

namespace {

// Holds one tuning text on disk for the length of a scope. The path is built from the directory,
// and members are initialised in declaration order, so the directory has to stay declared first.
struct TempFile {
    std::string dir = engine::Paths::MakeTempDir("runner-tuning");
    std::string path = dir + "/runner.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test loads it.
    explicit TempFile(const std::string& text) { std::ofstream(path) << text; }
    ~TempFile() {
        // With an error code a failed removal is ignored; the throwing overload could end the
        // whole test program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Returns the log of this one load. The first take throws away text captured earlier, so a message
// from a previous case cannot satisfy the next one's check.
std::string LoadLogged(const std::string& path, RunnerTuning& out) {
    engine::Log::SetCapture(true);
    engine::Log::TakeCaptured();
    out = RunnerTuning::Load(path);
    std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    return log;
}

} // namespace

TEST(RunnerTuning, ShippedFileLoadsWithoutComplaint) {
    RunnerTuning t;
    std::string log = LoadLogged(std::string(LANEDASH_SOURCE_DIR) + "/content/runner.json", t);
    EXPECT_EQ(log.find("[Tuning]"), std::string::npos) << log;
    // Far is the smaller number here: a far point of -4 with a near point of -30 is refused
    // further down.
    EXPECT_LT(t.chaser.pointZFar, t.chaser.pointZNear);
}

TEST(RunnerTuning, BadInputIsNamedWithItsLineAndKeepsBuiltInValues) {
    const RunnerTuning defaults;
    struct Case {
        const char* name;
        const char* text;
        const char* expectInLog;
    };
    const Case cases[] = {
        {"broken JSON", "{\n  \"runner\": {\n    \"moveLeftRight\": 6,\n  ]\n}\n", "runner.json:4"},
        {"not a number", "{\n  \"runner\": {\n    \"speedMoveBack\": \"fast\"\n  }\n}\n", "runner.json:3"},
        {"out of range", "{\n  // a comment is fine\n  \"body\": { \"gravity\": 9.81 }\n}\n", "runner.json:3"},
        {"vector of two", "{\n  \"camera\": {\n\n    \"originPoint\": [0, 8]\n  }\n}\n", "runner.json:4"},
        {"far before near", "{ \"chaser\": { \"pointZNear\": -30, \"pointZFar\": -4 } }", "far point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile f(c.text);
        RunnerTuning t;
        std::string log = LoadLogged(f.path, t);
        EXPECT_NE(log.find(c.expectInLog), std::string::npos) << log;
        // All the fields are compared in every case, so a fault in one section must not disturb
        // another either.
        EXPECT_EQ(t.runner.moveLeftRight, defaults.runner.moveLeftRight);
        EXPECT_EQ(t.runner.speedMoveBack, defaults.runner.speedMoveBack);
        EXPECT_EQ(t.body.gravity, defaults.body.gravity);
        EXPECT_EQ(t.camera.originPoint, defaults.camera.originPoint);
        EXPECT_EQ(t.chaser.pointZNear, defaults.chaser.pointZNear);
    }
}

TEST(RunnerTuning, MissingFileGivesTheBuiltInSet) {
    RunnerTuning t;
    std::string log = LoadLogged("/nonexistent/runner.json", t);
    EXPECT_NE(log.find("cannot be read"), std::string::npos);
    EXPECT_EQ(t.runner.speedJumpNormal, RunnerTuning{}.runner.speedJumpNormal);
}

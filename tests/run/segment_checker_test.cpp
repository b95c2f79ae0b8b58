// The passability checker: it must accept every shipped design and join, and refuse layouts a
// player could not get through.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <string>

#include "run/RunTuning.h"
#include "run/SegmentLibrary.h"
#include "segcheck/PassabilityChecker.h"

namespace {

std::string Content() { return std::string(LANEDASH_SOURCE_DIR) + "/content"; }

CheckModel Model() { return CheckModel::FromTuning(RunTuning::Load(Content() + "/tuning.json")); }

SegmentDesign Design(const std::string& body) {
    std::string err;
    auto d = SegmentLibrary::ParseDesign("code T01\nlength 100\n" + body, "segments/T01.seg", &err);
    EXPECT_TRUE(d) << err;
    return d ? *d : SegmentDesign{};
}

} // namespace

TEST(PassabilityChecker, AcceptsEveryShippedDesignAndJoin) {
    RunTuning t = RunTuning::Load(Content() + "/tuning.json");
    SegmentLibrary lib = SegmentLibrary::Load(Content() + "/segments");
    std::vector<float> speeds;
    for (int i = 0; i <= 4; ++i) speeds.push_back(t.minSpeedGame + (t.maxSpeedGame - t.minSpeedGame) * i / 4.0f);
    LibraryCheck r = CheckLibrary(lib, Model(), speeds, t.maxShowTerrainFront);
    EXPECT_TRUE(r.ok) << (r.problems.empty() ? "" : r.problems.front());
    EXPECT_EQ(r.designs, static_cast<int>(lib.designs().size()));
    EXPECT_GT(r.joins, r.designs);
}

TEST(PassabilityChecker, JudgesLayoutsAtTopSpeed) {
    struct Case {
        const char* name;
        const char* body;
        bool passable;
    } cases[] = {
        {"a wall of trains across three lanes", "train lane -1 z 40 length 30\ntrain lane 0 z 40 length 30\ntrain lane 1 z 40 length 30\n", false},
        {"trains in two lanes leave the third", "train lane -1 z 40 length 30\ntrain lane 0 z 40 length 30\n", true},
        {"fences across all lanes are jumped", "low lane -1 z 40\nlow lane 0 z 40\nlow lane 1 z 40\n", true},
        {"gantries across all lanes are rolled under", "high lane -1 z 40\nhigh lane 0 z 40\nhigh lane 1 z 40\n", true},
        {"a fence and a gantry back to back in every lane",
         "low lane -1 z 40\nlow lane 0 z 40\nlow lane 1 z 40\nhigh lane -1 z 42\nhigh lane 0 z 42\nhigh lane 1 z 42\n", false},
        {"a ramp is the way over a train wall",
         "ramp lane 0 z 40 length 12\ntrain lane 0 z 52 length 30\ntrain lane -1 z 52 length 30\ntrain lane 1 z 52 length 30\n", true},
        {"no time to reach the only free lane", "train lane 0 z 2 length 50\ntrain lane 1 z 2 length 50\n", false},
    };
    CheckModel m = Model();
    for (const Case& c : cases) {
        DesignCheck r = CheckDesign(Design(c.body), m, 1.5f);
        EXPECT_EQ(r.passable, c.passable) << c.name << ": " << r.problem;
    }
}

TEST(PassabilityChecker, EveryMixOfChanceObstaclesMustBePassable) {
    // Between two trains, two fences are cleared by one long jump; when the first turns into a
    // gantry, the roll under it is still under way at the second fence.
    const char* body = "train lane -1 z 25 length 60\ntrain lane 1 z 25 length 60\nlow lane 0 z 40 %s\nlow lane 0 z 52\n";
    char fixed[256], chance[256];
    std::snprintf(fixed, sizeof fixed, body, "");
    std::snprintf(chance, sizeof chance, body, "chance 50 else high");
    DesignCheck base = CheckDesign(Design(fixed), Model(), 1.5f);
    EXPECT_TRUE(base.passable) << base.problem;
    DesignCheck mixed = CheckDesign(Design(chance), Model(), 1.5f);
    EXPECT_FALSE(mixed.passable);
}

TEST(PassabilityChecker, CommandReportsTheShippedContentPassable) {
    std::string cmd = std::string(LANEDASH_SEGCHECK_BIN) + " --content " + Content() + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::string bad = std::string(LANEDASH_SEGCHECK_BIN) + " --bogus > /dev/null 2>&1";
    int rc = std::system(bad.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 2);
}

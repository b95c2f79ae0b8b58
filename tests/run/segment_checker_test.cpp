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

// Root of the shipped content, used for the tuning, the segments and the command line alike.
std::string Content() { return std::string(LANEDASH_SOURCE_DIR) + "/content"; }

// The model comes from the shipped tuning file, so the verdicts expected in the tables below
// depend on its values; changing the tuning can flip a borderline case.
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
    // Five evenly spaced speeds with both ends included. A range of 0.78 to 1.5, for instance,
    // would give 0.78, 0.96, 1.14, 1.32 and 1.5.
    for (int i = 0; i <= 4; ++i) speeds.push_back(t.minSpeedGame + (t.maxSpeedGame - t.minSpeedGame) * i / 4.0f);
    LibraryCheck r = CheckLibrary(lib, Model(), speeds, t.maxShowTerrainFront, 60.0f);
    EXPECT_TRUE(r.ok) << (r.problems.empty() ? "" : r.problems.front());
    EXPECT_EQ(r.designs, static_cast<int>(lib.designs().size()));
    // Besides the verdict, the counts must show that the work was done: a run that passed over the
    // joins would fail here even with no problem reported.
    EXPECT_GT(r.joins, r.designs);
}

TEST(PassabilityChecker, JudgesLayoutsAtTopSpeed) {
    // A length runs forward from z, so a train at 40 of length 30 ends at 70. The ramp covers 40
    // to 52 and meets the middle train exactly where it starts. In the last case lane -1 is free,
    // but the trains begin only 2 units in.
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
        // Speed 1.5 is the tighter end for reaction: the same gap in units is crossed in less time
        // than at 0.78.
        DesignCheck r = CheckDesign(Design(c.body), m, 1.5f);
        EXPECT_EQ(r.passable, c.passable) << c.name << ": " << r.problem;
    }
}

TEST(PassabilityChecker, MovingTrainsAndFallingObjectsCountAtTheirSpeeds) {
    // Standing trains fill the outer lanes from 30 to 55; the middle lane is the way through, and
    // past their end the runner has to leave it before the train at 85.
    const char* walls = "train lane -1 z 30 length 25\ntrain lane 1 z 30 length 25\n";
    // Each case carries its own speed, since one layout can be judged at several. The trigger is a
    // distance ahead of the runner: ice at 90 with trigger 80 is set off when the runner is at 10,
    // with trigger 20 only at 70. The flanking trains of the last falling cases cover 20 to 90, so
    // the object at 60 can't be passed at the side.
    struct Case {
        const char* name;
        std::string body;
        float speed;
        bool passable;
    } cases[] = {
        {"a standing train at 85 leaves 30 units to change lane", std::string(walls) + "train lane 0 z 85 length 12\n", 1.5f, true},
        {"a slow train coming head-on still leaves room", std::string(walls) + "moving lane 0 z 85 length 12 speed 0.1\n", 1.5f, true},
        {"a fast one closes the gap before the walls end", std::string(walls) + "moving lane 0 z 85 length 12 speed 0.5\n", 1.5f, false},
        {"the same fast train is no easier at the start speed", std::string(walls) + "moving lane 0 z 85 length 12 speed 0.5\n", 0.78f, false},
        {"an ice block set off 80 ahead is seen in time", "falling ice lane 0 z 90 trigger 80\n", 1.5f, true},
        {"set off 20 ahead it leaves no time to react", "falling ice lane 0 z 90 trigger 20\n", 1.5f, false},
        {"snow that lands as a heap is jumped", "falling snow lane 0 z 60 trigger 60\ntrain lane -1 z 20 length 70\ntrain lane 1 z 20 length 70\n", 1.5f, true},
        {"an ice block between two trains has no way round", "falling ice lane 0 z 60 trigger 60\ntrain lane -1 z 20 length 70\ntrain lane 1 z 20 length 70\n", 1.5f, false},
        {"columns in two lanes leave the third", "pillar lane -1 z 50\npillar lane 0 z 50\n", 1.5f, true},
        {"columns in all three block the way", "pillar lane -1 z 50\npillar lane 0 z 50\npillar lane 1 z 50\n", 0.78f, false},
    };
    CheckModel m = Model();
    for (const Case& c : cases) {
        DesignCheck r = CheckDesign(Design(c.body), m, c.speed);
        EXPECT_EQ(r.passable, c.passable) << c.name << ": " << r.problem;
    }
}

TEST(PassabilityChecker, EveryAlternativeMustHaveAFreeCopyWhenItsPositionIsLaid) {
    // Ten plain positions; position 1 names the code at `at` as its alternative. With four live
    // segments the track looks only before the position or four beyond it, and as the list
    // wraps the last two positions are still live when position 1 is laid.
    struct Case {
        // The index of the position whose code serves as the alternative. When position 1 is laid,
        // 8, 9 and 0 are still live behind it, and 2 to 4 come too soon after it. The first free
        // copy ahead is 1 + 4 = 5, and 7 is the last before the wrap gets in the way.
        int at;
        bool ok;
    } cases[] = {{2, false}, {4, false}, {5, true}, {7, true}, {8, false}, {9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        SegmentLibrary lib;
        SceneList scene;
        scene.name = "Test";
        for (int i = 0; i < 10; ++i) {
            // The designs have no obstacles and each code fills one position, so the choice of
            // alternative is what separates the passing cases from the failing ones.
            SegmentDesign d;
            d.code = "T0" + std::to_string(i);
            d.file = "segments/" + d.code + ".seg";
            d.length = 100;
            scene.codes.push_back(d.code);
            if (i == 1) {
                d.alternatives = {"T0" + std::to_string(c.at)};
                d.percentRan = 30;
            }
            lib.AddDesign(d);
        }
        lib.AddScene(scene);
        // The 4 is the number of live segments that the expected results are worked out for;
        // another number would shift the range of allowed positions.
        LibraryCheck r = CheckLibrary(lib, Model(), {1.0f}, 4);
        EXPECT_EQ(r.ok, c.ok) << (r.problems.empty() ? "" : r.problems.front());
    }
}

TEST(PassabilityChecker, SceneLoopsMustLastTheirMinute) {
    SegmentLibrary lib;
    SceneList scene;
    scene.name = "Short";
    for (int i = 0; i < 5; ++i) {
        SegmentDesign d;
        d.code = "T1" + std::to_string(i);
        d.file = "segments/" + d.code + ".seg";
        d.length = 100;  // 500 units: 12.8 s at 39 units a second
        scene.codes.push_back(d.code);
        lib.AddDesign(d);
    }
    lib.AddScene(scene);
    // The same library is checked twice with a different minimum time. The loop lasts 12.8 s, so
    // it fails a limit of 60 and passes one of 12, which shows that the loop time alone causes the
    // refusal.
    EXPECT_FALSE(CheckLibrary(lib, Model(), {0.78f}, 4, 60.0f).ok);
    EXPECT_TRUE(CheckLibrary(lib, Model(), {0.78f}, 4, 12.0f).ok);
}

TEST(PassabilityChecker, EveryMixOfChanceObstaclesMustBePassable) {
    // Between two trains, two fences are cleared by one long jump; when the first turns into a
    // gantry, the roll under it is still under way at the second fence.
    const char* body = "train lane -1 z 25 length 60\ntrain lane 1 z 25 length 60\nlow lane 0 z 40 %s\nlow lane 0 z 52\n";
    // Used as a format string: the gap after the first fence takes either nothing or the chance
    // clause. The filled text must fit the 256-byte buffers, because snprintf would cut it and
    // drop the end of the design.
    char fixed[256], chance[256];
    std::snprintf(fixed, sizeof fixed, body, "");
    std::snprintf(chance, sizeof chance, body, "chance 50 else high");
    // The fixed layout has to pass first; otherwise the refusal below could come from the trains
    // or the fence spacing, not from the chance.
    DesignCheck base = CheckDesign(Design(fixed), Model(), 1.5f);
    EXPECT_TRUE(base.passable) << base.problem;
    // A 50 percent chance leaves both outcomes possible, so one blocked outcome is enough to
    // refuse the design, even though the other is passable.
    DesignCheck mixed = CheckDesign(Design(chance), Model(), 1.5f);
    EXPECT_FALSE(mixed.passable);
}

TEST(PassabilityChecker, CommandReportsTheShippedContentPassable) {
    std::string cmd = std::string(LANEDASH_SEGCHECK_BIN) + " --content " + Content() + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::string bad = std::string(LANEDASH_SEGCHECK_BIN) + " --bogus > /dev/null 2>&1";
    // The call returns a wait status, not the exit code itself; on Linux an exit code of 2 comes
    // back as 512, so it has to be unpacked before comparing. The zero above needs no unpacking.
    int rc = std::system(bad.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 2);
}

/*
 * Loads the run's settings from a JSON file over the built-in defaults. Fields binds each key to
 * its member and range, Load runs it against a file and then checks the pairs that depend on each
 * other, and Shared keeps one result per folder.
 */
#include "run/RunTuning.h"

#include <map>
#include <memory>
#include <mutex>

#include "run/TuningFile.h"

// A new setting needs a line here, or its value in the file is never read. The keys are the file's
// format, so renaming one orphans existing entries.
void RunTuning::Fields(TuningFields& f) {
    f.Value("track.numEditSpeed", numEditSpeed, 1, 500);
    f.Value("track.pointBySpeed", pointBySpeed, 0, 100);
    f.Value("track.timeChangeSpeed", timeChangeSpeed, 0.1f, 60);
    f.Value("track.stepSpeedMove", stepSpeedMove, 0, 1);
    f.Value("track.destanShowMore", destanShowMore, 1, 200);
    f.Value("track.maxShowTerrainFront", maxShowTerrainFront, 2, 12);
    f.Value("track.maxShowTerrainBack", maxShowTerrainBack, 2, 12);
    f.Value("track.distanEffect", distanEffect, 0, 50);
    f.Value("track.speedEffect", speedEffect, 0, 5);
    f.Value("track.minSpeedGame", minSpeedGame, 0.1f, 10);
    f.Value("track.maxSpeedGame", maxSpeedGame, 0.1f, 10);
    f.Value("input.minSwipeDistX", minSwipeDistX, 1, 400);
    f.Value("input.minSwipeDistY", minSwipeDistY, 1, 400);
    f.Value("start.walkInSeconds", walkInSeconds, 0.1f, 10);
    f.Value("obstacles.lowBarrierHeight", lowBarrierHeight, 0.3f, 5);
    f.Value("obstacles.highBarrierGap", highBarrierGap, 0.5f, 5);
    f.Value("obstacles.highBarrierTop", highBarrierTop, 2, 30);
    f.Value("obstacles.trainHeight", trainHeight, 1, 20);
    f.Value("obstacles.trainWidth", trainWidth, 1, 4.9f);
    f.Value("look.fogStart", fogStart, 0, 1000);
    f.Value("look.fogEnd", fogEnd, 1, 2000);
    f.Value("look.bendX", bendX, 0, 20);
    f.Value("look.bendY", bendY, 0, 20);
    f.Value("runnerTimings.laneChange", runner.laneChange, 0.02f, 2);
    f.Value("runnerTimings.jump", runner.jump, 0.1f, 3);
    f.Value("runnerTimings.jumpClearFrom", runner.jumpClearFrom, 0, 3);
    f.Value("runnerTimings.jumpClearTo", runner.jumpClearTo, 0, 3);
    f.Value("runnerTimings.roll", runner.roll, 0.1f, 3);
    f.Value("runnerTimings.rollClearFrom", runner.rollClearFrom, 0, 3);
    f.Value("runnerTimings.rollClearTo", runner.rollClearTo, 0, 3);
    f.Value("runnerTimings.drop", runner.drop, 0, 3);
    f.Value("runnerTimings.halfDepth", runner.halfDepth, 0, 5);
    f.Value("runnerTimings.reaction", runner.reaction, 0, 2);
}

RunTuning RunTuning::Load(const std::string& path) {
    RunTuning t;
    TuningFile file(path);
    t.Fields(file);
    // Each value can be in range and the pair still contradict itself, such as a minimum of 5 with
    // a maximum of 2. Both are reset, because a minimum of 5 would also clash with the built-in
    // maximum of 1.5.
    if (t.maxSpeedGame < t.minSpeedGame) {
        file.Warn("track.maxSpeedGame", "maxSpeedGame is below minSpeedGame; using both built-in values");
        t.minSpeedGame = RunTuning{}.minSpeedGame;
        t.maxSpeedGame = RunTuning{}.maxSpeedGame;
    }
    // Unlike the speeds, equal values are refused too. A fogStart of 200 with the default end of
    // 150 returns to 60 and 150.
    if (t.fogEnd <= t.fogStart) {
        file.Warn("look.fogEnd", "the fog must end beyond where it starts; using both built-in values");
        t.fogStart = RunTuning{}.fogStart;
        t.fogEnd = RunTuning{}.fogEnd;
    }
    // Comes after Fields, which has by then asked for every known key.
    file.ReportUnread();
    return t;
}

// The returned reference stays valid because entries are never removed. Edits to the file show
// only after a restart, and two spellings of one folder are cached separately.
const RunTuning& RunTuning::Shared(const std::string& contentDir) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<RunTuning>> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[contentDir];
    if (!slot) slot = std::make_unique<RunTuning>(Load(contentDir + "/tuning.json"));
    return *slot;
}

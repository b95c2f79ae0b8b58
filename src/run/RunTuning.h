#pragma once
// The run's scene values: speed, score, ramp, chain length, swipe thresholds, obstacle sizes and
// the runner timings the passability checker assumes. Read from content/tuning.json (JSON with
// comments; each value there says what feel it buys) by the one tuning reader (TuningFile): a
// missing file, a broken file or a bad value is logged with the file and line and leaves the
// built-in value, so the game always has a complete set. The built-in values are the shipped ones.
#include <string>

class TuningFields;

struct RunnerTimings {
    // Seconds a lane change holds two lanes; the real one takes less, the margin is reaction.
    float laneChange = 0.25f;
    float jump = 0.75f;           // take-off to landing
    float jumpClearFrom = 0.12f;  // feet above a low barrier from here ...
    float jumpClearTo = 0.55f;    // ... to here
    float roll = 0.75f;
    float rollClearFrom = 0.05f;  // low enough for a high barrier from here ...
    float rollClearTo = 0.6f;     // ... to here
    float drop = 0.4f;            // falling off a train's far end before the runner can act
    float halfDepth = 0.6f;       // half the runner's depth along the track, with some margin
    float reaction = 0.3f;        // from something showing late (a train starting, an object dropping) to the first move
};

struct RunTuning {
    // Track controller.
    float numEditSpeed = 50;
    float pointBySpeed = 1;
    float timeChangeSpeed = 3;
    float stepSpeedMove = 0.0072f;
    float destanShowMore = 15;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    float distanEffect = 3;
    float speedEffect = 0.25f;
    // Registry speeds.
    float minSpeedGame = 0.78f;
    float maxSpeedGame = 1.5f;
    // Swipes, in reference pixels.
    float minSwipeDistX = 30;
    float minSwipeDistY = 30;
    // The way into a run: seconds from the end of the menu's fade to control. The runner's
    // start clip, the walk into place and the camera's swing are played faster to fit, not cut.
    float walkInSeconds = 0.8f;
    // Obstacle sizes.
    float lowBarrierHeight = 1.3f;
    float highBarrierGap = 2.1f;
    float highBarrierTop = 8.0f;
    float trainHeight = 5.2f;
    float trainWidth = 4.0f;
    // Fog in the run and the sight it leaves.
    float fogStart = 60;
    float fogEnd = 150;
    // World bending drift limits.
    float bendX = 2.0f;
    float bendY = 1.2f;
    // Runner timings the checker assumes.
    RunnerTimings runner;

    // Every value of the file: its key ("track.numEditSpeed"), field and sane range.
    void Fields(TuningFields& fields);
    // Reads `path`; problems are logged with the file name and line and the built-in values stay.
    static RunTuning Load(const std::string& path);
    // The tuning of the content folder, read once per process and per folder.
    static const RunTuning& Shared(const std::string& contentDir);
};

/*
 * Binds each tuning key to its field and its accepted range, then loads and caches complete sets.
 * Load starts from a default-constructed set, lets Fields read the file over it, and checks the
 * one rule that spans two values. Shared calls Load the first time a folder is asked for and hands
 * out the cached set from then on, so edits to the file are not picked up while the process runs.
 */
#include "run/RunnerTuning.h"

#include <map>
#include <mutex>

#include "run/TuningFile.h"

void RunnerTuning::Fields(TuningFields& f) {
    HeroTuning& r = runner;
    f.Value("runner.moveLeftRight", r.moveLeftRight, 1, 20);
    f.Value("runner.speedMoveLeftRight", r.speedMoveLeftRight, 0.1f, 200);
    f.Value("runner.speedMoveBack", r.speedMoveBack, 0.1f, 200);
    f.Value("runner.jumpNormalHeight", r.jumpNormalHeight, 0.1f, 50);
    f.Value("runner.speedJumpNormal", r.speedJumpNormal, 0.1f, 200);
    f.Value("runner.jumpPowerHeight", r.jumpPowerHeight, 0.1f, 50);
    f.Value("runner.speedJumpPower", r.speedJumpPower, 0.1f, 200);
    f.Value("runner.jumpRocketHeight", r.jumpRocketHeight, 0.1f, 200);
    f.Value("runner.speedJumpRocket", r.speedJumpRocket, 0.1f, 200);
    f.Value("runner.jumpJumperHeight", r.jumpJumperHeight, 0.1f, 200);
    f.Value("runner.speedJumpJumper", r.speedJumpJumper, 0.1f, 200);
    f.Value("runner.jumpCableHeight", r.jumpCableHeight, 0.1f, 200);
    f.Value("runner.speedJumpCable", r.speedJumpCable, 0.1f, 200);
    f.Value("runner.jumpBonusHeight", r.jumpBonusHeight, 0.1f, 200);
    f.Value("runner.speedJumpBonus", r.speedJumpBonus, 0.1f, 200);
    f.Value("runner.balloonHeight", r.balloonHeight, 0.1f, 1000);
    f.Value("runner.speedBalloonFly", r.speedBalloonFly, 0.1f, 200);
    f.Value("runner.jumpResume", r.jumpResume, 0.1f, 100);
    f.Value("runner.numSpeedAct", r.numSpeedAct, 0.01f, 20);
    f.Value("runner.numSpeedAni", r.numSpeedAni, 0.01f, 20);
    f.Value("runner.timeFallNormal", r.timeFallNormal, 0, 10);
    f.Value("runner.timeFallPower", r.timeFallPower, 0, 10);
    f.Value("runner.timeFallJumper", r.timeFallJumper, 0, 10);
    f.Value("runner.timeFallResume", r.timeFallResume, 0, 10);

    f.Value("body.colliderSize", body.colliderSize, 0.1f, 10);
    f.Value("body.rayHeight", body.rayHeight, 0.05f, 10);
    f.Value("body.mass", body.mass, 0.01f, 1000);
    // The range stays below zero, so tuning can weaken gravity but cannot switch it off or turn it
    // upward.
    f.Value("body.gravity", body.gravity, -500, -0.1f);

    f.Value("chaser.numEditSpeed", chaser.numEditSpeed, 0.01f, 20);
    f.Value("chaser.timeDelayFollow", chaser.timeDelayFollow, 1, 200);
    f.Value("chaser.speedMoveNearFar", chaser.speedMoveNearFar, 1, 200);
    f.Value("chaser.pointZNear", chaser.pointZNear, -100, 0);
    f.Value("chaser.pointZFar", chaser.pointZFar, -500, 0);
    f.Value("chaser.pointX", chaser.pointX, -10, 10);
    f.Value("chaser.jumpFollowScale", chaser.jumpFollowScale, 0, 1);

    f.Value("camera.timeFollow", camera.timeFollow, 0.0001f, 10);
    f.Value("camera.originPoint", camera.originPoint, -100, 100);
    f.Value("camera.originAngle", camera.originAngle, -360, 360);
    f.Value("camera.fieldOfView", camera.fieldOfView, 10, 150);
    f.Value("camera.menuPoint", camera.menuPoint, -100, 100);
    f.Value("camera.menuAngle", camera.menuAngle, -360, 360);
    f.Value("camera.menuToRunSeconds", camera.menuToRunSeconds, 0.05f, 20);
    f.Value("camera.heightBasic", camera.heightBasic, -100, 100);
    f.Value("camera.heightUnder", camera.heightUnder, -100, 100);
    f.Value("camera.numConver", camera.numConver, 0.1f, 100);
    f.Value("camera.heightMaxAllow", camera.heightMaxAllow, 0, 100);
}

RunnerTuning RunnerTuning::Load(const std::string& path) {
    RunnerTuning t;
    TuningFile file(path);
    t.Fields(file);
    // Each range alone admits crossed distances: near -20 and far -15 are both legal, yet the far
    // point would be the closer one. Both go back together, to -6.5 and -15, because restoring
    // just the far one would still leave -15 against -20.
    if (t.chaser.pointZFar >= t.chaser.pointZNear) {
        file.Warn("chaser.pointZFar", "the chaser's far point must lie behind its near one; using both built-in values");
        t.chaser.pointZNear = Chaser{}.pointZNear;
        t.chaser.pointZFar = Chaser{}.pointZFar;
    }
    // Comes after Fields, since a key counts as unread until something has asked for it.
    file.ReportUnread();
    return t;
}

const RunnerTuning& RunnerTuning::Shared(const std::string& contentDir) {
    static std::mutex mutex;
    static std::map<std::string, RunnerTuning> cache;
    // The lock is held through the load as well, so two threads asking for the same folder read
    // the file once.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(contentDir);
    if (it == cache.end()) it = cache.emplace(contentDir, Load(contentDir + "/runner.json")).first;
    // Entries of a std::map do not move when others are added and none are erased here, so callers
    // may keep this reference.
    return it->second;
}

#include "run/RunTuning.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace {

using nlohmann::json;

// Reads one number; a missing key keeps the value, a wrong one is reported and keeps it too.
void Read(const json& obj, const char* key, float& out, float lo, float hi, const std::string& file) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_number()) {
        LOGW("Tuning") << file << ": '" << key << "' is not a number; keeping " << out;
        return;
    }
    double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        LOGW("Tuning") << file << ": '" << key << "' " << v << " is outside " << lo << ".." << hi << "; keeping " << out;
        return;
    }
    out = static_cast<float>(v);
}

void Read(const json& obj, const char* key, int& out, int lo, int hi, const std::string& file) {
    float f = static_cast<float>(out);
    Read(obj, key, f, static_cast<float>(lo), static_cast<float>(hi), file);
    out = static_cast<int>(std::lround(f));
}

const json& Section(const json& root, const char* name, const std::string& file) {
    static const json empty = json::object();
    auto it = root.find(name);
    if (it == root.end()) return empty;
    if (!it->is_object()) {
        LOGW("Tuning") << file << ": '" << name << "' is not an object; using built-in values";
        return empty;
    }
    return *it;
}

} // namespace

RunTuning RunTuning::Load(const std::string& path) {
    RunTuning t;
    std::string text;
    if (engine::Files::Read(path, engine::Files::kContentLimit, text, "Tuning") != engine::Files::ReadStatus::Ok) {
        LOGW("Tuning") << path << " cannot be read; using built-in tuning";
        return t;
    }
    json root = json::parse(text, nullptr, false, true);
    if (root.is_discarded() || !root.is_object()) {
        LOGW("Tuning") << path << " is not valid JSON; using built-in tuning";
        return t;
    }
    const json& track = Section(root, "track", path);
    Read(track, "numEditSpeed", t.numEditSpeed, 1, 500, path);
    Read(track, "pointBySpeed", t.pointBySpeed, 0, 100, path);
    Read(track, "timeChangeSpeed", t.timeChangeSpeed, 0.1f, 60, path);
    Read(track, "stepSpeedMove", t.stepSpeedMove, 0, 1, path);
    Read(track, "destanShowMore", t.destanShowMore, 1, 200, path);
    Read(track, "maxShowTerrainFront", t.maxShowTerrainFront, 2, 12, path);
    Read(track, "maxShowTerrainBack", t.maxShowTerrainBack, 2, 12, path);
    Read(track, "distanEffect", t.distanEffect, 0, 50, path);
    Read(track, "speedEffect", t.speedEffect, 0, 5, path);
    Read(track, "minSpeedGame", t.minSpeedGame, 0.1f, 10, path);
    Read(track, "maxSpeedGame", t.maxSpeedGame, 0.1f, 10, path);
    if (t.maxSpeedGame < t.minSpeedGame) {
        LOGW("Tuning") << path << ": maxSpeedGame is below minSpeedGame; using both built-in values";
        t.minSpeedGame = RunTuning{}.minSpeedGame;
        t.maxSpeedGame = RunTuning{}.maxSpeedGame;
    }
    const json& input = Section(root, "input", path);
    Read(input, "minSwipeDistX", t.minSwipeDistX, 1, 400, path);
    Read(input, "minSwipeDistY", t.minSwipeDistY, 1, 400, path);
    const json& obstacles = Section(root, "obstacles", path);
    Read(obstacles, "lowBarrierHeight", t.lowBarrierHeight, 0.3f, 5, path);
    Read(obstacles, "highBarrierGap", t.highBarrierGap, 0.5f, 5, path);
    Read(obstacles, "highBarrierTop", t.highBarrierTop, 2, 30, path);
    Read(obstacles, "trainHeight", t.trainHeight, 1, 20, path);
    Read(obstacles, "trainWidth", t.trainWidth, 1, 4.9f, path);
    const json& look = Section(root, "look", path);
    Read(look, "fogStart", t.fogStart, 0, 1000, path);
    Read(look, "fogEnd", t.fogEnd, 1, 2000, path);
    Read(look, "bendX", t.bendX, 0, 20, path);
    Read(look, "bendY", t.bendY, 0, 20, path);
    const json& runner = Section(root, "runnerTimings", path);
    Read(runner, "laneChange", t.runner.laneChange, 0.02f, 2, path);
    Read(runner, "jump", t.runner.jump, 0.1f, 3, path);
    Read(runner, "jumpClearFrom", t.runner.jumpClearFrom, 0, 3, path);
    Read(runner, "jumpClearTo", t.runner.jumpClearTo, 0, 3, path);
    Read(runner, "roll", t.runner.roll, 0.1f, 3, path);
    Read(runner, "rollClearFrom", t.runner.rollClearFrom, 0, 3, path);
    Read(runner, "rollClearTo", t.runner.rollClearTo, 0, 3, path);
    Read(runner, "drop", t.runner.drop, 0, 3, path);
    Read(runner, "halfDepth", t.runner.halfDepth, 0, 5, path);
    return t;
}

const RunTuning& RunTuning::Shared(const std::string& contentDir) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<RunTuning>> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[contentDir];
    if (!slot) slot = std::make_unique<RunTuning>(Load(contentDir + "/tuning.json"));
    return *slot;
}

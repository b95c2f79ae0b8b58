#include "run/RunnerTuning.h"

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace {

using nlohmann::json;

// Reports problems against the file and, where the key can be found in the text, its line.
struct Source {
    std::string path;
    std::string text;

    int LineOfKey(const std::string& section, const char* key) const {
        size_t from = text.find("\"" + section + "\"");
        size_t at = text.find(std::string("\"") + key + "\"", from == std::string::npos ? 0 : from);
        return at == std::string::npos ? 0 : LineOfOffset(at);
    }
    int LineOfOffset(size_t offset) const {
        int line = 1;
        for (size_t i = 0; i < offset && i < text.size(); ++i)
            if (text[i] == '\n') ++line;
        return line;
    }
    std::string Where(const std::string& section, const char* key) const {
        int line = LineOfKey(section, key);
        return line > 0 ? path + ":" + std::to_string(line) : path;
    }
};

void Read(const json& obj, const Source& src, const std::string& section, const char* key, float& out, float lo, float hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_number()) {
        LOGW("RunnerTuning") << src.Where(section, key) << ": " << section << "." << key << " is not a number; keeping " << out;
        return;
    }
    double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        LOGW("RunnerTuning") << src.Where(section, key) << ": " << section << "." << key << " = " << v << " is outside " << lo
                             << ".." << hi << "; keeping " << out;
        return;
    }
    out = static_cast<float>(v);
}

void Read(const json& obj, const Source& src, const std::string& section, const char* key, int& out, int lo, int hi) {
    float f = static_cast<float>(out);
    Read(obj, src, section, key, f, static_cast<float>(lo), static_cast<float>(hi));
    out = static_cast<int>(std::lround(f));
}

void Read(const json& obj, const Source& src, const std::string& section, const char* key, engine::vec3& out, float lo, float hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    bool ok = it->is_array() && it->size() == 3;
    engine::vec3 v = out;
    for (int i = 0; ok && i < 3; ++i) {
        const json& e = (*it)[static_cast<size_t>(i)];
        ok = e.is_number() && std::isfinite(e.get<double>()) && e.get<double>() >= lo && e.get<double>() <= hi;
        if (ok) v[i] = e.get<float>();
    }
    if (!ok) {
        LOGW("RunnerTuning") << src.Where(section, key) << ": " << section << "." << key << " needs three numbers in " << lo << ".." << hi
                             << "; keeping the built-in value";
        return;
    }
    out = v;
}

const json& Section(const json& root, const Source& src, const char* name) {
    static const json empty = json::object();
    auto it = root.find(name);
    if (it == root.end()) return empty;
    if (!it->is_object()) {
        LOGW("RunnerTuning") << src.Where(name, name) << ": '" << name << "' is not an object; using built-in values";
        return empty;
    }
    return *it;
}

} // namespace

RunnerTuning RunnerTuning::Load(const std::string& path) {
    RunnerTuning t;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LOGW("RunnerTuning") << path << " cannot be read; using built-in runner tuning";
        return t;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    Source src{path, buffer.str()};
    json root;
    try {
        root = json::parse(src.text, nullptr, true, true);
    } catch (const json::parse_error& e) {
        LOGW("RunnerTuning") << path << ":" << src.LineOfOffset(e.byte > 0 ? e.byte - 1 : 0) << ": not valid JSON (" << e.what()
                             << "); using built-in runner tuning";
        return t;
    }
    if (!root.is_object()) {
        LOGW("RunnerTuning") << path << ": the top level is not an object; using built-in runner tuning";
        return t;
    }

    const json& r = Section(root, src, "runner");
    auto& R = t.runner;
    const std::string rs = "runner";
    Read(r, src, rs, "moveLeftRight", R.moveLeftRight, 1, 20);
    Read(r, src, rs, "speedMoveLeftRight", R.speedMoveLeftRight, 0.1f, 200);
    Read(r, src, rs, "speedMoveBack", R.speedMoveBack, 0.1f, 200);
    Read(r, src, rs, "jumpNormalHeight", R.jumpNormalHeight, 0.1f, 50);
    Read(r, src, rs, "speedJumpNormal", R.speedJumpNormal, 0.1f, 200);
    Read(r, src, rs, "jumpPowerHeight", R.jumpPowerHeight, 0.1f, 50);
    Read(r, src, rs, "speedJumpPower", R.speedJumpPower, 0.1f, 200);
    Read(r, src, rs, "jumpRocketHeight", R.jumpRocketHeight, 0.1f, 200);
    Read(r, src, rs, "speedJumpRocket", R.speedJumpRocket, 0.1f, 200);
    Read(r, src, rs, "jumpJumperHeight", R.jumpJumperHeight, 0.1f, 200);
    Read(r, src, rs, "speedJumpJumper", R.speedJumpJumper, 0.1f, 200);
    Read(r, src, rs, "jumpCableHeight", R.jumpCableHeight, 0.1f, 200);
    Read(r, src, rs, "speedJumpCable", R.speedJumpCable, 0.1f, 200);
    Read(r, src, rs, "jumpBonusHeight", R.jumpBonusHeight, 0.1f, 200);
    Read(r, src, rs, "speedJumpBonus", R.speedJumpBonus, 0.1f, 200);
    Read(r, src, rs, "balloonHeight", R.balloonHeight, 0.1f, 1000);
    Read(r, src, rs, "speedBalloonFly", R.speedBalloonFly, 0.1f, 200);
    Read(r, src, rs, "jumpResume", R.jumpResume, 0.1f, 100);
    Read(r, src, rs, "numSpeedAct", R.numSpeedAct, 0.01f, 20);
    Read(r, src, rs, "numSpeedAni", R.numSpeedAni, 0.01f, 20);
    Read(r, src, rs, "timeFallNormal", R.timeFallNormal, 0, 10);
    Read(r, src, rs, "timeFallPower", R.timeFallPower, 0, 10);
    Read(r, src, rs, "timeFallJumper", R.timeFallJumper, 0, 10);
    Read(r, src, rs, "timeFallResume", R.timeFallResume, 0, 10);

    const json& b = Section(root, src, "body");
    const std::string bs = "body";
    Read(b, src, bs, "colliderSize", t.body.colliderSize, 0.1f, 10);
    Read(b, src, bs, "rayHeight", t.body.rayHeight, 0.05f, 10);
    Read(b, src, bs, "mass", t.body.mass, 0.01f, 1000);
    Read(b, src, bs, "gravity", t.body.gravity, -500, -0.1f);

    const json& c = Section(root, src, "chaser");
    const std::string cs = "chaser";
    Read(c, src, cs, "numEditSpeed", t.chaser.numEditSpeed, 0.01f, 20);
    Read(c, src, cs, "timeDelayFollow", t.chaser.timeDelayFollow, 1, 200);
    Read(c, src, cs, "speedMoveNearFar", t.chaser.speedMoveNearFar, 1, 200);
    Read(c, src, cs, "pointZNear", t.chaser.pointZNear, -100, 0);
    Read(c, src, cs, "pointZFar", t.chaser.pointZFar, -500, 0);
    Read(c, src, cs, "pointX", t.chaser.pointX, -10, 10);
    Read(c, src, cs, "jumpFollowScale", t.chaser.jumpFollowScale, 0, 1);
    if (t.chaser.pointZFar >= t.chaser.pointZNear) {
        LOGW("RunnerTuning") << src.Where(cs, "pointZFar") << ": the far point must lie behind the near one; using both built-in values";
        t.chaser.pointZNear = Chaser{}.pointZNear;
        t.chaser.pointZFar = Chaser{}.pointZFar;
    }

    const json& m = Section(root, src, "camera");
    const std::string ms = "camera";
    Read(m, src, ms, "timeFollow", t.camera.timeFollow, 0.0001f, 10);
    Read(m, src, ms, "originPoint", t.camera.originPoint, -100, 100);
    Read(m, src, ms, "originAngle", t.camera.originAngle, -360, 360);
    Read(m, src, ms, "fieldOfView", t.camera.fieldOfView, 10, 150);
    Read(m, src, ms, "menuPoint", t.camera.menuPoint, -100, 100);
    Read(m, src, ms, "menuAngle", t.camera.menuAngle, -360, 360);
    Read(m, src, ms, "menuToRunSeconds", t.camera.menuToRunSeconds, 0.05f, 20);
    Read(m, src, ms, "heightBasic", t.camera.heightBasic, -100, 100);
    Read(m, src, ms, "heightUnder", t.camera.heightUnder, -100, 100);
    Read(m, src, ms, "numConver", t.camera.numConver, 0.1f, 100);
    Read(m, src, ms, "heightMaxAllow", t.camera.heightMaxAllow, 0, 100);
    return t;
}

const RunnerTuning& RunnerTuning::Shared(const std::string& contentDir) {
    static std::mutex mutex;
    static std::map<std::string, RunnerTuning> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(contentDir);
    if (it == cache.end()) it = cache.emplace(contentDir, Load(contentDir + "/runner.json")).first;
    return it->second;
}

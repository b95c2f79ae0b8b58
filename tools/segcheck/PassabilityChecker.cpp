#include "segcheck/PassabilityChecker.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace {

enum class BlockType { Low, High, Solid, Ramp, Roof };

struct Block {
    int lane;
    float a, b;  // depth extent
    BlockType type;
};

enum Mode : int { Run, Jump, Roll, Change, Ramp, Roof, RoofChange, Drop, ModeCount };

struct State {
    Mode mode = Run;
    int lane = 0;   // lane now (the lane left, for a change)
    int lane2 = 0;  // the lane a change heads for
    int phase = 0;  // steps since the action began
    bool operator<(const State& o) const {
        if (mode != o.mode) return mode < o.mode;
        if (lane != o.lane) return lane < o.lane;
        if (lane2 != o.lane2) return lane2 < o.lane2;
        return phase < o.phase;
    }
};

// What the runner's swept depth interval meets in one lane.
struct LaneHits {
    bool low = false, high = false, solid = false, ramp = false;
    bool rampAtCentre = false, roofAtCentre = false;
    bool any() const { return low || high || solid || ramp; }
};

class Walker {
public:
    Walker(const std::vector<Block>& blocks, const CheckModel& m, float speedGame, float length)
        : blocks_(blocks), m_(m), length_(length) {
        step_ = m.numEditSpeed * speedGame * m.dt;
        steps_ = static_cast<int>(std::ceil(length / step_));
        auto toSteps = [&](float s) { return std::max(1, static_cast<int>(std::lround(s / m.dt))); };
        jumpSteps_ = toSteps(m.runner.jump);
        rollSteps_ = toSteps(m.runner.roll);
        changeSteps_ = toSteps(m.runner.laneChange);
        dropSteps_ = toSteps(m.runner.drop);
    }

    // Runs from running in `lane` at depth 0; fills the lanes running at the far end and the
    // farthest depth any path reached.
    bool From(int lane, bool exits[3], float* reached) const {
        std::set<State> now{State{Run, lane, lane, 0}};
        float best = 0;
        for (int k = 1; k <= steps_ && !now.empty(); ++k) {
            float d0 = (k - 1) * step_, d1 = std::min(k * step_, length_);
            std::set<State> next;
            for (const State& s : now)
                for (const State& n : Successors(s, d1))
                    if (Valid(n, d0, d1)) next.insert(n);
            now.swap(next);
            if (!now.empty()) best = d1;
        }
        *reached = best;
        for (const State& s : now)
            if (s.mode == Run) exits[s.lane + 1] = true;
        return !now.empty();
    }

private:
    LaneHits Hits(int lane, float d0, float d1) const {
        LaneHits h;
        float lo = d0 - m_.runner.halfDepth, hi = d1 + m_.runner.halfDepth;
        for (const Block& b : blocks_) {
            if (b.lane != lane) continue;
            if (b.type == BlockType::Ramp && d1 >= b.a && d1 <= b.b) h.rampAtCentre = true;
            if (b.type == BlockType::Roof && d1 >= b.a && d1 <= b.b) h.roofAtCentre = true;
            if (b.a >= hi || b.b <= lo) continue;
            switch (b.type) {
            case BlockType::Low: h.low = true; break;
            case BlockType::High: h.high = true; break;
            case BlockType::Solid: h.solid = true; break;
            case BlockType::Ramp: h.ramp = true; break;
            case BlockType::Roof: break;
            }
        }
        return h;
    }

    float Seconds(int phase) const { return phase * m_.dt; }

    std::vector<State> Successors(const State& s, float d1) const {
        std::vector<State> out;
        auto add = [&](Mode mode, int lane, int lane2, int phase) { out.push_back(State{mode, lane, lane2, phase}); };
        switch (s.mode) {
        case Run: {
            LaneHits h = Hits(s.lane, d1, d1);
            if (h.ramp) {
                add(Ramp, s.lane, s.lane, 0);
                break;
            }
            add(Run, s.lane, s.lane, 0);
            add(Jump, s.lane, s.lane, 1);
            add(Roll, s.lane, s.lane, 1);
            if (s.lane > -1) add(Change, s.lane, s.lane - 1, 1);
            if (s.lane < 1) add(Change, s.lane, s.lane + 1, 1);
            break;
        }
        case Jump:
            if (s.phase + 1 >= jumpSteps_) add(Run, s.lane, s.lane, 0);
            else add(Jump, s.lane, s.lane, s.phase + 1);
            break;
        case Roll:
            if (s.phase + 1 >= rollSteps_) add(Run, s.lane, s.lane, 0);
            else add(Roll, s.lane, s.lane, s.phase + 1);
            break;
        case Change:
            if (s.phase + 1 >= changeSteps_) add(Run, s.lane2, s.lane2, 0);
            else add(Change, s.lane, s.lane2, s.phase + 1);
            break;
        case Ramp: {
            LaneHits h = Hits(s.lane, d1, d1);
            if (h.roofAtCentre && !h.rampAtCentre) add(Roof, s.lane, s.lane, 0);
            else add(Ramp, s.lane, s.lane, 0);
            break;
        }
        case Roof: {
            LaneHits h = Hits(s.lane, d1, d1);
            if (!h.roofAtCentre) {
                add(Drop, s.lane, s.lane, 1);
                break;
            }
            add(Roof, s.lane, s.lane, 0);
            for (int dl : {-1, 1}) {
                int to = s.lane + dl;
                if (to >= -1 && to <= 1 && Hits(to, d1, d1).roofAtCentre) add(RoofChange, s.lane, to, 1);
            }
            break;
        }
        case RoofChange:
            if (s.phase + 1 >= changeSteps_) add(Roof, s.lane2, s.lane2, 0);
            else add(RoofChange, s.lane, s.lane2, s.phase + 1);
            break;
        case Drop:
            if (s.phase + 1 >= dropSteps_) add(Run, s.lane, s.lane, 0);
            else add(Drop, s.lane, s.lane, s.phase + 1);
            break;
        case ModeCount: break;
        }
        return out;
    }

    bool Valid(const State& s, float d0, float d1) const {
        const RunnerTimings& r = m_.runner;
        LaneHits h = Hits(s.lane, d0, d1);
        float t = Seconds(s.phase);
        switch (s.mode) {
        case Run: return !h.low && !h.high && !h.solid && !h.ramp;
        case Jump: {
            bool clear = t >= r.jumpClearFrom && t <= r.jumpClearTo;
            return !h.high && !h.solid && !h.ramp && (clear || !h.low);
        }
        case Roll: {
            bool clear = t >= r.rollClearFrom && t <= r.rollClearTo;
            return !h.low && !h.solid && !h.ramp && (clear || !h.high);
        }
        case Change: {
            LaneHits h2 = Hits(s.lane2, d0, d1);
            return !h.any() && !h2.any();
        }
        case Ramp: {
            LaneHits here = Hits(s.lane, d1, d1);
            return here.ramp || here.roofAtCentre;
        }
        case Roof: return h.roofAtCentre;
        case RoofChange: return Hits(s.lane, d1, d1).roofAtCentre && Hits(s.lane2, d1, d1).roofAtCentre;
        case Drop: return !Hits(s.lane, d1 + m_.runner.halfDepth, d1).any();  // the train just left lies behind
        case ModeCount: break;
        }
        return false;
    }

    const std::vector<Block>& blocks_;
    const CheckModel& m_;
    float length_;
    float step_ = 1;
    int steps_ = 0;
    int jumpSteps_ = 1, rollSteps_ = 1, changeSteps_ = 1, dropSteps_ = 1;
};

// The obstacles of one mix of the chance obstacles: bit i of `mask` set means chance obstacle i
// is left out for its replacement.
std::vector<Block> BlocksOf(const SegmentDesign& d, const CheckModel& m, unsigned mask, std::string* problem) {
    std::vector<Block> out;
    int chanceIndex = 0;
    for (const ObstacleEntry& o : d.obstacles) {
        ObstacleKind kind = o.kind;
        if (o.chance < 100) {
            bool replaced = o.chance == 0 || (mask >> chanceIndex) & 1u;
            ++chanceIndex;
            if (replaced) {
                if (o.instead == InsteadKind::LowBarrier) kind = ObstacleKind::LowBarrier;
                else if (o.instead == InsteadKind::HighBarrier) kind = ObstacleKind::HighBarrier;
                else continue;
            }
        }
        switch (kind) {
        case ObstacleKind::LowBarrier: out.push_back({o.lane, o.z, o.farEnd(), BlockType::Low}); break;
        case ObstacleKind::HighBarrier: out.push_back({o.lane, o.z, o.farEnd(), BlockType::High}); break;
        case ObstacleKind::Train:
            out.push_back({o.lane, o.z, o.farEnd(), BlockType::Solid});
            out.push_back({o.lane, o.z, o.farEnd(), BlockType::Roof});
            break;
        case ObstacleKind::MovingTrain: {
            // Met where the runner and the train close on each other from the moment it starts.
            float vt = o.speed * m.fixedStepsPerSecond;
            float r = vt / (m.numEditSpeed + vt);
            float a = o.z - m.rangeRunObj * r;
            float b = a + o.length * (1 - r);
            if (a < 0 && problem && problem->empty()) {
                std::ostringstream s;
                s << d.file << ":" << o.line << ": the moving train meets the runner before the segment starts (at depth " << a << ")";
                *problem = s.str();
            }
            out.push_back({o.lane, a, b, BlockType::Solid});
            break;
        }
        case ObstacleKind::Ramp: out.push_back({o.lane, o.z, o.farEnd(), BlockType::Ramp}); break;
        }
    }
    for (const ColliderEntry& c : d.colliders) {
        if (c.terrain) continue;
        for (int lane = -1; lane <= 1; ++lane) {
            float x = 5.0f * lane;
            if (c.x - c.sx / 2 < x + 0.5f && c.x + c.sx / 2 > x - 0.5f && c.y - c.sy / 2 < 3.0f)
                out.push_back({lane, c.z - c.sz / 2, c.z + c.sz / 2, BlockType::Solid});
        }
    }
    return out;
}

} // namespace

CheckModel CheckModel::FromTuning(const RunTuning& t) {
    CheckModel m;
    m.runner = t.runner;
    m.numEditSpeed = t.numEditSpeed;
    return m;
}

DesignCheck CheckDesign(const SegmentDesign& design, const CheckModel& model, float speedGame) {
    DesignCheck result;
    int chances = static_cast<int>(std::count_if(design.obstacles.begin(), design.obstacles.end(),
                                                 [](const ObstacleEntry& o) { return o.chance > 0 && o.chance < 100; }));
    if (chances > 10) {
        result.problem = design.file + ": more than 10 chance obstacles; too many mixes to prove";
        return result;
    }
    for (int lane = -1; lane <= 1; ++lane) result.fromLane[lane + 1] = true;
    std::string problem;
    for (unsigned mask = 0; mask < (1u << chances); ++mask) {
        std::vector<Block> blocks = BlocksOf(design, model, mask, &problem);
        Walker w(blocks, model, speedGame, design.length);
        for (int lane = -1; lane <= 1; ++lane) {
            float reached = 0;
            bool exits[3] = {false, false, false};
            bool ok = w.From(lane, exits, &reached);
            for (int i = 0; i < 3; ++i) result.exitLane[i] = result.exitLane[i] || exits[i];
            if (!ok) {
                result.fromLane[lane + 1] = false;
                if (problem.empty()) {
                    std::ostringstream s;
                    s << design.file << ": no way through from lane " << lane << " at speed " << speedGame
                      << " (stuck at depth " << reached << " of " << design.length << ")";
                    if (chances > 0) s << " with chance mix " << mask;
                    problem = s.str();
                }
            }
        }
    }
    result.passable = result.fromLane[0] && result.fromLane[1] && result.fromLane[2] && problem.empty();
    result.problem = problem;
    return result;
}

LibraryCheck CheckLibrary(const SegmentLibrary& library, const CheckModel& model, const std::vector<float>& speeds, int guideLoop) {
    LibraryCheck out;
    struct PerDesign {
        bool fromLane[3] = {true, true, true};
        bool exitLane[3] = {false, false, false};
    };
    std::vector<PerDesign> per(library.designs().size());
    for (size_t i = 0; i < library.designs().size(); ++i) {
        const SegmentDesign& d = library.designs()[i];
        ++out.designs;
        for (float speed : speeds) {
            DesignCheck c = CheckDesign(d, model, speed);
            for (int l = 0; l < 3; ++l) {
                per[i].fromLane[l] = per[i].fromLane[l] && c.fromLane[l];
                per[i].exitLane[l] = per[i].exitLane[l] || c.exitLane[l];
            }
            if (!c.problem.empty()) {
                out.ok = false;
                out.problems.push_back(c.problem);
            }
        }
    }
    auto indexOf = [&](const std::string& code) -> int {
        for (size_t i = 0; i < library.designs().size(); ++i)
            if (library.designs()[i].code == code) return static_cast<int>(i);
        return -1;
    };
    std::set<std::pair<int, int>> checked;
    auto join = [&](const std::string& a, const std::string& b, const std::string& where) {
        int ia = indexOf(a), ib = indexOf(b);
        if (ia < 0 || ib < 0 || !checked.insert({ia, ib}).second) return;
        ++out.joins;
        for (int l = 0; l < 3; ++l)
            if (per[ia].exitLane[l] && !per[ib].fromLane[l]) {
                out.ok = false;
                out.problems.push_back(where + ": " + a + " can be left in lane " + std::to_string(l - 1) + ", from which " + b + " cannot be passed");
            }
    };
    for (const SceneList& scene : library.scenes()) {
        const auto& codes = scene.codes;
        size_t n = codes.size();
        auto withAlts = [&](const std::string& code) {
            std::vector<std::string> v{code};
            if (const SegmentDesign* d = library.Find(code))
                for (const std::string& alt : d->alternatives)
                    if (std::find(codes.begin(), codes.end(), alt) != codes.end()) v.push_back(alt);
            return v;
        };
        auto joinPositions = [&](size_t i, size_t j) {
            for (const std::string& a : withAlts(codes[i]))
                for (const std::string& b : withAlts(codes[j])) join(a, b, "scene " + scene.name);
        };
        for (size_t i = 0; i < n; ++i) joinPositions(i, (i + 1) % n);
        if (!scene.bonus && n > static_cast<size_t>(guideLoop) && guideLoop > 0) joinPositions(guideLoop - 1, 0);
        // A scene starts at its first code in the centre lane.
        if (n > 0) {
            int i0 = indexOf(codes[0]);
            if (i0 >= 0 && !per[i0].fromLane[1]) {
                out.ok = false;
                out.problems.push_back("scene " + scene.name + ": the first segment " + codes[0] + " cannot be passed from the centre lane");
            }
        }
    }
    return out;
}

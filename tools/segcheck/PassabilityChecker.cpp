/*
 * Searches for a way through a track segment. BlocksOf turns a SegmentDesign and a chance mask
 * into lane blocks; Walker steps a set of possible runner states through them, with Successors
 * offering moves and Valid throwing out those that collide. CheckDesign walks from each lane and,
 * if that finds no problem, again from where each late obstacle shows. CheckLibrary combines the
 * results over the given speeds and tests how the segments of each scene fit together. Lanes are
 * -1, 0 and 1, stored in arrays at lane + 1.
 */
#include "segcheck/PassabilityChecker.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace {

// How a block is dealt with: Low is jumped, High is rolled under, Solid is passed in another lane.
// Ramp carries the runner up, and Roof is the top of a standing train, which by itself blocks
// nobody.
enum class BlockType { Low, High, Solid, Ramp, Roof };

struct Block {
    int lane;
    float a, b;  // depth extent (of a moving train: before it starts)
    BlockType type;
    // A moving train starts when the runner reaches `start` and then closes on it by `k` units
    // of depth for every unit the runner runs (its speed over the runner's), plus `slack` for
    // the whole physics step it may move at once.
    float k = 0, start = 0, slack = 0;
    // A falling object exists from the moment the runner reaches its trigger at `appear`.
    float appear = -1e9f;
    // How far the train has come towards a runner at depth d, 0 before it starts. With start 40
    // and k 0.5, a runner at 60 has run 20 units since then, so the train has moved 10.
    float Shift(float d) const { return k > 0 ? std::max(0.0f, d - start) * k : 0.0f; }
};

// What the runner is doing. The modes from Ramp to Drop belong to going up, along and off a train;
// ModeCount is not a mode that a state takes.
enum Mode : int { Run, Jump, Roll, Change, Ramp, Roof, RoofChange, Drop, ModeCount };

// One possible runner at the end of a step. Depth is not stored, because all states in a set are
// at the same depth.
struct State {
    Mode mode = Run;
    int lane = 0;   // lane now (the lane left, for a change)
    int lane2 = 0;  // the lane a change heads for
    int phase = 0;  // steps since the action began
    // Orders by all four fields so that std::set merges equal states, which keeps the search small
    // however many paths lead to one state. This relies on unused fields being filled the same way
    // each time, as Run does with lane2 equal to lane and phase 0.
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
    // Roofs are left out: a roof comes with a Solid block of the same extent, and that is what
    // stops a runner on the ground.
    bool any() const { return low || high || solid || ramp; }
};

// Walks one list of blocks at one game speed. It keeps references to the blocks and the model, so
// both must outlive it.
class Walker {
public:
    Walker(const std::vector<Block>& blocks, const CheckModel& m, float speedGame, float length)
        : blocks_(blocks), m_(m), length_(length), speedGame_(speedGame) {
        // Depth covered in one time step. With numEditSpeed 20, game speed 1.5 and dt 0.02 it is
        // 0.6 units, so a segment of 100 units takes 167 steps, the last one cut short.
        step_ = m.numEditSpeed * speedGame * m.dt;
        steps_ = static_cast<int>(std::ceil(length / step_));
        // Action times become whole steps, rounded to the nearest and at least one: 0.5 seconds at
        // dt 0.02 gives 25.
        auto toSteps = [&](float s) { return std::max(1, static_cast<int>(std::lround(s / m.dt))); };
        jumpSteps_ = toSteps(m.runner.jump);
        rollSteps_ = toSteps(m.runner.roll);
        changeSteps_ = toSteps(m.runner.laneChange);
        dropSteps_ = toSteps(m.runner.drop);
    }

    // Runs from running in `lane` at depth `start`; fills the lanes running at the far end and
    // the farthest depth any path reached. Until the runner reaches `freezeUntil` it keeps
    // running as it was: it has not yet reacted to what just showed.
    bool From(int lane, bool exits[3], float* reached, float start = 0, float freezeUntil = 0) const {
        // The first step may be a partial one. With a step of 0.5 and start 1.2, k begins at 3 and
        // the first interval runs from 1.2 to 1.5.
        int first = static_cast<int>(std::floor(start / step_));
        // All the states the runner could be in at the current depth. The whole set moves on
        // together, so the work grows with the number of distinct states and not with the number
        // of paths.
        std::set<State> now{State{Run, lane, lane, 0}};
        // A runner put down in mid-segment must fit there. If not, the set is empty, the loop is
        // skipped and the result is false with the reached depth equal to start, which CheckDesign
        // looks for.
        if (start > 0 && !Valid(State{Run, lane, lane, 0}, start, start)) now.clear();
        float best = start;
        for (int k = first + 1; k <= steps_ && !now.empty(); ++k) {
            float d0 = std::max((k - 1) * step_, start), d1 = std::min(k * step_, length_);
            // While frozen, a running state may only keep running or be carried up a ramp, which
            // is not a choice. States already in another mode carry on as usual.
            bool frozen = d1 < freezeUntil;
            std::set<State> next;
            for (const State& s : now)
                for (const State& n : Successors(s, d1))
                    if ((!frozen || s.mode != Run || n.mode == Run || n.mode == Ramp) && Valid(n, d0, d1)) next.insert(n);
            now.swap(next);
            // Stays at the end of the last step that some path survived; this is the "stuck at"
            // depth in the messages.
            if (!now.empty()) best = d1;
        }
        *reached = best;
        // Only a state that is plainly running marks an exit lane. One still in mid-jump or on a
        // roof does not, though it does make the return value true. The array is only ever set
        // here, so the caller must start it at false.
        for (const State& s : now)
            if (s.mode == Run) exits[s.lane + 1] = true;
        return !now.empty();
    }

private:
    // Collects what the runner's body meets in a lane while its centre moves from d0 to d1. The
    // body reaches halfDepth to either side, but the two centre flags look at d1 alone.
    LaneHits Hits(int lane, float d0, float d1) const {
        LaneHits h;
        float lo = d0 - m_.runner.halfDepth, hi = d1 + m_.runner.halfDepth;
        for (const Block& b : blocks_) {
            if (b.lane != lane || d1 < b.appear) continue;
            if (b.type == BlockType::Ramp && d1 >= b.a && d1 <= b.b) h.rampAtCentre = true;
            if (b.type == BlockType::Roof && d1 >= b.a && d1 <= b.b) h.roofAtCentre = true;
            // A moving train's near end where it is when the runner's step ends, its far end
            // where it was when the step began: everything it swept meanwhile.
            float a = b.a - b.Shift(d1) - (b.k > 0 && d1 > b.start ? b.slack : 0.0f);
            float bb = b.b - b.Shift(d0);
            // Merely touching is not a hit. With halfDepth 0.5 and a step from 10 to 11 the body
            // sweeps 9.5 to 11.5, so a standing block that begins at 11.5 is missed and one that
            // begins at 11.4 is hit.
            if (a >= hi || bb <= lo) continue;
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

    // Lists the states that can follow s after the step ending at d1. Only Run and Roof offer a
    // choice; the other modes play on to their end. Collisions are left to Valid.
    std::vector<State> Successors(const State& s, float d1) const {
        std::vector<State> out;
        auto add = [&](Mode mode, int lane, int lane2, int phase) { out.push_back(State{mode, lane, lane2, phase}); };
        switch (s.mode) {
        case Run: {
            LaneHits h = Hits(s.lane, d1, d1);
            // The runner's front touches a ramp before its centre gets there, and from then on
            // going up is the only way on: no jump or lane change is offered.
            if (h.ramp) {
                add(Ramp, s.lane, s.lane, 0);
                break;
            }
            add(Run, s.lane, s.lane, 0);
            // New actions begin at phase 1, because the step now being taken is already their
            // first.
            add(Jump, s.lane, s.lane, 1);
            add(Roll, s.lane, s.lane, 1);
            if (s.lane > -1) add(Change, s.lane, s.lane - 1, 1);
            if (s.lane < 1) add(Change, s.lane, s.lane + 1, 1);
            break;
        }
        case Jump:
            // A jump of 25 steps has phases 1 to 24; its 25th step ends in Run and is judged by
            // the stricter Run rule. The other timed actions count in the same way.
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
            // The roof takes over only when the centre has left the ramp, so where the two overlap
            // the runner still counts as on the ramp.
            if (h.roofAtCentre && !h.rampAtCentre) add(Roof, s.lane, s.lane, 0);
            else add(Ramp, s.lane, s.lane, 0);
            break;
        }
        case Roof: {
            LaneHits h = Hits(s.lane, d1, d1);
            // The roof has ended under the runner's centre, so falling is the only way on, with no
            // lane change until it has landed.
            if (!h.roofAtCentre) {
                add(Drop, s.lane, s.lane, 1);
                break;
            }
            add(Roof, s.lane, s.lane, 0);
            for (int dl : {-1, 1}) {
                int to = s.lane + dl;
                // A sideways move on top needs a roof in the next lane as well; stepping off the
                // side of a train to the ground is not offered.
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

    // Tells whether state s survives the step from d0 to d1 that led to it. Its phase gives the
    // time at the end of that step.
    bool Valid(const State& s, float d0, float d1) const {
        const RunnerTimings& r = m_.runner;
        LaneHits h = Hits(s.lane, d0, d1);
        float t = Seconds(s.phase);
        switch (s.mode) {
        case Run: return !h.low && !h.high && !h.solid && !h.ramp;
        case Jump: {
            // A low barrier may be under the runner only inside this window. At dt 0.02, phase 5
            // is 0.1 seconds, so a window that opens at 0.12 still rejects it. High, solid and
            // ramp blocks end a jump at any phase.
            bool clear = t >= r.jumpClearFrom && t <= r.jumpClearTo;
            return !h.high && !h.solid && !h.ramp && (clear || !h.low);
        }
        case Roll: {
            // The mirror of the jump: high obstacles pass inside the window, low ones not at all.
            bool clear = t >= r.rollClearFrom && t <= r.rollClearTo;
            return !h.low && !h.solid && !h.ramp && (clear || !h.high);
        }
        case Change: {
            // During a change the runner counts as being in both lanes at once, so anything in
            // either of them ends the path.
            LaneHits h2 = Hits(s.lane2, d0, d1);
            return !h.any() && !h2.any();
        }
        case Ramp: {
            // Solid hits are not tested, since the train at the top of the ramp already reaches
            // under the runner's front. The body's depth bridges a small gap: with halfDepth 0.5,
            // a ramp ending at 20 still counts at 20.3, where a roof may take over. If no roof
            // follows, the path ends.
            LaneHits here = Hits(s.lane, d1, d1);
            return here.ramp || here.roofAtCentre;
        }
        case Roof: return h.roofAtCentre;
        // Both roofs must be there at each step of the crossing, so neither train may end in the
        // middle of it.
        case RoofChange: return Hits(s.lane, d1, d1).roofAtCentre && Hits(s.lane2, d1, d1).roofAtCentre;
        // Starting at d1 + halfDepth cancels the half depth that Hits takes off, so only the front
        // half of the body is tested. At d1 = 30 with halfDepth 0.5 that is 30 to 30.5, and a
        // train that ended at 30 is no hit.
        case Drop: return !Hits(s.lane, d1 + m_.runner.halfDepth, d1).any();  // the train just left lies behind
        case ModeCount: break;
        }
        return false;
    }

    const std::vector<Block>& blocks_;
    const CheckModel& m_;
    float length_;
    float speedGame_;
    float step_ = 1;
    int steps_ = 0;
    int jumpSteps_ = 1, rollSteps_ = 1, changeSteps_ = 1, dropSteps_ = 1;
};

// The obstacles of one mix of the chance obstacles: bit i of `mask` set means chance obstacle i
// is left out for its replacement.
std::vector<Block> BlocksOf(const SegmentDesign& d, const CheckModel& m, float speedGame, unsigned mask, std::string* problem) {
    std::vector<Block> out;
    int chanceIndex = 0;
    for (const ObstacleEntry& o : d.obstacles) {
        ObstacleKind kind = o.kind;
        if (o.chance < 100) {
            bool replaced = o.chance == 0 || (mask >> chanceIndex) & 1u;
            ++chanceIndex;
            if (replaced) {
                // A replacement keeps the lane and depth extent of the entry and changes only its
                // kind. If no barrier is named, the place stays empty.
                if (o.instead == InsteadKind::LowBarrier) kind = ObstacleKind::LowBarrier;
                else if (o.instead == InsteadKind::HighBarrier) kind = ObstacleKind::HighBarrier;
                else continue;
            }
        }
        switch (kind) {
        case ObstacleKind::LowBarrier: out.push_back({o.lane, o.z, o.farEnd(), BlockType::Low}); break;
        case ObstacleKind::HighBarrier: out.push_back({o.lane, o.z, o.farEnd(), BlockType::High}); break;
        case ObstacleKind::Train:
            // A standing train is two blocks of the same extent: Solid stops a runner on the
            // ground, and Roof carries one who came up a ramp. A moving train gets no Roof, so
            // nobody can run on it.
            out.push_back({o.lane, o.z, o.farEnd(), BlockType::Solid});
            out.push_back({o.lane, o.z, o.farEnd(), BlockType::Roof});
            break;
        case ObstacleKind::MovingTrain: {
            // It starts when its near end comes within range, then closes on the runner at its
            // own speed on top of the runner's: where they meet depends on both.
            float vt = o.speed * m.fixedStepsPerSecond;
            // The train's share of the closing speed. With z 100, range 60, vt 10 and numEditSpeed
            // 20 it is 1/3, and they meet at 100 - 20 = 80. The game speed is absent because it
            // scales both sides alike.
            float r = vt / (m.numEditSpeed + vt);
            float meet = o.z - m.rangeRunObj * r;
            // Only the first problem found is kept, and a caller that does not want it passes
            // null.
            if (meet < 0 && problem && problem->empty()) {
                std::ostringstream s;
                s << d.file << ":" << o.line << ": the moving train meets the runner before the segment starts (at depth " << meet << ")";
                *problem = s.str();
            }
            Block b{o.lane, o.z, o.farEnd(), BlockType::Solid};
            // In the same example k is 0.5 and start is 40, so at depth 80 Shift gives 20 and puts
            // the near end at 80, the meeting point.
            b.k = vt / m.numEditSpeed;
            b.start = o.z - m.rangeRunObj;
            b.slack = o.speed * speedGame;
            out.push_back(b);
            break;
        }
        case ObstacleKind::Pillar: out.push_back({o.lane, o.z, o.farEnd(), BlockType::Solid}); break;
        case ObstacleKind::Falling: {
            // Fallen snow can be jumped, a block of ice forces the runner out of the lane, and the
            // other falling kinds are rolled under.
            BlockType t = o.falling == FallingKind::SnowFall ? BlockType::Low
                        : o.falling == FallingKind::FallingBlockIce ? BlockType::Solid
                                                                    : BlockType::High;
            Block b{o.lane, o.z, o.farEnd(), t};
            b.appear = o.z - o.trigger;
            out.push_back(b);
            break;
        }
        case ObstacleKind::Wall:
        case ObstacleKind::Block: break;
        case ObstacleKind::Ramp: out.push_back({o.lane, o.z, o.farEnd(), BlockType::Ramp}); break;
        }
    }
    for (const ColliderEntry& c : d.colliders) {
        if (c.terrain) continue;
        for (int lane = -1; lane <= 1; ++lane) {
            // Lane centres are 5 units apart. A collider blocks a lane when it comes within 0.5 of
            // the centre line and its bottom is below 3. One at x 3 that is 4 wide spans 1 to 5,
            // so it blocks lane 1 but not lane 0.
            float x = 5.0f * lane;
            if (c.x - c.sx / 2 < x + 0.5f && c.x + c.sx / 2 > x - 0.5f && c.y - c.sy / 2 < 3.0f)
                out.push_back({lane, c.z - c.sz / 2, c.z + c.sz / 2, BlockType::Solid});
        }
    }
    return out;
}

} // namespace

// Takes only the runner's timings and numEditSpeed from the tuning; the other fields, such as dt
// and rangeRunObj, keep the defaults of CheckModel.
CheckModel CheckModel::FromTuning(const RunTuning& t) {
    CheckModel m;
    m.runner = t.runner;
    m.numEditSpeed = t.numEditSpeed;
    return m;
}

// Checks one design at one speed. A single failed walk clears its lane in fromLane, while exitLane
// gathers each lane that some walk ended in, because the next segment must cope with any of them.
DesignCheck CheckDesign(const SegmentDesign& design, const CheckModel& model, float speedGame) {
    DesignCheck result;
    int chances = static_cast<int>(std::count_if(design.obstacles.begin(), design.obstacles.end(),
                                                 [](const ObstacleEntry& o) { return o.chance > 0 && o.chance < 100; }));
    // The work doubles with each chance obstacle: 10 of them already mean 1024 masks with three
    // walks each.
    if (chances > 10) {
        result.problem = design.file + ": more than 10 chance obstacles; too many mixes to prove";
        return result;
    }
    for (int lane = -1; lane <= 1; ++lane) result.fromLane[lane + 1] = true;
    std::string problem;
    for (unsigned mask = 0; mask < (1u << chances); ++mask) {
        std::vector<Block> blocks = BlocksOf(design, model, speedGame, mask, &problem);
        Walker w(blocks, model, speedGame, design.length);
        for (int lane = -1; lane <= 1; ++lane) {
            float reached = 0;
            bool exits[3] = {false, false, false};
            bool ok = w.From(lane, exits, &reached);
            for (int i = 0; i < 3; ++i) result.exitLane[i] = result.exitLane[i] || exits[i];
            if (!ok) {
                result.fromLane[lane + 1] = false;
                // Later failures still clear their lane, but only the first one is put into words.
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
    // What shows late, a train that starts towards the runner or an object that drops, must leave
    // a runner who happens to be in its lane time to see it, react and get out of the way.
    if (problem.empty()) {
        // With numEditSpeed 20 and speed 1.5 this is 30, so a reaction time of 0.4 seconds keeps
        // the runner from acting for 12 units.
        float perUnit = model.numEditSpeed * speedGame;  // depth the runner covers in a second
        for (unsigned mask = 0; mask < (1u << chances) && problem.empty(); ++mask) {
            std::vector<Block> blocks = BlocksOf(design, model, speedGame, mask, nullptr);
            Walker w(blocks, model, speedGame, design.length);
            for (const ObstacleEntry& o : design.obstacles) {
                float shows;
                if (o.kind == ObstacleKind::MovingTrain) shows = o.z - model.rangeRunObj;
                else if (o.kind == ObstacleKind::Falling) shows = o.z - o.trigger;
                else continue;
                // The trigger point may lie before the segment, but the walk can start no earlier
                // than depth 0.
                shows = std::max(shows, 0.0f);
                float reached = 0;
                bool exits[3] = {false, false, false};
                if (w.From(o.lane, exits, &reached, shows, shows + perUnit * model.runner.reaction)) continue;
                if (reached <= shows) continue;  // nobody runs in that lane there
                std::ostringstream m;
                m << design.file << ":" << o.line << ": a runner in lane " << o.lane << " when the " << ObstacleKindName(o.kind)
                  << " shows (depth " << shows << ") cannot react in time at speed " << speedGame << " (stuck at depth " << reached << ")";
                problem = m.str();
                break;
            }
        }
    }
    // A problem alone, such as a moving train met before the start, makes the design impassable
    // even when each lane has a way through.
    result.passable = result.fromLane[0] && result.fromLane[1] && result.fromLane[2] && problem.empty();
    result.problem = problem;
    return result;
}

LibraryCheck CheckLibrary(const SegmentLibrary& library, const CheckModel& model, const std::vector<float>& speeds, int guideLoop,
                          float minLoopSeconds) {
    LibraryCheck out;
    // One design's results over all speeds, at the same index as the design. An entry lane must
    // work at each speed, while an exit lane counts if it occurs at one of them, so joins compare
    // the worst of both.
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
    // Checks that b can be entered from each lane in which a can be left. An unknown code ends the
    // check without a message. An ordered pair is checked once, so a bad join is reported only for
    // the first scene that has it.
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
        // The codes that may stand at a position: its own, and those of its alternatives that also
        // occur in this scene's list.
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
        // The modulo joins the last position to the first, since the list repeats.
        for (size_t i = 0; i < n; ++i) joinPositions(i, (i + 1) % n);
        // Covers the guide stretch repeating by itself: with guideLoop 3 and 8 codes this adds the
        // join from position 2 back to 0. When the list is exactly guideLoop long, the loop above
        // has already checked that join.
        if (!scene.bonus && n > static_cast<size_t>(guideLoop) && guideLoop > 0) joinPositions(guideLoop - 1, 0);
        if (!scene.bonus) {
            // Every alternative must have a hidden copy whenever its position is laid: the track
            // looks for one before the position (beyond the live segments) or a whole chain
            // beyond it, and the live segments may hold copies as their own alternatives.
            int front = std::max(guideLoop, 1);
            for (size_t k = 0; k < n; ++k) {
                const SegmentDesign* d = library.Find(codes[k]);
                if (!d) continue;
                for (const std::string& alt : d->alternatives) {
                    int free = 0, taken = 0;
                    for (size_t j = 0; j < n; ++j) {
                        if (codes[j] != alt) continue;
                        // With 10 codes, front 3 and k 5, positions 5 to 7 are not searched and 3
                        // and 4 are live, so only copies at 0 to 2 and at 8 and 9 can be free.
                        bool searched = j < k || j >= k + static_cast<size_t>(front);
                        bool live = false;
                        // Adding n * 4 keeps the unsigned subtraction from wrapping below zero
                        // near the start of the list: k 0, n 10 and back 2 give 38 % 10 = 8.
                        for (int back = 1; back < front; ++back)
                            if ((k + n * 4 - static_cast<size_t>(back)) % n == j) live = true;
                        if (searched && !live) ++free;
                    }
                    // Each live position that lists this alternative may be using up a copy, so it
                    // counts as one taken. Two free copies and one taken leave one, which is
                    // enough.
                    for (int back = 1; back < front; ++back) {
                        const SegmentDesign* liveDesign = library.Find(codes[(k + n * 4 - static_cast<size_t>(back)) % n]);
                        if (liveDesign && std::find(liveDesign->alternatives.begin(), liveDesign->alternatives.end(), alt) != liveDesign->alternatives.end())
                            ++taken;
                    }
                    if (free - taken < 1) {
                        out.ok = false;
                        out.problems.push_back("scene " + scene.name + ": alternative " + alt + " of " + codes[k] + " (position " + std::to_string(k) +
                                               ") has no free copy when that position is laid");
                    }
                }
            }
            // A loop of the scene must last a minute at the start speed, or the player sees the
            // same stretch again within it.
            if (!speeds.empty() && minLoopSeconds > 0) {
                float length = 0;
                for (const std::string& code : codes)
                    if (const SegmentDesign* d = library.Find(code)) length += d->length;
                // The first entry of speeds is used as the start speed, so the caller must put
                // that one first. A list of 1200 units at numEditSpeed 20 and speed 1 lasts 60
                // seconds, and a list that lasts exactly minLoopSeconds is accepted.
                float seconds = length / (model.numEditSpeed * speeds.front());
                if (seconds < minLoopSeconds) {
                    out.ok = false;
                    std::ostringstream m;
                    m << "scene " << scene.name << ": its list lasts " << seconds << " s at speed " << speeds.front() << ", under "
                      << minLoopSeconds << " s";
                    out.problems.push_back(m.str());
                }
            }
        }
        // A scene starts at its first code in the centre lane.
        if (n > 0) {
            int i0 = indexOf(codes[0]);
            // Index 1 is lane 0, the centre. Unlike the checks for free copies and loop length,
            // this one applies to bonus scenes too.
            if (i0 >= 0 && !per[i0].fromLane[1]) {
                out.ok = false;
                out.problems.push_back("scene " + scene.name + ": the first segment " + codes[0] + " cannot be passed from the centre lane");
            }
        }
    }
    return out;
}

// The opening of every normal scene, where runs begin: the first ten seconds at the start speed
// teach rather than punish. Coins come first; then barriers that each leave a lane free, so a
// dodge always answers them; nothing drives at the runner. Read from the shipped content, laid
// out as the track lays it (the runner starts at the middle of the scene's first segment).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run/RunTuning.h"
#include "run/SegmentLibrary.h"
#include "state/Modules.h"

namespace {

std::string Content() { return std::string(LANEDASH_SOURCE_DIR) + "/content"; }

// An obstacle on the world's depth axis, the runner at 0 when play begins.
struct Placed {
    std::string where;  // "C01.seg:7"
    ObstacleKind kind;
    int lane;
    float nearEnd, farEnd;
};

// One way the track may lay the opening: the designs drawn for its first positions.
struct Opening {
    std::string codes;  // "C00 C11 C03 ..."
    std::vector<Placed> obstacles;
    float firstCoins = 1e9f;  // world depth of the first coin row beyond `from`
};

// Every way `scene` may be laid from its first segment until `reach` units ahead of the runner:
// each position holds its own design or any of its alternatives (each of a different length,
// which moves everything after it), and every obstacle that may appear, whatever its chance.
void LayOut(const SegmentLibrary& lib, const SceneList& scene, size_t position, float start, float reach, float from, Opening so_far,
            std::vector<Opening>& out) {
    if (start >= reach || position >= scene.codes.size()) {
        out.push_back(std::move(so_far));
        return;
    }
    const SegmentDesign* d = lib.Find(scene.codes[position]);
    ASSERT_NE(d, nullptr) << scene.codes[position];
    if (position == 0) start = -d->length / 2;  // the runner starts at the middle of the first segment
    std::vector<const SegmentDesign*> drawn{d};
    for (const std::string& alt : d->alternatives)
        if (const SegmentDesign* a = lib.Find(alt)) drawn.push_back(a);
    for (const SegmentDesign* s : drawn) {
        Opening o = so_far;
        o.codes += (o.codes.empty() ? "" : " ") + s->code;
        for (const ObstacleEntry& e : s->obstacles)
            o.obstacles.push_back({s->code + ".seg:" + std::to_string(e.line), e.kind, e.lane, start + e.z, start + e.farEnd()});
        for (const CoinRowEntry& c : s->coins)
            if (start + c.z > from && c.height != CoinHeight::Air) o.firstCoins = std::min(o.firstCoins, start + c.z);
        for (const ColliderEntry& c : s->colliders) EXPECT_TRUE(c.terrain) << s->code << ".seg:" << c.line << ": a barrier box in the opening";
        LayOut(lib, scene, position + 1, start + s->length, reach, from, std::move(o), out);
    }
}

} // namespace

TEST(OpeningStretch, FirstTenSecondsOfEveryNormalSceneTeach) {
    RunTuning t = RunTuning::Load(Content() + "/tuning.json");
    SegmentLibrary lib = SegmentLibrary::Load(Content() + "/segments");
    ASSERT_TRUE(lib.errors().empty()) << lib.errors().front();
    const float speed = t.numEditSpeed * t.minSpeedGame;  // units a second at the start
    const float reach = 10.0f * speed;
    // Pressing play clears this far ahead of the runner: what lies nearer is never met.
    const float cleared = Modules::rangeReborn * t.minSpeedGame;
    // A lane change takes this much track: obstacles closer together than this in depth block
    // their lanes at once.
    const float dodge = t.runner.laneChange * speed;
    ASSERT_FALSE(lib.NormalScenes().empty());
    for (int index : lib.NormalScenes()) {
        const SceneList& scene = lib.scenes()[static_cast<size_t>(index)];
        std::vector<Opening> ways;
        LayOut(lib, scene, 0, 0, reach, cleared, {}, ways);
        for (const Opening& o : ways) {
            SCOPED_TRACE(scene.name + ": " + o.codes);
            std::vector<const Placed*> ahead;
            for (const Placed& p : o.obstacles)
                if (p.kind != ObstacleKind::Ramp && p.farEnd > 0 && p.nearEnd < reach) ahead.push_back(&p);
            ASSERT_FALSE(ahead.empty()) << "the opening must show a barrier to learn on";
            const Placed* first =
                *std::min_element(ahead.begin(), ahead.end(), [](const Placed* a, const Placed* b) { return a->nearEnd < b->nearEnd; });
            EXPECT_GE(first->nearEnd, cleared) << first->where << ": laid where the press of play clears it, or met too soon";
            EXPECT_LT(o.firstCoins, first->nearEnd) << "coins lead the way before the first barrier";
            for (const Placed* p : ahead) {
                EXPECT_NE(p->kind, ObstacleKind::MovingTrain) << p->where << ": a train driving at the runner in the opening";
                bool blocked[3] = {false, false, false};
                for (const Placed* q : ahead)
                    if (q->nearEnd < p->farEnd + dodge && p->nearEnd < q->farEnd + dodge) blocked[q->lane + 1] = true;
                EXPECT_FALSE(blocked[0] && blocked[1] && blocked[2])
                    << p->where << ": no free lane beside it " << p->nearEnd / speed << " s into the run";
            }
        }
    }
}

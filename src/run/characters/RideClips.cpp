// The runner on things: the hoverboard (ride, tricks, carves, wall rides, crouch, the call),
// and the balloon of the teleport.
#include <cmath>

#include "run/characters/ClipSets.h"

using namespace engine;

namespace characters::ClipSets {

using namespace ClipAuthoring;
using namespace CharacterPoses;

namespace {

void Put(std::vector<ClipInfo>& out, AnimationClipPtr c, float speed) { out.push_back({std::move(c), speed}); }

// The board stance lifted `lift` off the ground with the knees drawn up by `tuck`.
Pose BoardAir(const BodyMetrics& m, float lift, float tuck, vec3 boardTurn = vec3(0.0f)) {
    // Starts from the board stance with a crouch depth of 0.16; the same 0.16 is taken off the
    // body height below, so the two must change together.
    Pose p = Board(m, 0, 0.16f);
    p.board = vec3(0, lift, 0);
    p.rot["Board"] = boardTurn;
    // The body rises with the board, less crouch and tuck. At lift 0.45 and tuck 0.28 it is only
    // 0.01 above standing height, so the knees come up with the board.
    p.motion.y = lift - 0.16f - tuck;
    // The feet go on the deck, not the ground, left in front and right behind. Body height is set
    // first and the foot angles are added afterwards.
    PlaceFoot(p, m, "L", 0.2f, lift + kBoardDeck);
    PlaceFoot(p, m, "R", -0.2f, lift + kBoardDeck);
    p.Add("Foot.L", 0, -20, 6).Add("Foot.R", 0, -25, -6);
    p.R("UpperArm.L", -30, 0, -70).R("UpperArm.R", 30, 0, 66);
    return p;
}

// An ollie: crouch, pop with the nose up, level out, reach down for the landing.
float OllieLift(float t, float height) { return height * Bump(Span(t, 0.2f, 1.35f)); }

// `trick` picks the stunt; a value without a case gives a plain ollie. The windows are in clip
// seconds and do not scale, so they fit the 1.5 s these clips are baked at.
PoseFn BoardJump(const BodyMetrics& m, int trick, bool magnet, float height) {
    return [&m, trick, magnet, height](float t) {
        float lift = OllieLift(t, height);
        float tuck = 0.28f * Bump(Span(t, 0.15f, 1.25f));
        // Nose up by as much as 24 degrees for the pop, then 6 the other way as the board comes
        // down.
        float pitch = -24 * Bump(Span(t, 0.18f, 0.6f)) + 6 * Bump(Span(t, 1.0f, 1.4f));
        Pose p = BoardAir(m, lift, tuck, {pitch, 0, 0});
        // Lift is still 0 up to 0.2 s, so the grounded crouch can replace the air pose. The tricks
        // start at 0.3 s or later and are not cut off by it.
        if (t < 0.2f) p = Mix(Board(m, 0), Board(m, 0, 0.3f), Smooth(t / 0.2f));
        // Full turns finish at 1.05 s, while the lift lasts until 1.35 s, so the board is the
        // right way round before it lands.
        float trickT = Smooth(Span(t, 0.3f, 1.05f));
        switch (trick) {
        case 1: {  // grab the board's edge at the top
            float g = Bump(Span(t, 0.35f, 1.1f));
            p.Add("Spine", 30 * g).Add("Chest", 10 * g);
            // Blends the right arm from its balancing pose to the board by `g`: the first angle
            // goes from 30 to -40, the last from 66 to 16.
            p.R("UpperArm.R", -40 * g + 30 * (1 - g), 0, 66 - 50 * g).R("LowerArm.R", -10);
            p.rot["Board"] += vec3(0, 0, 14 * g);
            break;
        }
        case 2:  // spin round with the board
            TurnWithBoard(p, {0, 360 * trickT, 0}, vec3(0.0f));
            break;
        case 3: {  // kickflip: the board rolls under lifted feet
            float f = Smooth(Span(t, 0.35f, 0.9f));
            // Assigned, not added: the roll replaces the ollie's pitch, so the board turns about
            // one axis only.
            p.rot["Board"] = vec3(0, 0, 360 * f);
            // The feet are clear from 0.3 to 0.95 s, just outside the board's roll of 0.35 to 0.9
            // s. Keep that margin, or the board turns through the shoes.
            float up = 0.22f * Bump(Span(t, 0.3f, 0.95f));
            PlaceFoot(p, m, "L", 0.2f, lift + kBoardDeck + up);
            PlaceFoot(p, m, "R", -0.2f, lift + kBoardDeck + up);
            break;
        }
        case 4:  // backflip, board and all
            // The pivot climbs with the lift, 0.7 above the board's height, so the flip goes round
            // the rider's middle and not round a point on the track.
            TurnWithBoard(p, {-360 * trickT, 0, 0}, {0, lift + 0.7f, 0});
            break;
        default:
            break;
        }
        // The magnet pose goes on last, over the finished trick.
        return magnet ? WithMagnet(p, t) : p;
    };
}

PoseFn Carve(const BodyMetrics& m, bool left, bool magnet) {
    return [&m, left, magnet](float t) {
        float w = Bump(Span(t, 0, 1));
        // Sides differ by sign instead of using Mirror, which keeps the left foot in front both
        // ways.
        float s = left ? 1.0f : -1.0f;
        Pose p = Board(m, 0, 0.16f + 0.08f * w);
        p.rot["Motion"] += vec3(0, 0, s * 18 * w);
        p.rot["Board"] += vec3(0, -s * 14 * w, s * 14 * w);
        // The head leans back against the turn: 18 from the body and 4 from the spine, less 14,
        // leaves it tilted by 8 degrees.
        p.Add("Spine", 0, 0, s * 4 * w).Add("Head", 0, 0, -s * 14 * w);
        p.Add("UpperArm.L", 0, 0, s * 22 * w).Add("UpperArm.R", 0, 0, s * 22 * w);
        return magnet ? WithMagnet(p, t) : p;
    };
}

// Up the side wall on the board and back down, leaning away from the wall.
PoseFn WallRide(const BodyMetrics& m, bool leftWall, bool magnet) {
    return [&m, leftWall, magnet](float t) {
        // Rises until 0.35 s, stays at 1 on the wall, and returns to 0 by 1.4 s, inside the 1.5 s
        // clip, so the ride ends level.
        float w = Smooth(Span(t, 0.05f, 0.35f)) * (1 - Smooth(Span(t, 0.9f, 1.4f)));
        float s = leftWall ? 1.0f : -1.0f;
        Pose p = Board(m, 0, 0.16f + 0.06f * w);
        float hop = 0.35f * Bump(Span(t, 0.0f, 1.4f));
        // Board and body get the same hop, which keeps the feet on the deck.
        p.board.y += hop;
        p.motion.y += hop;
        // Tilts rider and board together by up to 62 degrees about a point 0.45 to the wall's
        // side. The head then rolls 40 back, leaving 22.
        TurnWithBoard(p, {0, 0, -s * 62 * w}, {-s * 0.45f, 0, 0});
        p.Add("UpperArm.L", 0, 0, -s * 20 * w).Add("UpperArm.R", 0, 0, -s * 20 * w);
        p.Add("Head", 0, 0, s * 40 * w);
        return magnet ? WithMagnet(p, t) : p;
    };
}

PoseFn BoardCrouch(const BodyMetrics& m, bool magnet) {
    Pose deep = Board(m, 0, 0.42f);
    deep.Add("Spine", 24).Add("Chest", 10).Add("Neck", -14).Add("Head", -16);
    deep.R("UpperArm.L", -44, 0, 6).R("LowerArm.L", -10);
    deep.R("UpperArm.R", 40, 0, 62).R("LowerArm.R", -20);
    // The equal keys hold the crouch for 1.3 s of clip, about 0.43 s at speed 3.
    PoseFn body = Timeline({{0, Board(m, 0)}, {0.3f, deep}, {1.6f, deep}, {2.1f, Board(m, 0)}});
    return [body, magnet](float t) { return magnet ? WithMagnet(body(t), t) : body(t); };
}

} // namespace

void AddRunnerRides(std::vector<ClipInfo>& out, const BodyMetrics& m) {
    const WrapMode loop = WrapMode::Loop, once = WrapMode::Once;
    Put(out, Bake("runSkis", 2.4f, loop, [&](float t) { return Board(m, t / 2.4f); }), 1.75f);
    // The board cycle runs once and the magnet's twice per loop; both counts must stay whole for
    // the seam to match.
    Put(out, Bake("runSkisMagnet", 2.4f, loop, [&](float t) { return WithMagnet(Board(m, t / 2.4f), t / 1.2f); }), 1.75f);

    // Board jumps play once at 1.8 (3 x 0.6).
    Put(out, Bake("jumpSkis", 1.5f, once, BoardJump(m, 0, false, 0.45f)), 1.8f);
    // Heights go by kind: 0.45 for the plain jump, 0.5 for grab and spin, 0.7 for the power jumps.
    Put(out, Bake("jumpSkisGrab", 1.5f, once, BoardJump(m, 1, false, 0.5f)), 1.8f);
    Put(out, Bake("jumpSkisSpin", 1.5f, once, BoardJump(m, 2, false, 0.5f)), 1.8f);
    Put(out, Bake("jumpSkisMagnet", 1.5f, once, BoardJump(m, 0, true, 0.45f)), 1.8f);
    Put(out, Bake("jumpSkisPower", 1.5f, once, BoardJump(m, 3, false, 0.7f)), 1.8f);
    Put(out, Bake("jumpSkisPowerFlip", 1.5f, once, BoardJump(m, 4, false, 0.7f)), 1.8f);
    Put(out, Bake("jumpSkisMagnetPower", 1.5f, once, BoardJump(m, 3, true, 0.7f)), 1.8f);

    auto boardFall = [&m](bool magnet) -> PoseFn {
        return [&m, magnet](float t) {
            Pose air = BoardAir(m, 0.12f, 0.3f, {8, 0, 0});
            // Three flaps fit the 1.8 s clip, so the held last frame has the arms at the middle of
            // their swing.
            float flap = std::sin(t * 2 * Mathf::PI / 0.6f);
            air.Add("UpperArm.L", 0, 0, -30 - 8 * flap).Add("UpperArm.R", 0, 0, 30 - 8 * flap);
            Pose p = Mix(Board(m, 0), air, Smooth(Span(t, 0, 0.4f)));
            return magnet ? WithMagnet(p, t) : p;
        };
    };
    Put(out, Bake("fallSkis", 1.8f, once, boardFall(false)), 3.0f);
    Put(out, Bake("fallSkisMagnet", 1.8f, once, boardFall(true)), 3.0f);

    Put(out, Bake("moveSkisLeft", 1.0f, once, Carve(m, true, false)), 2.25f);
    Put(out, Bake("moveSkisRight", 1.0f, once, Carve(m, false, false)), 2.25f);
    Put(out, Bake("moveSkisMagnetLeft", 1.0f, once, Carve(m, true, true)), 2.25f);
    Put(out, Bake("moveSkisMagnetRight", 1.0f, once, Carve(m, false, true)), 2.25f);

    Put(out, Bake("wallLeftSkis", 1.5f, once, WallRide(m, true, false)), 3.0f);
    Put(out, Bake("wallRightSkis", 1.5f, once, WallRide(m, false, false)), 3.0f);
    Put(out, Bake("wallLeftSkisMagnet", 1.5f, once, WallRide(m, true, true)), 3.0f);
    Put(out, Bake("wallRightSkisMagnet", 1.5f, once, WallRide(m, false, true)), 3.0f);

    Put(out, Bake("downSkis", 2.1f, once, BoardCrouch(m, false)), 3.0f);
    Put(out, Bake("downSkisMagnet", 2.1f, once, BoardCrouch(m, true)), 3.0f);

    // The board is called: a hop up, and it is under the feet on the way down.
    Pose hop;
    hop.motion.y = 0.4f;
    hop.R("Spine", 8).R("Head", -6);
    hop.R("UpperLeg.L", -62, 0, -6).R("LowerLeg.L", 92).R("UpperLeg.R", -48, 0, 6).R("LowerLeg.R", 100);
    hop.R("Foot.L", 10).R("Foot.R", 10);
    hop.R("UpperArm.L", -20, 0, -120).R("UpperArm.R", -20, 0, 120).R("LowerArm.L", -20).R("LowerArm.R", -20);
    // Crouch, hop, land deeper at 0.34, then settle. The last key is the pose runSkis starts with,
    // so the ride can follow on.
    Put(out, Bake("callSkis", 1.8f, once,
                  Timeline({{0, Run(m, 0)}, {0.3f, Board(m, 0, 0.3f)}, {0.62f, hop}, {1.1f, Board(m, 0, 0.34f)}, {1.8f, Board(m, 0)}})),
        3.0f);

    // The teleport: grab the balloon string, lift off with legs kicking, hang, and drop back
    // to the track running.
    Pose reach = Stand(m);
    reach.motion.y = 0.05f;
    reach.R("UpperArm.L", -172, 0, -6).R("UpperArm.R", -172, 0, 6).R("LowerArm.L", -6).R("LowerArm.R", -6);
    reach.R("Foot.L", 30).R("Foot.R", 30).R("Head", -16);
    PoseFn grab = Timeline({{0, Run(m, 0)}, {0.35f, reach}, {0.8f, Hang(m, 0, 0.3f)}});
    Put(out, Bake("balloonUp", 3.0f, once,
                  [&m, grab](float t) {
                      // The grab's last key and the hang below agree at 0.8 s, both phase 0 and
                      // lift 0.3, so there is no jump at the switch. Change them as a pair.
                      if (t < 0.8f) return grab(t);
                      float lift = glm::mix(0.3f, 0.6f, Smooth(Span(t, 0.8f, 3.0f)));
                      // 2.2 s at 1.1 s per swing gives two whole swings, ending at lift 0.6, where
                      // the balloonDriver loop begins.
                      return Hang(m, (t - 0.8f) / 1.1f, lift);
                  }),
        3.0f);
    Put(out, Bake("balloonDriver", 3.0f, loop, [&](float t) { return Hang(m, t / 3.0f, 0.6f); }), 1.75f);
    Pose land = Stand(m);
    land.motion.y = -0.3f;
    land.R("Spine", 26).R("Chest", 8).R("Head", -12);
    land.R("UpperArm.L", -50, 0, -30).R("UpperArm.R", -50, 0, 30).R("LowerArm.L", -30).R("LowerArm.R", -30);
    PlaceFoot(land, m, "L", 0.08f, 0);
    PlaceFoot(land, m, "R", -0.08f, 0);
    Put(out, Bake("balloonDown", 3.6f, once,
                  [&m, land](float t) {
                      if (t < 1.4f) {
                          // One swing while the lift drops from 0.6 to 0.02, slowly at first and
                          // then faster.
                          Pose h = Hang(m, t / 1.4f, glm::mix(0.6f, 0.02f, EaseIn(t / 1.4f)));
                          return Mix(h, Layer(h, Pose().R("UpperLeg.L", 12).R("UpperLeg.R", -2)), Smooth(t / 1.4f));
                      }
                      // The landing crouch is complete at 1.65 s and rests until 1.8 s. Each later
                      // stage starts from the pose the one before ends on, and the last reaches
                      // run phase 0 at 3.6 s.
                      if (t < 1.8f) return Mix(Hang(m, 1, 0.02f), land, Smooth(Span(t, 1.4f, 1.65f)));
                      if (t < 2.6f) return Mix(land, Stand(m), Smooth(Span(t, 1.8f, 2.6f)));
                      return Mix(Stand(m), Run(m, 0), Smooth(Span(t, 2.6f, 3.6f)));
                  }),
        3.0f);
}

} // namespace characters::ClipSets

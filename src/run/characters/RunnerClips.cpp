// The runner's moving clips: run cycles, jumps, falls, lane changes and rolls.
#include <cmath>

#include "run/characters/ClipSets.h"

using namespace engine;

namespace characters::ClipSets {

using namespace ClipAuthoring;
using namespace CharacterPoses;

namespace {

void Put(std::vector<ClipInfo>& out, AnimationClipPtr c, float speed) { out.push_back({std::move(c), speed}); }

// Knees bent, arms swung back: the instant before leaving the ground.
Pose Takeoff(const BodyMetrics& m) {
    Pose p;
    p.motion.y = -0.2f;
    p.R("Spine", 24).R("Chest", 8).R("Neck", -8).R("Head", -10);
    p.R("UpperArm.L", 38, 0, -16).R("UpperArm.R", 38, 0, 16);
    p.R("LowerArm.L", -40).R("LowerArm.R", -40);
    PlaceFoot(p, m, "L", 0.06f, 0);
    PlaceFoot(p, m, "R", -0.06f, 0);
    return p;
}

// A hurdler's rise: leading knee up, trailing leg back, opposite arm reaching.
Pose Hurdle(const BodyMetrics&) {
    Pose p;
    p.R("Spine", 10).R("Chest", 4).R("Head", -6);
    p.R("UpperLeg.L", -88, 0, -4).R("LowerLeg.L", 96).R("Foot.L", 12);
    p.R("UpperLeg.R", 28, 0, 4).R("LowerLeg.R", 72).R("Foot.R", 30);
    p.R("UpperArm.R", -125, 0, 22).R("LowerArm.R", -30);
    p.R("UpperArm.L", 40, 0, -28).R("LowerArm.L", -50);
    return p;
}

Pose Peak(const BodyMetrics&) {
    Pose p;
    p.motion.y = 0.08f;
    p.R("Spine", 12).R("Chest", 4).R("Head", -4);
    p.R("UpperLeg.L", -62, 0, -6).R("LowerLeg.L", 84).R("Foot.L", 15);
    p.R("UpperLeg.R", -38, 0, 6).R("LowerLeg.R", 96).R("Foot.R", 20);
    p.R("UpperArm.L", -30, 0, -102).R("UpperArm.R", -30, 0, 102);
    p.R("LowerArm.L", -24).R("LowerArm.R", -24);
    return p;
}

// Arms folded, legs together: a pencil for spins.
Pose Pencil(const BodyMetrics&) {
    Pose p;
    p.motion.y = 0.1f;
    p.R("Head", -4);
    p.R("UpperArm.L", -28, 0, -14).R("UpperArm.R", -28, 0, 14);
    p.R("LowerArm.L", -118, 35, 0).R("LowerArm.R", -118, -35, 0);
    p.R("UpperLeg.L", -6, 0, 2).R("UpperLeg.R", -6, 0, -2);
    p.R("LowerLeg.L", 12).R("LowerLeg.R", 12);
    p.R("Foot.L", 35).R("Foot.R", 35);
    return p;
}

// Lifted and tucked, the centre of the ball where the hips were.
Pose HighTuck(const BodyMetrics& m) {
    Pose p = Tuck(m);
    p.motion.y = 0.28f;
    return p;
}

PoseFn JumpNormal(const BodyMetrics& m) {
    return Timeline({{0, Run(m, 0)}, {0.1f, Takeoff(m)}, {0.32f, Hurdle(m)}, {0.68f, Peak(m)}, {1.2f, AirReach(m)}});
}

PoseFn JumpTuck(const BodyMetrics& m) {
    return Timeline({{0, Run(m, 0)}, {0.1f, Takeoff(m)}, {0.3f, Hurdle(m)}, {0.55f, HighTuck(m)}, {0.85f, HighTuck(m)}, {1.2f, AirReach(m)}});
}

PoseFn JumpSpin(const BodyMetrics& m) {
    PoseFn body = Timeline({{0, Run(m, 0)}, {0.1f, Takeoff(m)}, {0.3f, Pencil(m)}, {0.9f, Pencil(m)}, {1.2f, AirReach(m)}});
    return [body](float t) {
        Pose p = body(t);
        p.rot["Motion"] = vec3(0, 360 * Smooth(Span(t, 0.22f, 0.98f)), 0);
        return p;
    };
}

// Somersaults over and over while the sneakers carry the runner high.
PoseFn Flip(const BodyMetrics& m, float length, bool magnet) {
    return [&m, length, magnet](float t) {
        Pose p = HighTuck(m);
        if (magnet) p = WithMagnet(p);
        PivotTurn(p, {360 * t / length, 0, 0}, {0, m.hipY + 0.15f, 0.05f});
        return p;
    };
}

PoseFn Twist(const BodyMetrics& m, float length) {
    return [&m, length](float t) {
        Pose p = Pencil(m);
        p.R("UpperArm.L", -10, 0, -172).R("UpperArm.R", -10, 0, 172);
        p.R("LowerArm.L", -4).R("LowerArm.R", -4);
        p.rot["Motion"] = vec3(0, 360 * t / length, 0);
        return p;
    };
}

PoseFn Magnet(PoseFn f) {
    return [f](float t) { return WithMagnet(f(t), t * 2); };
}

// Arms up and flailing, legs reaching for the ground that is somewhere below.
PoseFn Fall(const BodyMetrics& m, Pose from, float length) {
    return [&m, from, length](float t) {
        Pose flail = Falling(m, std::max(0.0f, t - 0.3f) / 0.7f);
        float settle = Smooth(Span(t, length - 0.5f, length));
        flail = Mix(flail, Falling(m, 0), settle);
        return Mix(from, flail, Smooth(Span(t, 0, 0.3f)));
    };
}

// A lean into a lane change (left); a bump from nothing to full and back over 0..1.
Pose LeanLeft(float w) {
    Pose d;
    d.rot["Motion"] = vec3(0, -10 * w, 24 * w);
    d.motion = vec3(0.05f * w, 0.08f * w, 0);
    d.R("Spine", 0, -6 * w, 6 * w).R("Chest", 0, -8 * w, 4 * w).R("Head", 0, -8 * w, -22 * w);
    d.R("UpperArm.L", 10 * w, 0, -62 * w).R("UpperArm.R", -40 * w, 0, 30 * w);
    d.R("LowerArm.L", 40 * w).R("LowerArm.R", 20 * w);
    d.R("UpperLeg.L", -14 * w, 0, -26 * w).R("UpperLeg.R", 8 * w, 0, -14 * w);
    d.R("LowerLeg.L", 16 * w).R("LowerLeg.R", 30 * w);
    return d;
}

PoseFn RunMove(const BodyMetrics& m, bool left, bool magnet) {
    return [&m, left, magnet](float t) {
        float w = Bump(Span(t, 0.0f, 1.0f));
        Pose d = LeanLeft(w);
        if (!left) d = Mirror(d);
        Pose p = Layer(Run(m, t), d);
        return magnet ? WithMagnet(p, t * 2) : p;
    };
}

// A forward roll: dive, tuck and turn a full circle low to the ground, come up running.
PoseFn RollForward(const BodyMetrics& m) {
    Pose dive;
    dive.motion.y = -0.36f;
    dive.R("Spine", 42).R("Chest", 16).R("Neck", 10).R("Head", 24);
    dive.R("UpperArm.L", -72, 0, -18).R("UpperArm.R", -72, 0, 18);
    dive.R("LowerArm.L", -30).R("LowerArm.R", -30);
    PlaceFoot(dive, m, "L", 0.1f, 0);
    PlaceFoot(dive, m, "R", -0.12f, 0);
    Pose crouch = Takeoff(m);
    return [&m, dive, crouch](float t) {
        const float a = 0.22f, b = 1.5f;
        if (t < a) return Mix(Run(m, 0), dive, Smooth(t / a));
        Pose tuck = Tuck(m);
        vec3 centre(0, m.hipY + 0.12f, 0.05f);
        float radius = 0.44f;
        if (t < b) {
            float f = Smooth(Span(t, a, b));
            Pose p = Mix(dive, tuck, Smooth(Span(t, a, a + 0.25f)));
            quat q = Mathf::EulerToQuat({360 * f, 0, 0});
            // The ball rolls on the ground: its centre stays a radius up.
            p.rot["Motion"] = vec3(360 * f, 0, 0);
            p.motion = glm::mix(dive.motion, vec3(0, radius, 0) - q * centre, Smooth(Span(t, a, a + 0.2f)));
            return p;
        }
        float f = Smooth(Span(t, b, 2.1f));
        Pose up = Mix(crouch, Run(m, 0), Smooth(Span(t, b + 0.25f, 2.1f)));
        Pose low = tuck;
        low.motion = vec3(0, radius, 0) - centre;
        return Mix(low, up, std::min(1.0f, f * 1.6f));
    };
}

Pose SlidePose(const BodyMetrics&) {
    Pose p;
    p.motion.y = -0.6f;
    p.R("Hips", -20).R("Spine", -14).R("Chest", -8).R("Neck", 10).R("Head", 22);
    p.R("UpperLeg.L", -72, 0, -4).R("LowerLeg.L", 8).R("Foot.L", -6);
    p.R("UpperLeg.R", -10, 0, 22).R("LowerLeg.R", 118).R("Foot.R", 20);
    p.R("UpperArm.L", 48, 0, -36).R("LowerArm.L", -12);
    p.R("UpperArm.R", -110, 0, 30).R("LowerArm.R", -40);
    return p;
}

PoseFn Slide(const BodyMetrics& m, bool magnet) {
    Pose slide = SlidePose(m);
    PoseFn body = Timeline({{0, Run(m, 0)}, {0.28f, slide}, {1.55f, slide}, {1.8f, Takeoff(m)}, {2.1f, Run(m, 0)}});
    return [body, magnet](float t) {
        Pose p = body(t);
        return magnet ? WithMagnet(p, t) : p;
    };
}

} // namespace

void AddRunnerMotion(std::vector<ClipInfo>& out, const BodyMetrics& m) {
    const WrapMode loop = WrapMode::Loop, once = WrapMode::Once;
    // Runs loop at the runner's capped speed (1.75), so 0.9 s of clip is about half a second
    // per stride pair on screen.
    Put(out, Bake("runNormal", 0.9f, loop, [&](float t) { return Run(m, t / 0.9f); }), 1.75f);
    Put(out, Bake("runMagnet", 0.9f, loop, [&](float t) { return WithMagnet(Run(m, t / 0.9f), t / 0.45f); }), 1.75f);
    RunStyle fast{1.2f, 1.3f, 22, 0.09f, 95};
    Put(out, Bake("runFast", 0.7f, loop, [&](float t) { return Run(m, t / 0.7f, fast); }), 1.75f);
    Put(out, Bake("runRocket", 2.0f, loop, [&](float t) { return Jetpack(m, t / 2.0f); }), 1.75f);
    Put(out, Bake("runRocketMagnet", 2.0f, loop, [&](float t) { return WithMagnet(Jetpack(m, t / 2.0f), t); }), 1.75f);
    Put(out, Bake("runCable", 2.0f, loop, [&](float t) { return Hoverbike(m, t / 2.0f); }), 1.75f);
    Put(out, Bake("runCableMagnet", 2.0f, loop, [&](float t) { return WithMagnet(Hoverbike(m, t / 2.0f), t); }), 1.75f);

    // The trampoline: a deep crouch, a rocket of a launch, then a starfish in the air.
    Pose crouch = Takeoff(m);
    crouch.motion.y = -0.32f;
    PlaceFoot(crouch, m, "L", 0.06f, 0);
    PlaceFoot(crouch, m, "R", -0.06f, 0);
    Pose launch;
    launch.motion.y = 0.3f;
    launch.R("Head", -10).R("UpperArm.L", -8, 0, -165).R("UpperArm.R", -8, 0, 165);
    launch.R("Foot.L", 40).R("Foot.R", 40).R("UpperLeg.L", 0, 0, -2).R("UpperLeg.R", 0, 0, 2);
    Pose star;
    star.motion.y = 0.2f;
    star.R("Spine", -6).R("Head", -12);
    star.R("UpperArm.L", -10, 0, -118).R("UpperArm.R", -10, 0, 118).R("LowerArm.L", -10).R("LowerArm.R", -10);
    star.R("UpperLeg.L", -4, 0, -30).R("UpperLeg.R", -4, 0, 30).R("LowerLeg.L", 10).R("LowerLeg.R", 10);
    star.R("Foot.L", 20).R("Foot.R", 20);
    Pose star2 = star;
    star2.R("UpperArm.L", -10, 0, -128).R("UpperArm.R", -10, 0, 128);
    Put(out, Bake("runJumper", 1.2f, once, Timeline({{0, Run(m, 0)}, {0.14f, crouch}, {0.34f, launch}, {0.62f, star}, {1.2f, star2}})), 0.825f);

    // Launch onto the bonus road: up and away, flying like a hero.
    Pose fly;
    PivotTurn(fly, {72, 0, 0}, {0, 0.9f, 0});
    fly.R("Neck", -30).R("Head", -36);
    fly.R("UpperArm.R", -165, 0, 14).R("LowerArm.R", -6);
    fly.R("UpperArm.L", 22, 0, -14).R("LowerArm.L", -10);
    fly.R("UpperLeg.L", 6, 0, -3).R("UpperLeg.R", 12, 0, 3).R("LowerLeg.L", 10).R("LowerLeg.R", 24);
    fly.R("Foot.L", 40).R("Foot.R", 40);
    Put(out, Bake("runBonus", 1.5f, once, Timeline({{0, Run(m, 0)}, {0.25f, Takeoff(m)}, {0.55f, launch}, {1.1f, fly}, {1.5f, fly}})), 3.0f);

    // Jumps play once at 1.5 (3 x 0.5) and end reaching for the ground, held until landing.
    Put(out, Bake("jumpNormal", 1.2f, once, JumpNormal(m)), 1.5f);
    Put(out, Bake("jumpNormalTuck", 1.2f, once, JumpTuck(m)), 1.5f);
    Put(out, Bake("jumpNormalSpin", 1.2f, once, JumpSpin(m)), 1.5f);
    Put(out, Bake("jumpMagnet", 1.2f, once, Magnet(JumpNormal(m))), 1.5f);
    Put(out, Bake("jumpMagnetTuck", 1.2f, once, Magnet(JumpTuck(m))), 1.5f);
    // Sneaker jumps loop (flip after flip) at 3 until the landing.
    Put(out, Bake("jumpPower", 2.4f, loop, Flip(m, 2.4f, false)), 3.0f);
    Put(out, Bake("jumpPowerTwist", 2.4f, loop, Twist(m, 2.4f)), 3.0f);
    Put(out, Bake("jumpMagnetPower", 2.4f, loop, Flip(m, 2.4f, true)), 3.0f);

    Put(out, Bake("fallNormal", 1.8f, once, Fall(m, AirReach(m), 1.8f)), 3.0f);
    Put(out, Bake("fallMagnet", 1.8f, once, Magnet(Fall(m, AirReach(m), 1.8f))), 3.0f);
    Put(out, Bake("fallRocket", 1.8f, once, Fall(m, Jetpack(m, 0), 1.8f)), 1.5f);
    Put(out, Bake("fallCable", 1.8f, once, Fall(m, Hoverbike(m, 0), 1.8f)), 1.5f);
    Put(out, Bake("fallJumper", 1.8f, once, Fall(m, star2, 1.8f)), 1.5f);

    // Lane changes play once at 2.25 (3 x 0.75): one stride with a lean, back to the run's start.
    Put(out, Bake("moveNormalLeft", 1.0f, once, RunMove(m, true, false)), 2.25f);
    Put(out, Bake("moveNormalRight", 1.0f, once, RunMove(m, false, false)), 2.25f);
    Put(out, Bake("moveMagnetLeft", 1.0f, once, RunMove(m, true, true)), 2.25f);
    Put(out, Bake("moveMagnetRight", 1.0f, once, RunMove(m, false, true)), 2.25f);
    auto bank = [&m](bool left, bool magnet, bool bike) -> PoseFn {
        return [&m, left, magnet, bike](float t) {
            float w = Bump(Span(t, 0.0f, 1.0f));
            Pose d;
            d.rot["Motion"] = vec3(0, -12 * w, 26 * w);
            d.R("Head", 0, -8 * w, -14 * w).R("UpperLeg.L", 0, 0, 10 * w).R("UpperLeg.R", 0, 0, 10 * w);
            d.R("UpperArm.L", 0, 0, -12 * w).R("UpperArm.R", 0, 0, 8 * w);
            if (!left) d = Mirror(d);
            Pose base = bike ? Hoverbike(m, t) : Jetpack(m, t / 2);
            Pose p = Layer(base, d);
            return magnet ? WithMagnet(p, t) : p;
        };
    };
    Put(out, Bake("moveRocketLeft", 1.0f, once, bank(true, false, false)), 2.25f);
    Put(out, Bake("moveRocketRight", 1.0f, once, bank(false, false, false)), 2.25f);
    Put(out, Bake("moveRocketMagnetLeft", 1.0f, once, bank(true, true, false)), 2.25f);
    Put(out, Bake("moveRocketMagnetRight", 1.0f, once, bank(false, true, false)), 2.25f);
    Put(out, Bake("moveCableLeft", 1.0f, once, bank(true, false, true)), 2.25f);
    Put(out, Bake("moveCableRight", 1.0f, once, bank(false, false, true)), 2.25f);
    Put(out, Bake("moveCableMagnetLeft", 1.0f, once, bank(true, true, true)), 2.25f);
    Put(out, Bake("moveCableMagnetRight", 1.0f, once, bank(false, true, true)), 2.25f);
    // A barrel roll on the bike, for the showier of the two side moves.
    auto barrel = [&m](bool left) -> PoseFn {
        return [&m, left](float t) {
            Pose p = Hoverbike(m, t);
            float f = Smooth(Span(t, 0.05f, 0.95f));
            PivotTurn(p, {0, 0, (left ? 360.0f : -360.0f) * f}, {0, 0.75f, 0});
            p.motion.y += -0.28f + 0.15f * Bump(f);
            return p;
        };
    };
    Put(out, Bake("moveCableLeftRoll", 1.0f, once, barrel(true)), 2.25f);
    Put(out, Bake("moveCableRightRoll", 1.0f, once, barrel(false)), 2.25f);

    // A look over the shoulder after bouncing off a side, still running (two strides at 3).
    auto lookBack = [&m](bool left) -> PoseFn {
        return [&m, left](float t) {
            float w = Smooth(Span(t, 0.1f, 0.6f)) * (1 - Smooth(Span(t, 1.7f, 2.3f)));
            Pose d;
            d.R("Spine", 0, -12 * w).R("Chest", -4 * w, -34 * w).R("Neck", 0, -18 * w).R("Head", -6 * w, -46 * w, 6 * w);
            d.R("UpperArm.L", 0, 0, -10 * w);
            if (!left) d = Mirror(d);
            return Layer(Run(m, t / 1.2f), d);
        };
    };
    Put(out, Bake("seeSideLeft", 2.4f, once, lookBack(true)), 3.0f);
    Put(out, Bake("seeSideRight", 2.4f, once, lookBack(false)), 3.0f);

    // Rolls play once at 3: about 0.7 s under the barrier.
    Put(out, Bake("downNormal", 2.1f, once, RollForward(m)), 3.0f);
    Put(out, Bake("downNormalSlide", 2.1f, once, Slide(m, false)), 3.0f);
    Put(out, Bake("downMagnet", 2.1f, once, Slide(m, true)), 3.0f);
}

} // namespace characters::ClipSets

#pragma once
// Tools for writing character clips as code: a pose is a set of bone rotations (Euler
// degrees) plus the Motion and Board offsets; a clip is a function from time to pose, sampled
// and reduced to keyframes. Leg helpers keep feet on the ground (forward kinematics) or put
// them where wanted (two-bone inverse kinematics), for a body of given proportions.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "run/characters/CharacterBody.h"

namespace characters::ClipAuthoring {

struct Pose {
    std::map<std::string, engine::vec3> rot;  // bone -> Euler degrees
    engine::vec3 motion{0.0f};                // offset of the Motion bone (model metres)
    engine::vec3 board{0.0f};                 // offset of the Board bone

    Pose& R(const std::string& bone, float x, float y = 0, float z = 0) {
        rot[bone] = {x, y, z};
        return *this;
    }
    Pose& Add(const std::string& bone, float x, float y = 0, float z = 0) {
        rot[bone] += engine::vec3(x, y, z);
        return *this;
    }
    engine::vec3 Get(const std::string& bone) const {
        auto it = rot.find(bone);
        return it == rot.end() ? engine::vec3(0.0f) : it->second;
    }
};

// Each bone, offset and angle blended; bones missing on one side count as rest (0).
Pose Mix(const Pose& a, const Pose& b, float t);
// `base` plus `delta` (angles and offsets added).
Pose Layer(const Pose& base, const Pose& delta, float weight = 1);
// The same pose with left and right swapped (a left lane change from a right one).
Pose Mirror(const Pose& p);

using PoseFn = std::function<Pose(float seconds)>;

// Key poses joined by eased blends (smoothstep by default). Before the first key the first
// pose, after the last the last.
struct KeyPose {
    float time;
    Pose pose;
    float ease = 1;  // 1: smoothstep into this key; 0: linear
};
PoseFn Timeline(std::vector<KeyPose> keys);

// Samples `fn` over the clip and bakes keyframe curves for every bone of the body (so a clip
// leaves nothing behind from the one before), dropping keys that straight interpolation
// reproduces within a small tolerance. A looping clip's last sample is its first.
// `bones` defaults to the humanoid set of CharacterBody::BoneNames().
engine::AnimationClipPtr Bake(const std::string& name, float length, engine::WrapMode wrap, const PoseFn& fn, float fps = 30,
                      const std::vector<std::string>* bones = nullptr);

// Height of the ankle joint below the hip sockets for a leg at these angles (sagittal plane).
float AnkleDrop(const BodyMetrics& m, float hipPitch, float thigh, float knee);
// Sets Motion.y so that the lower foot's sole touches the ground plus `lift`.
void GroundFit(Pose& p, const BodyMetrics& m, float lift = 0);
// Puts the ankle of a leg ("L" or "R") at (forward z, height of the sole above ground) with
// the sole pitched by `footPitch` degrees (0 flat), for the pose's Motion offset and hips.
void PlaceFoot(Pose& p, const BodyMetrics& m, const char* side, float forward, float soleHeight, float footPitch = 0);

// Turns the whole body (the Motion bone) by `euler` about `pivot` (model metres above the
// soles), so a flip spins about the middle of the body rather than the feet.
void PivotTurn(Pose& p, engine::vec3 euler, engine::vec3 pivot);

// Easing helpers over 0..1.
float Smooth(float t);
float EaseOut(float t);
float EaseIn(float t);
// 0 -> 1 -> 0 over 0..1 (a bump).
float Bump(float t);
// t mapped from [a, b] into 0..1, clamped.
float Span(float t, float a, float b);

} // namespace characters::ClipAuthoring

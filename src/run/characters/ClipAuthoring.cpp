/*
 * Provides the pose arithmetic, leg solving and easing from which clips are written, and bakes the
 * result into animation curves. Poses are combined by Mix, Layer and Mirror or strung together by
 * Timeline into a function of time; Bake samples that function at even steps and thins each angle
 * and offset into its own curve. The leg helpers edit a pose in place and read its current Motion
 * and hip values, so those must be set first. Nothing is shared between calls.
 */
#include "run/characters/ClipAuthoring.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace engine;

namespace characters::ClipAuthoring {
namespace {

// "UpperArm.L" becomes "UpperArm.R" and the reverse; a name without a side suffix, such as
// "Spine", comes back unchanged.
std::string Swapped(const std::string& bone) {
    if (bone.size() > 2 && bone.compare(bone.size() - 2, 2, ".L") == 0) return bone.substr(0, bone.size() - 2) + ".R";
    if (bone.size() > 2 && bone.compare(bone.size() - 2, 2, ".R") == 0) return bone.substr(0, bone.size() - 2) + ".L";
    return bone;
}

// Indices of the samples to keep so that straight lines between them stay within `tol`.
std::vector<size_t> Reduce(const std::vector<float>& v, float tol) {
    // Greedy: from the last kept sample, the line is stretched until some sample it skips is off
    // by more than `tol`. For 0, 1, 2, 0 with a tolerance of 0.1, it keeps indices 0, 2 and 3. The
    // first and last samples are always kept.
    std::vector<size_t> keep{0};
    size_t a = 0;
    while (a + 1 < v.size()) {
        size_t b = a + 1;
        while (b + 1 < v.size()) {
            size_t next = b + 1;
            bool ok = true;
            for (size_t j = a + 1; j < next && ok; ++j) {
                float f = static_cast<float>(j - a) / static_cast<float>(next - a);
                ok = std::fabs(v[a] + (v[next] - v[a]) * f - v[j]) <= tol;
            }
            if (!ok) break;
            b = next;
        }
        keep.push_back(b);
        a = b;
    }
    return keep;
}

AnimationCurve CurveOf(const std::vector<float>& times, const std::vector<float>& values, float tol, bool loop) {
    AnimationCurve c;
    float lo = *std::min_element(values.begin(), values.end());
    float hi = *std::max_element(values.begin(), values.end());
    // A nearly still value becomes one key at the middle of its range, at most half of `tol` away
    // from every sample: 10.0 to 10.2 degrees is stored as 10.1.
    if (hi - lo <= tol) {
        c.AddKey(0, (lo + hi) * 0.5f);
        return c;
    }
    for (size_t i : Reduce(values, tol)) c.AddKey(times[i], values[i]);
    c.SmoothTangents(loop);
    return c;
}

} // namespace

// Blends each Euler angle as a plain number, so 350 to 10 passes through 180 rather than taking
// the short way round. `t` is not clamped.
Pose Mix(const Pose& a, const Pose& b, float t) {
    Pose out;
    std::set<std::string> names;
    for (const auto& [k, v] : a.rot) names.insert(k);
    for (const auto& [k, v] : b.rot) names.insert(k);
    for (const std::string& n : names) out.rot[n] = glm::mix(a.Get(n), b.Get(n), t);
    out.motion = glm::mix(a.motion, b.motion, t);
    out.board = glm::mix(a.board, b.board, t);
    return out;
}

Pose Layer(const Pose& base, const Pose& delta, float weight) {
    Pose out = base;
    for (const auto& [k, v] : delta.rot) out.rot[k] += v * weight;
    out.motion += delta.motion * weight;
    out.board += delta.board * weight;
    return out;
}

Pose Mirror(const Pose& p) {
    Pose out;
    // Reflection across the body's middle plane keeps the pitch and flips the other two angles:
    // UpperArm.L at (-36, 0, -14) becomes UpperArm.R at (-36, 0, 14).
    for (const auto& [k, v] : p.rot) out.rot[Swapped(k)] = vec3(v.x, -v.y, -v.z);
    out.motion = vec3(-p.motion.x, p.motion.y, p.motion.z);
    out.board = vec3(-p.board.x, p.board.y, p.board.z);
    return out;
}

PoseFn Timeline(std::vector<KeyPose> keys) {
    // Callers may list keys in any order, but keys with equal times have no guaranteed order.
    std::sort(keys.begin(), keys.end(), [](const KeyPose& a, const KeyPose& b) { return a.time < b.time; });
    return [keys = std::move(keys)](float t) -> Pose {
        if (keys.empty()) return {};
        if (t <= keys.front().time) return keys.front().pose;
        for (size_t i = 1; i < keys.size(); ++i)
            if (t <= keys[i].time) {
                float span = keys[i].time - keys[i - 1].time;
                float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                // The ease of the key being approached decides the blend. Between keys at 0.12 and
                // 0.45 s, time 0.2025 gives 0.25 linearly and about 0.156 with full smoothing.
                f = glm::mix(f, Smooth(f), keys[i].ease);
                return Mix(keys[i - 1].pose, keys[i].pose, f);
            }
        return keys.back().pose;
    };
}

AnimationClipPtr Bake(const std::string& name, float length, WrapMode wrap, const PoseFn& fn, float fps,
                      const std::vector<std::string>* bones) {
    auto clip = std::make_shared<AnimationClip>(name, length, wrap);
    const std::vector<std::string>& names = bones ? *bones : CharacterBody::BoneNames();
    // Rounded up, so 0.45 s at 30 per second gives 14 steps and 15 samples; very short clips still
    // get two steps.
    int n = std::max(2, static_cast<int>(std::ceil(length * fps)));
    bool loop = wrap == WrapMode::Loop;
    std::vector<Pose> samples;
    std::vector<float> times;
    for (int i = 0; i <= n; ++i) {
        float t = length * static_cast<float>(i) / static_cast<float>(n);
        times.push_back(t);
        // Reusing the first sample closes the loop exactly, even when `fn` does not quite return
        // to its start.
        samples.push_back(loop && i == n ? samples.front() : fn(t));
    }
    const float angleTol = 0.3f, distTol = 0.003f;
    std::vector<float> values(samples.size());
    for (const std::string& bone : names) {
        TransformTrack& tr = clip->Track(bone);
        for (int a = 0; a < 3; ++a) {
            for (size_t i = 0; i < samples.size(); ++i) values[i] = samples[i].Get(bone)[a];
            tr.euler[a] = CurveOf(times, values, angleTol, loop);
        }
        // Only Motion and Board get position curves; the pose holds no offsets for other bones.
        bool moves = bone == CharacterBody::kMotion || bone == CharacterBody::kBoard;
        if (!moves) continue;
        for (int a = 0; a < 3; ++a) {
            for (size_t i = 0; i < samples.size(); ++i)
                values[i] = (bone == CharacterBody::kMotion ? samples[i].motion : samples[i].board)[a];
            tr.position[a] = CurveOf(times, values, distTol, loop);
        }
    }
    return clip;
}

// Angles add up down the leg, with 0 pointing straight down. A thigh at -60 with a knee of 60
// gives half the thigh length plus the whole shin.
float AnkleDrop(const BodyMetrics& m, float hipPitch, float thigh, float knee) {
    float a1 = (hipPitch + thigh) * Mathf::Deg2Rad;
    float a2 = a1 + knee * Mathf::Deg2Rad;
    return m.thigh * std::cos(a1) + m.shin * std::cos(a2);
}

void GroundFit(Pose& p, const BodyMetrics& m, float lift) {
    float hips = p.Get(CharacterBody::kMotion).x + p.Get(CharacterBody::kHips).x;
    float drop = 0;
    for (const char* s : {"L", "R"}) {
        std::string side = std::string(".") + s;
        drop = std::max(drop, AnkleDrop(m, hips, p.Get("UpperLeg" + side).x, p.Get("LowerLeg" + side).x));
    }
    // The leg reaching furthest down sets the height, so the other foot cannot go below it. This
    // overwrites any earlier Motion.y, so the leg angles must be final by now.
    p.motion.y = m.ankle + lift - m.hipY + drop;
}

void PlaceFoot(Pose& p, const BodyMetrics& m, const char* sideName, float forward, float soleHeight, float footPitch) {
    std::string side = std::string(".") + sideName;
    float hips = p.Get(CharacterBody::kMotion).x + p.Get(CharacterBody::kHips).x;
    float dy = (soleHeight + m.ankle) - (m.hipY + p.motion.y);
    float dz = forward - p.motion.z;
    float t = m.thigh, s = m.shin;
    float d = std::sqrt(dy * dy + dz * dz);
    // A target out of reach is pulled in along the same direction, so the foot stops short of it.
    // The limits also keep the leg from locking straight or folding to zero length, which would
    // divide by zero below.
    d = Mathf::Clamp(d, 0.15f * (t + s), 0.999f * (t + s));
    // Law of cosines, turned from the inner knee angle into a bend. With thigh and shin both 1 and
    // a distance of 1.414, the knee is 90; for a foot straight below, the thigh is then at -45 and
    // the shin at 45.
    float knee = 180.0f - std::acos(Mathf::Clamp((t * t + s * s - d * d) / (2 * t * s), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float phi = std::atan2(dz, -dy) * Mathf::Rad2Deg;
    float alpha = std::acos(Mathf::Clamp((t * t + d * d - s * s) / (2 * t * d), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float thighAbs = -(phi + alpha);
    vec3 ul = p.Get("UpperLeg" + side);
    p.rot["UpperLeg" + side] = vec3(thighAbs - hips, ul.y, ul.z);
    vec3 ll = p.Get("LowerLeg" + side);
    p.rot["LowerLeg" + side] = vec3(knee, ll.y, ll.z);
    vec3 ft = p.Get("Foot" + side);
    // Cancels the pitch gathered from thigh and knee, so `footPitch` is measured against the
    // ground. Yaw and roll stay as the pose had them.
    p.rot["Foot" + side] = vec3(footPitch - (thighAbs + knee), ft.y, ft.z);
}

void PivotTurn(Pose& p, vec3 euler, vec3 pivot) {
    p.rot[CharacterBody::kMotion] = euler;
    // Rotation about the origin would carry the pivot away; this offset brings it back. A half
    // turn about x with the pivot at height 1 sends it to -1, so Motion rises by 2. Call it once
    // per pose, since the offset adds up while the rotation is replaced.
    p.motion += pivot - Mathf::EulerToQuat(euler) * pivot;
}

float Smooth(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}
float EaseOut(float t) {
    t = Mathf::Clamp01(t);
    return 1 - (1 - t) * (1 - t);
}
float EaseIn(float t) {
    t = Mathf::Clamp01(t);
    return t * t;
}
float Bump(float t) {
    t = Mathf::Clamp01(t);
    return std::sin(t * Mathf::PI);
}
// When b is not above a, this becomes a step at b instead of a division by zero or a negative
// length.
float Span(float t, float a, float b) { return b > a ? Mathf::Clamp01((t - a) / (b - a)) : (t >= b ? 1.0f : 0.0f); }

} // namespace characters::ClipAuthoring

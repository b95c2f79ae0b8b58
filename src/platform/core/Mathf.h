#pragma once
// Small numeric helpers with the game's rounding rules. Vectors and matrices are GLM's.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace Mathf {

constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;

// Halves go to the even integer (2.5 -> 2, 3.5 -> 4), as the game's rules ask.
inline int RoundToInt(float v) {
    float r = std::nearbyint(v);
    return static_cast<int>(r);
}
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Any angle in degrees into [0, 360).
inline float NormalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

inline vec3 Lerp(const vec3& a, const vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline vec3 MoveTowards(const vec3& current, const vec3& target, float maxDelta) {
    vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

// Rotation from Euler angles in degrees, applied Z first, then X, then Y, as the scenes are
// authored (yaw about up, pitch about right, roll about forward).
quat EulerToQuat(const vec3& degrees);
// The inverse of EulerToQuat, each angle normalised to [0, 360).
vec3 QuatToEuler(const quat& q);

} // namespace Mathf
} // namespace engine

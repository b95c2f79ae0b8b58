/*
 * Keeps keys sorted by time and evaluates the cubic between the two around a given time. Adding a
 * key does not touch any other key's tangents, so Linear and Smooth insert all their points first
 * and compute tangents last. Keys added later need the tangent pass run again.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Constant(float value) {
    AnimationCurve c;
    c.AddKey(0, value);
    return c;
}

AnimationCurve AnimationCurve::Linear(std::initializer_list<std::pair<float, float>> points) {
    AnimationCurve c;
    for (auto [t, v] : points) c.AddKey(t, v);
    c.LinearTangents();
    return c;
}

AnimationCurve AnimationCurve::Smooth(std::initializer_list<std::pair<float, float>> points) {
    AnimationCurve c;
    for (auto [t, v] : points) c.AddKey(t, v);
    c.SmoothTangents();
    return c;
}

void AnimationCurve::AddKey(const Keyframe& k) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), k.time, [](const Keyframe& a, float t) { return a.time < t; });
    // A replaced key loses its tangents and stepped flag too, as the whole key is overwritten.
    if (it != keys_.end() && std::fabs(it->time - k.time) < 1e-7f)
        *it = k;
    else
        keys_.insert(it, k);
}

void AnimationCurve::SmoothTangents(bool loop) {
    size_t n = keys_.size();
    if (n < 2) {
        for (Keyframe& k : keys_) k.inTangent = k.outTangent = 0;
        return;
    }
    float span = keys_.back().time - keys_.front().time;
    for (size_t i = 0; i < n; ++i) {
        float slope;
        if (i > 0 && i + 1 < n) {
            // The slope runs from neighbour to neighbour: keys (0, 0), (1, 3), (2, 4) give the
            // middle one (4 - 0) / (2 - 0) = 2.
            slope = (keys_[i + 1].value - keys_[i - 1].value) / (keys_[i + 1].time - keys_[i - 1].time);
        } else if (loop && n > 2 && span > 0) {
            // Across the wrap the neighbour of the first key is the one before the last.
            const Keyframe& prev = keys_[n - 2];
            const Keyframe& next = keys_[1];
            // The distance across the wrap is the first segment plus the last: times 0, 1, 3, 4
            // give 1 + 1 = 2. Both ends get the same slope.
            float dt = (next.time - keys_.front().time) + (keys_.back().time - prev.time);
            slope = dt > 0 ? (next.value - prev.value) / dt : 0.0f;
        } else {
            // Open ends ease in and out.
            slope = 0;
        }
        keys_[i].inTangent = keys_[i].outTangent = slope;
    }
}

void AnimationCurve::LinearTangents() {
    size_t n = keys_.size();
    // Each side of a key takes the slope of its own segment, which makes the cubic a straight
    // line. The first key's inTangent and the last key's outTangent stay as they were; Evaluate
    // never reads them.
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 < n) {
            float dt = keys_[i + 1].time - keys_[i].time;
            keys_[i].outTangent = dt > 0 ? (keys_[i + 1].value - keys_[i].value) / dt : 0.0f;
        }
        if (i > 0) {
            float dt = keys_[i].time - keys_[i - 1].time;
            keys_[i].inTangent = dt > 0 ? (keys_[i].value - keys_[i - 1].value) / dt : 0.0f;
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The time now lies strictly inside the range, so there is a key on both sides and both
    // iterators are valid.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    if (a.stepped) return a.value;
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes over time while s runs from 0 to 1, hence the factor dt. From value 0 to
    // 1 with zero tangents, s = 0.25 gives 0.15625, a soft start.
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Compares with the first key rather than the neighbour, so a slow drift adds up and is noticed.
// Tangents are not looked at, and an empty curve counts as flat.
bool AnimationCurve::IsFlat(float tolerance) const {
    for (const Keyframe& k : keys_)
        if (std::fabs(k.value - keys_.front().value) > tolerance) return false;
    return true;
}

} // namespace engine

#pragma once
// One keyframed float over time: the building block of every clip. Keys carry their own
// tangents (cubic Hermite between keys) or hold their value until the next key (stepped), so
// hand-placed keys, smoothed keys and sampled procedural motion all share one evaluator.
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
    bool stepped = false;  // hold this value until the next key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A curve holding one value for ever.
    static AnimationCurve Constant(float value);
    // Straight lines between (time, value) pairs.
    static AnimationCurve Linear(std::initializer_list<std::pair<float, float>> points);
    // Catmull-Rom style smooth curve through (time, value) pairs.
    static AnimationCurve Smooth(std::initializer_list<std::pair<float, float>> points);

    // Inserts keeping time order; a key at an existing time replaces it.
    void AddKey(const Keyframe& k);
    void AddKey(float time, float value) { AddKey(Keyframe{time, value}); }
    // Sets every tangent from its neighbours. With `loop`, the ends see each other across the
    // wrap so a cycle has no kink where it restarts (the first and last keys should match).
    void SmoothTangents(bool loop = false);
    void LinearTangents();

    // Value at `time`; before the first key the first value, after the last the last value.
    // An empty curve evaluates to 0.
    float Evaluate(float time) const;

    bool empty() const { return keys_.empty(); }
    size_t size() const { return keys_.size(); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    // True when every key holds the same value (a sampled channel that never moves).
    bool IsFlat(float tolerance = 1e-5f) const;

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine

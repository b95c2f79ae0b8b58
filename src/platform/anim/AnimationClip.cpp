/*
 * Collects curves and events into a clip and reports which paths it animates. Tracks are made on
 * demand, one per path. Setting a curve leaves the length alone, so RecalculateLength belongs
 * after the curves and before AddEvent, which clamps to the length of that moment.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

float TransformTrack::EndTime() const {
    float t = 0;
    for (const auto& c : position) t = std::max(t, c.EndTime());
    for (const auto& c : euler) t = std::max(t, c.EndTime());
    for (const auto& c : rotation) t = std::max(t, c.EndTime());
    for (const auto& c : scale) t = std::max(t, c.EndTime());
    return t;
}

// The reference points into a vector: adding a track for another path may move it, so do not keep
// it across such calls.
TransformTrack& AnimationClip::Track(const std::string& path) {
    for (TransformTrack& t : tracks_)
        if (t.path == path) return t;
    tracks_.push_back(TransformTrack{});
    tracks_.back().path = path;
    return tracks_.back();
}

const TransformTrack* AnimationClip::FindTrack(const std::string& path) const {
    for (const TransformTrack& t : tracks_)
        if (t.path == path) return &t;
    return nullptr;
}

void AnimationClip::SetCurve(const std::string& path, ClipProperty property, AnimationCurve curve) {
    TransformTrack& t = Track(path);
    // Relies on the order of ClipProperty: the range picks the channel and the offset picks the
    // component. RotationY is 7 and RotationX is 6, so it lands in rotation[1].
    int p = static_cast<int>(property);
    if (p <= static_cast<int>(ClipProperty::PositionZ))
        t.position[p] = std::move(curve);
    else if (p <= static_cast<int>(ClipProperty::EulerZ))
        t.euler[p - static_cast<int>(ClipProperty::EulerX)] = std::move(curve);
    else if (p <= static_cast<int>(ClipProperty::RotationW))
        t.rotation[p - static_cast<int>(ClipProperty::RotationX)] = std::move(curve);
    else
        t.scale[p - static_cast<int>(ClipProperty::ScaleX)] = std::move(curve);
}

void AnimationClip::SetFloatCurve(const std::string& path, const std::string& property, AnimationCurve curve) {
    for (FloatTrack& f : floatTracks_)
        if (f.path == path && f.property == property) {
            f.curve = std::move(curve);
            return;
        }
    floatTracks_.push_back({path, property, std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // With a length of 2, an event at 3 moves to 2. A negative length counts as 0, since clamp
    // needs its bounds in order.
    e.time = std::clamp(e.time, 0.0f, std::max(length, 0.0f));
    // Events at equal times keep the order in which they were added.
    auto it = std::upper_bound(events_.begin(), events_.end(), e.time, [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(it, std::move(e));
}

// Events are neither counted nor clamped again; without curves the length becomes 0.
void AnimationClip::RecalculateLength() {
    float t = 0;
    for (const TransformTrack& tr : tracks_) t = std::max(t, tr.EndTime());
    for (const FloatTrack& f : floatTracks_) t = std::max(t, f.curve.EndTime());
    length = t;
}

std::vector<std::string> AnimationClip::AnimatedPaths() const {
    std::vector<std::string> out;
    for (const TransformTrack& t : tracks_) out.push_back(t.path);
    // Only float paths need the duplicate check, as Track already keeps transform paths unique.
    for (const FloatTrack& f : floatTracks_)
        if (std::find(out.begin(), out.end(), f.path) == out.end()) out.push_back(f.path);
    return out;
}

} // namespace engine

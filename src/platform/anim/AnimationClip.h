#pragma once
// A named, timed set of curves: for each animated object (found by name or path below the
// object that plays the clip) its local position, rotation (as Euler degrees or as a
// quaternion) and scale, plus any float properties a system has registered (see
// AnimatedProperties), and events at set times. Clips are immutable once built and shared
// between every player that uses them.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Mathf.h"

namespace engine {

// What happens when the playhead passes the end of the clip.
enum class WrapMode {
    Once,          // stop at the end; the last pose stays on the objects
    Loop,          // start again from the beginning
    PingPong,      // run backwards to the start, then forwards again
    ClampForever,  // hold the last pose and keep playing
};

// A moment of a clip that calls game code. `callback` runs first (clip-specific code);
// then the player's listeners for `functionName`, then every AnimationEventReceiver on the
// playing object.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    std::function<void()> callback;
};

// The transform channels of one animated object. An empty curve leaves its component alone.
struct TransformTrack {
    std::string path;  // "" is the playing object itself; a plain name is searched below it
    std::array<AnimationCurve, 3> position;
    std::array<AnimationCurve, 3> euler;     // degrees, applied Z, then X, then Y
    std::array<AnimationCurve, 4> rotation;  // quaternion x, y, z, w; used when no Euler curve is set
    std::array<AnimationCurve, 3> scale;

    bool HasPosition() const { return !position[0].empty() || !position[1].empty() || !position[2].empty(); }
    bool HasEuler() const { return !euler[0].empty() || !euler[1].empty() || !euler[2].empty(); }
    bool HasQuaternion() const { return !rotation[0].empty() || !rotation[1].empty() || !rotation[2].empty() || !rotation[3].empty(); }
    bool HasRotation() const { return HasEuler() || HasQuaternion(); }
    bool HasScale() const { return !scale[0].empty() || !scale[1].empty() || !scale[2].empty(); }
    float EndTime() const;
};

// A float property of an object, driven through a registered binder ("active", UI alpha ...).
struct FloatTrack {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

enum class ClipProperty {
    PositionX, PositionY, PositionZ,
    EulerX, EulerY, EulerZ,
    RotationX, RotationY, RotationZ, RotationW,
    ScaleX, ScaleY, ScaleZ,
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once)
        : name(std::move(name)), length(length), wrapMode(wrap) {}

    std::string name;
    float length = 0;                    // seconds
    WrapMode wrapMode = WrapMode::Once;  // the default of a new state playing this clip

    // The track of `path`, added when missing.
    TransformTrack& Track(const std::string& path);
    const TransformTrack* FindTrack(const std::string& path) const;
    void SetCurve(const std::string& path, ClipProperty property, AnimationCurve curve);
    void SetFloatCurve(const std::string& path, const std::string& property, AnimationCurve curve);
    // Events are kept in time order; times are clamped into 0..length.
    void AddEvent(AnimationEvent e);
    // Length becomes the time of the last key of any curve.
    void RecalculateLength();

    const std::vector<TransformTrack>& tracks() const { return tracks_; }
    const std::vector<FloatTrack>& floatTracks() const { return floatTracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    // Every object path the clip animates (transform and float tracks).
    std::vector<std::string> AnimatedPaths() const;

private:
    std::vector<TransformTrack> tracks_;
    std::vector<FloatTrack> floatTracks_;
    std::vector<AnimationEvent> events_;
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

} // namespace engine

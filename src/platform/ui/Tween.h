#pragma once
// Tweens: a property of a UI or scene object moved from its value at the start to a target
// over a duration, after an optional delay, along an ease curve, in scaled time (frozen while
// paused) or unscaled time, once, a number of times or for ever (restarting or back and forth),
// with update and completion callbacks. Builders start a tween and return a handle to adjust
// it in a chain:
//
//   Tweens::MoveLocal(box, {0, 0, 0}, 0.25f).From(vec3(-250, 0, 0)).SetEase(Ease::OutBack)
//       .OnComplete([=] { ShowCollectingEffect(); });
//
// Tweens are grouped by their target object: Tweens::Cancel(obj) stops them all, and a
// destroyed object takes its tweens with it. A tween's start value is read when its delay is
// over, unless From gave one (which applies at once, so nothing flickers during the delay).
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/ui/Ease.h"

namespace engine {

class World;
class GameObject;
class UiBehaviour;
class Graphic;
class Image;
class CanvasGroup;
class TweenRunner;

enum class TweenProperty { LocalPosition, AnchoredPosition, LocalScale, RotationZ, Alpha, Color, FillAmount, SizeDelta, Value };

class Tween {
public:
    Tween() = default;
    Tween(TweenRunner* runner, int id) : runner_(runner), id_(id) {}

    Tween& Delay(float seconds);
    Tween& SetEase(Ease ease);
    // Unscaled time keeps the tween running while the game is paused.
    Tween& Unscaled(bool on = true);
    // Runs `passes` times in all (< 0: for ever); yoyo runs every other pass backwards.
    Tween& Loop(int passes = -1, bool yoyo = true);
    Tween& From(float v);
    Tween& From(vec2 v);
    Tween& From(vec3 v);
    Tween& From(vec4 v);
    Tween& OnUpdate(std::function<void(float easedProgress)> fn);
    Tween& OnComplete(std::function<void()> fn);

    int id() const { return id_; }
    bool IsActive() const;
    // complete = true jumps to the end value and runs the completion callback.
    void Cancel(bool complete = false);

private:
    TweenRunner* runner_ = nullptr;
    int id_ = 0;
};

// Runs every tween of one world (owned by the world's UiSystem).
class TweenRunner {
public:
    struct Data {
        int id = 0;
        TweenProperty property = TweenProperty::Value;
        GameObject* target = nullptr;     // groups the tween; may be null for free values
        UiBehaviour* component = nullptr;  // graphic, image or canvas group for those properties
        vec4 from{0.0f}, to{0.0f};
        bool fromSet = false;
        float duration = 0, delay = 0, elapsed = 0;
        Ease ease = Ease::OutQuad;
        bool unscaled = false;
        int loops = 0;
        bool yoyo = false;
        bool backwards = false;
        bool started = false;
        bool dead = false;
        std::function<void(float)> onValue;     // value tweens
        std::function<void(float)> onUpdate;
        std::function<void()> onComplete;
    };

    explicit TweenRunner(World& world) : world_(world) {}

    Tween Start(Data data);
    // Advances every tween by the frame's time (called in the animation phase).
    void Update();

    void Cancel(int id, bool complete);
    void CancelTarget(const GameObject* target, bool complete);
    bool IsTweening(const GameObject* target) const;
    bool IsActive(int id) const;
    Data* Get(int id);
    size_t activeCount() const;
    void Forget(const UiBehaviour* component);
    void ForgetTarget(const GameObject* target);

    // Writes a value of the tween's property to its target.
    static void Apply(const Data& d, const vec4& value);
    static vec4 Read(const Data& d);

private:
    void Finish(Data& d, std::vector<std::function<void()>>& completions);

    World& world_;
    std::vector<std::unique_ptr<Data>> tweens_;
    std::vector<std::unique_ptr<Data>> pending_;  // started during Update
    bool updating_ = false;
    int nextId_ = 1;
};

namespace Tweens {
Tween MoveLocal(GameObject* target, vec3 to, float duration);
Tween MoveLocalX(GameObject* target, float x, float duration);
Tween MoveLocalY(GameObject* target, float y, float duration);
// Moves a UI object's anchored position.
Tween MoveAnchored(GameObject* target, vec2 to, float duration);
Tween Scale(GameObject* target, vec3 to, float duration);
Tween Scale(GameObject* target, float to, float duration);
// About the view axis, in degrees (may pass 360 for whole turns).
Tween RotateZ(GameObject* target, float degrees, float duration);
// The object's canvas group alpha; without a group, its graphic's alpha.
Tween Fade(GameObject* target, float alpha, float duration);
Tween Color(Graphic* graphic, vec4 to, float duration);
Tween Fill(Image* image, float amount, float duration);
Tween Size(GameObject* target, vec2 sizeDelta, float duration);
// A free value; `owner` (may be null) ties its life to an object.
Tween Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onValue);
void Cancel(GameObject* target, bool complete = false);
bool IsTweening(GameObject* target);
} // namespace Tweens

} // namespace engine

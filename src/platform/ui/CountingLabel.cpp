/*
 * Animates a number in a Text: CountTo sets the range and duration, Update moves the shown value
 * along the ease curve, and Finish lands exactly on the target and raises onComplete.
 */
#include "platform/ui/CountingLabel.h"

#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClone.h"

namespace engine {

void CountingLabel::RemapAfterClone(const UiCloneMap& map) { label = map.Remap(label); }

void CountingLabel::Awake() {
    if (!label) label = gameObject()->GetComponent<Text>();
}

std::string CountingLabel::Format(double v) const {
    auto n = static_cast<int64_t>(std::nearbyint(v));
    // Tested after rounding, so -0.4 shows as "0" without a minus.
    bool negative = n < 0;
    std::string digits = std::to_string(negative ? -n : n);
    if (thousandsSeparator) {
        // Works from the right so that earlier positions stay valid: 1234567 becomes 1234,567,
        // then 1,234,567.
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), 1, thousandsSeparator);
    }
    return prefix + (negative ? "-" : "") + digits + suffix;
}

void CountingLabel::Show() {
    if (label) label->SetText(Format(shown_));
}

void CountingLabel::SetValue(double v) {
    counting_ = false;
    from_ = to_ = shown_ = v;
    Show();
}

void CountingLabel::CountTo(double target, float seconds) {
    // Starting from the shown value lets a new target in mid-count continue without a jump.
    from_ = shown_;
    to_ = target;
    elapsed_ = 0;
    duration_ = seconds;
    counting_ = true;
    if (seconds <= 0) Finish();
}

void CountingLabel::Finish() {
    if (!counting_) return;
    // Cleared before the listeners run, so one of them may start another count.
    counting_ = false;
    shown_ = to_;
    Show();
    onComplete.Invoke();
}

void CountingLabel::Update() {
    if (!counting_) return;
    const Time& t = world().time();
    elapsed_ += unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    if (elapsed_ >= duration_) {
        Finish();
        return;
    }
    shown_ = from_ + (to_ - from_) * Easing::Evaluate(ease, elapsed_ / duration_);
    Show();
}

Component* CountingLabel::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine

#pragma once
// A number label that counts to its target over a time instead of jumping (coins added at the
// end of a run, a reward total). Shown as a whole number (halves to even) with an optional
// thousands separator, prefix and suffix. Counts in unscaled time by default so it also runs
// on pages shown over a paused game.
#include <string>

#include "platform/ui/Ease.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Text;

class CountingLabel : public UiBehaviour {
public:
    UiRef<Text> label;  // the Text on the same object when not set
    std::string prefix, suffix;
    char thousandsSeparator = 0;  // 0: none
    Ease ease = Ease::OutQuad;
    bool unscaledTime = true;
    UiEvent<> onComplete;
    Component* CloneInto(GameObject& copy) const override;

    // Counts from the shown value to `target` in `seconds` (0 or less: at once).
    void CountTo(double target, float seconds);
    // Shows `v` at once and stops any count.
    void SetValue(double v);
    double value() const { return shown_; }
    double target() const { return to_; }
    bool IsCounting() const { return counting_; }
    // Jumps to the target (a tap that skips the count).
    void Finish();
    // How `v` is shown.
    std::string Format(double v) const;

    void RemapAfterClone(const UiCloneMap& map) override;
    void Awake() override;
    void Update() override;

private:
    void Show();
    double from_ = 0, to_ = 0, shown_ = 0;
    float elapsed_ = 0, duration_ = 0;
    bool counting_ = false;
};

} // namespace engine

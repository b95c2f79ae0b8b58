#pragma once
// An on/off switch: a click flips it and shows or hides its check graphic. Toggles in a
// ToggleGroup behave as radio buttons.
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    ~Toggle() override;
    Component* CloneInto(GameObject& copy) const override;

    UiRef<Graphic> graphic;  // shown while on
    // A part that slides between two anchored positions (a switch's knob).
    UiRef<RectTransform> knob;
    vec2 knobOff{0.0f}, knobOn{0.0f};
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged only when the value changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void SetGroup(ToggleGroup* g);
    ToggleGroup* group() const { return group_; }

    void OnPointerClick(PointerEventData& e) override;
    void RemapAfterClone(const UiCloneMap& map) override;
    void Awake() override;
    void OnEnable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public UiBehaviour {
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& o) : UiBehaviour(o), allowSwitchOff(o.allowSwitchOff) {}
    ~ToggleGroup() override;
    Component* CloneInto(GameObject& copy) const override;
    // When false, clicking the toggle that is on keeps it on.
    bool allowSwitchOff = false;
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    Toggle* ActiveToggle() const;

private:
    friend class Toggle;
    void TurnOthersOff(Toggle* keep);
    std::vector<Toggle*> toggles_;
};

} // namespace engine

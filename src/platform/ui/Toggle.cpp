/*
 * Keeps an on/off state, shows it through a graphic and a sliding knob, and lets a group hold its
 * toggles to one choice. Clicks go through the interactable and group checks before the state
 * changes. Toggle and group point at each other with raw pointers, so each destructor unlinks
 * itself from the other side.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tween.h"

#include "platform/ui/UiClone.h"

namespace engine {

Toggle::~Toggle() { SetGroup(nullptr); }

void Toggle::RemapAfterClone(const UiCloneMap& map) {
    Selectable::RemapAfterClone(map);
    graphic = map.Remap(graphic);
    knob = map.Remap(knob);
    // The copy was made outside the group's list; join the group the template's copy belongs to.
    ToggleGroup* g = group_;
    // Cleared first, because SetGroup returns early on an unchanged group and the copy would never
    // enter its list.
    group_ = nullptr;
    SetGroup(map.RemapRaw(g));
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
    if (RectTransform* k = knob.get()) {
        vec2 to = isOn_ ? knobOn : knobOff;
        Tweens::Cancel(k->gameObject());
        // Slides when the player flips it; jumps when set while nobody sees it.
        if (k->isActiveAndEnabled()) Tweens::MoveAnchored(k->gameObject(), to, 0.12f).SetEase(Ease::OutQuad).Unscaled();
        else k->SetAnchoredPosition(to);
    }
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_ == g) return;
    if (group_) std::erase(group_->toggles_, this);
    group_ = g;
    if (group_) {
        group_->toggles_.push_back(this);
        // A toggle that joins while on wins over those already in the group.
        if (isOn_) group_->TurnOthersOff(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    if (on && group_) group_->TurnOthersOff(this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    // Only clicks are held back here; Set can still leave a group with nothing on.
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

ToggleGroup::~ToggleGroup() {
    // Writes the pointer directly, since SetGroup would erase from the list being walked.
    for (Toggle* t : toggles_) t->group_ = nullptr;
}

void ToggleGroup::TurnOthersOff(Toggle* keep) {
    // Walks a copy, so joining or leaving the group meanwhile does not disturb the loop.
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != keep) t->SetIsOn(false);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

Component* Toggle::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

Component* ToggleGroup::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine

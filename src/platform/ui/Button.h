#pragma once
// A pressable widget: onClick runs when a press is released over it without turning into a
// drag (so a scroll list's buttons do not fire while the list is dragged).
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;
    Component* CloneInto(GameObject& copy) const override;

    void OnPointerClick(PointerEventData& e) override { Press(); }
    // Clicks as the player would; nothing when not interactable.
    void Press() {
        if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
    }
};

} // namespace engine

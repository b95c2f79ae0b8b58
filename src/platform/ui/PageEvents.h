#pragma once
// Shown and hidden notifications of a page or popup, for code that reacts to a page without
// being a component on it (the back-key stack pushes a page's close action when it is shown
// and drops it when it is hidden). Raised from the page's own OnEnable and OnDisable.
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class PageEvents : public UiBehaviour {
public:
    UiEvent<> onShown;
    UiEvent<> onHidden;

    Component* CloneInto(GameObject& copy) const override;
    void OnEnable() override { onShown.Invoke(); }
    void OnDisable() override { onHidden.Invoke(); }
};

} // namespace engine

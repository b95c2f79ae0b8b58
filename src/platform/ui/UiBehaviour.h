#pragma once
// Base of every UI component. The UI's walks (drawing, hit-testing, layout) look at each
// object's components once and sort them by kind, without a chain of casts per object.
#include "platform/core/Component.h"

namespace engine {

class RectTransform;

enum class UiKind { Rect, Canvas, CanvasGroup, Mask, Graphic, Other };

class UiBehaviour : public Component {
public:
    virtual UiKind uiKind() const { return UiKind::Other; }
    // The object's layout rectangle (added on first use when missing).
    RectTransform* rectTransform();

private:
    RectTransform* rect_ = nullptr;
};

} // namespace engine

#pragma once
// Base of every UI component. The UI's walks (drawing, hit-testing, layout) look at each
// object's components once and sort them by kind, without a chain of casts per object.
// Widgets point at each other through UiRef, which reads as null once the other component is
// gone, so pages can be destroyed in any order.
#include <cstdint>

#include "platform/core/Component.h"

namespace engine {

class RectTransform;
class GameObject;
class UiCloneMap;

// A component that template copies (Ui::Instantiate) can duplicate. UI components all are;
// a game component opts in by implementing it.
class Cloneable {
public:
    virtual ~Cloneable() = default;
    // Adds a copy of this component's settings to `copy` (not its listeners, not its running
    // state) and returns it.
    virtual Component* CloneInto(GameObject& copy) const = 0;
    // Points the copy's references into the copied hierarchy at their copies.
    virtual void RemapAfterClone(const UiCloneMap& map) {}
};

enum class UiKind { Rect, Canvas, CanvasGroup, Mask, Graphic, Selectable, Other };

class UiBehaviour : public Component, public Cloneable {
public:
    UiBehaviour();
    // A copy is a new component with its own identity (used by CloneInto).
    UiBehaviour(const UiBehaviour& other);
    // Tells the UI runtime to drop any reference to this component (pressed pointers, tweens).
    ~UiBehaviour() override;

    virtual UiKind uiKind() const { return UiKind::Other; }
    // The object's layout rectangle (added on first use when missing).
    RectTransform* rectTransform();

    uint64_t serial() const { return serial_; }
    // Whether the component at `p` is still the one that had `serial`.
    static bool IsAlive(const UiBehaviour* p, uint64_t serial);

private:
    RectTransform* rect_ = nullptr;
    uint64_t serial_;
};

// A pointer to another UI component that turns null when that component is destroyed.
template <typename T>
class UiRef {
public:
    UiRef() = default;
    UiRef(T* p) : p_(p), serial_(p ? static_cast<const UiBehaviour*>(p)->serial() : 0) {}
    T* get() const { return p_ && UiBehaviour::IsAlive(p_, serial_) ? p_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* o) const { return get() == o; }

private:
    T* p_ = nullptr;
    uint64_t serial_ = 0;
};

} // namespace engine

/*
 * Keeps a canvas registered with its world's UiSystem while it is enabled, and reports changes of
 * sort order there. The registered_ flag ties enabling, disabling and destruction together.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiClone.h"

namespace engine {

void Canvas::Awake() {
    // A root canvas spans the whole reference screen unless placed otherwise.
    if (!gameObject()->transform()->parent() && !gameObject()->GetComponent<RectTransform>()) rectTransform()->Stretch();
}

bool Canvas::IsLayerRoot() const { return overrideSorting || !gameObject()->transform()->parent(); }

void Canvas::SetSortOrder(int order) {
    sortOrder_ = order;
    // An unregistered canvas only stores the order.
    if (registered_) UiSystem::Of(world()).CanvasOrderChanged();
}

void Canvas::OnEnable() {
    UiSystem::Of(world()).RegisterCanvas(this);
    registered_ = true;
}

void Canvas::OnDisable() {
    // Find may return null, so a missing UiSystem is tolerated here.
    if (UiSystem* ui = UiSystem::Find(world())) ui->UnregisterCanvas(this);
    registered_ = false;
}

Canvas::~Canvas() {
    // After OnDisable the flag is false, so nothing is unregistered twice.
    if (registered_ && gameObject())
        if (UiSystem* ui = UiSystem::Find(world())) ui->UnregisterCanvas(this);
}

Component* Canvas::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

Component* CanvasGroup::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

Component* RectMask::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine

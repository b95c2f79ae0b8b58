/*
 * Registers an enabled component with its world's event system as a touch receiver, and answers
 * hit tests from the object's rectangle.
 */
#include "platform/ui/TouchArea.h"

#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiClone.h"

namespace engine {

void TouchArea::Awake() {
    // The first rectTransform() call adds the missing rectangle; one that already exists keeps its
    // size.
    if (!gameObject()->GetComponent<RectTransform>()) rectTransform()->Stretch();
}

void TouchArea::OnEnable() { UiSystem::Of(world()).events().RegisterTouchArea(this); }

void TouchArea::OnDisable() {
    if (UiSystem* ui = UiSystem::Find(world())) ui->events().UnregisterTouchArea(this);
}

bool TouchArea::Contains(vec2 p) { return rectTransform()->ContainsWorldPoint(p); }

Component* TouchArea::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine

/*
 * Turns raw pointer events into calls on UI handlers and touch areas. A press is resolved once, in
 * Began, to a press handler and a drag handler, or to a touch area if no UI was hit; later moves
 * and the release go to those same targets, kept per pointer id in pointers_. Process runs the
 * events in order and then sends holds for fingers that did not move. Handlers can disable or
 * destroy objects, so targets are tested with Usable before they are called.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/TouchArea.h"
#include "platform/ui/UiSystem.h"

namespace engine {

PointerHandler* EventSystem::AsHandler(UiBehaviour* c) { return dynamic_cast<PointerHandler*>(c); }

namespace {
// Destroyed objects stay in memory until the end of the frame; they get no more events.
bool Usable(const UiBehaviour* c) { return c && c->isActiveAndEnabled() && !c->gameObject()->IsDestroyed(); }
} // namespace

// Climbs from the hit object to the root and returns the first active component that wants this
// kind of input. Press and drag are looked up separately, so a button inside a scroll list can
// take the press while the list takes the drag.
UiBehaviour* EventSystem::FindHandler(GameObject* from, bool wantDrag) const {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            auto* ub = dynamic_cast<UiBehaviour*>(c.get());
            if (!ub || !ub->isActiveAndEnabled()) continue;
            if (PointerHandler* h = AsHandler(ub); h && (wantDrag ? h->WantsDrag() : h->WantsPress())) return ub;
        }
    }
    return nullptr;
}

TouchArea* EventSystem::TouchAreaAt(vec2 ref) const {
    // Backwards, so where areas overlap the one registered last wins.
    for (auto it = touchAreas_.rbegin(); it != touchAreas_.rend(); ++it)
        if (Usable(*it) && (*it)->Contains(ref)) return *it;
    return nullptr;
}

void EventSystem::RegisterTouchArea(TouchArea* t) {
    if (std::find(touchAreas_.begin(), touchAreas_.end(), t) == touchAreas_.end()) touchAreas_.push_back(t);
}

void EventSystem::UnregisterTouchArea(TouchArea* t) { std::erase(touchAreas_, t); }

// Clears the raw pointers kept here to a component, so it has to run before that component's
// memory is released.
void EventSystem::Forget(const UiBehaviour* c) {
    std::erase(touchAreas_, c);
    for (auto& [id, p] : pointers_) {
        if (p.press == c) p.press = nullptr;
        if (p.drag == c) p.drag = nullptr;
        if (p.touch == c) p.touch = nullptr;
    }
}

bool EventSystem::IsPointerOverUi() const {
    // A pointer held on a touch area does not count as being over the UI.
    return std::any_of(pointers_.begin(), pointers_.end(), [](const auto& kv) { return kv.second.press || kv.second.drag; });
}

void EventSystem::Began(const PointerEvent& e) {
    if (pointers_.count(e.id)) {
        // A press without a release (a lost window event): finish the old one first.
        Ended(PointerEvent{e.id, PointerPhase::Ended, pointers_[e.id].data.screenPosition});
    }
    Pointer p;
    p.data.pointerId = e.id;
    p.data.screenPosition = e.position;
    p.data.position = p.data.pressPosition = ui_.ScreenToReference(e.position);
    UiSystem::Hit hit = ui_.Raycast(p.data.position);
    if (hit.object) {
        p.press = FindHandler(hit.object, false);
        p.drag = FindHandler(hit.object, true);
        // Stored before any handler is called, so that Forget can reach these targets if a handler
        // removes one of them.
        Pointer& stored = pointers_[e.id] = p;
        if (Usable(stored.press)) AsHandler(stored.press)->OnPointerDown(stored.data);
        if (Usable(stored.drag)) AsHandler(stored.drag)->OnInitializePotentialDrag(stored.data);
        return;
    }
    p.touch = TouchAreaAt(p.data.position);
    Pointer& stored = pointers_[e.id] = p;
    if (stored.touch) stored.touch->onPress.Invoke(e.position);
}

void EventSystem::Moved(const PointerEvent& e) {
    auto it = pointers_.find(e.id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    vec2 ref = ui_.ScreenToReference(e.position);
    // Has to come before position is overwritten, since it is the step from the previous event.
    p.data.delta = ref - p.data.position;
    p.data.position = ref;
    p.data.screenPosition = e.position;
    p.movedThisFrame = true;
    if (p.touch) {
        if (Usable(p.touch)) p.touch->onHold.Invoke(e.position);
        return;
    }
    if (p.press) {
        UiSystem::Hit hit = ui_.Raycast(ref);
        // Looked up anew on each move, so a handler can tell when the finger slides off it and
        // back on.
        p.data.insidePressTarget = hit.object && FindHandler(hit.object, false) == p.press;
        if (Usable(p.press)) AsHandler(p.press)->OnPointerMove(p.data);
    }
    // Measured from the press point and not from the last move, so many small steps add up to a
    // drag. Once begun, the drag continues even if the finger returns.
    if (Usable(p.drag) && !p.data.dragging && glm::length(ref - p.data.pressPosition) >= dragThreshold) {
        p.data.dragging = true;
        // This is what keeps a release after a drag from also clicking.
        p.data.eligibleForClick = false;
        AsHandler(p.drag)->OnBeginDrag(p.data);
    }
    if (p.data.dragging && Usable(p.drag)) AsHandler(p.drag)->OnDrag(p.data);
}

void EventSystem::Ended(const PointerEvent& e) {
    auto it = pointers_.find(e.id);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    // The entry is removed before the callbacks, so they already see this pointer as released.
    // They work on the copy in p.
    pointers_.erase(it);
    vec2 ref = ui_.ScreenToReference(e.position);
    p.data.delta = ref - p.data.position;
    p.data.position = ref;
    p.data.screenPosition = e.position;
    if (p.touch) {
        if (Usable(p.touch)) p.touch->onRelease.Invoke(e.position);
        return;
    }
    // Handlers may hide or destroy each other: each is checked again right before its call.
    if (p.data.dragging && Usable(p.drag)) AsHandler(p.drag)->OnEndDrag(p.data);
    if (Usable(p.press)) {
        UiSystem::Hit hit = ui_.Raycast(ref);
        // Compares handlers and not hit objects, so a release over a button's label still counts
        // as over the button.
        bool over = hit.object && FindHandler(hit.object, false) == p.press;
        p.data.insidePressTarget = over;
        AsHandler(p.press)->OnPointerUp(p.data);
        // Tested again because OnPointerUp may have disabled or destroyed the target.
        if (over && p.data.eligibleForClick && Usable(p.press)) AsHandler(p.press)->OnPointerClick(p.data);
    }
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    // Cleared once per call, so the flag covers all the events of this batch.
    for (auto& [id, p] : pointers_) p.movedThisFrame = false;
    for (const PointerEvent& e : events) {
        switch (e.phase) {
        case PointerPhase::Began: Began(e); break;
        case PointerPhase::Moved: Moved(e); break;
        case PointerPhase::Ended: Ended(e); break;
        }
    }
    // A finger held still still "holds" every frame.
    std::vector<std::pair<TouchArea*, vec2>> holds;
    for (auto& [id, p] : pointers_)
        if (Usable(p.touch) && !p.movedThisFrame) holds.emplace_back(p.touch, p.data.screenPosition);
    for (auto& [area, pos] : holds) area->onHold.Invoke(pos);
}

} // namespace engine

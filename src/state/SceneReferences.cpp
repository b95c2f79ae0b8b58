/*
 * Records each registry field a scene fills, so that teardown can empty those still holding the
 * recorded object.
 */
#include "state/SceneReferences.h"

#include "platform/core/GameObject.h"

engine::GameObject* SceneReferences::Publish(engine::GameObject** slot, engine::GameObject* object) {
    // A null slot is not recorded, so OnDestroy can dereference each entry.
    if (!slot) return object;
    *slot = object;
    published_.emplace_back(slot, object);
    return object;
}

void SceneReferences::OnDestroy() {
    for (auto& [slot, object] : published_)
        if (*slot == object) *slot = nullptr;
    published_.clear();
}

SceneReferences* SceneReferences::On(engine::GameObject* holder) {
    if (auto* refs = holder->GetComponent<SceneReferences>()) return refs;
    return holder->AddComponent<SceneReferences>();
}

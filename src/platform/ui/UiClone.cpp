/*
 * Copies an object tree in two passes. CopyObject walks the source depth first, creating objects,
 * cloning components and recording each original with its copy in the map. Once the whole tree
 * exists, Instantiate lets each copied component swap its references through that map, then places
 * the root and restores its active state.
 */
#include "platform/ui/UiClone.h"

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

GameObject* CopyObject(const GameObject& src, Transform* parent, UiCloneMap& map, std::vector<std::pair<Cloneable*, Component*>>& copies,
                       bool root) {
    World& world = src.world();
    GameObject* dst = world.CreateObject(src.name(), parent);
    // The root stays hidden until every component and reference is in place, so Awake and
    // OnEnable see a finished copy.
    if (root) dst->SetActive(false);
    else dst->SetActive(src.activeSelf());
    dst->layer = src.layer;
    dst->tag = src.tag;
    const Transform* st = src.transform();
    Transform* dt = dst->transform();
    dt->SetLocalPosition(st->localPosition());
    dt->SetLocalRotation(st->localRotation());
    dt->SetLocalScale(st->localScale());
    map.objects[&src] = dst;
    for (Component* c : src.GetComponents<Component>()) {
        if (auto* cl = dynamic_cast<const Cloneable*>(c)) {
            // A Cloneable that returns nothing is bookkeeping that the copy makes for itself.
            if (Component* copy = cl->CloneInto(*dst)) {
                copy->SetEnabled(c->enabled());
                map.components[c] = copy;
                if (auto* ccl = dynamic_cast<Cloneable*>(copy)) copies.emplace_back(ccl, copy);
            }
            continue;
        }
        // Shared by all calls, so a component type is reported once per run, naming only the first
        // object it was met on.
        static std::set<std::string> warned;
        std::string type = typeid(*c).name();
        if (warned.insert(type).second)
            LOGW("UI") << "template copy of " << src.name() << " leaves out a component that cannot be copied (" << type
                       << "); implement Cloneable or build the template with UiTemplate";
    }
    for (Transform* child : st->children()) {
        // Children already marked destroyed may still be listed under their parent; copying them
        // would bring them back.
        if (child->gameObject()->IsDestroyed()) continue;
        CopyObject(*child->gameObject(), dt, map, copies, false);
    }
    return dst;
}

} // namespace

namespace Ui {

GameObject* Instantiate(const GameObject& original, Transform* parent, vec3 localPosition) {
    UiCloneMap map;
    std::vector<std::pair<Cloneable*, Component*>> copies;
    GameObject* root = CopyObject(original, parent, map, copies, true);
    // Remapping waits for the full tree because a component can refer to one that is copied after
    // it, such as a parent pointing at a child.
    for (auto& [cl, comp] : copies) cl->RemapAfterClone(map);
    root->transform()->SetLocalPosition(localPosition);
    root->SetActive(original.activeSelf());
    return root;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Instantiate(original, parent, original.transform()->localPosition());
}

} // namespace Ui

// Runs the builder instead of cloning, so there is nothing to remap; a builder may return null,
// which is passed on.
GameObject* UiTemplate::Instantiate(Transform* parent, vec3 localPosition) const {
    if (!build_) return nullptr;
    GameObject* obj = build_(parent);
    if (obj) obj->transform()->SetLocalPosition(localPosition);
    return obj;
}

} // namespace engine

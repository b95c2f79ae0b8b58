/*
 * Keeps a tree of poses in which local values are the source and world values are a cache. Setters
 * write local values and mark the subtree stale; world reads go through Refresh, which brings the
 * parent up to date first. World setters convert into the parent's space and then store a local
 * value. SetParent relinks both sides of the tree and passes the new parent's active state on to
 * the owner.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"

namespace engine {

// Scale applies first, then rotation, then translation: with scale 2, no rotation and x position
// 5, local x 1 lands at 7.
mat4 Transform::LocalMatrix() const {
    mat4 m = glm::translate(mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

void Transform::MarkSubtreeStale() {
    stale_ = true;
    for (Transform* c : children_)
        if (!c->stale_) c->MarkSubtreeStale();
}

void Transform::Refresh() const {
    if (parent_) {
        // This call must come first: it refreshes a stale parent, so the parent's cached rotation
        // and scale read below are current.
        const mat4& pw = parent_->LocalToWorldMatrix();
        world_ = pw * LocalMatrix();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = LocalMatrix();
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    // Only this object's flag is cleared; its children stay stale until they are read themselves.
    stale_ = false;
}

mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

// Needs only the parent's matrix, so reading a position does not rebuild this object's own cache.
vec3 Transform::position() const {
    return parent_ ? vec3(parent_->LocalToWorldMatrix() * vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(const vec3& p) {
    SetLocalPosition(parent_ ? vec3(parent_->WorldToLocalMatrix() * vec4(p, 1.0f)) : p);
}

quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (stale_) Refresh();
    return worldRotation_;
}

void Transform::SetRotation(const quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkStale();
}

vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (stale_) Refresh();
    return worldScale_;
}

vec3 Transform::TransformPoint(const vec3& p) const { return vec3(LocalToWorldMatrix() * vec4(p, 1.0f)); }
vec3 Transform::InverseTransformPoint(const vec3& p) const { return vec3(WorldToLocalMatrix() * vec4(p, 1.0f)); }
vec3 Transform::TransformDirection(const vec3& d) const { return rotation() * d; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    LD_ASSERT(!newParent || (newParent != this && !newParent->IsChildOf(this)), "an object cannot become its own descendant");
    LD_ASSERT(!newParent || &newParent->gameObject()->world() == &owner_->world(), "an object's parent belongs to another world");
    // Refuses a cycle even where the assertion does not halt; a cycle would make the walks up and
    // down the tree endless.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // no cycles
    // The world pose is read before relinking, because afterwards it would be computed from the
    // new parent.
    vec3 wp = position();
    quat wr = rotation();
    vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    MarkSubtreeStale();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        vec3 ps = parent_ ? parent_->lossyScale() : vec3(1.0f);
        // Divides out the parent's scale per axis: world 6 under a parent of 2 gives local 3. An
        // axis with parent scale 0 takes the world value unchanged.
        SetLocalScale(vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // A root has no parent to switch it off, so it counts as having an active one.
    owner_->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the index counts the other siblings: among three children, any
    // index above 2 means last.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        // Needed to end the loop: npos + 1 wraps to 0, which would leave the path unchanged.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path matches nothing rather than this object.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// Searches a child's whole branch before its next sibling, so a deep match in the first branch
// beats a direct child further on.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

// The walk starts at this object, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

} // namespace engine

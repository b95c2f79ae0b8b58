#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// Rotations read back as Euler angles in degrees normalised to [0, 360).
// The world pose (matrix, rotation, scale) is cached and rebuilt only after this object or an
// ancestor moved: a change marks the subtree below it stale, and the next read rebuilds the
// chain from the nearest fresh ancestor down, with the same arithmetic as a fresh walk, so a
// cached pose is bit for bit the one a full rebuild would give.
#include <string_view>
#include <vector>

#include "platform/core/Mathf.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const vec3& p) {
        localPosition_ = p;
        MarkStale();
    }
    quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const quat& q) {
        localRotation_ = glm::normalize(q);
        MarkStale();
    }
    vec3 localEulerAngles() const { return Mathf::QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const vec3& degrees) {
        localRotation_ = Mathf::EulerToQuat(degrees);
        MarkStale();
    }
    vec3 localScale() const { return localScale_; }
    void SetLocalScale(const vec3& s) {
        localScale_ = s;
        MarkStale();
    }

    vec3 position() const;
    void SetPosition(const vec3& p);
    quat rotation() const;
    void SetRotation(const quat& q);
    vec3 eulerAngles() const { return Mathf::QuatToEuler(rotation()); }
    void SetEulerAngles(const vec3& degrees) { SetRotation(Mathf::EulerToQuat(degrees)); }
    vec3 lossyScale() const;

    mat4 LocalMatrix() const;
    const mat4& LocalToWorldMatrix() const {
        if (stale_) Refresh();
        return world_;
    }
    mat4 WorldToLocalMatrix() const;
    vec3 TransformPoint(const vec3& p) const;
    vec3 InverseTransformPoint(const vec3& p) const;
    vec3 TransformDirection(const vec3& d) const;
    vec3 forward() const { return rotation() * vec3(0, 0, 1); }
    vec3 right() const { return rotation() * vec3(1, 0, 0); }
    vec3 up() const { return rotation() * vec3(0, 1, 0); }
    void Translate(const vec3& delta) {
        localPosition_ += delta;
        MarkStale();
    }
    // Rotates by Euler degrees about the object's own axes.
    void Rotate(const vec3& degrees) { SetLocalRotation(localRotation_ * Mathf::EulerToQuat(degrees)); }

    Transform* parent() const { return parent_; }
    // Moves this object under a new parent (nullptr: a root). With worldPositionStays the world
    // pose is kept and the local one recomputed; otherwise the local pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A direct child by name, or a path of names below this one ("Panel/Button/Text").
    Transform* Find(std::string_view path) const;
    // The first descendant with this name, depth first in child order.
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    friend class World;
    // Marks this pose and every descendant's stale. A stale object's descendants are all stale
    // already (a pose is only rebuilt after its parent's), so the walk stops there.
    void MarkStale() {
        if (!stale_) MarkSubtreeStale();
    }
    void MarkSubtreeStale();
    // Rebuilds the cached world pose from the parent's (rebuilding that first when stale).
    void Refresh() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    vec3 localPosition_{0.0f};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1.0f};
    mutable mat4 world_{1.0f};
    mutable quat worldRotation_{1, 0, 0, 0};
    mutable vec3 worldScale_{1.0f};
    mutable bool stale_ = true;
};

} // namespace engine

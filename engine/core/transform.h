#pragma once

#include "engine/core/block_pool.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;

// Position and scale of an object relative to its parent, and its place among siblings.
// World position = parent's world position + parent's world scale * local position.
// Rotation is a drawing angle only; it does not turn children.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position);
    Vec3 position() const;
    void SetPosition(Vec3 position);
    void Translate(Vec3 delta) { SetLocalPosition(localPosition_ + delta); }

    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);
    Vec3 lossyScale() const;

    // Degrees about the view axis, applied to this object's own drawing.
    float localRotation = 0;

    GameObject* parent() const { return parent_; }
    // Re-parents the object; with keepWorldPosition its world position stays where it was.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    void DetachFromParent() { SetParent(nullptr); }

    const PoolVector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const GameObject& ancestor) const;

    GameObject& gameObject() const { return *owner_; }

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_;
    GameObject* parent_ = nullptr;
    PoolVector<GameObject*> children_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine

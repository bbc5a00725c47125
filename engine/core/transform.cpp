#include "engine/core/transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    const Transform& p = parent_->transform();
    return p.position() + Scale(p.lossyScale(), localPosition_);
}

void Transform::SetPosition(Vec3 position) {
    if (!parent_) {
        localPosition_ = position;
        return;
    }
    const Transform& p = parent_->transform();
    Vec3 scale = p.lossyScale();
    Vec3 offset = position - p.position();
    // A zero scale cannot be inverted; keep the offset unscaled rather than divide by zero.
    auto div = [](float v, float s) { return s == 0 ? v : v / s; };
    localPosition_ = {div(offset.x, scale.x), div(offset.y, scale.y), div(offset.z, scale.z)};
}

void Transform::SetLocalScale(Vec3 scale) {
    if (std::memcmp(&scale, &localScale_, sizeof scale) == 0) return;
    localScale_ = scale;
    owner_->scene().NoteChange(*owner_);
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return Scale(parent_->transform().lossyScale(), localScale_);
}

void Transform::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // Refuse cycles: an object cannot become a child of its own descendant.
    for (GameObject* p = parent; p; p = p->transform().parent_)
        if (p == owner_) return;
    owner_->scene().NoteMove(*owner_, parent);
    Vec3 world = position();
    if (parent_) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), owner_), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->transform().children_.push_back(owner_);
    owner_->RefreshShown();
    // Under a shown parent, a waiting component may now be startable; in a hidden tree none
    // of its own can be, nor in a tree without any (an object just made).
    if (owner_->activeInHierarchy() && (!owner_->components_.empty() || !children_.empty()))
        owner_->scene().startsDue_ = true;
    if (keepWorldPosition) SetPosition(world);
}

GameObject* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->transform().children_;
    auto it = std::find(siblings.begin(), siblings.end(), owner_);
    return static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    owner_->scene().NoteChange(*owner_);
    auto& siblings = parent_->transform().children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), owner_), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, owner_);
}

bool Transform::IsChildOf(const GameObject& ancestor) const {
    for (GameObject* p = parent_; p; p = p->transform().parent_)
        if (p == &ancestor) return true;
    return false;
}

}  // namespace engine

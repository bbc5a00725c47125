/*
 * Keeps an object's visibility, name, tag and components in step with its tree and its scene.
 * Names, tags and components are stored on the object before the scene is told, because the scene
 * reads them back from it. Templates are left out of the scene's indexes and component lists.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// Hiding a shown parent passes false to its children: a shown child stores false and goes on down,
// while one already switched off stops the walk there.
void GameObject::RefreshShown(bool parentShown) {
    const bool shown = active_ && parentShown;
    // Unchanged, the children's flags already agree with it.
    if (shown == shownInHierarchy_) return;
    shownInHierarchy_ = shown;
    for (GameObject* child : transform_.children()) child->RefreshShown(shown);
}

void GameObject::RefreshShown() {
    const GameObject* parent = transform_.parent();
    RefreshShown(!parent || parent->shownInHierarchy_);
}

void GameObject::RecordOrigin(const GameObject& original) {
    // A child of a template names the whole template it is part of, not itself.
    const GameObject* source = &original;
    while (source->template_ && source->transform_.parent() &&
           source->transform_.parent()->template_)
        source = source->transform_.parent();
    const std::string& origin =
        !original.templateName_.empty() ? original.templateName_ : source->name_;
    templateName_ = origin;
    // A non-empty name just stored here is what the children take over, so the copied tree shares
    // one origin.
    for (GameObject* child : transform_.children()) child->RecordOrigin(*this);
}

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    std::string old = std::exchange(name_, std::move(name));
    if (!template_) scene_->Rename(*this, old);
}

void GameObject::SetTag(std::string tag) {
    // Retagging appends to the tag's list, so going on with an equal tag would change which object
    // FindWithTag meets first.
    if (tag == tag_) return;
    std::string old = std::exchange(tag_, std::move(tag));
    if (!template_) scene_->Retag(*this, old);
}

void GameObject::SetActive(bool active) {
    if (active != active_) scene_->NoteChange(*this);
    const bool shown = active && !active_;
    active_ = active;
    RefreshShown();
    // Shown inside a hidden tree, none of its components can start yet: showing the tree
    // will say so.
    if (shown && activeInHierarchy()) scene_->startsDue_ = true;
}

void GameObject::Remember(const std::type_info* type, Component* component) const {
    lookups_[nextLookup_] = {type, component};
    nextLookup_ = static_cast<uint8_t>((nextLookup_ + 1) % kLookups);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // A remembered miss would otherwise keep hiding a component added later.
    lookups_ = {};
    nextLookup_ = 0;
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // Must come last: unless awakes are deferred, this runs Awake at once, which may already need
    // the owner and the component list.
    if (!template_) scene_->RegisterComponent(ref);
}

}  // namespace engine

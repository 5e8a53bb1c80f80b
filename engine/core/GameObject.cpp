/*
 * Handles an object's place in the scene: creation, destruction, activation and search by name,
 * with queueing and component registration left to the World. A change of the own flag or of the
 * parent ends in RefreshActiveInHierarchy, which stores the combined state in each object and
 * carries it down the tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/LayoutVersion.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    return World::Get().CreateObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject& object) { object.world_.QueueDestroy(object); }

void GameObject::Destroy(Component& component) { component.gameObject().world_.QueueDestroy(component); }

void GameObject::DontDestroyOnLoad(GameObject& object) { object.transform_.Root().gameObject().persistent_ = true; }

bool GameObject::Persistent() const {
    // The flag counts only on the root, where DontDestroyOnLoad sets it, so a child moved under
    // another root takes on that root's answer.
    const Transform* t = &transform_;
    while (t->Parent() != nullptr) t = t->Parent();
    return t->gameObject().persistent_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    World::CallbackScope scope(world_);  // callbacks on the way may destroy objects of this tree
    activeSelf_ = active;
    LayoutVersion::Bump();
    RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before Register, so gameObject() is valid once the world knows the component.
    c.owner_ = this;
    components_.push_back(std::move(component));
    world_.Register(c);
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.Parent();
    // Reads the parent's stored state, so a parent has to be updated before its children.
    const bool now = activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
    // An unchanged state ends the walk here: below an object that is switched off itself, nothing
    // changes.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    world_.OnHierarchyActiveChanged(*this);
    const std::vector<Transform*> children = transform_.Children();  // callbacks may change them
    for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

// The object itself is not tested, and a match deep under the first child wins over a second
// direct child.
GameObject* GameObject::FindChild(const std::string& name) const {
    for (const Transform* child : transform_.Children()) {
        if (child->gameObject().name_ == name) return &child->gameObject();
        if (GameObject* deeper = child->gameObject().FindChild(name)) return deeper;
    }
    return nullptr;
}

}  // namespace engine

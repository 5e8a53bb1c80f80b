#pragma once
// A named object in the scene with a transform, children and components.
// Objects are created into the running world and destroyed at the end of the
// frame in which Destroy was called.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject : public Object {
public:
    // Creates an active object in the running world, under parent when given.
    static GameObject& Create(std::string name, GameObject* parent = nullptr);
    static GameObject& Create(std::string name, Transform& parent) { return Create(std::move(name), &parent.gameObject()); }
    // Destroyed at the end of the frame, with its children and components (called
    // from outside any frame or callback, e.g. by a tool, at once).
    static void Destroy(GameObject& object);
    static void Destroy(Component& component);
    // The object's root survives scene loads.
    static void DontDestroyOnLoad(GameObject& object);

    ~GameObject() override;

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] World& world() const { return world_; }

    void SetActive(bool active);
    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    [[nodiscard]] bool IsDestroyed() const { return destroyed_; }
    [[nodiscard]] bool Persistent() const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) return t;
        }
        return nullptr;
    }

    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }

    // Into a list the caller keeps (cleared first), so hot paths reuse its room.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) out.push_back(t);
        }
    }

    // The first component of type T for which pred holds, or null.
    template <typename T, typename Pred>
    [[nodiscard]] T* FindComponent(Pred&& pred) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_ && pred(*t)) return t;
        }
        return nullptr;
    }

    // This object first, then its parents.
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->Parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    // Depth-first in hierarchy order, this object first.
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(*this, includeInactive, out);
        return out;
    }

    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        return FindInChildren<T>(*this, includeInactive);
    }

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Child by name, searched depth-first; nullptr when absent.
    [[nodiscard]] GameObject* FindChild(const std::string& name) const;

private:
    friend class World;
    friend class Transform;

    GameObject(World& world, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    template <typename T>
    static void CollectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !go.activeInHierarchy_) return;
        for (const auto& c : go.components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) out.push_back(t);
        }
        for (const Transform* child : go.transform_.Children()) CollectInChildren<T>(child->gameObject(), includeInactive, out);
    }

    template <typename T>
    static T* FindInChildren(const GameObject& go, bool includeInactive) {
        if (!includeInactive && !go.activeInHierarchy_) return nullptr;
        if (T* t = go.FindComponent<T>([](const T&) { return true; })) return t;
        for (const Transform* child : go.transform_.Children()) {
            if (T* t = FindInChildren<T>(child->gameObject(), includeInactive)) return t;
        }
        return nullptr;
    }

    World& world_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;  // root marked to survive scene loads
};

}  // namespace engine

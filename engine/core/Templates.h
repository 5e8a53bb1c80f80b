#pragma once
// Templates (prefabs): named factories that build a tree of objects.
// Instantiate builds the tree in one construction scope, so Awake runs after
// the whole tree exists, as for a copied template.
#include <functional>
#include <string>

namespace engine {

class GameObject;

using Template = std::function<GameObject&(GameObject* parent)>;

class Templates {
public:
    static void Register(const std::string& name, Template factory);
    [[nodiscard]] static bool Has(const std::string& name);
    // Null (and a log line) for an unknown name.
    static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
    static GameObject& Instantiate(const Template& factory, GameObject* parent = nullptr);
    static void Clear();
};

}  // namespace engine

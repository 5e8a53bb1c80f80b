/*
 * Keeps named factories in one process-wide map and runs them to build object trees. Both forms of
 * Instantiate end in the same construction scope. The map has no lock.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::map<std::string, Template>& Registry() {
    static std::map<std::string, Template> registry;
    return registry;
}
}  // namespace

// Registering a name again replaces its factory.
void Templates::Register(const std::string& name, Template factory) { Registry()[name] = std::move(factory); }

bool Templates::Has(const std::string& name) { return Registry().count(name) != 0; }

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
    const auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Unknown template '" + name + "'");
        return nullptr;
    }
    // Running a copy keeps the callable alive even if the factory replaces its own entry or clears
    // the map.
    const Template factory = it->second;  // the factory may register templates
    return &Instantiate(factory, parent);
}

GameObject& Templates::Instantiate(const Template& factory, GameObject* parent) {
    // The scope must stay open until the factory has returned.
    World::ConstructionScope scope(World::Get());
    return factory(parent);
}

void Templates::Clear() { Registry().clear(); }

}  // namespace engine

/*
 * Forwards each static SceneManager call to the World returned by World::Get() and keeps no state
 * of its own, so scene registration, load requests, the active name and the loaded event all
 * belong to that World.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace engine {

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    World::Get().RegisterScene(name, std::move(builder));
}
bool SceneManager::Has(const std::string& name) { return World::Get().HasScene(name); }
bool SceneManager::LoadScene(const std::string& name) { return World::Get().RequestLoad(name); }
std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    return World::Get().RequestLoadAsync(name);
}
const std::string& SceneManager::ActiveSceneName() { return World::Get().ActiveSceneName(); }
EventSink<const std::string&>& SceneManager::SceneLoaded() { return World::Get().SceneLoaded(); }

}  // namespace engine

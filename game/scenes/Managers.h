#pragma once
// The long-lived managers (game, audio, themes, messages, ads, desktop keys) on
// one object that survives scene loads. The first scene creates them; a
// scene started directly (--scene) creates them when none exist yet.
namespace engine {
class GameObject;
}

namespace game {

class Managers {
public:
    // The managers' object: the one that lives on, or one made now (its
    // components wake once the scene is built, so builders take them from it).
    static engine::GameObject& Ensure();
};

}  // namespace game

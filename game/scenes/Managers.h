#pragma once
// The long-lived managers (game, audio, themes, messages, ads, desktop keys) on
// one object that survives scene loads. The first scene creates them; a
// scene started directly (--scene) creates them when none exist yet.
namespace engine {
class GameObject;
}

namespace game {

class ThemeManager;

class Managers {
public:
    // What a scene builder hands on: made now or living on. Components made
    // now wake once the scene is built, so builders take them from here.
    struct Live {
        engine::GameObject* object = nullptr;  // the managers' object
        ThemeManager* themes = nullptr;        // the scene's colour themes
    };
    static Live Ensure();
};

}  // namespace game

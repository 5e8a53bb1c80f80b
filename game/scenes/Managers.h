#pragma once
// The long-lived managers (game, audio, themes, messages, ads, desktop keys) on
// one object that survives scene loads. The first scene creates them; a
// scene started directly (--scene) creates them when none exist yet.
namespace game {

class Managers {
public:
    static void Ensure();
};

}  // namespace game

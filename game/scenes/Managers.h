#pragma once
// The long-lived managers (game, audio, themes, messages, cloud save, ads,
// desktop keys) on one object that survives scene loads. The first scene
// creates them; a scene started directly (--scene) creates them when none
// exist yet. Scene builders hand what each component needs from the set.
#include "engine/core/Object.h"

namespace game {

class AdsManager;
class AudioManager;
class CloudSaveManager;
class GameManager;
class MessagesManager;
class ThemeManager;

struct ManagerSet {
    engine::Ref<GameManager> game;
    engine::Ref<AudioManager> audio;
    engine::Ref<MessagesManager> messages;
    engine::Ref<CloudSaveManager> cloud;
    engine::Ref<AdsManager> ads;
    engine::Ref<ThemeManager> themes;  // the scene's colour themes
};

class Managers {
public:
    // Creates the managers unless they exist, and returns them.
    static ManagerSet Ensure();
};

}  // namespace game

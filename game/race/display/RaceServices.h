#pragma once
// What the race display's components work with, handed over by the scene
// builder once the race exists (GameUI passes it on to the parts it owns).
// Any may be missing (tests, previews): then that part is left out.
#include "engine/core/Object.h"

namespace game {

class AdsManager;
class Cars;
class CloudSaveManager;
class Game;
class GameManager;
class ThemeManager;
class Tracks;

struct RaceServices {
    engine::Ref<Game> race;
    engine::Ref<Tracks> tracks;
    engine::Ref<Cars> cars;
    engine::Ref<GameManager> manager;  // coins, the messages' pause
    engine::Ref<AdsManager> ads;
    engine::Ref<CloudSaveManager> cloud;
    engine::Ref<ThemeManager> themes;
};

}  // namespace game

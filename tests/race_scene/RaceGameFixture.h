/*
 * Sets up a complete small race in code, so tests can drive the race controller without a scene
 * file or a screen. StartRace turns the track and car data into named templates, fills a catalogue
 * that refers to them by those names, selects the track in the preferences and then adds the
 * controller with its services. Data is copied along the way, so a test changes the car data and
 * the track price before that call. Managers the race should know must exist by then too, as their
 * instances are looked up once.
 */
#pragma once
// A race scene without the display: physics, input, the race camera, the
// catalogue components pointed at a fixture track (a rectangle of four
// lanes) and three fixture cars, and the race controller itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "game/ads/AdsManager.h"
#include "game/cloud/CloudSaveManager.h"
#include "game/manager/GameManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/Cars.h"
#include "game/progress/Tracks.h"
#include "game/race/cars/CarButton.h"
#include "game/race/display/RaceServices.h"
#include "game/race/scene/Game.h"
#include "game/race/scene/ThemeManager.h"
#include "tests/race_cars/RaceFixture.h"

namespace game::test {

class RaceGameTest : public RaceTest {
protected:
    void SetUp() override {
        // Preferences live in memory, so a test starts without stored choices and leaves none
        // behind.
        PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        physics = &world.AddSystem<engine::PhysicsSystem>();
        input = &world.AddSystem<engine::InputSystem>();
    }
    void TearDown() override {
        // The world goes first, while the preference store is still in place for objects that use
        // it as they are destroyed.
        world.DestroyAll();
        PreferencesManager::SetStore(nullptr);
    }

    // Lays four lanes into a closed loop: up the left side, across the top, down the right, back
    // along the bottom. The one checkpoint lies halfway down the right side. Each release time
    // schedules one car, independent of maxCars: {0, 1} with 6 gives two cars and a limit of six.
    static TrackData Rectangle(std::vector<float> releaseTimes, int maxCars) {
        nlohmann::json lanes = nlohmann::json::array({StraightLane("a", {-2, -4}, {-2, 4}, {"b"}),
                                                      StraightLane("b", {-2, 4}, {2, 4}, {"c"}),
                                                      StraightLane("c", {2, 4}, {2, -4}, {"d"}),
                                                      StraightLane("d", {2, -4}, {-2, -4}, {"a"})});
        nlohmann::json checkpoints = nlohmann::json::array({{{"position", {2.0, 0.0}}, {"size", {1.2, 0.3}}}});
        TrackData data = TrackFrom(lanes, "a", checkpoints);
        data.maxCars = maxCars;
        data.carConfig.clear();
        for (float t : releaseTimes) data.carConfig.push_back({t, {}});
        return data;
    }

    // Registers the fixture and builds the race on it (the first frame prepares it).
    Game& StartRace(TrackData data, bool practice = false, std::vector<PracticeConfigData> practiceRows = {}) {
        data.practiceConfig = std::move(practiceRows);
        engine::Templates::Register("test:track", MakeTrackTemplate(data));
        for (const char* id : {"A", "B", "C"}) {
            CarData car = carData;
            car.id = id;
            CarTemplateOptions options;
            options.setupButton = [](engine::GameObject& b) { b.AddComponent<CarButton>(); };
            engine::Template inner = MakeCarTemplate(car, options);
            // The car template is captured by value because it outlives this loop. The id is a
            // pointer to a string literal, which stays valid.
            engine::Templates::Register(std::string("test:car-") + id, [inner, id](engine::GameObject* p) -> engine::GameObject& {
                engine::GameObject& g = inner(p);
                g.SetName(id);
                return g;
            });
        }
        auto& catalogue = engine::GameObject::Create("Catalogue");
        Tracks& tracks = catalogue.AddComponent<Tracks>();
        Track t;
        t.id = "fixture";
        t.prefab.name = "test:track";
        t.price = trackPrice;
        // Both lists are emptied so that the fixture track is the sole entry, in the list that
        // decides whether the race is practice.
        tracks.standardTracks.clear();
        tracks.practiceTracks.clear();
        (practice ? tracks.practiceTracks : tracks.standardTracks).push_back(t);
        auto& cars = catalogue.AddComponent<game::Cars>();
        cars.cars.clear();
        for (const char* id : {"A", "B", "C"}) {
            Car c;
            c.id = id;
            c.prefab.name = std::string("test:car-") + id;
            cars.cars.push_back(c);
        }
        // Set before the controller is added, whose first frame looks for the active track.
        PreferencesManager::SetActiveTrack("fixture");
        PreferencesManager::SetGameTutorialSeen(true);
        Game::Services services;
        services.physics = physics;
        services.camera = cameraManager;
        services.tracks = &tracks;
        services.cars = &cars;
        services.manager = GameManager::Instance();
        services.ads = AdsManager::Instance();
        game = &race->AddComponent<Game>(std::move(services));
        Step();
        return *game;
    }

    // Turns seconds into whole frames. Adding a half rounds to the nearest one; plain truncation
    // would drop a frame when the division lands just below a whole number.
    void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f)); }

    // What the scene builder hands the display, from what this test runs.
    static RaceServices DisplayServices(Game& g) {
        RaceServices s;
        s.race = &g;
        s.tracks = Tracks::Instance();
        s.cars = game::Cars::Instance();
        s.manager = GameManager::Instance();
        s.ads = AdsManager::Instance();
        s.cloud = CloudSaveManager::Instance();
        s.themes = ThemeManager::Instance();
        return s;
    }

    // Null until StartRace has run; the controller itself belongs to the race object.
    Game* game = nullptr;
    engine::PhysicsSystem* physics = nullptr;
    engine::InputSystem* input = nullptr;
    CarData carData = TestCar();  // every car of the lineup
    std::int32_t trackPrice = 0;  // the fixture track is free unless a test prices it
};

}  // namespace game::test

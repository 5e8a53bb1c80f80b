#pragma once
// A race scene without the race controller: a world with physics, the race
// camera, a fake controller that records crashes and points (and raises the
// crash event on the first crash, as the real one does) as the race's
// contact reader tells it after each step, and helpers that build tracks and
// cars through their templates.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/data/CarData.h"
#include "game/data/TrackLoader.h"
#include "game/race/cars/CarPrefab.h"
#include "game/race/cars/CarTemplate.h"
#include "game/race/cars/RaceContacts.h"
#include "game/race/cars/RaceController.h"
#include "game/race/scene/CameraManager.h"
#include "game/race/track/Path.h"
#include "game/race/track/TrackPrefab.h"
#include "game/race/track/TrackTemplate.h"
#include "tests/support/WorldFixture.h"

namespace game::test {

class FakeRace : public IRaceController {
public:
    FakeRace() { RaceController::Claim(*this); }
    ~FakeRace() override { RaceController::Release(*this); }
    FakeRace(const FakeRace&) = delete;
    FakeRace& operator=(const FakeRace&) = delete;

    void Crashed(const engine::ContactPoint2D& contact) override {
        crashes.push_back(contact.point);
        if (!gameOver) {
            gameOver = true;
            RaceController::ReportFirstCrash(*this);
        }
    }
    void Point(engine::Transform& checkpoint, bool otherSide) override {
        points.push_back(&checkpoint);
        otherSides.push_back(otherSide);
    }
    [[nodiscard]] bool IsGameOver() const override { return gameOver; }

    std::vector<engine::Vec2> crashes;
    std::vector<engine::Transform*> points;
    std::vector<bool> otherSides;
    bool gameOver = false;
};

// Draws taken in order from a list (the last one repeats).
inline RandomIndex Draws(std::vector<int> draws) {
    // The queue is shared so that copies of the returned function continue one sequence instead of
    // each starting over. The list must not be empty, since front() is read on every draw.
    auto queue = std::make_shared<std::deque<int>>(draws.begin(), draws.end());
    return [queue](int n) {
        const int v = queue->front();
        if (queue->size() > 1) queue->pop_front();
        // Wraps the draw into the range asked for: with draws {3, 0} and n = 2 the results are 1,
        // 0, 0 and so on. Draws must not be negative and n must be above zero.
        return v % n;
    };
}

// A straight lane as JSON, from a to b (control points at thirds).
inline nlohmann::json StraightLane(const std::string& id, engine::Vec2 a, engine::Vec2 b, std::vector<std::string> next,
                                   bool loop = false) {
    // Thirds make the cubic run evenly along the line: from (-3, 0) to (3, 0) the control points
    // are (-1, 0) and (1, 0).
    const engine::Vec2 c1 = a + (b - a) * (1.0f / 3.0f);
    const engine::Vec2 c2 = a + (b - a) * (2.0f / 3.0f);
    return {{"id", id},
            {"nextPath", next},
            {"loopStart", loop},
            {"splines", {{{"points", {{{"position", {a.x, a.y}}, {"following", {c1.x, c1.y}}},
                                      {{"position", {b.x, b.y}}, {"preceding", {c2.x, c2.y}}}}}}}}};
}

inline TrackData TrackFrom(nlohmann::json lanes, const std::string& start, nlohmann::json checkpoints = nlohmann::json::array()) {
    nlohmann::json j = {{"format", 1}, {"id", "fixture"}, {"name", "Fixture"}, {"startPath", start},
                        {"lanes", std::move(lanes)}, {"checkpoints", std::move(checkpoints)}};
    // Passes through text so that fixture tracks go through the parser. A parse error is a
    // non-fatal failure, and the test carries on with an empty TrackData.
    TrackLoadResult r = ParseTrack(j.dump(), "fixture.json");
    EXPECT_TRUE(r) << r.error;
    return r ? *r.track : TrackData{};
}

inline CarData TestCar() {
    CarData car;
    car.id = "test";
    car.name = "Test";
    return car;  // the built-in defaults: 145 / 20 points per second, ramps 5 and 2, braking 300
}

// Destroys its target during the next frame, the way game code does.
class DestroyInFrame : public engine::Component {
public:
    explicit DestroyInFrame(engine::GameObject& target) : target_(&target) {}
    void Update() override {
        // Clearing the pointer afterwards limits this to one Destroy call, however many frames
        // follow.
        if (target_ != nullptr) engine::GameObject::Destroy(*target_);
        target_ = nullptr;
    }

private:
    engine::GameObject* target_;
};

class RaceTest : public testsupport::WorldTest {
protected:
    RaceTest() {
        engine::Screen::SetSize(1080, 1920);
        engine::GameObject& camera = engine::GameObject::Create("Camera");
        camera.AddComponent<engine::Camera>();
        cameraManager = &camera.AddComponent<CameraManager>(0.45f, 0.75f);
        race = &engine::GameObject::Create("Race");
    }
    // The screen size is static state, so a test that changed it must not leave it to the next
    // one.
    ~RaceTest() override { engine::Screen::SetSize(1080, 1920); }

    TrackPrefab& BuildTrack(const TrackData& data) {
        engine::GameObject& root = engine::Templates::Instantiate(MakeTrackTemplate(data), race);
        return *root.GetComponent<TrackPrefab>();
    }
    CarPrefab& BuildCar(const CarData& car = TestCar()) {
        engine::GameObject& root = engine::Templates::Instantiate(MakeCarTemplate(car), race);
        return *root.GetComponent<CarPrefab>();
    }
    // Finds a lane by its game object's name. An unknown id fails the test but still returns the
    // start path, because a reference has to be returned.
    static Path& Lane(TrackPrefab& track, const std::string& id) {
        for (Path* p : track.Lanes()) {
            if (p->gameObject().Name() == id) return *p;
        }
        ADD_FAILURE() << "no lane " << id;
        return *track.StartPath();
    }

    CameraManager* cameraManager = nullptr;
    engine::GameObject* race = nullptr;
};

class PhysicsRaceTest : public RaceTest {
protected:
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();
    FakeRace fake;
    RaceContacts contacts{physics, fake};
};

}  // namespace game::test

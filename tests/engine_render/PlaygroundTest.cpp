/*
 * Runs the app's test scene on a headless 540 x 960 display and checks how its cars behave over
 * many steps. The fixture builds the scene, then collects the cars and the gate from the root
 * objects. The tests advance the world, inject a finger where needed, and read the counters, held
 * state and positions back.
 */
#include <gtest/gtest.h>

#include "app/TestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "tests/engine_render/RenderFixture.h"

namespace {

using engine::Vec2;

class Playground : public rendertest::RenderTest {
protected:
    Playground() : RenderTest(540, 960) {
        app::BuildTestScene();
        for (engine::GameObject* root : world.RootObjects()) {
            if (auto* car = root->GetComponent<app::PlaygroundCar>()) cars.push_back(car);
            if (auto* g = root->GetComponent<app::PlaygroundGate>()) gate = g;
        }
    }
    // Members are initialised before the constructor's body runs, so input, physics and the empty
    // car list are in place when the scene is built.
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();
    std::vector<app::PlaygroundCar*> cars;
    app::PlaygroundGate* gate = nullptr;
};

TEST_F(Playground, CarsCrossTheGateAndCollide) {
    ASSERT_EQ(cars.size(), 3u);
    ASSERT_NE(gate, nullptr);
    for (int i = 0; i < 600; ++i) {
        Step();
        if (i % 100 == 0) Draw();
    }
    EXPECT_GT(gate->Entries(), 0);
    int collisions = 0;
    for (auto* car : cars) collisions += car->Collisions();
    EXPECT_GT(collisions, 0);
    EXPECT_EQ(collisions % 2, 0);  // each crash is heard by both cars
}

TEST_F(Playground, AFingerHeldOnACarStopsItUntilLifted) {
    Step(2);
    app::PlaygroundCar& car = *cars[0];
    const Vec2 screen = engine::Camera::Main()->WorldToScreenPoint(car.transform().Position());
    input.InjectFingerDown(7, screen);
    // The injected finger is checked only after a step, which gives the world a chance to handle
    // it.
    Step();
    ASSERT_TRUE(car.Held());
    const Vec2 held = car.transform().Position();
    Step(30);
    EXPECT_EQ(car.transform().Position(), held);
    EXPECT_FALSE(cars[1]->Held());
    input.InjectFingerUp(7, screen);
    Step(30);
    EXPECT_FALSE(car.Held());
    EXPECT_GT(Vec2::Distance(car.transform().Position(), held), 0.5f);
}

}  // namespace

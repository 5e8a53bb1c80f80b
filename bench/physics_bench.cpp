// One physics step of a race: 8 moving car bodies and 10 checkpoint triggers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

void PhysicsStepEightCarsTenTriggers(benchmark::State& state) {
    engine::World world;
    auto& physics = world.AddSystem<engine::PhysicsSystem>();
    auto& race = engine::GameObject::Create("Race");
    // The checkpoints and cars are children of this object, so the positions set below are local
    // to a parent scaled to 0.9.
    race.transform().SetLocalScale(0.9f);
    for (int i = 0; i < 10; ++i) {
        auto& cp = engine::GameObject::Create("Checkpoint", &race);
        // 0.628 rad is about a tenth of a turn, so ten triggers go once round an ellipse with
        // half-axes 3 and 6. For i = 5 the angle is 3.14 and the position is close to (-3, 0).
        const float a = static_cast<float>(i) * 0.628f;
        cp.transform().SetLocalPosition({3.0f * std::cos(a), 6.0f * std::sin(a)});
        cp.transform().SetLocalRotation(a * engine::Rad2Deg);
        cp.AddComponent<engine::BoxCollider2D>(engine::Vec2{1.2f, 0.15f}).SetIsTrigger(true);
    }
    std::vector<engine::GameObject*> cars;
    for (int i = 0; i < 8; ++i) {
        auto& car = engine::GameObject::Create("Car", &race);
        auto& body = engine::GameObject::Create("Body", &car);
        body.AddComponent<engine::Rigidbody2D>();
        body.AddComponent<engine::PolygonCollider2D>(std::vector<engine::Vec2>{
            {-0.25f, -0.45f}, {0.25f, -0.45f}, {0.25f, 0.35f}, {0.15f, 0.45f}, {-0.15f, 0.45f}, {-0.25f, 0.35f}});
        // The parent is kept, not the body: the timed loop moves the car, and the rigidbody and
        // its collider follow as a child.
        cars.push_back(&car);
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            // The cars share the checkpoints' ellipse, so they keep passing through the triggers.
            // They sit 0.785 rad apart, an eighth of a turn, and at 1.5 rad/s a lap takes about
            // 4.2 s, or 251 steps.
            const float a = t * 1.5f + static_cast<float>(i) * 0.785f;
            cars[i]->transform().SetLocalPosition({3.0f * std::cos(a), 6.0f * std::sin(a)});
            cars[i]->transform().SetLocalRotation(a * engine::Rad2Deg + 90.0f);
        }
        physics.Step();
    }
    state.counters["bodies"] = static_cast<double>(physics.BodyCount());
}
BENCHMARK(PhysicsStepEightCarsTenTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace

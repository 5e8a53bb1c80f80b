#include "game/race/cars/Autopilot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/race/cars/CarButton.h"
#include "game/race/cars/CarPrefab.h"
#include "game/race/cars/LaneState.h"
#include "game/race/scene/Game.h"

namespace game {

namespace {

struct Walker {
    const LaneState* lane;
    float progress;
    const LaneState* next;  // known next lane, or null
};

}  // namespace

int Autopilot::HeldCars() const {
    return static_cast<int>(std::count_if(drivers.begin(), drivers.end(), [](const Driver& d) { return d.finger >= 0; }));
}

void Autopilot::Predict(const CarPrefab& car, bool held, Plan& plan) const {
    plan.count = 0;
    const CarMotion& m = car.Motion();
    const LaneState* lane = m.Lane();
    if (lane == nullptr || lane->points.empty()) return;
    const CarMotionSettings& s = m.Settings();
    const float step = Horizon / static_cast<float>(Samples - 1);

    std::array<Walker, MaxRoutes> walkers{};
    walkers[0] = {lane, m.Progress(), m.NextLane()};
    int count = 1;
    float speed = m.Speed();
    const float target = held ? s.minSpeed : s.maxSpeed;
    const float rate = (s.maxSpeed - s.minSpeed) * (held ? s.decelerationSpeed : s.accelerationSpeed);
    for (int k = 0; k < Samples; ++k) {
        for (int r = 0; r < count; ++r) {
            Walker& w = walkers[static_cast<std::size_t>(r)];
            plan.routes[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = w.lane->GetPosition(w.progress);
        }
        if (m.Stopping()) speed = std::max(0.0f, speed - s.stoppingSpeed * step);
        else speed = speed < target ? std::min(target, speed + rate * step) : std::max(target, speed - rate * step);
        const int before = count;
        for (int r = 0; r < before; ++r) {
            Walker& w = walkers[static_cast<std::size_t>(r)];
            w.progress += speed * step;
            const float last = static_cast<float>(w.lane->points.size() - 1);
            if (w.progress < last) continue;
            const float over = w.progress - last;
            if (w.next != nullptr) {
                w.lane = w.next;
                w.next = nullptr;
                w.progress = over;
                continue;
            }
            // An unknown branch: follow every way on (as many as there is room for).
            const LaneState* from = w.lane;
            bool first = true;
            for (const LaneState* n : from->nextPath) {
                if (n == nullptr || n->points.empty()) continue;
                if (first) {
                    w = {n, over, nullptr};
                    first = false;
                } else if (count < MaxRoutes) {
                    Route& copy = plan.routes[static_cast<std::size_t>(count)];
                    copy = plan.routes[static_cast<std::size_t>(r)];
                    walkers[static_cast<std::size_t>(count++)] = {n, over, nullptr};
                }
            }
            if (first) w.progress = last;  // a dead end: stays put
        }
    }
    plan.count = count;
}

bool Autopilot::ShouldHold(std::size_t index) const {
    const Plan& mine = freePlans[index];
    const Game* game = Game::Instance();
    const float scale = game != nullptr ? game->transform().LocalScale().x : 1.0f;
    const float gap = Gap * scale;
    for (std::size_t o = 0; o < drivers.size(); ++o) {
        if (o == index || !drivers[o].car) continue;
        const Plan& theirs = drivers[o].finger >= 0 ? heldPlans[o] : freePlans[o];
        for (int a = 0; a < mine.count; ++a) {
            for (int b = 0; b < theirs.count; ++b) {
                const Route& ra = mine.routes[static_cast<std::size_t>(a)];
                const Route& rb = theirs.routes[static_cast<std::size_t>(b)];
                for (int k = 0; k < Samples; ++k) {
                    if (engine::Vec2::Distance(ra[static_cast<std::size_t>(k)], rb[static_cast<std::size_t>(k)]) >= gap) continue;
                    // They meet: whoever reaches the meeting point later gives way.
                    const engine::Vec2 meet = (ra[static_cast<std::size_t>(k)] + rb[static_cast<std::size_t>(k)]) * 0.5f;
                    int ia = k;
                    int ib = k;
                    for (int i = 0; i <= k; ++i) {
                        if (engine::Vec2::Distance(ra[static_cast<std::size_t>(i)], meet) < gap * 0.6f) { ia = i; break; }
                    }
                    for (int i = 0; i <= k; ++i) {
                        if (engine::Vec2::Distance(rb[static_cast<std::size_t>(i)], meet) < gap * 0.6f) { ib = i; break; }
                    }
                    if (ia > ib || (ia == ib && index > o)) return true;
                    break;
                }
            }
        }
    }
    return false;
}

void Autopilot::Update() {
    Game* game = Game::Instance();
    if (game == nullptr || game->IsGameOver()) {
        LiftAll();
        return;
    }
    // Follow the released cars (new ones join, destroyed ones leave).
    std::erase_if(drivers, [](const Driver& d) { return !d.car; });
    game->Cars(released);
    for (CarPrefab* car : released) {
        if (std::none_of(drivers.begin(), drivers.end(), [car](const Driver& d) { return d.car == car; })) {
            drivers.push_back({car, -1, 0, 0.0f});
        }
    }
    freePlans.resize(drivers.size());
    heldPlans.resize(drivers.size());
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        Predict(*drivers[i].car.Get(), false, freePlans[i]);
        Predict(*drivers[i].car.Get(), true, heldPlans[i]);
    }
    const float dt = engine::Time::DeltaTime();
    if (dt <= 0.0f) return;  // paused
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        Driver& d = drivers[i];
        const bool hold = d.car->Released() && ShouldHold(i);
        if (hold) {
            d.clearFor = 0.0f;
            if (d.finger < 0) {
                Press(d);
            } else if (++d.pressFrames > 3) {
                // The press missed (the car slid out from under it or it landed on a button): try again.
                const CarButton* button = nullptr;
                if (engine::GameObject* b = d.car->gameObject().FindChild("Button")) button = b->GetComponent<CarButton>();
                if (button != nullptr && !button->Pressed()) {
                    Lift(d);
                    Press(d);
                }
            }
        } else if (d.finger >= 0) {
            d.clearFor += dt;
            if (d.clearFor >= 0.15f) Lift(d);
        }
    }
}

void Autopilot::Press(Driver& d) {
    engine::InputSystem* input = engine::Input::System();
    const engine::Camera* camera = engine::Camera::Main();
    if (input == nullptr || camera == nullptr || !d.car) return;
    d.finger = nextFinger++;
    if (nextFinger > FirstFinger + 1000) nextFinger = FirstFinger;
    d.pressFrames = 0;
    input->InjectFingerDown(d.finger, camera->WorldToScreenPoint(d.car->transform().Position()));
    ++presses;
}

void Autopilot::Lift(Driver& d) {
    if (d.finger < 0) return;
    engine::InputSystem* input = engine::Input::System();
    const engine::Camera* camera = engine::Camera::Main();
    if (input != nullptr && camera != nullptr && d.car) {
        input->InjectFingerUp(d.finger, camera->WorldToScreenPoint(d.car->transform().Position()));
    } else if (input != nullptr) {
        input->InjectFingerCancel(d.finger);
    }
    d.finger = -1;
    d.clearFor = 0.0f;
}

void Autopilot::LiftAll() {
    for (Driver& d : drivers) Lift(d);
}

void Autopilot::OnDisable() { LiftAll(); }

}  // namespace game

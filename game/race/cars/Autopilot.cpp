/*
 * Plays the race by itself, holding cars back with injected finger presses. On each running frame
 * the driver list is first matched to the released cars. At intervals, or at once when that list
 * changed, the paths of up to MaxDrivers cars are predicted under three ways of holding, and the
 * cheapest combination is chosen. That choice is a bit mask over positions in the driver list,
 * applied every frame until the next decision. Cars are acted on only through the input system, so
 * a press can miss and is checked afterwards.
 */
#include "game/race/cars/Autopilot.h"

#include <algorithm>
#include <bit>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/race/cars/CarButton.h"
#include "game/race/cars/CarPrefab.h"
#include "game/race/cars/RaceController.h"
#include "game/race/track/LaneState.h"

namespace game {

namespace {

// One possible way a car may go. Progress counts in lane points, so 2.5 lies halfway between the
// third and fourth point.
struct Walker {
    const LaneState* lane;
    float progress;
    // Known only for the lane the car is on now; it is cleared on crossing, so later lane ends
    // branch.
    const LaneState* next;  // known next lane, or null
};

}  // namespace

// A finger of -1 means the car is not pressed.
int Autopilot::HeldCars() const {
    return static_cast<int>(std::count_if(drivers.begin(), drivers.end(), [](const Driver& d) { return d.finger >= 0; }));
}

namespace {
// Indexed by policy: run free, hold for the first half of the samples, hold throughout.
constexpr int HeldFor[] = {0, Autopilot::Samples / 2, Autopilot::Samples};
// Holding has a price, so a car runs free unless that risks something. Starting a half hold costs
// 60 + 15 = 75: a near approach three samples before the end (90) justifies it, one two samples
// before (60) does not.
constexpr long HoldCost[] = {0, 60, 100};
}  // namespace

// Steps the car through time and writes one position per sample for each route. A car without a
// usable lane leaves the plan with no routes, so it meets nobody.
void Autopilot::Predict(const CarPrefab& car, int heldFor, Plan& plan) const {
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
    // Positions are stored before moving, so sample 0 is where the car is now; Meeting relies on
    // that.
    for (int k = 0; k < Samples; ++k) {
        const bool held = k < heldFor;
        const float target = held ? s.minSpeed : s.maxSpeed;
        // The settings are shares of the speed range per second: from 2 to 10 with a share of 0.5,
        // speed changes by 4 each second.
        const float rate = (s.maxSpeed - s.minSpeed) * (held ? s.decelerationSpeed : s.accelerationSpeed);
        for (int r = 0; r < count; ++r) {
            Walker& w = walkers[static_cast<std::size_t>(r)];
            plan.routes[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = w.lane->GetPosition(w.progress);
        }
        // A stopping car slows to zero whatever the policy. One speed serves all routes, as it
        // does not depend on the lane.
        if (m.Stopping()) speed = std::max(0.0f, speed - s.stoppingSpeed * step);
        else speed = speed < target ? std::min(target, speed + rate * step) : std::max(target, speed - rate * step);
        // Walkers added below already carry their overshoot, so they must not move again in this
        // step.
        const int before = count;
        for (int r = 0; r < before; ++r) {
            Walker& w = walkers[static_cast<std::size_t>(r)];
            w.progress += speed * step;
            const float last = static_cast<float>(w.lane->points.size() - 1);
            if (w.progress < last) continue;
            // The overshoot carries into the next lane: with 11 points, the last index is 10 and a
            // progress of 10.4 continues at 0.4.
            const float over = w.progress - last;
            if (w.next != nullptr) {
                w.lane = w.next;
                w.next = nullptr;
                w.progress = over;
                continue;
            }
            // An unknown branch: follow every way on (as many as there is room for).
            const LaneState* from = w.lane;
            // The first usable way on reuses this walker; the others need new ones and are dropped
            // once MaxRoutes is reached.
            bool first = true;
            for (const LaneState* n : from->nextPath) {
                if (n == nullptr || n->points.empty()) continue;
                if (first) {
                    w = {n, over, nullptr};
                    first = false;
                } else if (count < MaxRoutes) {
                    // The new route shares the past up to this sample, so the samples so far are
                    // copied before the two part.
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

// Finds the earliest sample at which any route of one car comes near or touches any route of the
// other.
Autopilot::Meet Autopilot::Meeting(const Plan& a, const Plan& b, float gap, float touch) const {
    Meet first;
    for (int ra = 0; ra < a.count; ++ra) {
        for (int rb = 0; rb < b.count; ++rb) {
            const Route& x = a.routes[static_cast<std::size_t>(ra)];
            const Route& y = b.routes[static_cast<std::size_t>(rb)];
            const float now = engine::Vec2::Distance(x[0], y[0]);
            // Only a real approach counts: with a gap of 1 and 0.8 between the cars now, they must
            // get below 0.75. Cars already within touching distance need to close in by just 1% of
            // the gap.
            const float closer = now - (now < touch ? 0.01f : 0.05f) * gap;
            // Once a touch is found, later route pairs are searched only for an earlier one.
            const int last = first.touch < 0 ? Samples : first.touch;
            for (int k = 1; k < last; ++k) {
                // Nearest approach between two samples (both cars move straight in between),
                // so cars that pass each other between samples still meet.
                const engine::Vec2 d0 = y[static_cast<std::size_t>(k - 1)] - x[static_cast<std::size_t>(k - 1)];
                const engine::Vec2 d1 = y[static_cast<std::size_t>(k)] - x[static_cast<std::size_t>(k)];
                const engine::Vec2 dd = d1 - d0;
                const float len2 = engine::Vec2::Dot(dd, dd);
                // Offsets of (-1, 0.1) and then (1, 0.1) give t = 0.5 and a distance of 0.1,
                // though both ends are about 1 apart. An unchanged offset would divide by zero, so
                // its start is used.
                const float t = len2 > 1e-9f ? std::clamp(-engine::Vec2::Dot(d0, dd) / len2, 0.0f, 1.0f) : 0.0f;
                const float d = (d0 + dd * t).Length();
                // Cars already close and keeping their distance (one behind the other) do not meet.
                if (d >= closer) continue;
                if (d < gap && (first.near < 0 || k < first.near)) first.near = k;
                if (d < touch) {
                    first.touch = k;
                    break;
                }
            }
        }
    }
    return first;
}

// Tries all combinations of policies and returns the cheapest as a mask with bit i for driver i.
// Needs plans filled for the current drivers.
unsigned Autopilot::Decide() {
    const float scale = race->Scale();
    const float gap = Gap * scale;
    const float touch = Touch * scale;
    const std::size_t n = std::min<std::size_t>(drivers.size(), MaxDrivers);
    constexpr int P = Policies;
    // meet[i][j][pi * P + pj]: how cars i and j meet under their policies.
    std::array<std::array<std::array<Meet, P * P>, MaxDrivers>, MaxDrivers> meet{};
    // Filled once for i < j only, so the search below just looks pairs up instead of comparing
    // routes again.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            for (int a = 0; a < P; ++a) {
                for (int b = 0; b < P; ++b) {
                    meet[i][j][static_cast<std::size_t>(a * P + b)] =
                        Meeting(plans[i][static_cast<std::size_t>(a)], plans[j][static_cast<std::size_t>(b)], gap, touch);
                }
            }
        }
    }
    // Every combination of policies (at most 3^7), counted like an odometer.
    choice.assign(n, 0);
    best.assign(n, 0);
    long bestCost = -1;
    while (true) {
        long cost = 0;
        // A player has two thumbs: more held cars is not a way to drive.
        if (std::count_if(choice.begin(), choice.end(), [](int p) { return p != 0; }) > MaxHeld) cost = 100000000000L;
        // Costs only grow, so a combination is abandoned as soon as it can no longer beat the
        // best.
        for (std::size_t i = 0; i < n && (bestCost < 0 || cost < bestCost); ++i) {
            const int pi = choice[i];
            const bool movable = drivers[i].car && drivers[i].car->Released();
            if (!movable && pi != 0) cost += 100000000;  // only released cars can be held
            cost += HoldCost[pi];
            // Changing what a finger does now costs a little, which keeps near-equal choices from
            // flipping between decisions.
            if ((pi != 0) != (drivers[i].finger >= 0)) cost += 15;
            for (std::size_t j = i + 1; j < n; ++j) {
                const Meet& m = meet[i][j][static_cast<std::size_t>(pi * P + choice[j])];
                // A touch ends the race (sooner is worse); coming near is only a risk.
                if (m.touch >= 0) cost += 10000L * (Samples - m.touch) * (Samples - m.touch);
                else if (m.near >= 0) cost += 30L * (Samples - m.near);
            }
        }
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best = choice;
        }
        // The first driver's policy turns fastest: with two drivers 00, 10, 20, 01 and so on. With
        // no drivers the loop ends after one pass.
        std::size_t digit = 0;
        while (digit < n && ++choice[digit] == P) choice[digit++] = 0;
        if (digit == n) break;
    }
    unsigned held = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (best[i] != 0) held |= 1u << i;
    }
    return held;
}

// Drops drivers whose car is gone and appends newly released ones without a finger. Returns
// whether the list changed.
bool Autopilot::FollowCars() {
    const std::size_t before = drivers.size();
    const std::size_t gone = std::erase_if(drivers, [](const Driver& d) { return !d.car; });
    race->ReleasedCars(released);
    for (CarPrefab* car : released) {
        if (std::none_of(drivers.begin(), drivers.end(), [car](const Driver& d) { return d.car == car; })) {
            drivers.push_back({car, -1, 0});
        }
    }
    // One car gone and one added leave the size equal, hence the separate count.
    return gone > 0 || drivers.size() != before;
}

void Autopilot::Update() {
    if (race->IsGameOver()) {
        LiftAll();
        return;
    }
    const bool changed = FollowCars();
    const float dt = engine::Time::DeltaTime();
    // While paused, fingers stay as they are and no press frames are counted.
    if (dt <= 0.0f) return;  // paused
    sinceDecision += dt;
    if (changed || sinceDecision >= DecisionInterval) {
        sinceDecision = 0.0f;
        plans.resize(drivers.size());
        for (std::size_t i = 0; i < drivers.size() && i < MaxDrivers; ++i) {
            for (int p = 0; p < Policies; ++p) Predict(*drivers[i].car.Get(), HeldFor[p], plans[i][static_cast<std::size_t>(p)]);
        }
        decision = Decide();
        ++decisions;
    }
    Apply(decision);
}

// Brings the fingers in line with the mask. Runs after FollowCars, which removed the dead cars, as
// each car is used here unchecked.
void Autopilot::Apply(unsigned held) {
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        Driver& d = drivers[i];
        // Drivers beyond MaxDrivers were not part of the decision, so they are never held.
        const bool hold = i < MaxDrivers && d.car->Released() && ((held >> i) & 1u) != 0;
        if (hold) {
            if (d.finger < 0) {
                // The button gets three frames to react; from the fourth it is checked, and a new
                // press starts the count again.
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
            Lift(d);
        }
    }
}

// May leave the finger at -1 when no spot is free; Apply then tries again on the next frame while
// the car is still to be held.
void Autopilot::Press(Driver& d) {
    engine::InputSystem* input = engine::Input::System();
    const engine::Camera* camera = engine::Camera::Main();
    if (input == nullptr || camera == nullptr || !d.car) return;
    // A finger on a display button would press the button instead (pause, restart):
    // take another spot of the car's tap area, or leave the car alone this frame.
    engine::UiSystem* ui = engine::World::Current() != nullptr ? engine::World::Current()->GetSystem<engine::UiSystem>() : nullptr;
    const engine::Transform& t = d.car->transform();
    const engine::Vec2 along = t.Up();
    const float scale = race->Scale();
    // The car's centre first, then a little ahead and behind; at a scale of 0.5 the shift is 0.1
    // units.
    for (const float shift : {0.0f, 0.2f, -0.2f}) {
        const engine::Vec2 pixel = camera->WorldToScreenPoint(t.Position() + along * (shift * scale));
        if (ui != nullptr && ui->Events().IsPointerOverElement(pixel)) continue;
        d.finger = nextFinger++;
        // Ids run from FirstFinger to FirstFinger + 1000 and then start over.
        if (nextFinger > FirstFinger + 1000) nextFinger = FirstFinger;
        d.pressFrames = 0;
        input->InjectFingerDown(d.finger, pixel);
        ++presses;
        return;
    }
}

// Does nothing without a finger, so it may be called repeatedly, as LiftAll does every frame after
// the race is over.
void Autopilot::Lift(Driver& d) {
    if (d.finger < 0) return;
    engine::InputSystem* input = engine::Input::System();
    const engine::Camera* camera = engine::Camera::Main();
    if (input != nullptr && camera != nullptr && d.car) {
        input->InjectFingerUp(d.finger, camera->WorldToScreenPoint(d.car->transform().Position()));
    } else if (input != nullptr) {
        // Without a car or camera there is no position to lift at, so the touch is cancelled
        // instead.
        input->InjectFingerCancel(d.finger);
    }
    d.finger = -1;
}

void Autopilot::LiftAll() {
    for (Driver& d : drivers) Lift(d);
}

// Update no longer runs to lift the fingers, so they are lifted here.
void Autopilot::OnDisable() { LiftAll(); }

}  // namespace game

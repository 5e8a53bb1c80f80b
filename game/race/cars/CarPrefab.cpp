/*
 * Connects the plain motion to the scene: copies its position and heading to the transform, and
 * accompanies its state changes with trails, sound, fading, drawing order and solidity. A car is
 * first placed with Position, as a see-through trigger, then made solid and set going by Release.
 * Once the motion clears its released flag, after braking or through ForceStop, Update leaves the
 * transform alone.
 */
#include "game/race/cars/CarPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/TrailRenderer.h"
#include "game/race/cars/CarAnimator.h"
#include "game/race/cars/CarBody.h"
#include "game/race/cars/CarRenderer.h"
#include "game/race/cars/CarTemplate.h"
#include "game/race/cars/EffectPlayer.h"
#include "game/race/cars/RaceController.h"
#include "game/race/track/Path.h"

namespace game {
namespace {
Path* OwnerOf(const LaneState* lane) { return lane != nullptr ? lane->owner : nullptr; }
}  // namespace

CarPrefab::CarPrefab(CarMotionSettings settings, std::shared_ptr<const engine::AudioClip> brake)
    : motion(settings), brakeSound(std::move(brake)) {}

void CarPrefab::Awake() {
    // Position and Release skip the collider, fade and drawing order steps while these references
    // are empty, so Awake has to run before them.
    body = gameObject().GetComponentInChildren<CarBody>(true);
    animator = gameObject().GetComponent<CarAnimator>();
    for (engine::TrailRenderer* t : gameObject().GetComponentsInChildren<engine::TrailRenderer>(true)) trails.emplace_back(t);
    onCrash = RaceController::OnCrash().Subscribe([this] { Stop(); });
}

// The crash callback captured this, so it must not outlive the component.
void CarPrefab::OnDestroy() { onCrash.Reset(); }

void CarPrefab::SetCarDirections(const std::vector<Path*>& lanes) {
    std::vector<LaneState*> states;
    states.reserve(lanes.size());
    // Null entries keep their place here; the motion skips them when it picks a lane.
    for (Path* p : lanes) states.push_back(p != nullptr ? &p->State() : nullptr);
    motion.SetCarDirections(states);
}

void CarPrefab::Position(Path& lane) {
    Collisions(false);
    motion.Position(&lane.State());
    ApplyTransform();
    SetWaiting(true);
}

void CarPrefab::Release() {
    Collisions(true);
    if (CarAnimator* a = animator.Get()) a->SetBool("Blink", false);
    SetWaiting(false);
    motion.Release();
}

void CarPrefab::SetWaiting(bool waiting) {
    if (CarAnimator* a = animator.Get()) a->SetWaiting(waiting);
    if (CarBody* b = body.Get()) {
        if (auto* renderer = b->gameObject().GetComponent<CarRenderer>()) {
            renderer->SetSortingOrder(waiting ? CarSorting::Waiting : CarSorting::Body);
        }
    }
}

void CarPrefab::Blink() {
    if (CarAnimator* a = animator.Get()) a->SetBool("Blink", true);
}

void CarPrefab::SlowDown() {
    if (!motion.SlowDown()) return;
    ShowTrails();
    EffectPlayer::PlayEffect(brakeSound, 0.8f);
}

void CarPrefab::SpeedUp() {
    motion.SpeedUp();
    HideTrails();
}

// Also reaches cars still waiting: one released afterwards has zero speed and halts on its first
// update.
void CarPrefab::Stop() {
    motion.Stop();
    ShowTrails();
}

void CarPrefab::ShowTrails() {
    for (const auto& t : trails) {
        if (engine::TrailRenderer* trail = t.Get()) trail->SetEmitting(true);
    }
}

void CarPrefab::HideTrails() {
    for (const auto& t : trails) {
        if (engine::TrailRenderer* trail = t.Get()) trail->SetEmitting(false);
    }
}

void CarPrefab::Collisions(bool on) {
    if (CarBody* b = body.Get()) {
        for (engine::Collider2D* c : b->gameObject().GetComponents<engine::Collider2D>()) c->SetIsTrigger(!on);
    }
}

// Not a plain query: it can use up a forced direction or a random draw and change the loop count,
// and the result is not stored as the car's next lane.
Path* CarPrefab::GetNextPath() { return OwnerOf(motion.GetNextPath()); }

Path* CarPrefab::CurrentPath() const { return OwnerOf(motion.Lane()); }

Path* CarPrefab::NextPath() const { return OwnerOf(motion.NextLane()); }

void CarPrefab::Update() {
    if (!motion.Released()) return;
    // Driving follows scaled time, while the blink runs on unscaled time.
    motion.Update(engine::Time::DeltaTime());
    ApplyTransform();
}

void CarPrefab::ApplyTransform() {
    engine::Transform& t = transform();
    t.SetPosition(motion.Position());
    t.SetRotation(motion.Heading());
}

}  // namespace game

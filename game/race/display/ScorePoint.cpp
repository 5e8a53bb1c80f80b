/*
 * Runs a short-lived score label that stays pinned to a world point. The static helpers keep no
 * state: MarkerPlaces lists candidate spots, ClearOfCars picks one, and JoinedBy finds a live
 * marker that can take the point instead. After that a single clock, age, drives everything
 * visible: LateUpdate advances it and Place turns it into scale, opacity and height until Lifetime
 * ends.
 */
#include "game/race/display/ScorePoint.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void ScorePoint::SetNumber(int number) {
    if (scoreText == nullptr) return;
    std::string text(1, '+');
    text.append(std::to_string(number));
    scoreText->SetText(std::move(text));
}

// With a rotation of 90 degrees, a is 0.707 * 0.55, about 0.39, so the marker sits 0.36 to the
// right, or 0.86 to the left for the other side. An unrotated checkpoint gives 0.75 and 1.25.
engine::Vec2 ScorePoint::MarkerPosition(const engine::Transform& checkpoint, bool pointOnOtherSide) {
    // |z| of the rotation's quaternion: sin of half the angle.
    const float a = std::fabs(std::sin(checkpoint.Rotation() * engine::Deg2Rad * 0.5f)) * 0.55f;
    const engine::Vec2 offset = pointOnOtherSide ? engine::Vec2{a - 1.25f, -0.1f} : engine::Vec2{0.75f - a, -0.1f};
    return checkpoint.Position() + offset;
}

std::vector<engine::Vec2> ScorePoint::MarkerPlaces(const engine::Transform& checkpoint, bool pointOnOtherSide) {
    const engine::Vec2 at = checkpoint.Position();
    return {MarkerPosition(checkpoint, pointOnOtherSide), MarkerPosition(checkpoint, !pointOnOtherSide), at + engine::Vec2{0.0f, 0.55f},
            at + engine::Vec2{0.0f, -0.65f}};
}

engine::Vec2 ScorePoint::ClearOfCars(std::span<const engine::Vec2> places, std::span<const engine::Vec2> carPoints, float clearance) {
    if (places.empty()) return {};
    engine::Vec2 best = places.front();
    float bestGap = -1.0f;
    for (const engine::Vec2& place : places) {
        // With no car points the gap stays huge, so the first place wins.
        float gap = 1e9f;
        for (const engine::Vec2& car : carPoints) gap = std::min(gap, engine::Vec2::Distance(place, car));
        if (gap >= clearance) return place;
        // Strictly greater, so equal gaps keep the earlier, preferred place.
        if (gap > bestGap) {
            bestGap = gap;
            best = place;
        }
    }
    return best;
}

engine::Vec2 ScorePoint::ClampInside(engine::Vec2 local, engine::Vec2 size, const engine::Rect& container) {
    const engine::Vec2 half = size * 0.5f;
    // A marker larger than its container has lo above hi, which std::clamp does not allow; it is
    // centred instead.
    auto clamp = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) * 0.5f : std::clamp(v, lo, hi); };
    return {clamp(local.x, container.x + half.x, container.x + container.w - half.x),
            clamp(local.y, container.y + half.y, container.y + container.h - half.y)};
}

ScorePoint* ScorePoint::JoinedBy(std::span<ScorePoint* const> live, engine::Vec2 place) {
    ScorePoint* best = nullptr;
    float bestDistance = MergeRadius;
    for (ScorePoint* marker : live) {
        // A marker without a place still holds a default position, so its distance would mean
        // nothing.
        if (marker == nullptr || !marker->placed || marker->Fading()) continue;
        const float d = engine::Vec2::Distance(marker->worldPosition, place);
        if (d <= bestDistance) {
            bestDistance = d;
            best = marker;
        }
    }
    return best;
}

// Resets the clock to 0.09 s at most; a younger marker keeps its age, so its pop is not skipped
// ahead.
void ScorePoint::AddPoint() {
    ++points;
    SetNumber(points);
    // Back to the top of its pop, so the new number is seen.
    age = std::min(age, Lifetime * 0.1f);
}

void ScorePoint::Awake() {
    rect = gameObject().GetComponent<engine::RectTransform>();
    group = gameObject().GetComponent<engine::CanvasGroup>();
    Place();
}

void ScorePoint::LateUpdate() {
    age += engine::Time::DeltaTime();
    if (age >= Lifetime) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    Place();
}

void ScorePoint::Place() {
    const float t = engine::Clamp01(age / Lifetime);
    static const engine::Curve pop = engine::Curve::BackOut();
    // Grows from 0.4 to full size over the first quarter of the lifetime.
    const float scale = 0.4f + 0.6f * pop.Evaluate(engine::Clamp01(t * 4.0f));
    transform().SetLocalScale(scale);
    // Opaque up to FadeFrom, then linear to zero: at t = 0.8 alpha is 1 - 0.2 / 0.4 = 0.5.
    if (group != nullptr) group->SetAlpha(!placed ? 0.0f : t < FadeFrom ? 1.0f : 1.0f - (t - FadeFrom) / (1.0f - FadeFrom));
    const engine::Camera* camera = engine::Camera::Main();
    if (rect == nullptr || camera == nullptr) return;
    const engine::Transform* parent = transform().Parent();
    const auto* container = parent != nullptr ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (container == nullptr) return;
    // Projected anew on each call, so the label follows its world point if the camera or container
    // changes; the rise reaches 70 local units.
    const engine::Vec2 local = container->ScreenToLocal(camera->WorldToScreenPoint(worldPosition)) + engine::Vec2{0.0f, 70.0f * t};
    rect->SetAnchor({0.5f, 0.5f});
    rect->SetAnchoredPosition(ClampInside(local, rect->SizeDelta(), container->LocalRect()));
}

}  // namespace game

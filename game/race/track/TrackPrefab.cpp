/*
 * Looks up rows of the track's release schedule and practice table in the settings, and turns a
 * missing row into null or zero.
 */
#include "game/race/track/TrackPrefab.h"

#include "engine/core/GameObject.h"
#include "game/data/TrackSchedule.h"
#include "game/race/track/Path.h"

namespace game {

std::vector<Path*> TrackPrefab::Lanes() const { return gameObject().GetComponentsInChildren<Path>(true); }

const CarConfig* TrackPrefab::GetCarConfig(int carNumber) const { return FindCarConfig(settings.carConfig, carNumber); }

float TrackPrefab::GetCarReleaseTime(int carNumber) const {
    const CarConfig* c = GetCarConfig(carNumber);
    // Zero can also be a real row's delay; ShouldReleaseCar tells the two apart.
    return c != nullptr ? c->releaseTime : 0.0f;
}

const std::vector<Path*>* TrackPrefab::GetCarDirections(int carNumber) const {
    const CarConfig* c = GetCarConfig(carNumber);
    // Points into settings, so don't keep it across SetSettings, which replaces the rows.
    return c != nullptr ? &c->initialDirections : nullptr;
}

const PracticeConfig* TrackPrefab::GetPracticeConfig(int numberOfCars) const {
    return FindPracticeConfig(settings.practiceConfig, numberOfCars);
}

float TrackPrefab::GetPointsBeforePrompt(int numberOfCars) const {
    const PracticeConfig* p = GetPracticeConfig(numberOfCars);
    // Zero means no row or a threshold of zero.
    return p != nullptr ? static_cast<float>(p->nextThreshold) : 0.0f;
}

}  // namespace game

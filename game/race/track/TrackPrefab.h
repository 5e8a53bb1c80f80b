#pragma once
// Root of a track copy: the start lane, the car limit, scoring and stars, the
// release schedule and the practice table.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Path;

struct CarConfig {
    float releaseTime = 0.0f;               // seconds after the previous car's release
    std::vector<Path*> initialDirections;   // lanes taken at the car's first lane ends
};

struct PracticeConfig {
    std::string numberOfCars;  // decimal text: the number of cars the row applies to
    int nextThreshold = 0;     // points after which the add-car button glows
    int maxPoints = 0;         // most points that count towards coins
    float pointsMultiplier = 1.0f;
};

class TrackPrefab : public engine::Component {
public:
    struct Settings {
        Path* startPath = nullptr;
        int maxCars = 6;
        float pointsMultiplier = 1.0f;
        float lapsForMaxStars = 50.0f;
        std::vector<CarConfig> carConfig;
        std::vector<PracticeConfig> practiceConfig;
    };

    TrackPrefab() = default;
    explicit TrackPrefab(Settings s) : settings(std::move(s)) {}
    // Set while the track is built, once its lanes exist.
    void SetSettings(Settings s) { settings = std::move(s); }

    [[nodiscard]] Path* StartPath() const { return settings.startPath; }
    [[nodiscard]] int MaxCars() const { return settings.maxCars; }
    [[nodiscard]] float PointsMultiplier() const { return settings.pointsMultiplier; }
    [[nodiscard]] float LapsForMaxStars() const { return settings.lapsForMaxStars; }
    [[nodiscard]] const std::vector<PracticeConfig>& PracticeConfigs() const { return settings.practiceConfig; }
    [[nodiscard]] const std::vector<CarConfig>& CarConfigs() const { return settings.carConfig; }
    // Every lane of the track, in hierarchy order.
    [[nodiscard]] std::vector<Path*> Lanes() const;

    // Car numbers start at 1; null past the last row.
    [[nodiscard]] const CarConfig* GetCarConfig(int carNumber) const;
    [[nodiscard]] bool ShouldReleaseCar(int carNumber) const { return GetCarConfig(carNumber) != nullptr; }
    [[nodiscard]] float GetCarReleaseTime(int carNumber) const;
    // Null when the car has no schedule row.
    [[nodiscard]] const std::vector<Path*>* GetCarDirections(int carNumber) const;
    [[nodiscard]] const PracticeConfig* GetPracticeConfig(int numberOfCars) const;
    [[nodiscard]] float GetPointsBeforePrompt(int numberOfCars) const;

private:
    Settings settings;
};

}  // namespace game

#pragma once
// Car templates: the factory that builds a car's object tree from its content
// file. Root: CarPrefab and the "Blink" animator. "Body": rigid body, the
// collision outline (a trigger until the car is released), CarBody and the
// drawing, with two brake trails at the rear wheels. "Button": the tap area
// (a trigger), where the race input puts its car button.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Templates.h"
#include "game/data/CarData.h"
#include "game/data/TemplateNames.h"
#include "game/race/track/TrackTemplate.h"

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine

namespace game {

struct CarTemplateOptions {
    std::shared_ptr<const engine::AudioClip> brakeSound;
    // Adds the race input's component to the tap area (none in tools and tests).
    std::function<void(engine::GameObject& button)> setupButton;
};

// Drawing order of the pieces of a car among the world renderers.
namespace CarSorting {
inline constexpr int Trails = 5;
inline constexpr int Waiting = 7;  // the car on the start lane, under the driving ones
inline constexpr int Body = 10;
}  // namespace CarSorting

engine::GameObject& BuildCar(const CarData& car, engine::GameObject* parent, const CarTemplateOptions& options = {});

[[nodiscard]] engine::Template MakeCarTemplate(CarData car, CarTemplateOptions options = {});
// Loads and registers every car file of a folder.
[[nodiscard]] TemplateRegistration RegisterCarTemplates(const std::filesystem::path& folder, const CarTemplateOptions& options = {});

}  // namespace game

#pragma once
// A car template as read from its content file: driving values and a look
// that is drawn in code. Cars face +y in their own frame; sizes are in units.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct CarLook {
    enum class Shape { Hatch, Sedan, Sports, Van, Pickup, Racer, Buggy, Taxi, Cruiser };
    Shape shape = Shape::Sedan;
    engine::Color body = engine::Color::Hex(0xe63946);
    engine::Color accent = engine::Color::Hex(0xffffff);
    engine::Color windows = engine::Color::Hex(0x1d3557);
    engine::Color headLights = engine::Color::Hex(0xfff3b0);
    engine::Color tailLights = engine::Color::Hex(0xff3b3b);
    engine::Vec2 shadowOffset{0.04f, -0.05f};
    float shadowAlpha = 0.35f;
    engine::Color trail = engine::Color::Hex(0xffffff, 140);  // brake marks
    float trailWidth = 0.07f;
    float trailTime = 0.35f;   // seconds a trail point lives
    float blinkPeriod = 0.5f;  // "Blink": the waiting car fades in and out
    float blinkMinAlpha = 0.3f;
};

struct CarData {
    std::string source;
    std::string id;
    std::string name;
    int price = 0;  // coins, 0 = free
    float maxSpeed = 145.0f;  // points per second
    float minSpeed = 20.0f;
    float accelerationSpeed = 5.0f;  // ramp per second while speeding up
    float decelerationSpeed = 2.0f;  // ramp per second while slowing down
    float stoppingSpeed = 300.0f;    // speed lost per second while braking after a crash
    int rotationSmoothness = 35;     // points of look-ahead for the heading
    engine::Vec2 size{0.34f, 0.6f};  // body width and length
    engine::Vec2 tapArea{0.9f, 1.1f};
    CarLook look;
};

[[nodiscard]] std::string_view ShapeName(CarLook::Shape shape);

struct CarLoadResult {
    std::optional<CarData> car;
    std::string error;
    explicit operator bool() const { return car.has_value(); }
};

[[nodiscard]] CarLoadResult ParseCar(std::string_view text, std::string_view sourceName);
// Also refuses a file whose name differs from the car id.
[[nodiscard]] CarLoadResult LoadCarFile(const std::filesystem::path& file);

// Every *.json of a folder, sorted by file name; stops at the first bad file.
struct CarCatalogueLoad {
    std::vector<CarData> cars;
    std::string error;
};
[[nodiscard]] CarCatalogueLoad LoadCarFolder(const std::filesystem::path& folder);

}  // namespace game

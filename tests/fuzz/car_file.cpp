// Car content files: a read car keeps its values in range (the race divides by
// some of them and waits for every car to stop), and its outline and drawing
// are finite shapes that fit the tap area.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzSandbox.h"
#include "game/data/CarData.h"
#include "game/data/CarShape.h"

namespace {

using fuzzing::Require;

bool Finite(engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& sandbox = fuzzing::Sandbox::Get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::CarLoadResult read = game::ParseCar(text, "fuzz.json");
    if (!read) {
        Require(!read.error.empty(), "refused without a message");
        return 0;
    }
    const game::CarData& car = *read.car;
    Require(!car.id.empty() && !car.name.empty(), "id or name");
    Require(car.price >= 0, "price");
    Require(car.minSpeed >= 0.0f && car.minSpeed <= car.maxSpeed && car.maxSpeed >= 1.0f, "speeds");
    Require(car.accelerationSpeed > 0.0f && car.decelerationSpeed > 0.0f && car.stoppingSpeed > 0.0f, "ramps");
    Require(car.rotationSmoothness >= 1, "rotationSmoothness");
    Require(car.size.x > 0.0f && car.size.y > 0.0f, "size");
    Require(car.tapArea.x >= car.size.x && car.tapArea.y >= car.size.y, "tap area smaller than the car");
    Require(car.look.shadowAlpha >= 0.0f && car.look.shadowAlpha <= 1.0f, "shadow alpha");
    Require(car.look.blinkPeriod > 0.0f && car.look.trailTime > 0.0f, "blink or trail time");

    for (const engine::Vec2 p : game::CarOutline(car)) Require(Finite(p), "outline point not finite");
    (void)game::CarDrawing(car);
    sandbox.Check();
    return 0;
}

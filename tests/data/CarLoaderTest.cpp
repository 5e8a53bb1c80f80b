/*
 * Feeds JSON text to the car parser and checks the resulting car or the error message. Tests start
 * from one small valid car, change it as a JSON value and dump it back to text, so a result can be
 * traced to a single change. A result converts to true when a car was read; otherwise its error
 * names the source and the field.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "game/data/CarData.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Returns a new value on each call, so tests can alter it freely. It leaves out the driving values
// to let the defaults show.
Json SmallCar() {
    return Json::parse(R"({"format": 1, "id": "box", "name": "Box", "look": {"shape": "van", "body": "#102030"}})");
}

TEST(CarLoader, DefaultsAreTheStandardDrivingValues) {
    const CarLoadResult r = ParseCar(SmallCar().dump(), "box.json");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.car->maxSpeed, 145.0f);
    EXPECT_EQ(r.car->minSpeed, 20.0f);
    EXPECT_EQ(r.car->accelerationSpeed, 5.0f);
    EXPECT_EQ(r.car->decelerationSpeed, 2.0f);
    EXPECT_EQ(r.car->rotationSmoothness, 35);
    EXPECT_EQ(r.car->look.shape, CarLook::Shape::Van);
    // Six digits carry no alpha, which then becomes 0xff, fully opaque.
    EXPECT_EQ(r.car->look.body, (engine::Color{0x10, 0x20, 0x30, 0xff}));
}

TEST(CarLoader, RefusesMalformedCars) {
    struct Case {
        std::function<void(Json&)> change;
        const char* message;
    };
    // Some changes conflict with a default instead of a written field: minSpeed 200 is refused
    // because maxSpeed stays at 145.
    const std::vector<Case> cases{
        {[](Json& j) { j["look"]["shape"] = "boat"; }, "look.shape: \"boat\" is not one of"},
        {[](Json& j) { j["look"]["body"] = "red"; }, "look.body: expected a colour"},
        {[](Json& j) { j["look"]["body"] = "#12345g"; }, "look.body: expected a colour"},
        {[](Json& j) { j.erase("look"); }, "look: missing"},
        {[](Json& j) { j["minSpeed"] = 200; }, "minSpeed: must not exceed maxSpeed"},
        {[](Json& j) { j["stoppingSpeed"] = 0; }, "stoppingSpeed: must be between"},
        {[](Json& j) { j["tapArea"] = {0.1, 0.1}; }, "tapArea: must be at least as large as the car"},
        {[](Json& j) { j["price"] = -5; }, "price: must be between"},
        {[](Json& j) { j["look"]["shadow"] = {{"alpha", 2}}; }, "look.shadow.alpha: must be between"},
        {[](Json& j) { j["wheels"] = 4; }, "wheels: unknown field"},
    };
    for (const Case& c : cases) {
        Json j = SmallCar();
        c.change(j);
        const CarLoadResult r = ParseCar(j.dump(), "box.json");
        EXPECT_FALSE(r) << c.message;
        // The source name and field path are part of the contract, as in "box.json: wheels:
        // unknown field"; the text after the listed part may vary.
        EXPECT_NE(r.error.find(std::string("box.json: ") + c.message), std::string::npos) << r.error;
    }
}

TEST(CarLoader, ColourWithAlpha) {
    Json j = SmallCar();
    // The double braces build a JSON object with one key, not an array. The last two of the eight
    // digits are the alpha, 0x80 = 128.
    j["look"]["trail"] = {{"colour", "#ffffff80"}};
    const CarLoadResult r = ParseCar(j.dump(), "box.json");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.car->look.trail, (engine::Color{255, 255, 255, 0x80}));
}

}  // namespace
}  // namespace game

/*
 * Turns car data into game object trees and hands out that construction as named templates.
 * RegisterCarTemplates loads a folder and wraps each loaded car through MakeCarTemplate, whose
 * function calls BuildCar for every car created from it. The data and options sit behind shared
 * const pointers, so a template stays usable after the registering call has returned.
 */
#include "game/race/cars/CarTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "game/data/CarShape.h"
#include "game/race/cars/CarAnimator.h"
#include "game/race/cars/CarBody.h"
#include "game/race/cars/CarPrefab.h"
#include "game/race/cars/CarRenderer.h"

namespace game {

using engine::GameObject;

GameObject& BuildCar(const CarData& car, GameObject* parent, const CarTemplateOptions& options) {
    CarMotionSettings motion;
    motion.maxSpeed = car.maxSpeed;
    motion.minSpeed = car.minSpeed;
    motion.accelerationSpeed = car.accelerationSpeed;
    motion.decelerationSpeed = car.decelerationSpeed;
    motion.stoppingSpeed = car.stoppingSpeed;
    motion.rotationSmoothness = car.rotationSmoothness;

    GameObject& root = GameObject::Create(car.id, parent);
    root.AddComponent<CarPrefab>(motion, options.brakeSound);
    root.AddComponent<CarAnimator>(car.look.blinkPeriod, car.look.blinkMinAlpha);

    GameObject& body = GameObject::Create("Body", &root);
    body.AddComponent<engine::Rigidbody2D>();
    // A new car waits as a trigger: it must not crash into anything before it is released.
    body.AddComponent<engine::PolygonCollider2D>(CarOutline(car)).SetIsTrigger(true);
    body.AddComponent<CarBody>();
    body.AddComponent<CarRenderer>(car).SetSortingOrder(CarSorting::Body);
    // In the body's frame, as shares of the car's size: a car 1 wide and 2 long gets its trails at
    // x = -0.32 and 0.32, y = -0.6.
    const engine::Vec2 rearWheel{car.size.x * 0.32f, -car.size.y * 0.3f};
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& trail = GameObject::Create(side < 0.0f ? "Trail L" : "Trail R", &body);
        trail.transform().SetLocalPosition({rearWheel.x * side, rearWheel.y});
        auto& marks = trail.AddComponent<engine::TrailRenderer>();
        marks.SetEmitting(false);  // only while braking
        marks.SetTime(car.look.trailTime);
        marks.SetWidth(car.look.trailWidth, car.look.trailWidth * 0.6f);
        marks.SetColors(car.look.trail, car.look.trail.WithAlpha(static_cast<std::uint8_t>(0)));
        marks.SetMinVertexDistance(0.03f);
        marks.SetSortingOrder(CarSorting::Trails);
    }

    GameObject& button = GameObject::Create("Button", &root);
    button.AddComponent<engine::BoxCollider2D>(car.tapArea).SetIsTrigger(true);
    // Runs last, when the rest of the tree is in place. Without a callback the button is a bare
    // trigger box.
    if (options.setupButton) options.setupButton(button);
    return root;
}

engine::Template MakeCarTemplate(CarData car, CarTemplateOptions options) {
    // Moved once into shared storage, so copying the returned function copies two pointers and not
    // the car.
    auto data = std::make_shared<const CarData>(std::move(car));
    auto opts = std::make_shared<const CarTemplateOptions>(std::move(options));
    return [data, opts](GameObject* parent) -> GameObject& { return BuildCar(*data, parent, *opts); };
}

TemplateRegistration RegisterCarTemplates(const std::filesystem::path& folder, const CarTemplateOptions& options) {
    TemplateRegistration result;
    CarCatalogueLoad load = LoadCarFolder(folder);
    // An error is reported but does not end the work: the cars that did load are still registered.
    if (!load.error.empty()) result.errors.push_back(load.error);
    for (CarData& car : load.cars) {
        // The name is taken first because the next statement moves the car, and its id with it,
        // into the template.
        const std::string name = CarTemplateName(car.id);
        engine::Templates::Register(name, MakeCarTemplate(std::move(car), options));
        result.registered.push_back(name);
    }
    return result;
}

}  // namespace game

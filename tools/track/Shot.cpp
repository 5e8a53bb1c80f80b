/*
 * Builds a race scene from a track file without a window, releases cars one after another, steps
 * the world until they are spread out and saves one rendered frame. The track must load and
 * validate before the world is set up. Display, render system and screen size come first, then the
 * camera, then the scaled race object that becomes the parent of the track and cars. Time moves
 * only through world.Step, so each wait is a counted number of fixed steps.
 */
#include "tools/track/Shot.h"

#include <iostream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/data/CarData.h"
#include "game/data/TrackFraming.h"
#include "game/data/TrackGeometry.h"
#include "game/data/TrackLoader.h"
#include "game/data/TrackValidator.h"
#include "game/race/cars/CarPrefab.h"
#include "game/race/cars/CarTemplate.h"
#include "game/race/scene/CameraManager.h"
#include "game/race/track/TrackPalette.h"
#include "game/race/track/TrackPrefab.h"
#include "game/race/track/TrackTemplate.h"

namespace tools {

namespace {

constexpr float kDt = 1.0f / 60.0f;

// True while two cars are closer than 0.9 world units; each pair is tested once.
bool Crowded(const std::vector<game::CarPrefab*>& cars) {
    for (std::size_t i = 0; i < cars.size(); ++i) {
        for (std::size_t j = i + 1; j < cars.size(); ++j) {
            if (engine::Vec2::Distance(cars[i]->transform().Position(), cars[j]->transform().Position()) < 0.9f) return true;
        }
    }
    return false;
}

}  // namespace

int Shot(const std::string& trackFile, const std::string& out, const ShotSettings& settings) {
    const game::TrackLoadResult loaded = game::LoadTrackFile(trackFile);
    if (!loaded) {
        std::cerr << loaded.error << "\n";
        return 1;
    }
    const game::TrackData& data = *loaded.track;
    // Only errors stop the picture; a track with mere warnings is drawn and they are not printed.
    if (const auto issues = game::ValidateTrack(data); game::HasErrors(issues)) {
        for (const auto& issue : issues) std::cerr << game::FormatIssue(data, issue) << "\n";
        return 1;
    }
    const game::CarCatalogueLoad carFiles = game::LoadCarFolder(engine::Paths::ContentDir() / "cars");
    // An empty folder must fail here, since car files are picked below modulo their number.
    if (!carFiles.error.empty() || carFiles.cars.empty()) {
        std::cerr << (carFiles.error.empty() ? "no car files" : carFiles.error) << "\n";
        return 1;
    }

    engine::World world;
    engine::DisplaySettings ds;
    ds.headless = true;
    ds.width = settings.width;
    ds.height = settings.height;
    std::unique_ptr<engine::Display> display = engine::Display::Create(ds);
    if (!display) {
        std::cerr << "no headless display\n";
        return 1;
    }
    world.AddSystem<engine::RenderSystem>(*display);
    engine::Screen::SetSize(settings.width, settings.height);

    const game::TrackPalette palette = game::TrackPaletteFor(data.look.backdrop);
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    const game::TrackGeometry geometry = game::SampleTrack(data);
    const float fit = game::TrackFraming::FitScale(data, geometry);
    // Dividing by fit widens the view when fit is below 1: a view height of 10 at a fit of 0.8
    // gives 10 * 0.5 / 0.8 = 6.25.
    camera.SetOrthographicSize(data.look.view.y * 0.5f / fit);
    camera.SetBackgroundColor(palette.ground);
    camera.SetBarColor(palette.clear);
    const auto& cameraManager = cameraObject.AddComponent<game::CameraManager>();

    // As the race does: narrow screens scale the whole race down before the track exists.
    engine::GameObject& race = engine::GameObject::Create("Game");
    const float ratio = cameraManager.ScreenRatio();
    // For example, a screen ratio of 0.5 against a designRatio of 0.625 scales the race to 0.8; a
    // wider screen keeps 1.
    race.transform().SetLocalScale(ratio < data.designRatio ? ratio / data.designRatio : 1.0f);
    // The shift is multiplied by the scale just set, so the scale has to be set first.
    race.transform().SetPosition({0.0f, -game::TrackFraming::ShiftDown(data, geometry, {}, fit) * race.transform().LocalScale().x});
    engine::GameObject& trackObject = engine::Templates::Instantiate(game::MakeTrackTemplate(data), &race);
    game::TrackPrefab& track = *trackObject.GetComponent<game::TrackPrefab>();

    std::vector<game::CarPrefab*> cars;
    const int count = std::min(settings.cars, track.MaxCars());
    for (int i = 0; i < count; ++i) {
        // Car files repeat when there are fewer than cars: with 3 files, the fifth car (i = 4)
        // uses file 1.
        const game::CarData& car = carFiles.cars[static_cast<std::size_t>(i) % carFiles.cars.size()];
        auto* prefab = engine::Templates::Instantiate(game::MakeCarTemplate(car), &race).GetComponent<game::CarPrefab>();
        prefab->Position(*track.StartPath());
        // Cars are numbered from 1 here, hence i + 1; without directions for that number the
        // prefab keeps its own.
        if (const auto* d = track.GetCarDirections(i + 1)) prefab->SetCarDirections(*d);
        prefab->Release();
        cars.push_back(prefab);
        // 100 steps, about 1.7 seconds, let this car drive off before the next is placed on the
        // same start path.
        for (int f = 0; f < 100; ++f) world.Step(kDt);
    }
    for (int f = 0; f < static_cast<int>(settings.seconds / kDt); ++f) world.Step(kDt);
    // Waits up to 600 more steps, 10 seconds, for the cars to separate, then takes the picture
    // even if some are still close.
    for (int f = 0; f < 600 && Crowded(cars); ++f) world.Step(kDt);
    // The last car released brakes under a finger, the next one waits at the start.
    if (!cars.empty()) {
        // front() is the car released first; 14 steps, about a quarter of a second, let the
        // braking show.
        cars.front()->SlowDown();
        for (int f = 0; f < 14; ++f) world.Step(kDt);
    }
    // A waiting car appears only if the track has room for one more. It takes the next file in the
    // cycle and is never released, so it stays out of cars.
    if (count < track.MaxCars()) {
        const game::CarData& car = carFiles.cars[static_cast<std::size_t>(count) % carFiles.cars.size()];
        auto* waiting = engine::Templates::Instantiate(game::MakeCarTemplate(car), &race).GetComponent<game::CarPrefab>();
        waiting->Position(*track.StartPath());
        waiting->Blink();
        world.Step(kDt);
    }
    world.Render();
    if (!display->SavePng(out)) {
        std::cerr << out << ": cannot write the picture\n";
        return 1;
    }
    std::cout << out << "\n";
    return 0;
}

}  // namespace tools

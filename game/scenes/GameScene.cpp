/*
 * Assembles the race scene from the stored settings, the player's chosen track and the long-lived
 * managers. Build first secures the managers and the templates, then picks a track, since the
 * camera's size, the colours and the framing are all derived from its data. The display is built
 * before the race controller, and the two are joined afterwards through plain pointers and service
 * sets. The last steps fit the race to the screen and move it clear of the unsafe bands, which
 * needs the final scale and camera view.
 */
#include "game/scenes/GameScene.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Templates.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundLibrary.h"
#include "game/cloud/CloudSaveManager.h"
#include "game/cloud/ConflictsPopup.h"
#include "game/core/Dev.h"
#include "game/data/TrackFraming.h"
#include "game/data/TrackGeometry.h"
#include "game/manager/GameManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/Cars.h"
#include "game/progress/Catalogue.h"
#include "game/progress/Tracks.h"
#include "game/race/cars/Autopilot.h"
#include "game/race/cars/CarButton.h"
#include "game/race/cars/CarTemplate.h"
#include "game/race/cars/EffectPlayer.h"
#include "game/race/display/GameUI.h"
#include "game/race/display/ManualReleaser.h"
#include "game/race/display/RaceDisplay.h"
#include "game/race/scene/CameraManager.h"
#include "game/race/scene/Explosion.h"
#include "game/race/scene/Game.h"
#include "game/race/scene/Letterbox.h"
#include "game/race/scene/ThemeManager.h"
#include "game/race/scene/TouchManager.h"
#include "game/race/track/TrackPalette.h"
#include "game/race/track/TrackTemplate.h"
#include "game/scenes/ContentAhead.h"
#include "game/scenes/Managers.h"
#include "game/scenes/MenuNavigation.h"
#include "game/ui/MessagesManager.h"
#include "game/ui/PopupTemplates.h"

namespace game {

namespace {

// The game-over popup's goals: back to the menu, with the track or the garage.
LosePopupExits MenuExits() {
    LosePopupExits exits;
    exits.openTrack = MenuNavigation::OpenOnTrack;
    exits.openGarage = MenuNavigation::OpenGarage;
    return exits;
}

// Made on first use and kept for the whole process, so settings stored before the scene is built
// still hold when it is built again.
GameSceneSettings& CurrentSettings() {
    static GameSceneSettings settings;
    return settings;
}

}  // namespace

void GameScene::SetSettings(const GameSceneSettings& settings) { CurrentSettings() = settings; }

const GameSceneSettings& GameScene::Settings() { return CurrentSettings(); }

// The first call does the work and logs each error; later calls return the same list without
// reading or logging again.
std::vector<std::string> GameScene::RegisterTemplates() {
    static std::vector<std::string> errors;
    static bool done = false;
    if (done) return errors;
    done = true;
    const auto content = engine::Paths::ContentDir();
    // Take also hands over the catalogue that was read ahead, so it comes before anything here
    // asks for tracks or cars. It gives nothing when no reading was started or the folder changed,
    // and the track files are then read on the spot.
    std::optional<CheckedTracks> readAhead = ContentAhead::Take();
    const TemplateRegistration tracks =
        readAhead ? RegisterTrackTemplates(std::move(*readAhead)) : RegisterTrackTemplates(content / "tracks");
    CarTemplateOptions options;
    options.brakeSound = SoundLibrary::Effects().brake;
    // The car template gets its button component through this callback, so the code that builds
    // cars need not create it itself.
    options.setupButton = [](engine::GameObject& button) { button.AddComponent<CarButton>(); };
    const TemplateRegistration cars = RegisterCarTemplates(content / "cars", options);
    // Track errors come first, then car errors; refused files do not stop the accepted ones from
    // being used.
    errors = tracks.errors;
    errors.insert(errors.end(), cars.errors.begin(), cars.errors.end());
    for (const auto& e : errors) Dev::LogError(e);
    return errors;
}

void GameScene::Build() {
    const ManagerSet managers = Managers::Ensure();
    RegisterTemplates();
    PopupTemplates::Register();

    auto& catalogue = engine::GameObject::Create("Catalogue");
    Tracks& tracks = catalogue.AddComponent<Tracks>();
    game::Cars& lineup = catalogue.AddComponent<game::Cars>();

    // The race needs a track: the chosen one, else the first standard track.
    const std::optional<std::string> chosen =
        CurrentSettings().track.empty() ? PreferencesManager::ActiveTrack() : std::optional<std::string>(CurrentSettings().track);
    // An id that is not in the list gives null here, just like having no choice at all, and both
    // lead to the fallback below.
    const Track* track = chosen ? tracks.Get(*chosen) : nullptr;
    // The fallback is also stored as the active track, so other code that asks for the player's
    // choice finds the same one. With no standard tracks the pointer stays null, and every later
    // use of it is guarded.
    if (track == nullptr && !tracks.GetStandardTracks().empty()) {
        track = &tracks.GetStandardTracks().front();
        PreferencesManager::SetActiveTrack(track->id);
    }
    // Without track data the default look and ratio are used, so the camera and the display can
    // still be built.
    const TrackLook look = track != nullptr && track->data ? track->data->look : TrackLook{};
    const float designRatio = track != nullptr && track->data ? track->data->designRatio : 0.5625f;

    // A track wider than its view is seen from a little farther away, kerbs
    // and all inside the frame; the race itself (units, speeds, taps) is unchanged.
    const TrackGeometry geometry = track != nullptr && track->data ? SampleTrack(*track->data) : TrackGeometry{};
    // A fit of 1 leaves the view as designed; a smaller one shows more of the world around the
    // track.
    const float fit = track != nullptr && track->data ? TrackFraming::FitScale(*track->data, geometry) : 1.0f;
    auto& cameraObject = engine::GameObject::Create("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // The orthographic size is half the visible height. With a view 10 units high and a fit of 0.8
    // it is 10 * 0.5 / 0.8 = 6.25 instead of 5, so the camera sees 12.5 units.
    camera.SetOrthographicSize(look.view.y * 0.5f / fit);
    const TrackPalette palette = TrackPaletteFor(look.backdrop);
    camera.SetBackgroundColor(palette.ground);
    camera.SetBarColor(palette.clear);
    CameraManager& letterbox = cameraObject.AddComponent<CameraManager>();

    engine::GameObject::Create("TouchManager").AddComponent<TouchManager>();

    auto& canvasObject = engine::GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    const RaceDisplay display = BuildRaceDisplay(canvasObject, MenuExits());
    // The managers may be empty here when a game manager was made elsewhere, so the set is passed
    // on as it is.
    display.conflicts->SetManagers({managers.cloud, managers.messages});

    // The race controller last: its object is the parent of the track copy and of every car.
    auto& gameObject = engine::GameObject::Create("Game");
    Game::Services services;
    services.physics = engine::Physics2D::System();
    services.camera = &letterbox;
    services.tracks = &tracks;
    services.cars = &lineup;
    services.manager = managers.game;
    services.ads = managers.ads;
    // The services are moved into the race, so they must be complete before this line and not be
    // read after it.
    auto& race = gameObject.AddComponent<Game>(std::move(services));
    RaceServices shown;
    shown.race = &race;
    shown.tracks = &tracks;
    shown.cars = &lineup;
    shown.manager = managers.game;
    shown.ads = managers.ads;
    shown.cloud = managers.cloud;
    shown.themes = managers.themes;
    // The display exists before the race, so it learns of the race only here. Both parts are
    // optional and are skipped when the display was built without them.
    if (display.gameUI != nullptr) display.gameUI->SetServices(shown);
    if (display.manualReleaser != nullptr) display.manualReleaser->SetRace(&race);
    race.SetDesignRatio(designRatio);
    // The driver needs no lesson.
    race.SetSkipTutorial(CurrentSettings().skipTutorial || CurrentSettings().autoplay);
    // An override is set only when the track named in the settings was really found. After a
    // fallback the ids differ, and the race is left with the active track stored above.
    if (track != nullptr && track->id == CurrentSettings().track) race.SetTrackOverride(track->id);
    race.SetGameUI(display.gameUI);
    race.SetManualReleaser(display.manualReleaser);
    race.SetExplosionPrefab(Explosion::Build);
    const SoundEffects& sounds = SoundLibrary::Effects();
    race.SetSounds(sounds.crash, sounds.point, sounds.gameOver);
    // This stays ahead of the block below, which reads the object's scale and the camera's view as
    // they are after the fit.
    race.FitScreen();
    // Clear of the display at the top (pushed down by a notch or status bar):
    // the whole race (track and cars) moves down.
    if (track != nullptr && track->data) {
        const float scale = gameObject.transform().LocalScale().x;
        const engine::View view = camera.CurrentView();
        // The bands are in screen pixels, measured against the camera's own rectangle rather than
        // the whole window.
        const ViewportInsets unsafe = UnsafeBands(view.pixelRect, engine::Screen::SafeArea(), static_cast<float>(engine::Screen::Height()));
        // Insets in units of the view the bands are measured in (the camera sees 1/fit of it).
        const float pixelsPerViewUnit = std::max(view.pixelsPerUnit * scale / fit, 1e-3f);
        // At 100 pixels per unit, a scale of 1 and a fit of 0.8, one view unit is 125 pixels, so a
        // band of 50 pixels becomes 0.4 units. The small lower bound above keeps this division
        // from dividing by zero.
        const FramingInsets insets{unsafe.top / pixelsPerViewUnit, unsafe.bottom / pixelsPerViewUnit};
        const float shift = TrackFraming::ShiftDown(*track->data, geometry, insets, fit);
        // The shift is in the race's own units, so it is multiplied by the scale: 0.3 at a scale
        // of 1.2 moves the object to y = -0.36. The track and the cars follow as its children.
        gameObject.transform().SetPosition({0.0f, -shift * scale});
    }

    // Comes last because the driver is given a reference to the finished race.
    if (CurrentSettings().autoplay) engine::GameObject::Create("Autopilot").AddComponent<Autopilot>(race);
}

}  // namespace game

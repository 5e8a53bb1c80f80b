#include "app/Startup.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/AdsScenes.h"
#include "app/AppContext.h"
#include "app/ContentCheck.h"
#if !LANELOOP_WEB
#include "app/DataFolderLock.h"
#endif
#include "app/GalleryScene.h"
#include "app/Options.h"
#include "app/PopupShowcase.h"
#include "app/TestScene.h"
#include "app/Version.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/locale/Localization.h"
#include "engine/net/Http.h"
#include "game/core/App.h"
#include "game/core/Deployment.h"
#include "game/core/Dev.h"
#include "game/core/Tools.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/Catalogue.h"
#include "game/progress/Track.h"
#include "game/race/scene/Game.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/ShellScenes.h"
#if LANELOOP_WEB
#include "platform/web/BrowserPage.h"
#endif

namespace app {

namespace {

struct SceneEntry {
    std::string name;
    engine::SceneBuilder build;
};

std::vector<SceneEntry> Scenes() {
    return {{game::SplashScene::Name, game::SplashScene::Build}, {game::LoaderScene::Name, game::LoaderScene::Build},
            {game::MainMenuScene::Name, game::MainMenuScene::Build}, {game::GameScene::Name, game::GameScene::Build},
            {"Test", BuildTestScene}, {"gallery", BuildGalleryScene}, {"gallery-popup", BuildGalleryPopupScene},
            {"showcase", BuildPopupShowcaseScene}, {"ads-run", BuildAdsRunScene},
            {"ads-card", BuildAdsCardScene}, {"ads-spot", BuildAdsSpotScene},
            {"ads-placeholder", BuildAdsPlaceholderScene}};
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const auto& s : Scenes()) names.push_back(s.name);
    return names;
}

std::vector<std::string> TrackIds() {
    std::vector<std::string> ids;
    const game::Catalogue& catalogue = game::Catalogue::Current();
    for (const auto* list : {&catalogue.standardTracks, &catalogue.practiceTracks}) {
        for (const auto& t : *list) ids.push_back(t.id);
    }
    return ids;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& i : items) text += " " + i;
    return text;
}

// A window needs a display server; without one SDL's own message is cryptic.
bool DisplayReachable() {
#if LANELOOP_WEB
    return true;  // a page always has its canvas
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') return true;
    }
    return false;
}

}  // namespace

int RunLaneloop(const std::vector<std::string>& args) {
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "laneloop: " << parsed.error << "\n" << "Try 'laneloop --help'.\n";
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::cout << HelpText(TrackIds(), SceneNames(), engine::Localization::AvailableLanguages());
        return 0;
    }
    if (o.version) {
        std::cout << VersionText();
        return 0;
    }
    if (!o.language.empty()) {
        const auto languages = engine::Localization::AvailableLanguages();
        const std::string code = engine::Localization::NormalizeLanguageCode(o.language);
        if (std::find(languages.begin(), languages.end(), code) == languages.end()) {
            std::cerr << "laneloop: unknown language '" << o.language << "'; languages:" << Joined(languages) << "\n"
                      << "Try 'laneloop --help'.\n";
            return 2;
        }
    }
    std::string start = o.scene;
    if (!start.empty()) {
        start = MatchScene(o.scene, SceneNames());
        if (start.empty()) {
            std::cerr << "laneloop: unknown scene '" << o.scene << "'; scenes:" << Joined(SceneNames()) << "\n"
                      << "Try 'laneloop --help'.\n";
            return 2;
        }
    }
    if (!o.headless && !DisplayReachable()) {
        std::cerr << "laneloop: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                     "use --headless to run without a window\n";
        return 1;
    }
    if (!o.dataDir.empty()) engine::Paths::SetDataDir(o.dataDir);
    // Saves, preferences and the log live there: without it nothing could be kept.
    if (std::string error; !engine::Paths::EnsureDataDir(error)) {
        std::cerr << "laneloop: " << error << "\n";
        return 1;
    }
#if !LANELOOP_WEB
    // A second game on the same folder would be a second writer of the same save.
    // (A page takes a cross-tab lock before it starts the game instead.)
    DataFolderLock folderLock;
    if (std::string error; folderLock.Acquire(engine::Paths::DataDir(), error) != DataFolderLock::Result::Locked) {
        if (error.empty()) {
            std::cerr << "laneloop: the data folder " << engine::Paths::DataDir().string()
                      << " is in use by another Laneloop; close that one first\n";
        } else {
            std::cerr << "laneloop: " << error << "\n";
        }
        return 1;
    }
#endif
    if (!o.language.empty()) engine::Localization::SetLanguage(o.language);
    // A seed makes a run repeatable: lineups, themes and branch choices.
    if (o.seedGiven) game::Tools::SetSeed(o.seed);
    game::Dev::InstallLogSink();
    // No race without its fonts, tracks and catalogue: say so instead of drawing
    // nothing (release builds log nothing, so this goes to the player directly).
    if (const ContentCheck content = CheckContent(engine::Paths::ContentDir()); !content) {
        std::cerr << ContentProblemText(engine::Paths::ContentDir(), content.problems);
        return 1;
    } else {
        for (const std::string& warning : content.warnings) game::Dev::LogWarning("Catalogue: " + warning);
        game::Catalogue::SetCurrent(content.catalogue);
    }
    // A bad deployment value (e.g. a malformed save key) must not touch the player's save.
    if (!game::Deployment::Errors().empty()) {
        for (const auto& e : game::Deployment::Errors()) std::cerr << "laneloop: " << e << "\n";
        return 1;
    }
    // A refused service address or token: the game runs without that service.
    for (const auto& w : game::Deployment::Warnings()) std::cerr << "laneloop: " << w << "\n";

    // A race on a named track: the track must be in the catalogue.
    if (!o.track.empty()) {
        const game::Catalogue& catalogue = game::Catalogue::Current();
        bool known = false;
        for (const auto* list : {&catalogue.standardTracks, &catalogue.practiceTracks}) {
            for (const auto& t : *list) known = known || t.id == o.track;
        }
        if (!known) {
            std::cerr << "laneloop: unknown track '" << o.track << "'; tracks:" << Joined(TrackIds()) << "\n"
                      << "Try 'laneloop --help'.\n";
            return 2;
        }
    }

    engine::AppSettings settings;
    settings.display.headless = o.headless;
    settings.display.width = o.width;
    settings.display.height = o.height;
    settings.targetFps = o.fps;
    settings.screenshot = o.screenshot;
    if (o.dt) settings.fixedDt = *o.dt;
    settings.frames = o.frames;
    // SIGINT, SIGTERM and SIGHUP quit through the loop, so the game saves first.
    settings.quitSignals = true;
    if (o.headless && !o.frames && o.script.empty()) settings.frames = 60;

    std::optional<engine::InputScript> script;
    if (!o.script.empty()) {
        std::string error;
        script = engine::InputScript::Load(o.script, error);
        if (!script) {
            std::cerr << "laneloop: " << error << "\n";
            return 2;
        }
    }

    // On the heap, as is what the frames reach: a page's frames run after this
    // function has given its stack back to the browser.
    // The context comes before the world: the world's objects may ask for what it provides until they go.
    const auto context = std::make_shared<AppContext>();
    const auto ownedApplication = std::make_shared<engine::Application>(settings);
    engine::Application& application = *ownedApplication;
    if (!application.Init()) {
        std::cerr << "laneloop: could not start the display: " << SDL_GetError() << "\n";
        return 1;
    }
    if (!settings.display.headless && !settings.mute && !engine::AudioDevice::IsOpen()) {
        std::cerr << "laneloop: no audio device, playing without sound\n";
    }
    if (o.fpsGiven) game::App::SetFixedFrameRate(o.fps);
    engine::World& world = application.world();
    engine::Subscription scriptFrames;
    const auto scriptFailure = std::make_shared<std::string>();
    if (script) {
        // Headless, a script without quit and without --frames ends after its last action.
        const bool endWithScript = o.headless && !o.frames && !script->HasQuit();
        auto& player = world.AddSystem<engine::InputScriptPlayer>(std::move(*script), application.input());
        player.Prime(world);
        scriptFrames = application.FrameDrawn().Subscribe([&application, &world, &player, endWithScript, scriptFailure] {
            const auto after = player.FrameDrawn(static_cast<long>(world.Clock().frameCount), world.Clock().unscaledTime);
            for (const auto& path : after.screenshots) application.display().SavePng(path);
            if (!after.failure.empty() && scriptFailure->empty()) {
                *scriptFailure = after.failure;
                application.RequestQuit();
            }
            if (after.quit || (endWithScript && player.Finished())) application.RequestQuit();
        });
    }
    for (const auto& scene : Scenes()) world.RegisterScene(scene.name, scene.build);
    // The splash is the first scene; a track alone asks for a race at once (demos, tests).
    if (start.empty()) start = o.track.empty() ? game::SplashScene::Name : game::GameScene::Name;
    // A test run's track and lesson-skipping stay this run's: the player's choice and flag are kept.
    game::GameScene::SetSettings({.autoplay = o.autoplay, .track = o.track, .skipTutorial = o.noTutorial});
    world.LoadSceneNow(start);
    // What follows the last frame: the same on the desktop and in a page.
    const auto finish = [&world, scriptFailure, headless = o.headless](int code) {
        // A request still waiting (a silent geo service, an analytics post) must not hold up the exit.
        engine::net::CancelAll();
        if (!scriptFailure->empty()) {
            std::cerr << "laneloop: " << *scriptFailure << "\n";
            code = 3;
        }
        // Headless runs report how the race went (tests and benchmarks read it).
        if (headless) {
            if (const game::Game* race = game::Game::Instance()) {
                std::cout << "race: track=" << (race->GetCurrentTrack() != nullptr ? race->GetCurrentTrack()->id : "")
                          << " over=" << (race->IsGameOver() ? "yes" : "no") << " points=" << race->TotalPoints()
                          << " time=" << race->GameTime() << " cars=" << race->CarsCount() << "\n";
            }
            std::cout << "scene: " << world.ActiveSceneName() << "\n";
        }
        return code;
    };
#if LANELOOP_WEB
    // The page keeps the game (and the application with it) for as long as it lives.
    platform::web::RunInBrowser(application, [context, ownedApplication, finish] {
        return finish(ownedApplication->Finish());
    });
#endif
    return finish(application.Run());
}

}  // namespace app

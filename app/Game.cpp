/*
 * Parses the arguments, applies the settings needed early, fills in the engine settings, registers
 * four scenes and runs the chosen one until the application ends. Each stage can stop the start
 * with its own exit code: 2 for a bad option or unknown scene, 1 for a bad deployment value or a
 * failed Init, 0 after the help text. Otherwise the code from Run is returned.
 */
#include "app/Game.h"

#include <cstdio>
#include <iostream>

#include "app/GalleryScene.h"
#include "app/Options.h"
#include "app/PopupShowcase.h"
#include "app/TestScene.h"
#include "engine/app/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/locale/Localization.h"
#include "game/audio/SoundLibrary.h"
#include "game/core/Deployment.h"
#include "game/core/Dev.h"

namespace app {

int RunGame(const std::vector<std::string>& args) {
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "laneloop: " << parsed.error << "\n" << "Try 'laneloop --help'.\n";
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::cout << UsageText();
        return 0;
    }
    // Must come before the log sink below, since logs go to the data directory too.
    if (!o.dataDir.empty()) engine::Paths::SetDataDir(o.dataDir);
    if (!o.language.empty()) engine::Localization::SetLanguage(o.language);
    game::Dev::InstallLogSink();
    // A bad deployment value (e.g. a malformed save key) must not touch the player's save.
    if (!game::Deployment::Errors().empty()) {
        for (const auto& e : game::Deployment::Errors()) std::cerr << "laneloop: " << e << "\n";
        return 1;
    }

    engine::AppSettings settings;
    settings.display.headless = o.headless;
    settings.display.width = o.width;
    settings.display.height = o.height;
    settings.targetFps = o.fps;
    settings.screenshot = o.screenshot;
    if (o.dt) settings.fixedDt = *o.dt;
    settings.frames = o.frames;
    // Without a frame count or a script, a headless run would have nothing here to end it, so it
    // stops after 60 frames. With --dt 0.02 that is 1.2 seconds of game time.
    if (o.headless && !o.frames && o.script.empty()) settings.frames = 60;

    engine::Application application(settings);
    if (!application.Init()) return 1;
    // The tunes take a while: start them now unless nothing will be heard.
    if (!o.headless) game::SoundLibrary::Preload();
    engine::World& world = application.world();
    world.RegisterScene("Test", BuildTestScene);
    world.RegisterScene("gallery", BuildGalleryScene);
    world.RegisterScene("gallery-popup", BuildGalleryPopupScene);
    world.RegisterScene("showcase", BuildPopupShowcaseScene);
    const std::string start = o.scene.empty() ? "Test" : o.scene;
    // Scenes must be registered above before this check.
    if (!world.HasScene(start)) {
        std::cerr << "laneloop: unknown scene '" << start << "'\n";
        return 2;
    }
    world.LoadSceneNow(start);
    const int code = application.Run();
    game::SoundLibrary::WaitForTunes();
    return code;
}

}  // namespace app

// The loader's frames while it waits for a geo service that accepted the
// request and stays silent: the game manager's request routine polls the
// answer, the privacy steps wait in their fetch step, the (closed) age gate
// and consent screen sit on the canvas, and the frame is drawn at 1080 x 1920
// on the headless software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Deployment.h"
#include "game/manager/GameManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/privacy/Geolocation.h"
#include "game/privacy/PrivacyFlow.h"
#include "game/privacy/PrivacyScreens.h"
#include "game/privacy/QuelvaneVexmoorClient.h"
#include "game/ui/MessagesManager.h"
#include "game/ui/PopupTemplates.h"

namespace {

// Listens on 127.0.0.1 and never accepts: the kernel completes the
// connection, the request is sent, no answer ever comes.
struct SilentService {
    SilentService() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in address stays zero, so bind lets the kernel pick a free one. length goes in
        // as the buffer size and getsockname writes the real size back, which is why it is not
        // const.
        socklen_t length = sizeof(address);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(fd, 8);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        // Network byte order back to host order, so the number can be printed into the service
        // URL.
        port = ntohs(address.sin_port);
    }
    // Closing the listener also drops the connections still waiting in its backlog.
    ~SilentService() { ::close(fd); }
    int fd = -1;
    int port = 0;
};

// Google Benchmark may call the benchmark function several times while it settles the iteration
// count, so one rig can follow another in the same process. The constructor therefore resets the
// shared game state, and the destructor undoes the overrides it made.
struct LoaderWaitRig {
    LoaderWaitRig() {
        // The last argument 0 keeps a video driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        dataDir = std::filesystem::temp_directory_path() / "laneloop-bench-privacy";
        std::filesystem::create_directories(dataDir);
        engine::Paths::SetDataDir(dataDir.string());
        game::PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        game::PreferencesManager::SetAge(30);  // the gate is answered: the steps wait for the fetch
        game::DeploymentSettings settings;
        // The service member is built before this body runs, so its port is already known and
        // listening.
        settings.GeoBaseUrl = "http://127.0.0.1:" + std::to_string(service.port);
        settings.GeoToken = "Bench-01";
        game::Deployment::SetForTests(settings);
        game::Slot<game::QuelvaneVexmoorClient>::Reset();
        game::Geolocation::ResetForTests();

        engine::Screen::SetSizeOverride(engine::Vec2{1080.0f, 1920.0f});
        engine::DisplaySettings s;
        s.headless = true;
        display = engine::Display::Create(s);
        world = std::make_unique<engine::World>();
        world->AddSystem<engine::RenderSystem>(*display);
        {
            // Ends with the block, so the objects are all built before the world's first step.
            engine::World::ConstructionScope scope(*world);
            game::PopupTemplates::Register();
            engine::GameObject::Create("GameManager").AddComponent<game::GameManager>();
            auto& canvas = engine::GameObject::Create("Canvas");
            canvas.AddComponent<engine::Canvas>();
            auto& backdrop = engine::GameObject::Create("Backdrop", &canvas);
            backdrop.AddComponent<engine::RectTransform>().Stretch();
            backdrop.AddComponent<engine::Image>().SetGradient(engine::Color::Hex(0x3B6FD8), engine::Color::Hex(0x22B6C8));
            engine::GameObject::Create("Messages").AddComponent<game::MessagesManager>();
            flow = &engine::GameObject::Create("Loader").AddComponent<game::PrivacyFlow>();
            game::PrivacyScreens::BuildLoaderPopups(&canvas, *flow);
        }
        world->Step(1.0f / 60.0f);
        // Only starts the routine; the benchmark's own steps then carry the wait forward.
        flow->StartRoutine(flow->AskPrivacy());
    }
    ~LoaderWaitRig() {
        // The request is still open, as the service never answers, so it is cancelled before the
        // objects that poll it are destroyed. ResumeAll below follows once they are gone.
        engine::net::CancelAll();
        world->DestroyAll();
        // The render system was given a reference to the display, so the world has to go first.
        world.reset();
        display.reset();
        engine::net::ResumeAll();
        engine::Screen::Reset();
        game::PreferencesManager::SetStore(nullptr);
        game::Deployment::ResetForTests();
        game::Slot<game::QuelvaneVexmoorClient>::Reset();
        game::Geolocation::ResetForTests();
        engine::Paths::SetDataDir({});
        std::filesystem::remove_all(dataDir);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Declared first, so it is listening before the rest is set up and closes after the other
    // members are destroyed.
    SilentService service;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::World> world;
    // Not owned: it points at a component of the world and dangles once the world's objects are
    // destroyed.
    game::PrivacyFlow* flow = nullptr;
};

void BM_LoaderFrameWaitingForGeoService(benchmark::State& state) {
    LoaderWaitRig rig;
    // Kept beside the mean, which hides a single stall: 599 frames of 3 ms and one of 40 ms
    // average about 3.06 ms, while this reports 40.
    double longest = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rig.world->Step(1.0f / 60.0f);
        rig.world->Render();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Checked once after the loop: if the wait had ended, some of the timed frames would have
    // measured something else, so the run is reported as an error.
    if (!game::Geolocation::IsLoading()) state.SkipWithError("the fetch ended during the run: not a waiting frame");
    state.counters["longest_ms"] = longest;
}
// Well inside the 8 s timeout.
BENCHMARK(BM_LoaderFrameWaitingForGeoService)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

#include "game/core/App.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/locale/Localization.h"
#include "game/core/Dev.h"

namespace game {
namespace {

int targetFps = App::FpsNormal;
int fixedFps = 0;

void SetTarget(int fps) {
    if (fixedFps > 0) fps = fixedFps;
    Dev::Log("Target FPS set to " + std::to_string(fps));
    targetFps = fps;
    if (auto* app = engine::Application::Current()) app->SetTargetFrameRate(fps);
}

}  // namespace

// The engine's log has no stack-trace capture to switch off: the frame rate is all there is to set.
void App::Initialize() { NormalFPS(); }
void App::NormalFPS() { SetTarget(FpsNormal); }
void App::IncreasedFPS() { SetTarget(FpsIncreased); }
int App::TargetFrameRate() { return targetFps; }
void App::SetFixedFrameRate(int fps) {
    fixedFps = fps;
    SetTarget(fps > 0 ? fps : FpsNormal);
}
const engine::Culture& App::GetLanguageCulture() { return engine::Localization::CurrentCulture(); }

}  // namespace game

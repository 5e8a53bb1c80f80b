/*
 * Polls the keyboard each frame and turns key presses into a back action in this object's world or
 * a full-screen switch of the current application's window.
 */
#include "game/shell/DesktopKeys.h"

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/core/Dev.h"
#include "game/ui/BackAction.h"

namespace game {

void DesktopKeys::Update() {
    using engine::Input;
    if (Input::GetKeyDown(SDLK_ESCAPE) || Input::GetKeyDown(SDLK_AC_BACK)) BackAction::PressTopmost(gameObject().world());
    const bool altEnter = (Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER)) && (SDL_GetModState() & KMOD_ALT) != 0;
    if (Input::GetKeyDown(SDLK_F11) || altEnter) ToggleFullScreen();
}

void DesktopKeys::ToggleFullScreen() {
    auto* app = engine::Application::Current();
    SDL_Window* window = app != nullptr ? app->display().Window() : nullptr;
    if (window == nullptr) return;
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so the non-zero test
    // holds for either kind of full screen; passing 0 below returns to a window.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Dev::LogWarning(std::string("Full screen refused: ") + SDL_GetError());
    }
}

}  // namespace game

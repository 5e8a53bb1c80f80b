/*
 * Reports screen size and safe area from overrides held in file-level state, falling back to the
 * running application's display and then to a fixed size.
 */
#include "engine/ui/Screen.h"

#include "engine/app/Application.h"

namespace engine {
namespace {

std::optional<Vec2> sizeOverride;
std::optional<Rect> safeAreaOverride;

Vec2 DisplaySize() {
    // The override is checked first, so it wins even while an application is running.
    if (sizeOverride) return *sizeOverride;
    // A running application has its display (Init made it before any scene).
    if (auto* app = Application::Current(); app != nullptr) {
        return {static_cast<float>(app->display().PixelWidth()), static_cast<float>(app->display().PixelHeight())};
    }
    return {1080.0f, 1920.0f};
}

}  // namespace

int Screen::Width() { return static_cast<int>(DisplaySize().x); }
int Screen::Height() { return static_cast<int>(DisplaySize().y); }

Rect Screen::SafeArea() {
    if (safeAreaOverride) return *safeAreaOverride;
    // Without its own override the safe area follows DisplaySize(), including an overridden size.
    const Vec2 size = DisplaySize();
    return {0.0f, 0.0f, size.x, size.y};
}

void Screen::SetSizeOverride(std::optional<Vec2> size) { sizeOverride = size; }
void Screen::SetSafeAreaOverride(std::optional<Rect> area) { safeAreaOverride = area; }

void Screen::Reset() {
    sizeOverride.reset();
    safeAreaOverride.reset();
}

}  // namespace engine

#pragma once
// The drawing surface as game code sees it: its size in pixels (the window at
// pixel resolution, or the headless frame; the render system keeps it current
// every frame) and the safe area outside notches and rounded corners. Tests
// and tools override both.
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    // Drawing size in pixels; 1080 x 1920 until a display reports one.
    [[nodiscard]] static int Width();
    [[nodiscard]] static int Height();
    // Called by the render system with the display's size.
    static void SetSize(int width, int height);
    // Safe area in pixels with its origin at the bottom-left corner of the
    // screen, as phones report it. The whole screen unless overridden.
    [[nodiscard]] static Rect SafeArea();

    static void SetSizeOverride(std::optional<Vec2> size);
    static void SetSafeAreaOverride(std::optional<Rect> area);
    // Drops both overrides.
    static void Reset();
};

}  // namespace engine

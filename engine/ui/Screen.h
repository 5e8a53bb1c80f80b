#pragma once
// The screen as the interface sees it: its size in pixels and the safe area
// (the part outside notches and rounded corners). Both come from the running
// display; tests and tools can override them.
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    // Drawing size in pixels; 1080 x 1920 when there is no display.
    [[nodiscard]] static int Width();
    [[nodiscard]] static int Height();
    // Safe area in pixels with its origin at the bottom-left corner of the
    // screen, as phones report it. The whole screen unless overridden.
    [[nodiscard]] static Rect SafeArea();

    static void SetSizeOverride(std::optional<Vec2> size);
    static void SetSafeAreaOverride(std::optional<Rect> area);
    // Drops both overrides.
    static void Reset();
};

}  // namespace engine

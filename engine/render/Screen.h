#pragma once
// Size of the drawing surface in pixels (the window at pixel resolution, or
// the headless frame). The render system keeps it current every frame; tests
// without a display set it.
namespace engine {

class Screen {
public:
    [[nodiscard]] static int Width();
    [[nodiscard]] static int Height();
    static void SetSize(int width, int height);
};

}  // namespace engine

#pragma once
// Process-wide start-up settings: the target frame rate (60, and 120 while
// the race tutorial or the car-unlock popup is shown) and the culture.
namespace engine {
class Culture;
}

namespace game {

class App {
public:
    static constexpr int FpsNormal = 60;
    static constexpr int FpsIncreased = 120;

    static void Initialize();
    static void NormalFPS();
    static void IncreasedFPS();
    [[nodiscard]] static int TargetFrameRate();
    // A fixed rate for every screen (the command line's --fps); 0 returns to the rule.
    static void SetFixedFrameRate(int fps);
    [[nodiscard]] static const engine::Culture& GetLanguageCulture();
};

}  // namespace game

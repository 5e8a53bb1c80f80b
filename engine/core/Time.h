#pragma once
// Frame time of the running world. Scaled values stop while the time scale is 0.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // real seconds since start
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall counts as this much
    std::int64_t frameCount = 0;
};

class Time {
public:
    [[nodiscard]] static float DeltaTime();
    [[nodiscard]] static float UnscaledDeltaTime();
    [[nodiscard]] static float TimeScale();
    static void SetTimeScale(float scale);
    [[nodiscard]] static double TimeSinceStart();
    [[nodiscard]] static double RealtimeSinceStartup();
    [[nodiscard]] static std::int64_t FrameCount();
};

}  // namespace engine

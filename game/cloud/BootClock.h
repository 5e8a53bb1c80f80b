#pragma once
// Milliseconds of a clock that keeps counting while the system sleeps and
// never goes back when the wall clock is set (CLOCK_BOOTTIME), for "how long
// was the app away". Tests may install their own.
#include <cstdint>
#include <functional>

namespace game {

class BootClock {
public:
    [[nodiscard]] static std::int64_t NowMillis();
    // Empty: the system clock again.
    static void SetForTests(std::function<std::int64_t()> now);
};

}  // namespace game

/*
 * Reads milliseconds from a test's clock if one is installed, else from CLOCK_BOOTTIME, else from
 * the steady clock.
 */
#include "game/cloud/BootClock.h"

#include <time.h>

#include <chrono>

namespace game {
namespace {

// Being local to the function, the clock is constructed on first use, even during static
// initialisation elsewhere.
std::function<std::int64_t()>& TestClock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

}  // namespace

std::int64_t BootClock::NowMillis() {
    if (TestClock()) return TestClock()();
#ifdef CLOCK_BOOTTIME
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0) {
        return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
    }
#endif
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void BootClock::SetForTests(std::function<std::int64_t()> now) { TestClock() = std::move(now); }

}  // namespace game

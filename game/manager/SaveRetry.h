#pragma once
// A save that failed (a full disk, a folder gone read-only) stays pending and
// is tried again in the background, waiting longer after each failure, until
// one succeeds. While it fails the player is told, once, quietly.
#include <future>

namespace game {

class SaveRetry {
public:
    static constexpr double FirstDelaySeconds = 1.0;
    static constexpr double MaxDelaySeconds = 30.0;

    // Every frame, with the unscaled time in seconds.
    void Update(double now);
    [[nodiscard]] double DelaySeconds() const { return delay; }

private:
    double delay = FirstDelaySeconds;
    double nextAttempt = -1.0;  // none planned
    std::shared_future<void> inFlight;
};

}  // namespace game

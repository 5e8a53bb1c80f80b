/*
 * Gives tests a world whose time moves only when they call Step, and a log collector that can be
 * used by itself. The collector swaps the process-wide log sink in its constructor and puts the
 * previous one back in its destructor, so nested collectors have to end in reverse order.
 */
#pragma once
// A fresh world per test, stepped with a fixed frame time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/NoDefaultCloud.h"

namespace testsupport {

class WorldTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // Thirty frames at the default 1/60 s advance the world by half a second; a count of zero does
    // nothing.
    void Step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }

    engine::World world;
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            // The level is put in front as "E: ", "W: " or "I: ", so Contains can look for a level
            // together with its text.
            lines.emplace_back(std::string(level == engine::LogLevel::Error ? "E: " : level == engine::LogLevel::Warning ? "W: " : "I: ") +
                               std::string(text));
        });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] bool Contains(const std::string& part) const {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> lines;

private:
    engine::Log::Sink previous_;
};

}  // namespace testsupport

#pragma once
// The game's one way to write diagnostics. Release builds are silent:
// `Production` is a build constant and every call returns at once.
//
// Outside production, lines go to the engine log; InstallLogSink() gives that
// log the game's form (time, level, text) on stderr and in a log file in the
// data directory. Tests capture lines with SetSinkForTests, which receives
// every call whatever the build.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace game {

class Dev {
public:
#if defined(LANELOOP_PRODUCTION) && LANELOOP_PRODUCTION
    static constexpr bool Production = true;
#else
    static constexpr bool Production = false;
#endif

    // Each message is one fully built text.
    static void Log(std::string_view message) { Write(engine::LogLevel::Info, message); }
    static void LogWarning(std::string_view message) { Write(engine::LogLevel::Warning, message); }
    static void LogError(std::string_view message) { Write(engine::LogLevel::Error, message); }

    // Points the engine log at stderr plus `<data dir>/laneloop.log`, one line
    // per message: "2026-01-31 12:00:00.123 WARNING text". In production it
    // drops every engine line instead: what a player must see, the executable
    // prints itself.
    static void InstallLogSink();
    // The form of one line, without the newline (time is the local time).
    static std::string FormatLine(engine::LogLevel level, std::string_view message);

    // Test hook: every Log/LogWarning/LogError call goes here instead, in any
    // build. An empty function restores normal behaviour.
    using Sink = std::function<void(engine::LogLevel, std::string_view)>;
    static void SetSinkForTests(Sink sink);

private:
    static void Write(engine::LogLevel level, std::string_view message);
};

}  // namespace game

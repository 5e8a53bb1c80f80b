#pragma once
// The engine's log: one sink, replaceable by the game (which adds its own form)
// and by tests (which capture lines).
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Replaces the sink; an empty sink restores the default (stderr). Returns the previous one.
    static Sink SetSink(Sink sink);
};

}  // namespace engine

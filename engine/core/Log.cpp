/*
 * Passes each log line to one process-wide sink, or to stderr while none is set.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

void DefaultSink(LogLevel level, std::string_view text) {
    const char* tag = level == LogLevel::Error ? "error" : (level == LogLevel::Warning ? "warning" : "info");
    // A string_view need not end in a null character, so its length is given explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    Sink sink;
    {
        std::lock_guard lock(SinkMutex());
        // Copied under the lock but called after it is released, so a sink may itself log or call
        // SetSink without deadlock.
        sink = CurrentSink();
    }
    if (sink) {
        sink(level, text);
    } else {
        DefaultSink(level, text);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace engine

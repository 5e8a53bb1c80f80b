#include "game/core/Dev.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/core/Paths.h"

namespace game {
namespace {

// Never destroyed: background threads may log while the process exits.
std::mutex& HookMutex() {
    static auto* m = new std::mutex;
    return *m;
}
Dev::Sink& Hook() {
    static auto* sink = new Dev::Sink;
    return *sink;
}

const char* LevelName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Warning: return "WARNING";
        case engine::LogLevel::Error: return "ERROR";
        case engine::LogLevel::Info: break;
    }
    return "INFO";
}

// stderr and the log file, shared by every thread that logs.
class LogFileSink {
public:
    void operator()(engine::LogLevel level, std::string_view text) {
        const std::string line = Dev::FormatLine(level, text) + "\n";
        std::lock_guard lock(mutex_);
        std::fwrite(line.data(), 1, line.size(), stderr);
        if (!opened_) {
            opened_ = true;
            // The quiet form: the logging one would come back here and wait for this lock.
            std::string error;
            if (engine::Paths::EnsureDataDir(error)) {
                // Never through a link planted in its place: nothing is written outside the data folder.
                const std::string path = (engine::Paths::DataDir() / "laneloop.log").string();
                const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
                if (fd >= 0) {
                    file_ = ::fdopen(fd, "a");
                    if (file_ == nullptr) ::close(fd);
                }
            }
        }
        if (file_ != nullptr) {
            std::fwrite(line.data(), 1, line.size(), file_);
            std::fflush(file_);
        }
    }

private:
    std::mutex mutex_;
    bool opened_ = false;
    std::FILE* file_ = nullptr;  // kept open for the life of the process
};

}  // namespace

void Dev::Write(engine::LogLevel level, std::string_view message) {
    Sink hook;
    {
        std::lock_guard lock(HookMutex());
        hook = Hook();
    }
    if (hook) {
        hook(level, message);
        return;
    }
    if constexpr (!Production) engine::Log::Write(level, message);
}

void Dev::InstallLogSink() {
    if constexpr (Production) {
        // The engine's own lines too: left alone its default sink would print them.
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return;
    }
    static LogFileSink* sink = new LogFileSink();  // outlives every logging thread
    engine::Log::SetSink([](engine::LogLevel level, std::string_view text) { (*sink)(level, text); });
}

std::string Dev::FormatLine(engine::LogLevel level, std::string_view message) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&secs, &local);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
    std::string line = stamp;
    line += ' ';
    line += LevelName(level);
    line += ' ';
    line += message;
    return line;
}

void Dev::SetSinkForTests(Sink sink) {
    std::lock_guard lock(HookMutex());
    Hook() = std::move(sink);
}

}  // namespace game

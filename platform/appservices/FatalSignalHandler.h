#pragma once
// Writes a small text report (signal, build, backtrace) to the crash folder
// when the process dies of a fatal signal, then lets the signal take its
// default course. The handler uses async-signal-safe calls only: the path
// and build text are prepared at Install, the backtrace machinery is warmed
// up there, and the report is written with open/write/close.
#include <filesystem>
#include <string>

namespace platform {

class FatalSignalHandler {
public:
    // SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT; false when the folder path is too long.
    static bool Install(const std::filesystem::path& crashFolder, const std::string& build);
    // Reports are written only while enabled (the privacy answer can change during a run).
    static void SetEnabled(bool enabled);
    // Puts back the handlers found at Install.
    static void Uninstall();
};

}  // namespace platform

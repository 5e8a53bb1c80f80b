#pragma once
// Where the game reads its shipped content and keeps its data (saves,
// preferences, logs). Both can be pointed elsewhere, for tests and tools.
#include <filesystem>
#include <string>

namespace engine {

class Paths {
public:
    // LANELOOP_CONTENT_DIR, else the installed content beside the executable
    // (<prefix>/share/laneloop for <prefix>/bin), else the build's content folder.
    static std::filesystem::path ContentDir();
    static void SetContentDir(std::filesystem::path dir);
    // The installed-layout rule alone: the content folder for an executable in exeDir.
    static std::filesystem::path InstalledContentDir(const std::filesystem::path& exeDir);
    // The folder holding the running executable (empty when the system cannot tell).
    static std::filesystem::path ExecutableDir();

    // --data-dir, else LANELOOP_DATA_DIR, else $XDG_DATA_HOME/laneloop, else ~/.local/share/laneloop.
    static std::filesystem::path DataDir();
    static void SetDataDir(std::filesystem::path dir);  // empty: back to the default rule
    // Whether the data folder was chosen (--data-dir or LANELOOP_DATA_DIR) rather than the default.
    static bool DataDirChosen();
    // Creates the data directory if needed; false (and a log line) when it cannot.
    static bool EnsureDataDir();
    // The same without logging: the log itself calls it, and start-up reports
    // the error its own way.
    static bool EnsureDataDir(std::string& error);

    // Things made once and kept to save time later (synthesised sounds):
    // LANELOOP_CACHE_DIR, else $XDG_CACHE_HOME/laneloop, else ~/.cache/laneloop.
    static std::filesystem::path CacheDir();
    static void SetCacheDir(std::filesystem::path dir);  // empty: back to the default rule
};

}  // namespace engine

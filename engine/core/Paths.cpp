/*
 * Works out the content, data and cache folders at each call: an override set in code wins, then
 * an environment variable, then defaults. One mutex guards the overrides, and the getters return
 * copies so that no reference outlives the lock. The mutex is not recursive, so a method that
 * holds it must not call another that takes it. EnsureDataDir therefore takes no lock itself and
 * goes through DataDir.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#ifndef LANELOOP_DEFAULT_CONTENT_DIR
#define LANELOOP_DEFAULT_CONTENT_DIR "content"
#endif
// From the executable's folder to the installed content (bin -> share/laneloop).
#ifndef LANELOOP_INSTALLED_CONTENT_RELATIVE
#define LANELOOP_INSTALLED_CONTENT_RELATIVE "../share/laneloop"
#endif

namespace engine {
namespace {

// Function-local statics are built on first use, so the mutex and the overrides work even when
// called during static initialisation.
std::mutex& PathsMutex() {
    static std::mutex m;
    return m;
}
std::filesystem::path& ContentOverride() {
    static std::filesystem::path p;
    return p;
}
std::filesystem::path& DataOverride() {
    static std::filesystem::path p;
    return p;
}
std::filesystem::path& CacheOverride() {
    static std::filesystem::path p;
    return p;
}

// An unset variable and an empty one both give an empty path, which callers read as "not set".
std::filesystem::path FromEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v != nullptr && *v != '\0') ? std::filesystem::path(v) : std::filesystem::path();
}

}  // namespace

std::filesystem::path Paths::ContentDir() {
    std::lock_guard lock(PathsMutex());
    if (!ContentOverride().empty()) return ContentOverride();
    if (auto env = FromEnv("LANELOOP_CONTENT_DIR"); !env.empty()) return env;
    // The executable does not move while it runs: look for the installed folder once.
    static const std::filesystem::path installed = InstalledContentDir(ExecutableDir());
    // Empty when no installed folder was found at the first lookup. That result is kept for the
    // whole run, while the override and the variable above are read again on each call.
    if (!installed.empty()) return installed;
    return LANELOOP_DEFAULT_CONTENT_DIR;
}

std::filesystem::path Paths::InstalledContentDir(const std::filesystem::path& exeDir) {
    if (exeDir.empty()) return {};
    std::error_code ec;
    // With the default relative path, /usr/bin gives /usr/share/laneloop: the ".." is folded as
    // text, without touching the disk.
    const auto dir = (exeDir / LANELOOP_INSTALLED_CONTENT_RELATIVE).lexically_normal();
    // With ec passed, a missing or unreadable folder counts as "not there" instead of throwing.
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path();
}

std::filesystem::path Paths::ExecutableDir() {
    std::error_code ec;
    // Linux names the running file directly, symbolic links resolved.
    if (auto exe = std::filesystem::read_symlink("/proc/self/exe", ec); !ec && exe.is_absolute()) {
        return exe.parent_path();
    }
    // Fallback for when the link cannot be read. SDL allocates the string, so it is copied into a
    // path before SDL_free.
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    std::filesystem::path dir(base);
    SDL_free(base);
    return dir.lexically_normal();
}

void Paths::SetContentDir(std::filesystem::path dir) {
    std::lock_guard lock(PathsMutex());
    ContentOverride() = std::move(dir);
}

std::filesystem::path Paths::DataDir() {
    std::lock_guard lock(PathsMutex());
    if (!DataOverride().empty()) return DataOverride();
    if (auto env = FromEnv("LANELOOP_DATA_DIR"); !env.empty()) return env;
    // A relative XDG_DATA_HOME is ignored and the HOME rule applies.
    if (auto xdg = FromEnv("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) return xdg / "laneloop";
    if (auto home = FromEnv("HOME"); !home.empty()) return home / ".local" / "share" / "laneloop";
    // Last resort, relative to the working directory.
    return std::filesystem::path(".laneloop");
}

bool Paths::DataDirChosen() {
    std::lock_guard lock(PathsMutex());
    // XDG_DATA_HOME and HOME do not count as a choice, since they only shape the default.
    return !DataOverride().empty() || !FromEnv("LANELOOP_DATA_DIR").empty();
}

void Paths::SetDataDir(std::filesystem::path dir) {
    std::lock_guard lock(PathsMutex());
    DataOverride() = std::move(dir);
}

std::filesystem::path Paths::CacheDir() {
    std::lock_guard lock(PathsMutex());
    if (!CacheOverride().empty()) return CacheOverride();
    if (auto env = FromEnv("LANELOOP_CACHE_DIR"); !env.empty()) return env;
    if (auto xdg = FromEnv("XDG_CACHE_HOME"); !xdg.empty() && xdg.is_absolute()) return xdg / "laneloop";
    if (auto home = FromEnv("HOME"); !home.empty()) return home / ".cache" / "laneloop";
    return std::filesystem::path(".laneloop-cache");
}

void Paths::SetCacheDir(std::filesystem::path dir) {
    std::lock_guard lock(PathsMutex());
    CacheOverride() = std::move(dir);
}

bool Paths::EnsureDataDir() {
    std::string error;
    if (EnsureDataDir(error)) return true;
    Log::Error(error);
    return false;
}

bool Paths::EnsureDataDir(std::string& error) {
    std::error_code ec;
    const auto dir = DataDir();
    // A folder that already exists is no error, so this can be called repeatedly.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "Cannot create the data directory " + dir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace engine

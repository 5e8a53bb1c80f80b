#pragma once
// Small file helpers of the hosted services: bounded reads and whole-file
// replacement that never leaves a half-written file behind.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/SafeFile.h"

namespace platform {

class ServiceFiles {
public:
    // The file's bytes; nullopt when it is missing, unreadable, not a regular
    // file, larger than maxBytes, or (unless links are allowed) a link.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes,
                                                         engine::Links links = engine::Links::Refuse);
    // Writes a fresh sibling temporary file (a stale one or a link there is
    // removed first), flushes it and renames it over `path`; false on any failure.
    static bool Replace(const std::filesystem::path& path, std::string_view bytes);
    // 32 lower-case hex digits from the system's random source.
    [[nodiscard]] static std::string RandomId();
};

}  // namespace platform

#pragma once
// Small file helpers of the hosted services: bounded reads and whole-file
// replacement that never leaves a half-written file behind.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class ServiceFiles {
public:
    // The file's bytes; nullopt when it is missing, unreadable or larger than maxBytes.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes);
    // Writes a sibling temporary file and renames it over `path`; false on any failure.
    static bool Replace(const std::filesystem::path& path, std::string_view bytes);
    // 32 lower-case hex digits from the system's random source.
    [[nodiscard]] static std::string RandomId();
};

}  // namespace platform

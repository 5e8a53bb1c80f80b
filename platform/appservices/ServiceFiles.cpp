/*
 * Reduces the engine's file reads and replacements to a plain optional or bool, dropping the
 * reason for a failure, and builds random hex ids.
 */
#include "platform/appservices/ServiceFiles.h"

#include <random>

namespace platform {

std::optional<std::string> ServiceFiles::Read(const std::filesystem::path& path, std::size_t maxBytes,
                                              engine::Links links) {
    engine::FileRead read = engine::SafeFile::Read(path, maxBytes, links);
    if (!read.Ok()) return std::nullopt;
    return std::move(read.Bytes);
}

bool ServiceFiles::Replace(const std::filesystem::path& path, std::string_view bytes) {
    std::string error;
    return engine::SafeFile::Replace(path, bytes, error);
}

// Four words give eight digits each, lowest four bits first: a word of 0x1A becomes "a1000000",
// leading zeros kept.
std::string ServiceFiles::RandomId() {
    std::random_device random;
    static constexpr char Digits[] = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = random();
        for (int k = 0; k < 8; ++k) {
            id.push_back(Digits[word & 0xF]);
            word >>= 4;
        }
    }
    return id;
}

}  // namespace platform

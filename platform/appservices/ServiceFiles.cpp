/*
 * Reads small files whole under a size limit, swaps new contents in through a sibling temporary
 * file, and makes random hexadecimal identifiers. The functions share no state, and file errors
 * come back as nullopt or false without a reason.
 */
#include "platform/appservices/ServiceFiles.h"

#include <fstream>
#include <random>
#include <system_error>

namespace platform {

std::optional<std::string> ServiceFiles::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before the buffer is allocated; a file of exactly maxBytes still passes.
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    return bytes;
}

bool ServiceFiles::Replace(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    // The result goes unchecked: without the folder, opening the temporary file below fails and
    // returns false.
    std::filesystem::create_directories(path.parent_path(), ec);
    auto temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::string ServiceFiles::RandomId() {
    std::random_device random;
    static constexpr char Digits[] = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = random();
        for (int k = 0; k < 8; ++k) {
            // The lowest four bits come first, so the word 0x1A2B3C4D adds "d4c3b2a1".
            id.push_back(Digits[word & 0xF]);
            word >>= 4;
        }
    }
    return id;
}

}  // namespace platform

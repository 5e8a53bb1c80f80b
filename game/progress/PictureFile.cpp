/*
 * Stores a picture as one block of bytes: a fixed header, then the pixel rows packed without gaps.
 * Save packs the rows, takes their checksum and fills in the header last; Load checks the length,
 * then each header field it relies on, and only then creates a surface. Both sides share Header
 * and Checksum, so a change to either makes files kept earlier read as nothing.
 */
#include "game/progress/PictureFile.h"

#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/SafeFile.h"

namespace game {
namespace {

constexpr char kMagic[8] = {'L', 'L', 'P', 'I', 'C', 'T', 'R', '1'};

// Copied to and from the file as raw memory, so its layout is the file format. The fields fill 32
// bytes; reserved takes bytes 20 to 23, which puts the checksum on a multiple of 8 without hidden
// padding.
struct Header {
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t version;
    std::uint32_t reserved;
    std::uint64_t checksum;  // of the pixels
};

// Cheap enough to run over a megabyte at every start; catches a flipped or lost byte.
std::uint64_t Checksum(const char* bytes, std::size_t size) {
    // The size is part of the starting value, so runs of zeros of different lengths start from
    // different states.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, bytes + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    // Takes the bytes left over after the whole words: a 3 x 1 picture has 12, one word and then
    // four single bytes.
    for (; i < size; ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001B3ull;
    return h;
}

}  // namespace

SDL_Surface* PictureFile::Load(const std::filesystem::path& file, int width, int height, std::uint32_t version) {
    if (width <= 0 || height <= 0) return nullptr;
    const std::size_t pixelBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (pixelBytes + sizeof(Header) > MaxFileBytes) return nullptr;
    // Ours to keep: a link, a FIFO or an oversized file is never read.
    const engine::FileRead read = engine::SafeFile::Read(file, MaxFileBytes, engine::Links::Refuse);
    // The exact length is required first; the header copy and the pixel reads below rely on it to
    // stay inside the data.
    if (!read.Ok() || read.Bytes.size() != sizeof(Header) + pixelBytes) return nullptr;
    Header h{};
    std::memcpy(&h, read.Bytes.data(), sizeof h);
    const char* pixels = read.Bytes.data() + sizeof h;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.width != static_cast<std::uint32_t>(width) ||
        h.height != static_cast<std::uint32_t>(height) || h.version != version ||
        h.checksum != Checksum(pixels, pixelBytes)) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // SDL may pad its rows, so surface rows step by pitch while file rows step by rowBytes.
        std::memcpy(static_cast<char*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                    pixels + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    return surface;
}

bool PictureFile::Save(const std::filesystem::path& file, const SDL_Surface& surface, std::uint32_t version) {
    if (surface.format == nullptr || surface.format->format != SDL_PIXELFORMAT_ARGB8888 || surface.w <= 0 ||
        surface.h <= 0) {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(surface.w) * 4;
    std::string bytes(sizeof(Header) + rowBytes * static_cast<std::size_t>(surface.h), '\0');
    char* pixels = bytes.data() + sizeof(Header);
    for (int y = 0; y < surface.h; ++y) {
        std::memcpy(pixels + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<const char*>(surface.pixels) + static_cast<std::size_t>(y) * surface.pitch, rowBytes);
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = static_cast<std::uint32_t>(surface.w);
    h.height = static_cast<std::uint32_t>(surface.h);
    h.version = version;
    // Taken over the packed rows, without SDL's padding, just as Load will see them.
    h.checksum = Checksum(pixels, bytes.size() - sizeof h);
    std::memcpy(bytes.data(), &h, sizeof h);
    // A half-written file from two starts at once fails its checksum and is made again.
    std::string error;
    return engine::SafeFile::Replace(file, bytes, error);
}

}  // namespace game

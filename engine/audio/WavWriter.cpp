/*
 * Streams interleaved float samples into a WAV file. Open writes a header with a data length of 0,
 * Append adds whole frames and counts them, and Finish goes back to fill in the lengths from that
 * count. A failed write is remembered in failed_, which blocks further appends and makes Finish
 * return false.
 */
#include "engine/audio/WavWriter.h"

#include <cerrno>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr std::uint32_t kHeaderBytes = 44;

// Lowest byte first, as WAV needs: 44100 (0xAC44) in 4 bytes is 44 AC 00 00.
void Put(unsigned char* at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// The canonical 44-byte header of a little-endian float WAV.
void Header(unsigned char (&h)[kHeaderBytes], int channels, int rate, std::uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF length leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    Put(h + 4, 36 + dataBytes, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put(h + 16, 16, 4);
    Put(h + 20, 3, 2);  // IEEE float
    Put(h + 22, static_cast<std::uint32_t>(channels), 2);
    Put(h + 24, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, at 4 bytes a sample: 44100 Hz stereo gives 352800.
    Put(h + 28, static_cast<std::uint32_t>(rate * channels * 4), 4);
    Put(h + 32, static_cast<std::uint32_t>(channels * 4), 2);
    Put(h + 34, 32, 2);
    std::memcpy(h + 36, "data", 4);
    Put(h + 40, dataBytes, 4);
}

}  // namespace

WavWriter::~WavWriter() { Finish(); }

bool WavWriter::Open(const std::filesystem::path& path, int channels, int sampleRate) {
    // Must come before the resets below: closing an earlier file still needs its frame count and
    // channels.
    Finish();
    error_.clear();
    failed_ = false;
    frames_ = 0;
    if (channels < 1 || channels > 8 || sampleRate < 1) {
        error_ = "bad format";
        return false;
    }
    channels_ = channels;
    file_ = std::fopen(path.string().c_str(), "wb");
    if (file_ == nullptr) {
        error_ = std::strerror(errno);
        return false;
    }
    unsigned char h[kHeaderBytes];
    Header(h, channels, sampleRate, 0);
    // The rate goes in now: Finish only patches the two lengths.
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
    return true;
}

bool WavWriter::Append(std::span<const float> interleaved) {
    if (file_ == nullptr || failed_) return false;
    static_assert(std::numeric_limits<float>::is_iec559);
    // Samples that do not fill a frame are dropped: 7 samples in stereo write 3 frames.
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels_);
    const std::size_t count = frames * static_cast<std::size_t>(channels_);
    // Our targets are little-endian, as WAV is.
    if (std::fwrite(interleaved.data(), sizeof(float), count, file_) != count) {
        failed_ = true;
        error_ = std::strerror(errno);
        return false;
    }
    frames_ += frames;
    return true;
}

bool WavWriter::Finish() {
    // Makes a second call, or the destructor after Finish, do no more than repeat the result.
    if (file_ == nullptr) return !failed_;
    const std::uint64_t bytes = frames_ * static_cast<std::uint64_t>(channels_) * 4;
    // The header's lengths are 32-bit; past that they stay unpatched and the file is still closed.
    if (bytes + 36 > std::numeric_limits<std::uint32_t>::max()) {
        failed_ = true;
        error_ = "too long for a WAV file";
    } else if (std::fseek(file_, 4, SEEK_SET) == 0) {
        unsigned char size[4];
        Put(size, static_cast<std::uint32_t>(36 + bytes), 4);
        // Offsets 4 and 40 are where Header puts the RIFF and data lengths.
        if (std::fwrite(size, 1, 4, file_) != 4 || std::fseek(file_, 40, SEEK_SET) != 0) failed_ = true;
        Put(size, static_cast<std::uint32_t>(bytes), 4);
        if (!failed_ && std::fwrite(size, 1, 4, file_) != 4) failed_ = true;
    } else {
        failed_ = true;
    }
    // Closing flushes buffered data, so a failed write may first show up here.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_ && error_.empty()) error_ = "write failed";
    return !failed_;
}

bool WavWriter::Write(const std::filesystem::path& path, std::span<const float> interleaved, int channels,
                      int sampleRate, std::string* error) {
    WavWriter w;
    const bool ok = w.Open(path, channels, sampleRate) && w.Append(interleaved) && w.Finish();
    // Copied now, since w is gone after the return.
    if (!ok && error != nullptr) *error = w.Error();
    return ok;
}

}  // namespace engine

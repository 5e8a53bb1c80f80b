#pragma once
// Writes 32-bit float WAV files, in one go or block by block (the length in
// the header is filled in when the file is finished). Float keeps what a mix
// really held, so a captured mix shows any sample outside [-1, 1].
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();  // finishes the file
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False (and error() says why) when the file cannot be created.
    bool Open(const std::filesystem::path& path, int channels, int sampleRate);
    bool IsOpen() const { return file_ != nullptr; }
    bool Append(std::span<const float> interleaved);
    // Writes the lengths into the header and closes; false if anything failed.
    bool Finish();
    std::uint64_t Frames() const { return frames_; }
    const std::string& Error() const { return error_; }

    static bool Write(const std::filesystem::path& path, std::span<const float> interleaved, int channels,
                      int sampleRate, std::string* error = nullptr);

private:
    std::FILE* file_ = nullptr;
    int channels_ = 1;
    std::uint64_t frames_ = 0;
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine

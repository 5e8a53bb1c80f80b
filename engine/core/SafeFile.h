#pragma once
// The one way the game and its tools open a file they did not just write
// themselves, and the one way they create a temp file in a folder of theirs.
// A read never blocks (a FIFO or a device is refused before anything is read),
// never grows past the bound its caller gives, and names the file in its error.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

// Links are refused for what the game writes itself (saves, caches, queues);
// content and configuration may be links (the package links the fonts).
enum class Links { Refuse, Follow };

struct FileRead {
    enum class Status { Ok, Missing, NotRegular, TooLarge, Failed };
    Status Result = Status::Failed;
    std::string Bytes;
    std::string Error;  // empty when Ok; always names the file otherwise
    // From the open file (when Ok): who owns it and its permission bits.
    unsigned Owner = 0;
    unsigned Mode = 0;
    [[nodiscard]] bool Ok() const { return Result == Status::Ok; }
};

// A descriptor closed on every path out.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    [[nodiscard]] int Get() const { return fd_; }
    [[nodiscard]] bool Valid() const { return fd_ >= 0; }
    int Release();
    void Reset();
    // Closes now and reports the error (a failed close can mean lost data).
    int Close();

private:
    int fd_ = -1;
};

class SafeFile {
public:
    // Reads the whole regular file at path, at most maxBytes.
    static FileRead Read(const std::filesystem::path& path, std::size_t maxBytes, Links links);

    // Creates path anew for writing (mode 0600) after removing whatever is
    // there: a stale temp file or a planted link is never written through.
    // Invalid on failure, with error naming the file.
    static UniqueFd CreateFresh(const std::filesystem::path& path, std::string& error);

    // Writes every byte (retrying short writes and interruptions).
    static bool WriteAll(int fd, std::span<const char> bytes, const std::filesystem::path& path, std::string& error);

    // Writes bytes to path + ".tmp" (created fresh), flushes them to disk and
    // renames the temp file over path. The folder is created when missing.
    static bool Replace(const std::filesystem::path& path, std::span<const char> bytes, std::string& error);
};

}  // namespace engine

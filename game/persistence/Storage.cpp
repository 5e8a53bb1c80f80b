/*
 * Writes byte containers to disk through POSIX calls and reads them back, turning failed calls
 * into exceptions that carry the path and the errno text. A save takes its paths from PathOf,
 * fills the temp file in WriteTemp, swaps it in with renames in SaveBytes and ends in
 * SyncDirectory; a load needs only ReadFile. The folder override is the one piece of state shared
 * between calls, guarded by a mutex. Saves of the same name share one temp path, so they must run
 * one after another.
 */
#include "game/persistence/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "engine/core/Paths.h"
#include "game/persistence/PersistenceError.h"

namespace game {
namespace {

// Never destroyed: the save worker may still write while the process exits.
std::mutex& PathMutex() {
    static auto* m = new std::mutex;
    return *m;
}
// The folder given to SetDataPath, or nullopt to follow the engine's. It is handed out by
// reference, so hold PathMutex for as long as the result is used.
std::optional<std::filesystem::path>& CurrentPath() {
    static auto* path = new std::optional<std::filesystem::path>;
    return *path;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// Closes the descriptor on every path out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    // Ignores the result of close, since it also runs while an exception unwinds. Code that must
    // know whether the close worked calls Close() first.
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    [[nodiscard]] int Get() const { return fd_; }
    // Closes now and reports the error (a failed close can mean lost data).
    int Close() {
        const int result = ::close(fd_);
        // Cleared even when close failed, so the destructor cannot close the same number again
        // after another thread has been given it.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

void WriteTemp(const std::string& tmp, std::span<const std::uint8_t> bytes) {
    // Whatever is left at the temp path (a stale file, a planted link) goes first and
    // the file is created anew: writing through a link would overwrite its target.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        throw PersistenceError("Could not remove the stale " + tmp + ": " + ErrnoText(errno));
    }
    // O_EXCL makes the open fail if something has appeared at the path since the unlink. Mode 0600
    // leaves the file to its owner alone.
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.Get() < 0) throw PersistenceError("Could not create " + tmp + ": " + ErrnoText(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One write may accept fewer bytes than asked. With 10000 bytes and 4096 accepted, the
        // next call starts at offset 4096 with 5904 left. An empty span skips the loop and gives
        // an empty file.
        const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw PersistenceError("Could not write " + tmp + ": " + ErrnoText(errno));
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename makes it the save file.
    if (::fsync(fd.Get()) != 0) throw PersistenceError("Could not flush " + tmp + ": " + ErrnoText(errno));
    if (fd.Close() != 0) throw PersistenceError("Could not close " + tmp + ": " + ErrnoText(errno));
}

// A rename changes the directory, not the file, so the fsync in WriteTemp does not cover it; the
// directory needs its own.
void SyncDirectory(const std::filesystem::path& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) throw PersistenceError("Could not open " + dir.string() + ": " + ErrnoText(errno));
    if (::fsync(fd.Get()) != 0) throw PersistenceError("Could not flush " + dir.string() + ": " + ErrnoText(errno));
}

// lstat looks at the path itself, so a link whose target is gone still counts as existing and gets
// rotated or deleted like a file.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::filesystem::path Storage::DataPath() {
    {
        // The copy is made under the lock, and the lock is released before DataDir() is called.
        std::lock_guard lock(PathMutex());
        if (CurrentPath()) return *CurrentPath();
    }
    // Read every time: tools and tests move the data folder between runs.
    return engine::Paths::DataDir();
}

void Storage::SetDataPath(std::filesystem::path path) {
    std::lock_guard lock(PathMutex());
    if (path.empty()) {
        CurrentPath().reset();
    } else {
        CurrentPath() = std::move(path);
    }
}

std::filesystem::path Storage::PathOf(std::string_view name, std::string_view suffix) {
    // A slash would let the name leave the data directory, and a NUL would cut the path short in
    // the C calls. "a/b" and ".." throw, "a.b" passes. The suffix is appended unchecked.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        throw PersistenceError("Invalid file name '" + std::string(name) + "'");
    }
    std::string path = DataPath().string();
    path += '/';
    path += name;
    path += suffix;
    return path;
}

void Storage::SaveBytes(std::string_view name, std::span<const std::uint8_t> container, bool backup) {
    const std::string main = PathOf(name).string();
    const std::string bkp = main + std::string(BackupSuffix);
    const std::string tmp = main + std::string(TempSuffix);
    const std::filesystem::path dir = DataPath();

    std::error_code ec;
    // A directory that already exists is not an error here.
    std::filesystem::create_directories(dir, ec);
    if (ec) throw PersistenceError("Could not create " + dir.string() + ": " + ec.message());

    // Runs before the main file is touched: if the disk is full, this throws with the old save and
    // its backup still in place.
    WriteTemp(tmp, container);

    // On a first save there is nothing to rotate, and a backup already on disk stays as it is. It
    // also stays when backup is false.
    if (Exists(main)) {
        if (backup) {
            if (::unlink(bkp.c_str()) != 0 && errno != ENOENT) {
                throw PersistenceError("Could not delete " + bkp + ": " + ErrnoText(errno));
            }
            // From here until the rename of the temp file there is no main file, and a reader has
            // to turn to the backup.
            if (::rename(main.c_str(), bkp.c_str()) != 0) {
                throw PersistenceError("Could not rename " + main + ": " + ErrnoText(errno));
            }
        } else if (::unlink(main.c_str()) != 0) {
            throw PersistenceError("Could not delete " + main + ": " + ErrnoText(errno));
        }
    }
    if (::rename(tmp.c_str(), main.c_str()) != 0) {
        throw PersistenceError("Could not rename " + tmp + ": " + ErrnoText(errno));
    }
    // Make the renames themselves durable.
    SyncDirectory(dir);
}

Bytes Storage::ReadFile(const std::filesystem::path& path) {
    // A link is refused like any other non-regular file (O_NOFOLLOW fails with ELOOP).
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) throw FileNotFoundError("Could not find file '" + path.string() + "'");
        if (errno == ELOOP) throw PersistenceError(path.string() + " is not a regular file (a symbolic link)");
        throw PersistenceError("Could not open " + path.string() + ": " + ErrnoText(errno));
    }
    // Checks the open descriptor rather than the path, so the type and size belong to the very
    // file that is read below.
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) throw PersistenceError("Could not read " + path.string() + ": " + ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) throw PersistenceError(path.string() + " is not a regular file");
    constexpr auto Limit = static_cast<off_t>(MaxFileSize);
    // The bound is inclusive: 4194304 bytes pass, one more throws.
    if (st.st_size > Limit) throw PersistenceError(path.string() + " is too large to be a save file");

    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw PersistenceError("Could not read " + path.string() + ": " + ErrnoText(errno));
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
        // The file can grow after fstat, so the size is checked again as data arrives. The vector
        // passes the limit by at most one buffer before this throws.
        if (bytes.size() > static_cast<std::size_t>(Limit)) throw PersistenceError(path.string() + " is too large");
    }
    return bytes;
}

}  // namespace game

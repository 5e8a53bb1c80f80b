#include "game/persistence/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "engine/core/Paths.h"
#include "engine/core/SafeFile.h"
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

void WriteTemp(const std::string& tmp, std::span<const std::uint8_t> bytes) {
    // Whatever is left at the temp path (a stale file, a planted link) goes first and
    // the file is created anew: writing through a link would overwrite its target.
    std::string error;
    engine::UniqueFd fd = engine::SafeFile::CreateFresh(tmp, error);
    if (!fd.Valid()) throw PersistenceError(error);
    const std::span<const char> chars(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!engine::SafeFile::WriteAll(fd.Get(), chars, tmp, error)) throw PersistenceError(error);
    // The data must be on disk before the rename makes it the save file.
    if (::fsync(fd.Get()) != 0) throw PersistenceError("Could not flush " + tmp + ": " + ErrnoText(errno));
    if (fd.Close() != 0) throw PersistenceError("Could not close " + tmp + ": " + ErrnoText(errno));
}

void SyncDirectory(const std::filesystem::path& dir) {
    engine::UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
    // A link, a FIFO or a device is refused like any other non-regular file, without blocking.
    engine::FileRead read = engine::SafeFile::Read(path, MaxFileSize, engine::Links::Refuse);
    switch (read.Result) {
        case engine::FileRead::Status::Ok: return Bytes(read.Bytes.begin(), read.Bytes.end());
        case engine::FileRead::Status::Missing: throw FileNotFoundError("Could not find file '" + path.string() + "'");
        default: throw PersistenceError(read.Error);
    }
}

}  // namespace game

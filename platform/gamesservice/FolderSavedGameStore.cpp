#include "platform/gamesservice/FolderSavedGameStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <random>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/SafeFile.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// Reads errno, so it has to run before a close or unlink that could overwrite the value.
std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// Reads a whole file; false when it cannot be read (a missing file reads as
// empty). Never blocks on a FIFO, never follows a link, never takes more than
// a saved game may hold.
bool ReadFile(const fs::path& path, Bytes& out, std::string& error) {
    out.clear();
    engine::FileRead read = engine::SafeFile::Read(path, FolderSavedGameStore::MaxSavedGameBytes, engine::Links::Refuse);
    if (read.Result == engine::FileRead::Status::Missing) return true;
    if (!read.Ok()) {
        error = read.Error;
        return false;
    }
    out.assign(read.Bytes.begin(), read.Bytes.end());
    return true;
}

// A rename changes the folder, not the file, so the folder needs its own fsync before the new
// entry is sure to survive a power loss.
bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string RandomHex() {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string s;
    for (int i = 0; i < 16; ++i) s.push_back("0123456789abcdef"[hex(rd)]);
    return s;
}

// Temporary file (a fresh, unguessable name: nothing planted there is written
// through), fsync, rename over `target`, fsync the folder: the target holds
// the old or the new bytes, never a mix.
bool ReplaceDurably(const fs::path& target, const Bytes& data, std::string& error) {
    std::string tempName(1, '.');
    tempName += target.filename().string();
    tempName += ".tmp-";
    tempName += std::to_string(::getpid());
    tempName += '-';
    tempName += RandomHex();
    const fs::path temp = target.parent_path() / tempName;
    engine::UniqueFd fd = engine::SafeFile::CreateFresh(temp, error);
    if (!fd.Valid()) return false;
    const std::span<const char> bytes(reinterpret_cast<const char*>(data.data()), data.size());
    if (!engine::SafeFile::WriteAll(fd.Get(), bytes, temp, error) || ::fsync(fd.Get()) != 0 || fd.Close() != 0) {
        if (error.empty()) error = ErrnoText("Cannot write the saved game");
        fd.Reset();
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = ErrnoText("Cannot replace the saved game");
        ::unlink(temp.c_str());
        return false;
    }
    if (!SyncFolder(target.parent_path())) {
        error = ErrnoText("Cannot sync the cloud folder");
        return false;
    }
    return true;
}

// Holds an exclusive lock on the folder while open and commit compare and
// replace. Another game holding it for too long (hung on a stalled network
// folder) makes this one give up rather than hang with it.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC)) {
        if (fd_ < 0) return;
        const auto deadline = std::chrono::steady_clock::now() + FolderSavedGameStore::LockWait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
                busy_ = errno == EWOULDBLOCK;
                ::close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    [[nodiscard]] bool Locked() const { return fd_ >= 0; }
    // Why it is not locked: another game holds the folder (try again later), or an error.
    [[nodiscard]] RequestStatus Failure() const {
        return busy_ ? RequestStatus::TimeoutError : RequestStatus::InternalError;
    }

private:
    int fd_;
    bool busy_ = false;
};

// A tag of the bytes a slot held: size and a 64-bit FNV-1a of them.
std::string VersionOf(const Bytes& data) {
    // An empty or missing slot gives "0-1469598103934665603". Each byte is mixed in by xor and
    // then multiplication modulo 2^64, so the order of the bytes matters too.
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint8_t b : data) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return std::to_string(data.size()) + "-" + std::to_string(h);
}

// Runs from year down to second in UTC, so stamps made in different time zones still sort by time.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The kept-aside folder, made when missing. Anything else under its name (a
// file a sync tool or a person left) is moved aside itself, into the folder,
// so that nothing is lost and opening goes on.
bool EnsureKeptAside(const fs::path& folder, std::string& error) {
    const fs::path aside = folder / FolderSavedGameStore::KeptAsideFolder;
    struct stat st {};
    const bool present = ::lstat(aside.c_str(), &st) == 0;
    if (present && S_ISDIR(st.st_mode)) return true;
    fs::path stray;
    if (present) {
        std::string strayName(1, '.');
        strayName += FolderSavedGameStore::KeptAsideFolder;
        strayName += '-';
        strayName += RandomHex();
        stray = folder / strayName;
        if (::rename(aside.c_str(), stray.c_str()) != 0) {
            error = ErrnoText("Cannot move the file named kept-aside out of the way");
            return false;
        }
    }
    if (::mkdir(aside.c_str(), 0700) != 0 && errno != EEXIST) {
        error = ErrnoText("Cannot create the kept-aside folder");
        return false;
    }
    if (!stray.empty()) {
        std::string keptName = FolderSavedGameStore::KeptAsideFolder;
        keptName += ".file-";
        keptName += UtcStamp();
        const fs::path kept = aside / keptName;
        if (::rename(stray.c_str(), kept.c_str()) != 0) {
            error = ErrnoText("Cannot keep the file named kept-aside");
            return false;
        }
    }
    return true;
}

// Moves `from` into the kept-aside folder under a name not yet taken there.
bool KeepAside(const fs::path& folder, const fs::path& from, const std::string& name, std::string& error) {
    if (!EnsureKeptAside(folder, error)) return false;
    const fs::path aside = folder / FolderSavedGameStore::KeptAsideFolder;
    std::error_code ec;
    fs::path target = aside / name;
    for (int i = 2; fs::exists(fs::symlink_status(target, ec)); ++i) target = aside / (name + "." + std::to_string(i));
    if (::rename(from.c_str(), target.c_str()) != 0) {
        error = ErrnoText("Cannot keep " + from.filename().string() + " aside");
        return false;
    }
    return true;
}

}  // namespace

// The name is used directly as a file name. Without slashes or a leading dot it cannot point
// outside the folder, and it cannot match a hidden temporary file. The limit of 100 leaves room
// for the suffixes added when a version is kept aside.
bool IsValidSavedGameName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

FolderSavedGameStore::FolderSavedGameStore(fs::path folder, bool createIfMissing, std::string playerName)
    : folder_(std::move(folder)), createIfMissing_(createIfMissing), playerName_(std::move(playerName)) {}

std::string FolderSavedGameStore::Describe() const { return "folder:" + folder_.string(); }

bool FolderSavedGameStore::IsConflictCopy(const std::string& fileName, const std::string& name) {
    // The separator right after the name matters: a copy of "save2" is not taken for one of
    // "save".
    if (fileName.starts_with(name + ".sync-conflict-")) return true;  // Syncthing
    // Dropbox, Nextcloud, ownCloud: "savedgame (Ann's conflicted copy 2026-01-01)", "savedgame (conflicted copy …)"
    return fileName.starts_with(name + " (") && fileName.find("conflicted copy") != std::string::npos;
}

SignInResult FolderSavedGameStore::SignIn(bool /*silent*/) {
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) {
        if (!createIfMissing_ || !fs::create_directories(folder_, ec) || ec) {
            return {SignInStatus::NetworkError, "The cloud folder cannot be reached: " + folder_.string(), {}};
        }
        ::chmod(folder_.c_str(), 0700);
    }
    // Creating and renaming files in a folder needs search permission (X_OK) as well as write
    // permission.
    if (::access(folder_.c_str(), R_OK | W_OK | X_OK) != 0) {
        return {SignInStatus::NetworkError, "The cloud folder cannot be written: " + folder_.string(), {}};
    }
    return {SignInStatus::Success, {}, Player{playerName_, playerName_}};
}

OpenResult FolderSavedGameStore::Open(const std::string& name, const VersionDate& versionDate) {
    if (!IsValidSavedGameName(name)) return {RequestStatus::BadInputError, "Invalid saved game name", {}};
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) {
        return {RequestStatus::TimeoutError, "The cloud folder cannot be reached: " + folder_.string(), {}};
    }
    FolderLock lock(folder_);
    if (!lock.Locked()) return {lock.Failure(), ErrnoText("Cannot lock the cloud folder"), {}};

    const fs::path slot = folder_ / name;
    std::string error;
    Bytes data;
    if (!ReadFile(slot, data, error)) return {RequestStatus::InternalError, error, {}};

    std::vector<fs::path> copies;
    std::vector<fs::path> staleTemps;
    std::string tempPrefix(1, '.');
    tempPrefix += name;
    tempPrefix += ".tmp-";
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        // Commits write their temporary file under this lock: one found now was
        // left by a killed commit (or planted: a link is removed, never followed).
        if (file.starts_with(tempPrefix)) {
            const fs::file_status st = it->symlink_status(ec);
            if (fs::is_regular_file(st) || fs::is_symlink(st)) staleTemps.push_back(it->path());
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        if (IsConflictCopy(file, name)) copies.push_back(it->path());
    }
    for (const fs::path& temp : staleTemps) fs::remove(temp, ec);
    if (!copies.empty()) {
        // Keep the last known good version: the latest valid one wins, the slot included.
        std::optional<SavedAt> bestAt = versionDate ? versionDate(data) : std::nullopt;
        std::optional<std::size_t> bestCopy;
        Bytes bestData;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            Bytes copy;
            if (!ReadFile(copies[i], copy, error)) continue;
            const std::optional<SavedAt> at = versionDate ? versionDate(copy) : std::nullopt;
            if (at && (!bestAt || *at > *bestAt)) {
                bestAt = at;
                bestCopy = i;
                bestData = std::move(copy);
            }
        }
        if (bestCopy) {
            if (!data.empty() && !KeepAside(folder_, slot, name + ".replaced-" + UtcStamp(), error)) {
                return {RequestStatus::InternalError, error, {}};
            }
            if (!ReplaceDurably(slot, bestData, error)) return {RequestStatus::InternalError, error, {}};
            data = std::move(bestData);
        }
        for (const fs::path& copy : copies) {
            if (!KeepAside(folder_, copy, copy.filename().string(), error)) {
                return {RequestStatus::InternalError, error, {}};
            }
        }
        SyncFolder(folder_);
    }
    SavedGame game{name, data, VersionOf(data)};
    return {RequestStatus::Success, {}, std::move(game)};
}

CommitResult FolderSavedGameStore::Commit(const SavedGame& game, const Bytes& data) {
    if (!IsValidSavedGameName(game.Name)) return {RequestStatus::BadInputError, "Invalid saved game name", {}};
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) {
        return {RequestStatus::TimeoutError, "The cloud folder cannot be reached: " + folder_.string(), {}};
    }
    FolderLock lock(folder_);
    if (!lock.Locked()) return {lock.Failure(), ErrnoText("Cannot lock the cloud folder"), {}};
    const fs::path slot = folder_ / game.Name;
    Bytes current;
    std::string error;
    if (!ReadFile(slot, current, error)) return {RequestStatus::InternalError, error, {}};
    if (VersionOf(current) != game.Version) {
        return {RequestStatus::ChangedError, "The saved game was changed by another installation since it was opened",
                {}};
    }
    if (!ReplaceDurably(slot, data, error)) return {RequestStatus::InternalError, error, {}};
    SavedGame updated{game.Name, data, VersionOf(data)};
    return {RequestStatus::Success, {}, std::move(updated)};
}

}  // namespace platform

/*
 * Reads whole files under a size bound and replaces files through a temp file. Read opens first
 * and then judges the open descriptor, so its checks apply to the very file it reads. Replace
 * chains CreateFresh, WriteAll, fsync, close and rename in that order, so the target name changes
 * hands only once the new bytes are complete. UniqueFd owns the descriptor throughout, and
 * failures come back as a status or an error text.
 */
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

std::string Quoted(const std::filesystem::path& path) {
    std::string text;
    text.reserve(path.native().size() + 2);
    text.push_back('\'');
    text.append(path.native());
    text.push_back('\'');
    return text;
}

std::string Why(int error) { return std::strerror(error); }

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

FileRead Failure(FileRead::Status status, std::string error) {
    FileRead read;
    read.Result = status;
    read.Error = std::move(error);
    return read;
}

}  // namespace

// Without the self check, a self-move would close the descriptor and then take over -1.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        Reset();
        fd_ = other.Release();
    }
    return *this;
}

// Hands ownership to the caller, who must now close the descriptor.
int UniqueFd::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Forgets the descriptor even when close fails, so the destructor cannot close the same number
// again after it may have been reused. Expects a valid descriptor.
int UniqueFd::Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
}

FileRead SafeFile::Read(const std::filesystem::path& path, std::size_t maxBytes, Links links) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // Applies to the last part of the path only; links among the parent folders are still
    // followed.
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    UniqueFd fd(::open(path.c_str(), flags));
    if (!fd.Valid()) {
        // Saved first, because building the messages below may change errno.
        const int error = errno;
        if (error == ENOENT) return Failure(FileRead::Status::Missing, "No file " + Quoted(path));
        if (error == ELOOP && links == Links::Refuse) {
            return Failure(FileRead::Status::NotRegular, Quoted(path) + " is a symbolic link, not a regular file");
        }
        return Failure(FileRead::Status::Failed, "Could not open " + Quoted(path) + ": " + Why(error));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return Failure(FileRead::Status::Failed, "Could not read " + Quoted(path) + ": " + Why(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Failure(FileRead::Status::NotRegular,
                       Quoted(path) + " is " + KindOf(info.st_mode) + ", not a regular file");
    }
    // A file of exactly maxBytes passes. Refusing here also keeps the reserve below within the
    // bound.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return Failure(FileRead::Status::TooLarge, Quoted(path) + " is too large (" + std::to_string(info.st_size) +
                                                       " bytes, at most " + std::to_string(maxBytes) + ")");
    }
    FileRead read;
    read.Bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return Failure(FileRead::Status::Failed, "Could not read " + Quoted(path) + ": " + Why(errno));
        }
        if (n == 0) break;
        // The file may grow while it is read: the bound holds for what is read too.
        if (read.Bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            return Failure(FileRead::Status::TooLarge,
                           Quoted(path) + " is too large (more than " + std::to_string(maxBytes) + " bytes)");
        }
        read.Bytes.append(buffer, static_cast<std::size_t>(n));
    }
    read.Owner = info.st_uid;
    // Drops the file type bits and keeps the permission, set-id and sticky bits: 0100644 becomes
    // 0644.
    read.Mode = info.st_mode & 07777;
    read.Result = FileRead::Status::Ok;
    return read;
}

UniqueFd SafeFile::CreateFresh(const std::filesystem::path& path, std::string& error) {
    // Nothing to remove is the normal case, so ENOENT is not a failure.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = "Could not remove the stale " + Quoted(path) + ": " + Why(errno);
        return UniqueFd();
    }
    // O_EXCL makes the open fail if something has appeared at the path since the unlink, rather
    // than opening it.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.Valid()) error = "Could not create " + Quoted(path) + ": " + Why(errno);
    return fd;
}

bool SafeFile::WriteAll(int fd, std::span<const char> bytes, const std::filesystem::path& path, std::string& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Continues after a short write: if 10 of 16 bytes went out, the next call starts at
        // offset 10 with 6 left.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "Could not write " + Quoted(path) + ": " + Why(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SafeFile::Replace(const std::filesystem::path& path, std::span<const char> bytes, std::string& error) {
    std::error_code ec;
    // The result in ec is not examined; if the folder is still missing, CreateFresh fails and
    // reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    auto temp = path;
    // Appends to the file name, so save.json gives save.json.tmp in the same folder. Rename needs
    // both names on one filesystem.
    temp += ".tmp";
    {
        UniqueFd fd = CreateFresh(temp, error);
        if (!fd.Valid()) return false;
        bool ok = WriteAll(fd.Get(), bytes, temp, error);
        // Must come before the rename, or a crash could leave the final name pointing at data that
        // never reached the disk.
        if (ok && ::fsync(fd.Get()) != 0) {
            error = "Could not flush " + Quoted(temp) + ": " + Why(errno);
            ok = false;
        }
        if (ok && fd.Close() != 0) {
            error = "Could not close " + Quoted(temp) + ": " + Why(errno);
            ok = false;
        }
        if (!ok) {
            // Does nothing if Close already ran, as the descriptor is then -1.
            fd.Reset();
            ::unlink(temp.c_str());
            return false;
        }
    }
    // Swaps the name in one step: readers see the old file or the new one, and a failure leaves
    // the old one in place.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "Could not rename " + Quoted(temp) + ": " + Why(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

/*
 * Takes an exclusive, non-blocking flock on a file in the data folder and keeps the descriptor
 * open, because closing it gives the lock up.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& dir, std::string& error) {
    const std::string path = (dir / FileName).string();
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor and holding the
    // lock on.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "Cannot open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    // flock: released by the kernel however the holder ends, so a crash leaves no stale lock.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first, because close may overwrite errno.
        const int failure = errno;
        ::close(fd);
        if (failure == EWOULDBLOCK) return Result::InUse;
        error = "Cannot lock " + path + ": " + std::strerror(failure);
        return Result::Failed;
    }
    // An earlier lock is dropped only once the new one is held.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Result::Locked;
}

}  // namespace app

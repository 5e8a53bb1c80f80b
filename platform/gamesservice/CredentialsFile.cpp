/*
 * Loads a login from a two-line file after checking who owns it and who may read it. The checks
 * and the reading use one open descriptor, and `out` is written only once both lines have been
 * found.
 */
#include "platform/gamesservice/CredentialsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace platform {
namespace {

// Cuts the first line off `text` and returns it without its line end: "ann\r\npw" gives "ann" and
// leaves "pw". Without a newline it returns the rest and empties `text`.
std::string_view Line(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

bool ReadCredentialsFile(const std::filesystem::path& path, Credentials& out, std::string& error) {
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = "The cloud credentials file cannot be opened: " + path.string();
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "The cloud credentials file is not a regular file: " + path.string();
        return false;
    }
    // 077 masks the group and other bits: 0640 leaves 040 and is refused, 0600 leaves 0.
    if (info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        ::close(fd);
        error = "The cloud credentials file must be readable by its owner only (chmod 600): " + path.string();
        return false;
    }
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
        if (content.size() > 64 * 1024) break;
    }
    ::close(fd);
    std::string_view text = content;
    const std::string_view user = Line(text);
    const std::string_view password = Line(text);
    if (user.empty() || password.empty()) {
        error = "The cloud credentials file needs a user name line and a password line: " + path.string();
        return false;
    }
    out.User = std::string(user);
    out.Password = std::string(password);
    return true;
}

}  // namespace platform

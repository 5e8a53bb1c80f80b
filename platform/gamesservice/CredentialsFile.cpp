/*
 * Reads a small file, checks its owner and mode, and only then splits off the user name and
 * password lines, filling the result once both are present.
 */
#include "platform/gamesservice/CredentialsFile.h"

#include <unistd.h>

#include <string_view>

#include "engine/core/SafeFile.h"

namespace platform {
namespace {

// A user name and a password line.
constexpr std::size_t MaxFileBytes = 64 * 1024;

// Takes the next line off the front of text, without its "\n" or "\r\n". A last line with no
// newline is returned whole and leaves text empty, so a further call yields an empty line.
std::string_view Line(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

bool ReadCredentialsFile(const std::filesystem::path& path, Credentials& out, std::string& error) {
    // Ours to keep: a link is refused, and so is anything else that is not a small regular file.
    const engine::FileRead read = engine::SafeFile::Read(path, MaxFileBytes, engine::Links::Refuse);
    if (read.Result == engine::FileRead::Status::Missing) {
        error = "The cloud credentials file cannot be opened: " + path.string();
        return false;
    }
    if (!read.Ok()) {
        error = "The cloud credentials file cannot be read: " + read.Error;
        return false;
    }
    // The mask covers all group and other bits: 0600 passes, 0640 leaves 040 and is refused.
    if (read.Owner != ::getuid() || (read.Mode & 077) != 0) {
        error = "The cloud credentials file must be readable by its owner only (chmod 600): " + path.string();
        return false;
    }
    const std::string& content = read.Bytes;
    std::string_view text = content;
    const std::string_view user = Line(text);
    const std::string_view password = Line(text);
    if (user.empty() || password.empty()) {
        error = "The cloud credentials file needs a user name line and a password line: " + path.string();
        return false;
    }
    // Copied because both views point into read, which ends with this call; a failure above leaves
    // out untouched.
    out.User = std::string(user);
    out.Password = std::string(password);
    return true;
}

}  // namespace platform

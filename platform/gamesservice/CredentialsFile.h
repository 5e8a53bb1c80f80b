#pragma once
// A user name and password kept in a file only its owner can read: the user
// name on the first line, the password on the second.
#include <filesystem>
#include <string>

namespace platform {

struct Credentials {
    std::string User;
    std::string Password;
};

// False, with a reason that never holds the file's content, when the file is
// missing, readable by others, owned by someone else or malformed.
bool ReadCredentialsFile(const std::filesystem::path& path, Credentials& out, std::string& error);

}  // namespace platform

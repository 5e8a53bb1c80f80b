#pragma once
// The whole of a file the game wrote, as bytes in a string ("" when it is not there).
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace testsupport

#pragma once
// A square RGBA picture and its PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace tools::icons {

struct Image {
    int size = 0;                     // square: size x size
    std::vector<std::uint8_t> rgba;   // straight (not premultiplied) alpha, row by row
};

// False with error filled when the file cannot be written.
[[nodiscard]] bool WritePng(const Image& image, const std::string& file, std::string& error);

}  // namespace tools::icons

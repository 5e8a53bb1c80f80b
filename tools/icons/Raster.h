#pragma once
// Draws a Picture into RGBA pixels, smoothing edges by sampling each pixel
// on a grid, and writes PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/icons/Shapes.h"

namespace tools::icons {

struct Image {
    int size = 0;                     // square: size x size
    std::vector<std::uint8_t> rgba;   // straight (not premultiplied) alpha, row by row
};

[[nodiscard]] Image Rasterise(const Picture& picture, int size, int samplesPerSide = 4);
// False with error filled when the file cannot be written.
[[nodiscard]] bool WritePng(const Image& image, const std::string& file, std::string& error);

}  // namespace tools::icons

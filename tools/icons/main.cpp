// laneloop-icons: draws the game's icons from its mark (build step, not installed).
//   laneloop-icons -o DIR [--name NAME] [--sizes 48,64,...]
// Writes DIR/<size>x<size>/apps/NAME.png for each size and DIR/scalable/apps/NAME.svg,
// the hicolor theme's layout.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/icons/Mark.h"
#include "tools/icons/Raster.h"
#include "tools/icons/Svg.h"

namespace {

int Usage() {
    std::cerr << "usage: laneloop-icons -o DIR [--name NAME] [--sizes 48,64,128,256,512]\n";
    return 2;
}

bool ParseSizes(const std::string& text, std::vector<int>& sizes) {
    sizes.clear();
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        int size = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + from, text.data() + comma, size);
        if (ec != std::errc() || ptr != text.data() + comma || size < 8 || size > 4096) return false;
        sizes.push_back(size);
        from = comma + 1;
    }
    return !sizes.empty();
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    std::string name = "laneloop";
    std::vector<int> sizes = {48, 64, 128, 256, 512};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "-o") {
            out = value;
        } else if (arg == "--name" && !value.empty() && value.find('/') == std::string::npos) {
            name = value;
        } else if (arg == "--sizes" && ParseSizes(value, sizes)) {
        } else {
            return Usage();
        }
    }
    if (out.empty()) return Usage();

    const tools::icons::Picture mark = tools::icons::GameMark();
    std::error_code ec;
    for (const int size : sizes) {
        const auto dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir, ec);
        std::string error;
        const auto file = dir / (name + ".png");
        if (!tools::icons::WritePng(tools::icons::Rasterise(mark, size), file.string(), error)) {
            std::cerr << "laneloop-icons: cannot write " << file.string() << ": " << error << "\n";
            return 1;
        }
    }
    const auto svgDir = out / "scalable" / "apps";
    std::filesystem::create_directories(svgDir, ec);
    const auto svgFile = svgDir / (name + ".svg");
    std::ofstream svg(svgFile, std::ios::binary);
    svg << tools::icons::ToSvg(mark);
    if (!svg.flush()) {
        std::cerr << "laneloop-icons: cannot write " << svgFile.string() << "\n";
        return 1;
    }
    return 0;
}

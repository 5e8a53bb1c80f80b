// laneloop-icons: draws the desktop icons from the game's mark, the splash's
// own drawing (build step, not installed).
//   laneloop-icons -o DIR [--name NAME] [--sizes 48,64,...]
// Writes DIR/<size>x<size>/apps/NAME.png for each size, the hicolor theme's layout.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/ui/GameMark.h"
#include "tools/icons/Image.h"
#include "tools/icons/Painted.h"

namespace {

// The badge leaves a thin margin, as desktop icons do, so it does not touch its neighbours.
constexpr float kBadgeShare = 0.92f;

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

    const tools::icons::PaintMark mark = [](engine::Painter& painter, engine::Vec2 centre, float size) {
        game::GameMark::Draw(painter, centre, size * kBadgeShare);
    };
    for (const int size : sizes) {
        const auto dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const auto file = dir / (name + ".png");
        tools::icons::Image image;
        std::string error;
        // Small icons get more samples per pixel, so every size is drawn from about a thousand pixels.
        const int supersample = std::max(4, (1024 + size - 1) / size);
        if (!tools::icons::RenderPainted(mark, size, image, error, supersample) ||
            !tools::icons::WritePng(image, file.string(), error)) {
            std::cerr << "laneloop-icons: cannot write " << file.string() << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}

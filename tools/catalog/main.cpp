// laneloop-catalog: checks the catalogue and draws its pictures.
//   laneloop-catalog check [--strict] [--content DIR]
//   laneloop-catalog list [--content DIR]
//   laneloop-catalog pictures -o DIR [--content DIR]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/render/PngFile.h"
#include "game/progress/Catalogue.h"
#include "game/progress/CataloguePictures.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns the exit code for a wrong command line, so that callers can end with "return Usage()".
// It differs from the 1 that stands for a failed load or write.
int Usage() {
    std::cerr << "usage:\n"
                 "  laneloop-catalog check [--strict] [--content DIR]   load the catalogue (--strict: warnings fail too)\n"
                 "  laneloop-catalog list [--content DIR]               ids, names, prices and coins per point\n"
                 "  laneloop-catalog pictures -o DIR [--content DIR]    write every picture as PNG, with timings\n";
    return 2;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string Fixed(double v, int decimals = 2) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Warnings and errors go to stderr, which keeps stdout for the results. Warnings are printed even
// when the load fails. Callers must test the result before they use its catalogue.
game::Catalogue::LoadResult LoadOrReport(const std::filesystem::path& content) {
    game::Catalogue::LoadResult loaded = game::Catalogue::Load(content);
    for (const auto& warning : loaded.warnings) std::cerr << "warning: " << warning << "\n";
    if (!loaded) std::cerr << loaded.error << "\n";
    return loaded;
}

int Check(const std::filesystem::path& content, bool strict) {
    const auto loaded = LoadOrReport(content);
    if (!loaded) return 1;
    // No message is needed here, since LoadOrReport has already printed the warnings that cause
    // the failure.
    if (strict && !loaded.warnings.empty()) return 1;
    std::cout << "ok: " << loaded.catalogue->standardTracks.size() << " standard tracks, "
              << loaded.catalogue->practiceTracks.size() << " practice tracks, " << loaded.catalogue->cars.size()
              << " cars\n";
    return 0;
}

int List(const std::filesystem::path& content) {
    const auto loaded = LoadOrReport(content);
    if (!loaded) return 1;
    const game::Catalogue& c = *loaded.catalogue;
    // Coins per point with the default remote multiplier of 5, as the race end computes them.
    auto coinsPerPoint = [](float multiplier) { return static_cast<int>(std::ceil(multiplier * 5.0f)); };
    // The product is rounded up: a multiplier of 1.0 gives 5 coins per point, and 1.1 gives 5.5
    // and so 6.
    std::cout << "standard tracks (price, coins per point, three stars at):\n";
    for (const auto& t : c.standardTracks) {
        std::cout << "  " << t.id << "  \"" << t.name << "\"  " << t.price << "  x" << coinsPerPoint(t.data->pointsMultiplier)
                  << "  " << Fixed(t.lapsForMaxStars, 0) << "\n";
    }
    std::cout << "practice tracks:\n";
    for (const auto& t : c.practiceTracks) std::cout << "  " << t.id << "  \"" << t.name << "\"  " << t.price << "\n";
    std::cout << "cars:\n";
    for (const auto& car : c.cars) std::cout << "  " << car.id << "  \"" << car.name << "\"  " << car.price << "\n";
    return 0;
}

// Works in passes: collect the pictures under their file names, time the painting, save each as
// PNG, then compose one sheet. The first failed write ends the run with 1 and leaves the files
// written so far.
int Pictures(const std::filesystem::path& content, const std::filesystem::path& out) {
    const Clock::time_point loadStart = Clock::now();
    const auto loaded = LoadOrReport(content);
    if (!loaded) return 1;
    // Read after LoadOrReport returns, so the figure includes the printing of any warnings.
    const double loadMs = Ms(Clock::now() - loadStart);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // The error code is tested, not the return value, because create_directories also returns
    // false for a folder that already exists.
    if (ec) {
        std::cerr << out.string() << ": " << ec.message() << "\n";
        return 1;
    }
    struct Item {
        std::string file;
        game::PicturePtr picture;
    };
    std::vector<Item> items;
    // Each track adds two pictures, each car one, and the stars two more. Three tracks and two
    // cars make 6 + 2 + 2 = 10 items.
    for (const auto* list : {&loaded.catalogue->standardTracks, &loaded.catalogue->practiceTracks}) {
        for (const auto& t : *list) {
            items.push_back({"track-" + t.id + ".png", t.image});
            items.push_back({"track-" + t.id + "-thumbnail.png", t.thumbnail});
        }
    }
    for (const auto& car : loaded.catalogue->cars) items.push_back({"car-" + car.id + ".png", car.image});
    items.push_back({"star-filled.png", game::FilledStarPicture()});
    items.push_back({"star-empty.png", game::EmptyStarPicture()});

    double total = 0.0;
    for (Item& item : items) {
        const Clock::time_point start = Clock::now();
        // Only this call sits between the two clock readings, so the figure leaves out PNG
        // encoding and disk writes. It must come before the saving pass, which would otherwise be
        // the first to use the pictures.
        item.picture->Surface();
        const double ms = Ms(Clock::now() - start);
        total += ms;
        std::cout << "  " << item.file << "  " << item.picture->Width() << "x" << item.picture->Height() << "  "
                  << Fixed(ms) << " ms\n";
    }
    std::cout << "loaded the catalogue in " << Fixed(loadMs) << " ms; painted " << items.size() << " pictures in "
              << Fixed(total) << " ms\n";
    for (Item& item : items) {
        const std::string error = item.picture->SavePng((out / item.file).string());
        if (!error.empty()) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    // One sheet to look at everything together: thumbnails in a row, cars and stars below.
    const int pad = 12;
    std::vector<game::PicturePtr> top;
    std::vector<game::PicturePtr> bottom;
    for (const auto* list : {&loaded.catalogue->standardTracks, &loaded.catalogue->practiceTracks}) {
        for (const auto& t : *list) top.push_back(t.thumbnail);
    }
    for (const auto& car : loaded.catalogue->cars) bottom.push_back(car.image);
    bottom.push_back(game::FilledStarPicture());
    bottom.push_back(game::EmptyStarPicture());
    // Starts with one pad and adds another after each picture, so the row has a margin on both
    // sides. Two pictures 100 wide need 12 + 112 + 112 = 236.
    auto rowWidth = [&](const std::vector<game::PicturePtr>& row) {
        int w = pad;
        for (const auto& p : row) w += p->Width() + pad;
        return w;
    };
    // The tallest picture sets the height of the row; an empty row counts as 0.
    auto rowHeight = [](const std::vector<game::PicturePtr>& row) {
        int h = 0;
        for (const auto& p : row) h = std::max(h, p->Height());
        return h;
    };
    const int sheetW = std::max(rowWidth(top), rowWidth(bottom));
    // Three pads: above, between and below the rows. With rows 100 and 50 high the sheet is 186
    // high; the rows start at y 12 and 124, and the second ends at 174, leaving the last 12.
    const int sheetH = pad * 3 + rowHeight(top) + rowHeight(bottom);
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (sheet == nullptr) return 1;
    // SDL_MapRGB gives full alpha in a format that has it, so the pictures blend onto an opaque
    // ground.
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0xc8, 0xcc, 0xd4));
    int y = pad;
    for (const auto* row : {&top, &bottom}) {
        int x = pad;
        for (const auto& p : *row) {
            // Made anew for each picture, because SDL_BlitSurface writes the clipped rectangle
            // back into it.
            SDL_Rect at{x, y, p->Width(), p->Height()};
            // SDL takes the blend mode from the source surface. Blending lets the sheet's ground
            // show through see-through pixels instead of copying them over it.
            SDL_SetSurfaceBlendMode(p->Surface(), SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(p->Surface(), nullptr, sheet, &at);
            x += p->Width() + pad;
        }
        y += rowHeight(*row) + pad;
    }
    const std::string sheetFile = (out / "sheet.png").string();
    // The result is kept so that the sheet is freed before the error check, on success and failure
    // alike.
    const std::string error = engine::WritePng(sheet, sheetFile);
    SDL_FreeSurface(sheet);
    if (!error.empty()) {
        std::cerr << error << "\n";
        return 1;
    }
    // The one added is the sheet, which is not among the items.
    std::cout << "wrote " << items.size() + 1 << " files to " << out.string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string command = args.front();
    // The default content folder, which --content replaces. When an option is repeated, the last
    // value wins.
    std::filesystem::path content = engine::Paths::ContentDir();
    std::filesystem::path out;
    bool strict = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // The bound check keeps ++i inside the list. A --content or -o in last place, with no
        // value after it, falls through to the unknown-argument branch.
        if (args[i] == "--content" && i + 1 < args.size()) {
            content = args[++i];
        } else if (args[i] == "-o" && i + 1 < args.size()) {
            out = args[++i];
        } else if (args[i] == "--strict") {
            strict = true;
        } else {
            std::cerr << "unknown argument: " << args[i] << "\n";
            return Usage();
        }
    }
    // Options are parsed before the command is looked at, so a bad option is reported even when
    // the command is unknown too.
    if (command == "check") return Check(content, strict);
    if (command == "list") return List(content);
    if (command == "pictures") {
        // There is no default output folder; without -o nothing is loaded or written.
        if (out.empty()) return Usage();
        return Pictures(content, out);
    }
    return Usage();
}

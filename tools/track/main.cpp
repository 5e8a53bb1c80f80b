// laneloop-track: checks, describes and draws track files.
//   laneloop-track check [--strict] FILE...
//   laneloop-track info FILE
//   laneloop-track preview FILE -o OUT.png [--width PX] [--plain] [--car ID]
//   laneloop-track cars [FOLDER] -o OUT.png
//   laneloop-track shot FILE -o OUT.png [--width PX] [--height PX] [--cars N] [--seconds S]
//   laneloop-track balance [TRACK...] [--seeds N] [--minutes M] [--check] [--explain]
#include <SDL2/SDL.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "game/data/CarData.h"
#include "game/data/TrackGeometry.h"
#include "game/data/TrackLoader.h"
#include "game/data/TrackSchedule.h"
#include "game/data/TrackValidator.h"
#include "tools/track/Balance.h"
#include "tools/track/Canvas.h"
#include "tools/track/Preview.h"
#include "tools/track/Shot.h"

namespace {

// Returns 2 so that callers can write "return Usage()"; work that was understood but failed
// returns 1 instead.
int Usage() {
    std::cerr << "usage:\n"
                 "  laneloop-track check [--strict] FILE...   validate tracks (--strict: warnings fail too)\n"
                 "  laneloop-track info FILE                  lanes, curves, points and checkpoints\n"
                 "  laneloop-track preview FILE -o OUT.png [--width PX] [--plain] [--car ID]\n"
                 "  laneloop-track cars [FOLDER] -o OUT.png   every car template side by side\n"
                 "  laneloop-track shot FILE -o OUT.png [--width PX] [--height PX] [--cars N] [--seconds S]\n"
                 "                                            a race frame as the player sees it (1080 x 1920)\n"
                 "  laneloop-track balance [TRACK...] [--seeds N] [--minutes M] [--check] [--explain]\n"
                 "                                            play tracks headless without touches and with the\n"
                 "                                            autopilot (seeds 1..N, default 6; autopilot races of M\n"
                 "                                            minutes, default 8); --check: exit 1 when a standard\n"
                 "                                            track misses its targets; --explain: the cars\n"
                 "                                            before every autopilot crash\n";
    return 2;
}

// 48 bytes hold a float of any size with up to four decimals, the most asked for here: sign, 39
// digits, point and 4 decimals make 45 characters plus the terminator.
std::string Fixed(float v, int decimals = 2) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
    return buffer;
}

std::string Point(engine::Vec2 p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buffer;
}

// Goes through all files even after a failure, so one run reports every problem. Problems go to
// stderr and the ok lines to stdout; the result is 1 as soon as one file failed.
int Check(const std::vector<std::string>& files, bool strict) {
    if (files.empty()) return Usage();
    int failed = 0;
    for (const std::string& file : files) {
        const game::TrackLoadResult loaded = game::LoadTrackFile(file);
        if (!loaded) {
            std::cerr << loaded.error << "\n";
            ++failed;
            continue;
        }
        const auto issues = game::ValidateTrack(*loaded.track);
        // Errors always fail the file. A file with a single warning prints it and still counts as
        // ok, but under strict that same warning sets bad and the file is counted as failed.
        bool bad = game::HasErrors(issues);
        for (const auto& issue : issues) {
            std::cerr << game::FormatIssue(*loaded.track, issue) << "\n";
            if (strict) bad = true;
        }
        if (bad) {
            ++failed;
        } else {
            std::cout << file << ": ok (" << loaded.track->lanes.size() << " lanes, " << loaded.track->checkpoints.size()
                      << " checkpoints)\n";
        }
    }
    if (failed > 0) std::cerr << failed << " of " << files.size() << " track files failed\n";
    return failed > 0 ? 1 : 0;
}

int Info(const std::string& file) {
    const game::TrackLoadResult loaded = game::LoadTrackFile(file);
    if (!loaded) {
        std::cerr << loaded.error << "\n";
        return 1;
    }
    const game::TrackData& t = *loaded.track;
    // Lane i of the sampled geometry is read together with lane i of the data throughout, so
    // SampleTrack has to keep the number and order of the lanes.
    const game::TrackGeometry g = game::SampleTrack(t);
    std::cout << t.id << ": \"" << t.name << "\" (" << (t.practice ? "practice" : "standard") << ")\n"
              << "  start lane \"" << t.lanes[static_cast<std::size_t>(t.startPath)].id << "\", maxCars " << t.maxCars
              << ", pointsMultiplier " << Fixed(t.pointsMultiplier) << ", lapsForMaxStars " << Fixed(t.lapsForMaxStars, 0)
              << ", pathAccuracy " << t.pathAccuracy << ", designRatio " << Fixed(t.designRatio, 4) << "\n"
              << "  look: road " << Fixed(t.look.roadWidth) << ", backdrop " << t.look.backdrop << ", view "
              << Fixed(t.look.view.x, 3) << " x " << Fixed(t.look.view.y, 3) << "\n";
    for (std::size_t i = 0; i < t.lanes.size(); ++i) {
        const auto& lane = t.lanes[i];
        const auto& lg = g.lanes[i];
        std::cout << "lane \"" << lane.id << "\"" << (lane.loopStart ? " [loop entry]" : "") << " ->";
        for (int n : lane.nextPath) std::cout << " " << t.lanes[static_cast<std::size_t>(n)].id;
        std::cout << "\n";
        for (std::size_t c = 0; c < lg.curves.size(); ++c) {
            const auto& curve = lg.curves[c];
            std::cout << "  curve " << c << ": " << Point(curve.GetP1()) << " -> " << Point(curve.GetP2()) << ", length "
                      << Fixed(curve.GetLength(), 3) << "\n";
        }
        // The time treats full speed as 145 sampled points a second, so a lane of 435 points
        // prints 3.00 s. It depends on the number of points, not on the printed length.
        std::cout << "  length " << Fixed(lg.length, 3) << ", " << lg.points.size() << " points, "
                  << Fixed(static_cast<float>(lg.points.size()) / 145.0f, 2) << " s at full speed\n";
    }
    for (std::size_t c = 0; c < t.checkpoints.size(); ++c) {
        const auto& cp = t.checkpoints[c];
        std::cout << "checkpoint " << c << ": at " << Point(cp.position) << ", rotation " << Fixed(cp.rotation, 1)
                  << ", size " << Fixed(cp.size.x) << " x " << Fixed(cp.size.y)
                  << (cp.pointOnOtherSide ? ", point on other side" : "") << "; entered by";
        bool any = false;
        for (std::size_t i = 0; i < t.lanes.size(); ++i) {
            // Counts on the sampled points, so a lane that enters the same checkpoint twice prints
            // x2. Lanes without an entry are skipped, and a checkpoint that no lane enters ends in
            // "no lane".
            const int entries = game::CountEntries(g.lanes[i].points, cp);
            if (entries == 0) continue;
            std::cout << " " << t.lanes[i].id << " x" << entries;
            any = true;
        }
        std::cout << (any ? "" : " no lane") << "\n";
    }
    for (std::size_t r = 0; r < t.carConfig.size(); ++r) {
        // Rows are printed from 1, the same numbering Shot uses when it asks the track for a car's
        // directions.
        std::cout << "car " << r + 1 << ": release " << Fixed(t.carConfig[r].releaseTime, 1) << " s";
        if (!t.carConfig[r].initialDirections.empty()) {
            std::cout << ", directions";
            for (int d : t.carConfig[r].initialDirections) std::cout << " " << t.lanes[static_cast<std::size_t>(d)].id;
        }
        std::cout << "\n";
    }
    for (const auto& row : t.practiceConfig) {
        std::cout << "practice " << row.numberOfCars << " cars: glow after " << row.nextThreshold << ", max " << row.maxPoints
                  << " points, x" << Fixed(row.pointsMultiplier) << "\n";
    }
    std::cout << "crossings: " << game::FindCrossings(g).size() << "\n";
    return 0;
}

int Preview(const std::string& file, const std::string& out, int width, bool plain, const std::string& carId) {
    const game::TrackLoadResult loaded = game::LoadTrackFile(file);
    if (!loaded) {
        std::cerr << loaded.error << "\n";
        return 1;
    }
    const game::TrackData& t = *loaded.track;
    const game::CarLoadResult car = game::LoadCarFile(engine::Paths::ContentDir() / "cars" / (carId + ".json"));
    // A missing or broken car file is not fatal: the message is printed and DrawTrack receives
    // null for the car.
    if (!car) std::cerr << car.error << " (drawing no car)\n";
    // The height follows the proportions of the track's view, so the picture has no spare margin.
    // Adding 0.5 rounds to the nearest pixel: a width of 540 and a view of 4 x 7.11 give 959.85,
    // which becomes 960 instead of 959.
    const int height = static_cast<int>(static_cast<float>(width) * t.look.view.y / t.look.view.x + 0.5f);
    tools::Canvas canvas(width, height, {}, t.look.view);
    if (!canvas.Ok()) {
        std::cerr << canvas.Error() << "\n";
        return 1;
    }
    // The annotations are on unless --plain was given, hence the negation.
    tools::DrawTrack(canvas, t, car ? &*car.car : nullptr, !plain);
    if (!canvas.SavePng(out)) {
        std::cerr << canvas.Error() << "\n";
        return 1;
    }
    std::cout << out << "\n";
    return 0;
}

int Cars(const std::string& folder, const std::string& out) {
    const game::CarCatalogueLoad load = game::LoadCarFolder(folder);
    if (!load.error.empty()) {
        std::cerr << load.error << "\n";
        return 1;
    }
    const int columns = 3;
    // Rounds up so that a partly filled last row still gets its space: 7 cars give (7 + 2) / 3 = 3
    // rows.
    const int rows = static_cast<int>((load.cars.size() + columns - 1) / columns);
    const float cell = 1.2f;
    // Each cell is 240 pixels and 1.2 units on both axes, which gives 200 pixels per unit however
    // many rows there are. Change the two sizes together, or cars and labels no longer keep their
    // proportion.
    tools::Canvas canvas(columns * 240, rows * 240, {0.0f, 0.0f},
                         {cell * static_cast<float>(columns), cell * static_cast<float>(rows)});
    if (!canvas.Ok()) {
        std::cerr << canvas.Error() << "\n";
        return 1;
    }
    canvas.Clear(tools::BackdropFor("meadow").road);
    for (std::size_t i = 0; i < load.cars.size(); ++i) {
        const int cx = static_cast<int>(i) % columns;
        const int cy = static_cast<int>(i) / columns;
        // Centre of the cell, with the whole grid centred on the world origin. Rows count
        // downwards while world y points up, so the row is subtracted. In a grid of two rows, car
        // 4 has cx = 1 and cy = 1 and lands at x = 1.8 - 1.8 = 0 and y = 1.2 - 1.8 = -0.6.
        const engine::Vec2 at{(static_cast<float>(cx) + 0.5f) * cell - cell * columns * 0.5f,
                              cell * rows * 0.5f - (static_cast<float>(cy) + 0.5f) * cell};
        // The car sits slightly above the middle to leave room for its label. The label is 0.48
        // below the centre and the cell ends at 0.6, so it stays 24 pixels clear of the edge.
        tools::DrawCar(canvas, load.cars[i], at + engine::Vec2{0.0f, 0.08f}, -30.0f);
        canvas.Text(load.cars[i].name + " (" + std::string(game::ShapeName(load.cars[i].look.shape)) + ")",
                    at + engine::Vec2{0.0f, -0.48f}, 16, engine::Color::Hex(0xffffff));
    }
    if (!canvas.SavePng(out)) {
        std::cerr << canvas.Error() << "\n";
        return 1;
    }
    std::cout << out << "\n";
    return 0;
}

// The whole text as a number, or fallback.
float NumberOr(const std::string& v, float fallback) {
    try {
        std::size_t used = 0;
        const float number = std::stof(v, &used);
        // stof stops at the first character it cannot use, so the count must cover the whole text:
        // "12px" uses 2 of 4 characters and gives the fallback. Empty text makes stof throw and
        // ends in the fallback as well.
        return used == v.size() ? number : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string command = args[0];
    std::vector<std::string> files;
    std::string out;
    std::string carId = "pebble";
    int width = 540;
    // Preview defaults to 540 pixels but a shot has its own default of 1080, so main must remember
    // whether the width was really given.
    bool widthGiven = false;
    tools::ShotSettings shot;
    tools::BalanceSettings balance;
    bool strict = false;
    bool plain = false;
    // Options are read before the command is looked at. One that belongs to another command is
    // therefore accepted and range-checked, but has no effect.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following argument, whatever it looks like, and moves i past it so the loop
        // does not read it again. At the end of the line it returns empty text, which the numeric
        // options refuse and which leaves -o without a file name.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) return {};
            return args[++i];
        };
        if (a == "-o") {
            out = value();
        } else if (a == "--width") {
            try {
                width = std::stoi(value());
            } catch (const std::exception&) {
                // stoi throws on a missing or unreadable number; 0 lies outside the range below,
                // so both cases get the same message.
                width = 0;
            }
            if (width < 64 || width > 4096) {
                std::cerr << "--width: a number of pixels from 64 to 4096\n";
                return 2;
            }
            widthGiven = true;
        } else if (a == "--height" || a == "--cars" || a == "--seconds") {
            // The fallback of -1 lies below the range of all three options, so an unreadable value
            // is refused by the same test as one out of range.
            const float number = NumberOr(value(), -1.0f);
            if (a == "--height") {
                if (number < 64.0f || number > 4096.0f) {
                    std::cerr << "--height: a number of pixels from 64 to 4096\n";
                    return 2;
                }
                shot.height = static_cast<int>(number);
            } else if (a == "--cars") {
                if (number < 0.0f || number > 12.0f) {
                    std::cerr << "--cars: a number from 0 to 12\n";
                    return 2;
                }
                // The fraction is cut off, so 3.7 means 3 cars. Shot lowers the number further
                // when the track allows fewer.
                shot.cars = static_cast<int>(number);
            } else {
                if (number < 0.0f || number > 600.0f) {
                    std::cerr << "--seconds: from 0 to 600\n";
                    return 2;
                }
                shot.seconds = number;
            }
        } else if (a == "--seeds" || a == "--minutes") {
            const float number = NumberOr(value(), -1.0f);
            if (a == "--seeds") {
                // The range is tested first, so the cast to int only sees small numbers. 2.5
                // becomes 2 and no longer equals itself, which refuses it.
                if (number < 1.0f || number > 100.0f || number != static_cast<float>(static_cast<int>(number))) {
                    std::cerr << "--seeds: a whole number from 1 to 100\n";
                    return 2;
                }
                balance.seeds = static_cast<int>(number);
            } else {
                if (number < 0.1f || number > 60.0f) {
                    std::cerr << "--minutes: from 0.1 to 60\n";
                    return 2;
                }
                balance.autoplayMinutes = number;
            }
        } else if (a == "--explain") {
            balance.explain = true;
        } else if (a == "--check") {
            balance.check = true;
        } else if (a == "--strict") {
            strict = true;
        } else if (a == "--plain") {
            plain = true;
        } else if (a == "--car") {
            carId = value();
        } else if (!a.empty() && a[0] == '-') {
            // This test must follow the known options, since they start with a dash too.
            std::cerr << "unknown option " << a << "\n";
            return Usage();
        } else {
            // What these words mean depends on the command: track files, track ids for balance or
            // the car folder for cars.
            files.push_back(a);
        }
    }
    // These commands return before the SDL start below, which is needed only by the three that
    // write pictures.
    if (command == "check") return Check(files, strict);
    if (command == "balance") {
        balance.tracks = files;
        return tools::Balance(balance);
    }
    if (command == "info") return files.size() == 1 ? Info(files[0]) : Usage();
    if (command == "preview" || command == "cars" || command == "shot") {
        if (out.empty()) return Usage();
        // The hint must be set before SDL_Init, which picks the video driver. The dummy driver
        // opens no window, so pictures can be made on a machine without a screen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::cerr << "SDL: " << SDL_GetError() << "\n";
            return 1;
        }
        // From here on the result is collected in rc instead of returned at once, so that TTF_Quit
        // and SDL_Quit also run after a failure or a usage message.
        int rc = 0;
        if (command == "preview") {
            rc = files.size() == 1 ? Preview(files[0], out, width, plain, carId) : Usage();
        } else if (command == "shot") {
            if (widthGiven) shot.width = width;
            rc = files.size() == 1 ? tools::Shot(files[0], out, shot) : Usage();
        } else {
            // Without a folder the game's own cars are drawn; more than one folder is a usage
            // error.
            const std::string folder = files.empty() ? (engine::Paths::ContentDir() / "cars").string() : files[0];
            rc = files.size() <= 1 ? Cars(folder, out) : Usage();
        }
        // The canvases are local to Preview and Cars, so their fonts and renderers are already
        // released here. Fonts must be closed before TTF_Quit, and renderers destroyed before
        // SDL_Quit.
        TTF_Quit();
        SDL_Quit();
        return rc;
    }
    return Usage();
}

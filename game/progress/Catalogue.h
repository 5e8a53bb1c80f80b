#pragma once
// The shipped catalogue: which tracks (standard, in order of difficulty, and
// practice) and cars the game offers, with names and prices, read from
// content/catalogue.json and the track and car files it names. Loaded once per
// process; the Tracks and Cars components serve it to the scenes.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/Car.h"
#include "game/progress/Track.h"

namespace game {

struct Catalogue {
    std::vector<Track> standardTracks;
    std::vector<Track> practiceTracks;
    std::vector<Car> cars;

    static constexpr const char* FileName = "catalogue.json";

    struct LoadResult {
        std::shared_ptr<const Catalogue> catalogue;  // null when refused
        std::string error;                           // "<file>: <element>: <what is wrong>"
        std::vector<std::string> warnings;           // names or prices that differ from the item's own file
        explicit operator bool() const { return catalogue != nullptr; }
    };

    // Reads <contentDir>/catalogue.json, tracks/<id>.json and cars/<id>.json.
    // A malformed catalogue, a missing or bad item file, a duplicate id, a
    // practice track listed as standard (or the reverse), or a catalogue with
    // no free standard track or no free car is refused.
    [[nodiscard]] static LoadResult Load(const std::filesystem::path& contentDir);
    // Only the catalogue file's text; item files are read from contentDir.
    [[nodiscard]] static LoadResult Parse(std::string_view text, std::string_view sourceName,
                                          const std::filesystem::path& contentDir);

    // The process's catalogue: loaded from the content folder on first use. A
    // refused catalogue is logged and served empty, so menus show nothing
    // rather than the game stopping.
    [[nodiscard]] static const Catalogue& Current();
    // The catalogue loaded elsewhere (read ahead on a worker) becomes the
    // process's, as a first use would make it, unless one is served already.
    static void Adopt(LoadResult loaded);
    // Tests and tools: serve this one instead (null: load the shipped one again at next use).
    static void SetCurrent(std::shared_ptr<const Catalogue> catalogue);

    // Paints every picture that is not painted yet (menus would do it on first show).
    void PaintAllPictures() const;
    // Paints the first picture not painted yet (a track's, then its thumbnail,
    // then the cars'): false when every one already was.
    bool PaintNextPicture() const;
};

}  // namespace game

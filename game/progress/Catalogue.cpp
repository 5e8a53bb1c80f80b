/*
 * Turns the catalogue's JSON text, and the track and car files it names, into one read-only
 * catalogue or an error naming the element at fault. Parsing reads the three lists into plain
 * entries and checks them first, then opens the item files, so a bad list is refused before any
 * item is loaded. Bad fields travel as FieldError and end in the load result, while differing
 * names and prices only add warnings. One process-wide slot holds what is served: Current fills it
 * through Adopt, SetCurrent replaces it. Nothing here locks the slot.
 */
#include "game/progress/Catalogue.h"

#include <limits>
#include <set>
#include <sstream>

#include "engine/core/Paths.h"
#include "game/core/Dev.h"
#include "game/data/JsonFields.h"
#include "game/data/TrackLoader.h"
#include "game/progress/CataloguePictures.h"

namespace game {

namespace {

using json_fields::FieldError;
using json_fields::Json;

// A list item as the catalogue file states it, kept until all the lists have passed their checks.
struct Entry {
    std::string where;  // element in the catalogue file, for messages
    std::string id;
    std::string name;
    std::int32_t price = 0;
};

// The caller owns ids, so passing one set to two calls makes an id unique across both lists. The
// first fault throws, and no partial list is returned.
std::vector<Entry> ReadEntries(const Json& root, std::string_view key, std::set<std::string>& ids) {
    const std::string list(key);
    const Json& array = json_fields::RequireArray(root, key, "");
    if (array.empty()) throw FieldError(list, "must list at least one item");
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < array.size(); ++i) {
        const std::string where = json_fields::Index(list, i);
        const Json& item = array[i];
        json_fields::RequireObject(item, where, {"id", "name", "price"});
        Entry entry;
        entry.where = where;
        entry.id = json_fields::Id(item, "id", where);
        entry.name = json_fields::String(item, "name", where);
        if (entry.name.empty()) throw FieldError(json_fields::Join(where, "name"), "must not be empty");
        entry.price = json_fields::Int(item, "price", where, 0, 0, std::numeric_limits<std::int32_t>::max(), true);
        // The insertion fails when an earlier item, of this list or a previous one, has the id;
        // the message names the later occurrence.
        if (!ids.insert(entry.id).second) throw FieldError(json_fields::Join(where, "id"), "\"" + entry.id + "\" is listed twice");
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Passes at the first item with price 0; what is the noun put into the message.
void RequireFree(const std::vector<Entry>& entries, const std::string& list, const std::string& what) {
    for (const Entry& e : entries) {
        if (e.price == 0) return;
    }
    throw FieldError(list, "at least one " + what + " must be free (price 0), or a new player has nothing to play");
}

// Joins an entry with its own file. A file that fails to load or is of the other kind throws; a
// differing name only warns, and the catalogue's name and price are the ones used.
Track MakeTrack(const Entry& entry, const std::filesystem::path& contentDir, bool practice, const std::string& source,
                std::vector<std::string>& warnings) {
    const std::filesystem::path file = contentDir / "tracks" / (entry.id + ".json");
    TrackLoadResult loaded = LoadTrackFile(file);
    if (!loaded) throw FieldError(entry.where, "track \"" + entry.id + "\" cannot be used: " + loaded.error);
    if (loaded.track->practice != practice) {
        throw FieldError(entry.where, "track \"" + entry.id + "\" is a " + (loaded.track->practice ? "practice" : "standard") +
                                          " track in " + file.string());
    }
    if (loaded.track->name != entry.name) {
        warnings.push_back(source + ": " + entry.where + ".name: \"" + entry.name + "\" differs from \"" + loaded.track->name +
                           "\" in " + file.string());
    }
    // The move empties the loaded track, so the comparisons above have to come first. From here
    // the track and its pictures share one copy of the data.
    auto data = std::make_shared<const TrackData>(std::move(*loaded.track));
    Track track;
    track.id = entry.id;
    track.name = entry.name;
    track.prefab = {TemplateRef::TrackName(entry.id), file};
    track.price = entry.price;
    track.lapsForMaxStars = data->lapsForMaxStars;
    TrackPictures pictures = MakeTrackPictures(data);
    track.image = std::move(pictures.image);
    track.thumbnail = std::move(pictures.thumbnail);
    // Moved last, because the lap count and the pictures above still need the pointer.
    track.data = std::move(data);
    return track;
}

// Like a track, but the price is compared too: with 500 in the catalogue and 400 in the car's
// file, the car costs 500 and a warning is added.
Car MakeCar(const Entry& entry, const std::filesystem::path& contentDir, const std::string& source,
            std::vector<std::string>& warnings) {
    const std::filesystem::path file = contentDir / "cars" / (entry.id + ".json");
    CarLoadResult loaded = LoadCarFile(file);
    if (!loaded) throw FieldError(entry.where, "car \"" + entry.id + "\" cannot be used: " + loaded.error);
    if (loaded.car->name != entry.name) {
        warnings.push_back(source + ": " + entry.where + ".name: \"" + entry.name + "\" differs from \"" + loaded.car->name +
                           "\" in " + file.string());
    }
    if (loaded.car->price != entry.price) {
        warnings.push_back(source + ": " + entry.where + ".price: " + std::to_string(entry.price) + " differs from " +
                           std::to_string(loaded.car->price) + " in " + file.string());
    }
    auto data = std::make_shared<const CarData>(std::move(*loaded.car));
    Car car;
    car.id = entry.id;
    car.name = entry.name;
    car.prefab = {TemplateRef::CarName(entry.id), file};
    car.price = entry.price;
    car.image = MakeCarPicture(data);
    car.data = std::move(data);
    return car;
}

// Null until a catalogue is adopted or set; a refused one is held as an empty catalogue, not as
// null.
struct CurrentCatalogue {
    std::shared_ptr<const Catalogue> catalogue;
};

// A function's static is built on the first call, so the slot does not depend on the order in
// which globals are set up.
CurrentCatalogue& Slot() {
    static CurrentCatalogue slot;
    return slot;
}

}  // namespace

// The catalogue enters the result as the last step, so a throw anywhere before leaves it null.
// Warnings gathered up to then stay in the result.
Catalogue::LoadResult Catalogue::Parse(std::string_view text, std::string_view sourceName,
                                       const std::filesystem::path& contentDir) {
    LoadResult result;
    const std::string source(sourceName);
    const std::optional<Json> parsed = json_fields::ParseText(text, source, result.error);
    if (!parsed) return result;
    const Json& root = *parsed;
    try {
        json_fields::RequireObject(root, "", {"format", "standardTracks", "practiceTracks", "cars"});
        const int format = json_fields::Int(root, "format", "", 0, 0, 1000, true);
        if (format != 1) throw FieldError("format", "format " + std::to_string(format) + " is not known (this game reads 1)");
        // Both track lists share one set, so a track cannot be standard and practice at once. Cars
        // have their own, so a car may carry a track's id.
        std::set<std::string> trackIds;
        std::set<std::string> carIds;
        const std::vector<Entry> standard = ReadEntries(root, "standardTracks", trackIds);
        const std::vector<Entry> practice = ReadEntries(root, "practiceTracks", trackIds);
        const std::vector<Entry> cars = ReadEntries(root, "cars", carIds);
        RequireFree(standard, "standardTracks", "standard track");
        RequireFree(cars, "cars", "car");

        auto catalogue = std::make_shared<Catalogue>();
        for (const Entry& e : standard) catalogue->standardTracks.push_back(MakeTrack(e, contentDir, false, source, result.warnings));
        for (const Entry& e : practice) catalogue->practiceTracks.push_back(MakeTrack(e, contentDir, true, source, result.warnings));
        for (const Entry& e : cars) catalogue->cars.push_back(MakeCar(e, contentDir, source, result.warnings));
        result.catalogue = std::move(catalogue);
    } catch (const FieldError& e) {
        // A fault of the whole document has no element, and its message then goes straight from
        // the file name to the reason.
        result.error = source + ": " + (e.element.empty() ? std::string() : e.element + ": ") + e.what();
    } catch (const Json::exception& e) {
        result.error = source + ": " + e.what();
    }
    return result;
}

Catalogue::LoadResult Catalogue::Load(const std::filesystem::path& contentDir) {
    const std::filesystem::path file = contentDir / FileName;
    std::string text;
    if (LoadResult result; !json_fields::ReadTextFile(file, text, result.error)) return result;
    return Parse(text, file.string(), contentDir);
}

// Adopt fills an empty slot whether or not the load succeeded, so the dereference is valid. The
// reference holds until SetCurrent replaces the catalogue.
const Catalogue& Catalogue::Current() {
    CurrentCatalogue& slot = Slot();
    if (!slot.catalogue) Adopt(Load(engine::Paths::ContentDir()));
    return *slot.catalogue;
}

void Catalogue::Adopt(LoadResult loaded) {
    CurrentCatalogue& slot = Slot();
    // A late result is dropped together with its warnings and error, so references already handed
    // out stay good.
    if (slot.catalogue) return;
    for (const std::string& warning : loaded.warnings) Dev::LogWarning("Catalogue: " + warning);
    if (loaded) {
        slot.catalogue = std::move(loaded.catalogue);
    } else {
        Dev::LogError("Catalogue: " + loaded.error);
        // Storing an empty catalogue also stops a failed load from being repeated and logged at
        // every use.
        slot.catalogue = std::make_shared<const Catalogue>();
    }
}

void Catalogue::SetCurrent(std::shared_ptr<const Catalogue> catalogue) { Slot().catalogue = std::move(catalogue); }

namespace {

// Every picture of the catalogue in the order the menus show them.
template <typename Visit>
bool EachPicture(const Catalogue& c, Visit&& visit) {
    for (const auto* list : {&c.standardTracks, &c.practiceTracks}) {
        for (const Track& track : *list) {
            // A true from the image skips the thumbnail, so a caller that stops after one picture
            // gets exactly one.
            if (visit(track.image) || visit(track.thumbnail)) return true;
        }
    }
    for (const Car& car : c.cars) {
        if (visit(car.image)) return true;
    }
    return false;
}

}  // namespace

// The visitor answers false each time, which keeps the walk going to the end.
void Catalogue::PaintAllPictures() const {
    EachPicture(*this, [](const PicturePtr& picture) {
        if (picture) picture->Surface();
        return false;
    });
}

// Does at most one picture per call, so a caller can spread the painting over several frames.
// Pictures that are null or already tried are passed over.
bool Catalogue::PaintNextPicture() const {
    return EachPicture(*this, [](const PicturePtr& picture) {
        if (!picture || picture->Tried()) return false;
        picture->Surface();
        return true;
    });
}

}  // namespace game

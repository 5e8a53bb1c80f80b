/*
 * Turns car JSON into checked CarData, for one text, one file or a folder. LoadCarFolder goes file
 * by file through LoadCarFile, which reads the text and passes it to ParseCar; there ParseRecord
 * is given Read, and Read calls ReadLook for the nested look. A bad field is thrown as a
 * FieldError with its dotted path, while the load functions report failure as an error text beside
 * an empty result.
 */
#include "game/data/CarData.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <sstream>

#include "game/data/JsonFields.h"

namespace game {

namespace {

using namespace json_fields;

// Used in both directions: ReadLook searches it by name, ShapeName by value. A new shape needs a
// row here and a larger array size; without the row its name is refused on reading and ShapeName
// answers "sedan".
constexpr std::array<std::pair<CarLook::Shape, std::string_view>, 9> kShapes{{
    {CarLook::Shape::Hatch, "hatch"},
    {CarLook::Shape::Sedan, "sedan"},
    {CarLook::Shape::Sports, "sports"},
    {CarLook::Shape::Van, "van"},
    {CarLook::Shape::Pickup, "pickup"},
    {CarLook::Shape::Racer, "racer"},
    {CarLook::Shape::Buggy, "buggy"},
    {CarLook::Shape::Taxi, "taxi"},
    {CarLook::Shape::Cruiser, "cruiser"},
}};

CarLook ReadLook(const Json& j) {
    const std::string where = "look";
    RequireObject(j, where, {"shape", "body", "accent", "windows", "headLights", "tailLights", "shadow", "trail", "blink"});
    // Starts from the CarLook defaults; an optional field passes its own current value as the
    // fallback, so leaving it out keeps the default.
    CarLook look;
    const std::string shape = String(j, "shape", where);
    const auto it = std::find_if(kShapes.begin(), kShapes.end(), [&](const auto& s) { return s.second == shape; });
    if (it == kShapes.end()) {
        std::string list;
        for (const auto& s : kShapes) list += (list.empty() ? "" : ", ") + std::string(s.second);
        throw FieldError("look.shape", "\"" + shape + "\" is not one of " + list);
    }
    look.shape = it->first;
    look.body = Colour(j, "body", where);
    look.accent = Colour(j, "accent", where, false, look.accent);
    look.windows = Colour(j, "windows", where, false, look.windows);
    look.headLights = Colour(j, "headLights", where, false, look.headLights);
    look.tailLights = Colour(j, "tailLights", where, false, look.tailLights);
    // A group left out keeps its defaults. A present one may give just some of its fields, but an
    // unknown key in it is refused.
    if (j.contains("shadow")) {
        const Json& s = j["shadow"];
        RequireObject(s, "look.shadow", {"offset", "alpha"});
        look.shadowOffset = Vec2(s, "offset", "look.shadow", false, look.shadowOffset);
        look.shadowAlpha = Float(s, "alpha", "look.shadow", look.shadowAlpha, 0.0f, 1.0f);
    }
    if (j.contains("trail")) {
        const Json& t = j["trail"];
        RequireObject(t, "look.trail", {"colour", "width", "time"});
        look.trail = Colour(t, "colour", "look.trail", false, look.trail);
        look.trailWidth = Float(t, "width", "look.trail", look.trailWidth, 0.005f, 1.0f);
        look.trailTime = Float(t, "time", "look.trail", look.trailTime, 0.05f, 5.0f);
    }
    if (j.contains("blink")) {
        const Json& b = j["blink"];
        RequireObject(b, "look.blink", {"period", "minAlpha"});
        look.blinkPeriod = Float(b, "period", "look.blink", look.blinkPeriod, 0.05f, 10.0f);
        look.blinkMinAlpha = Float(b, "minAlpha", "look.blink", look.blinkMinAlpha, 0.0f, 1.0f);
    }
    return look;
}

CarData Read(const Json& root) {
    const std::string top;
    RequireObject(root, top,
                  {"format", "id", "name", "price", "maxSpeed", "minSpeed", "accelerationSpeed", "decelerationSpeed",
                   "stoppingSpeed", "rotationSmoothness", "size", "tapArea", "look"});
    // The range has no real upper limit so that format 2 reaches the clearer message below; 0
    // already fails the range check.
    const int format = Int(root, "format", top, 0, 1, std::numeric_limits<int>::max(), true);
    if (format != 1) throw FieldError("format", "format " + std::to_string(format) + " is not known (this game reads 1)");
    CarData car;
    car.id = Id(root, "id", top);
    car.name = String(root, "name", top);
    if (car.name.empty()) throw FieldError("name", "must not be empty");
    car.price = Int(root, "price", top, 0, 0, std::numeric_limits<int>::max());
    car.maxSpeed = Float(root, "maxSpeed", top, car.maxSpeed, 1.0f, 10000.0f);
    car.minSpeed = Float(root, "minSpeed", top, car.minSpeed, 0.0f, 10000.0f);
    // Checked once both are read, defaults included: a file with maxSpeed 15 and no minSpeed is
    // refused, because the default minimum is 20.
    if (car.minSpeed > car.maxSpeed) throw FieldError("minSpeed", "must not exceed maxSpeed");
    car.accelerationSpeed = Float(root, "accelerationSpeed", top, car.accelerationSpeed, 0.01f, 1000.0f);
    car.decelerationSpeed = Float(root, "decelerationSpeed", top, car.decelerationSpeed, 0.01f, 1000.0f);
    // Zero would leave a crashed car rolling for ever: the race end waits for every car to stop.
    car.stoppingSpeed = Float(root, "stoppingSpeed", top, car.stoppingSpeed, 1.0f, 100000.0f);
    car.rotationSmoothness = Int(root, "rotationSmoothness", top, car.rotationSmoothness, 1, 1000);
    car.size = Vec2(root, "size", top, false, car.size);
    if (car.size.x <= 0.0f || car.size.y <= 0.0f) throw FieldError("size", "width and length must be positive");
    car.tapArea = Vec2(root, "tapArea", top, false, car.tapArea);
    // Holds for the default tap area of 0.9 by 1.1 too: a car 1.0 wide has to give its own
    // tapArea.
    if (car.tapArea.x < car.size.x || car.tapArea.y < car.size.y) {
        throw FieldError("tapArea", "must be at least as large as the car");
    }
    if (!root.contains("look")) throw FieldError("look", "missing (the car's look is required)");
    car.look = ReadLook(root["look"]);
    return car;
}

}  // namespace

std::string_view ShapeName(CarLook::Shape shape) {
    for (const auto& s : kShapes) {
        if (s.first == shape) return s.second;
    }
    return "sedan";
}

CarLoadResult ParseCar(std::string_view text, std::string_view sourceName) {
    CarLoadResult result;
    result.car = ParseRecord<CarData>(text, std::string(sourceName), Read, result.error);
    return result;
}

CarLoadResult LoadCarFile(const std::filesystem::path& file) {
    CarLoadResult result;
    std::string text;
    if (!ReadTextFile(file, text, result.error)) return result;
    result = ParseCar(text, file.string());
    if (result.car && result.car->id != file.stem().string()) {
        result.error = file.string() + ": id: \"" + result.car->id + "\" differs from the file name";
        // Success is judged by car alone, so setting the error is not enough; the parsed car has
        // to go too.
        result.car.reset();
    }
    return result;
}

CarCatalogueLoad LoadCarFolder(const std::filesystem::path& folder) {
    CarCatalogueLoad load;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With ec given, a folder that cannot be opened yields no entries instead of throwing, which
    // is why ec is tested after the loop. The extension test is exact: "a.JSON" is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec) {
        load.error = folder.string() + ": cannot be read";
        return load;
    }
    // The order of directory entries is unspecified; sorting keeps the catalogue order, and which
    // bad file is reported first, the same between runs.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        CarLoadResult car = LoadCarFile(file);
        if (!car) {
            load.error = car.error;
            // Cars loaded so far are dropped, so a caller gets the full catalogue or none. A
            // folder without matching files gives no cars and no error.
            load.cars.clear();
            return load;
        }
        load.cars.push_back(std::move(*car.car));
    }
    return load;
}

}  // namespace game

// The catalogue file, read against the shipped track and car files: a read
// catalogue names only plain ids (no path can leave the content folder), each
// once, with prices from 0, the right kind of track in each list, and at least
// one free standard track and one free car.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "FuzzSandbox.h"
#include "engine/core/Paths.h"
#include "game/progress/Catalogue.h"

namespace {

using fuzzing::Require;

template <typename Item>
bool AnyFree(const std::vector<Item>& items) {
    for (const auto& item : items) {
        if (item.price == 0) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& sandbox = fuzzing::Sandbox::Get();
    static const std::filesystem::path content = engine::Paths::ContentDir();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::Catalogue::LoadResult read = game::Catalogue::Parse(text, "catalogue.json", content);
    if (!read) {
        Require(!read.error.empty(), "refused without a message");
        sandbox.Check();
        return 0;
    }
    const game::Catalogue& c = *read.catalogue;
    std::set<std::string> trackIds;
    std::set<std::string> carIds;
    for (const auto* list : {&c.standardTracks, &c.practiceTracks}) {
        for (const auto& t : *list) {
            Require(fuzzing::IsPlainId(t.id) && trackIds.insert(t.id).second, "track id");
            Require(t.price >= 0 && !t.name.empty(), "track price or name");
            Require(t.data == nullptr || t.data->practice == (list == &c.practiceTracks), "track in the wrong list");
        }
    }
    for (const auto& car : c.cars) {
        Require(fuzzing::IsPlainId(car.id) && carIds.insert(car.id).second, "car id");
        Require(car.price >= 0 && !car.name.empty(), "car price or name");
    }
    Require(AnyFree(c.standardTracks) && AnyFree(c.cars), "nothing free to race with");
    sandbox.Check();
    return 0;
}

/*
 * Answers list questions from the live scene component when there is one, and otherwise from the
 * process's catalogue, which such a call may load.
 */
#include "game/progress/CatalogueRules.h"

#include "game/progress/Catalogue.h"
#include "game/progress/Cars.h"
#include "game/progress/Tracks.h"

namespace game::catalogue_rules {

// The reference belongs to whichever source answered, so don't keep it beyond that component's
// life.
const std::vector<Track>& PracticeTracks() {
    if (const Tracks* tracks = Tracks::Instance()) return tracks->practiceTracks;
    return Catalogue::Current().practiceTracks;
}

const std::vector<Car>& AllCars() {
    if (const Cars* cars = Cars::Instance()) return cars->GetAll();
    return Catalogue::Current().cars;
}

std::vector<Car> FavouriteCars() {
    if (const Cars* cars = Cars::Instance()) return cars->GetFavouriteCars();
    return FavouriteCars(Catalogue::Current().cars);
}

// Returns copies, so the result may outlive the list.
std::vector<Car> FavouriteCars(const std::vector<Car>& cars) {
    std::vector<Car> out;
    for (const Car& c : cars) {
        if (c.IsUnlocked(true) && c.IsFavourite()) out.push_back(c);
    }
    return out;
}

}  // namespace game::catalogue_rules

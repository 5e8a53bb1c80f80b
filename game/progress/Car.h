#pragma once
// One car of the catalogue and its rules. Owned: the game state lists the id;
// unlocked: free (price 0) or owned.
#include <cstdint>
#include <memory>
#include <string>

#include "game/data/CarData.h"
#include "game/progress/Picture.h"
#include "game/progress/TemplateRef.h"

namespace game {

class Car {
public:
    std::string id;
    std::string name;
    TemplateRef prefab;
    PicturePtr image;
    PicturePtr cardImage;  // the garage card's, at its shown size
    std::int32_t price = 0;  // coins; 0 = free
    // The car as read from its file, for the race's template factory; may be null in tests.
    std::shared_ptr<const CarData> data;

    [[nodiscard]] bool IsUnlocked(bool orFree) const;
    // Adds the car to the owned ones, takes its price and, when the player has
    // favourites, makes it one too so that it joins the races. The caller has checked the coins.
    void PayAndUnlock() const;
    [[nodiscard]] bool IsFavourite() const;
    void SetFavourite(bool value) const;
    // In the races: marked, or unlocked while no car is marked (then every unlocked car races).
    [[nodiscard]] bool Races() const;
    // Sends the car to the races or keeps it home, whatever the marks were:
    // keeping one home while none is marked marks the others. The last car
    // that races stays in. True when the car's place changed.
    bool SetRaces(bool value) const;
};

}  // namespace game

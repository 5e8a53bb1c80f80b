#pragma once
// The catalogue's cars in a scene: one live instance, reached through
// Instance(). A second one, created while the first lives, removes its own
// object. Filled from the shipped catalogue unless given another list.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/SingleInstance.h"
#include "game/progress/Car.h"

namespace game {

class Cars : public engine::Component, public SingleInstance<Cars> {
public:
    Cars();

    std::vector<Car> cars;  // catalogue order


    [[nodiscard]] const std::vector<Car>& GetAll() const { return cars; }
    // Free or owned cars marked favourite, in catalogue order; a mark on a locked car is ignored.
    [[nodiscard]] std::vector<Car> GetFavouriteCars() const;
    // The cars of a race in random order: the favourites, or every unlocked car when there are none.
    [[nodiscard]] std::vector<Car> GetLineup() const;
    // Free or owned cars, in catalogue order.
    [[nodiscard]] std::vector<Car> GetAllUnlocked() const;
    // The first car with a price that is not owned and costs more than coins.
    [[nodiscard]] const Car* GetNextPurchasable(std::int32_t coins) const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game

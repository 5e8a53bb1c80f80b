#include "game/race/cars/RaceController.h"

namespace game {

engine::Event<>& RaceController::OnCrash() {
    static engine::Event<> event;
    return event;
}

}  // namespace game

/*
 * Holds a plain pointer to the current race controller, without owning it, and the shared crash
 * event; ClearInstance ignores a controller that is not the current one.
 */
#include "game/race/scene/RaceController.h"

namespace game {
namespace {
IRaceController* instance = nullptr;
}  // namespace

IRaceController* RaceController::Instance() { return instance; }

void RaceController::SetInstance(IRaceController* controller) { instance = controller; }

void RaceController::ClearInstance(const IRaceController* controller) {
    if (instance == controller) instance = nullptr;
}

engine::Event<>& RaceController::OnCrash() {
    static engine::Event<> event;
    return event;
}

}  // namespace game

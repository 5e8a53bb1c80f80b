/*
 * Keeps one crash event for the whole program, raised only when the reporting controller is the
 * one holding the instance.
 */
#include "game/race/cars/RaceController.h"

namespace game {
namespace {

engine::Event<>& CrashEvent() {
    static engine::Event<> event;
    return event;
}

}  // namespace

engine::EventSink<>& RaceController::OnCrash() { return CrashEvent(); }

void RaceController::ReportFirstCrash(const IRaceController& reporter) {
    if (Instance() != &reporter) return;
    CrashEvent().Raise();
}

}  // namespace game

/*
 * Places a car on its lane by progress and picks the lane that follows, leaving the arithmetic and
 * the draw to shared helpers.
 */
#include "game/race/track/LaneState.h"

#include "game/data/LaneSampling.h"

namespace game {

engine::Vec2 LaneState::GetPosition(float progress) const {
    return points.empty() ? engine::Vec2{} : PointAtProgress(points, progress);
}

bool LaneState::FinishedPath(float progress) const { return IsPastEnd(points.size(), progress); }

int LaneState::GetOffsetProgress(float progress) const { return OffsetPastEnd(points.size(), progress); }

LaneState* LaneState::GetNextPath(const LaneState* avoid, const RandomIndex& draw) {
    if (nextPath.empty()) return nullptr;
    // A lone successor is returned even if it is null or equals avoid, and the history stays
    // unchanged.
    if (nextPath.size() < 2) return nextPath[0];
    int avoidIndex = -1;
    if (avoid != nullptr) {
        for (std::size_t i = 0; i < nextPath.size(); ++i) {
            if (nextPath[i] == avoid) avoidIndex = static_cast<int>(i);
        }
    }
    // With successors {A, null, B} and avoid A, only index 2 is acceptable, so B is returned.
    const int choice = ChooseNextPath(history, static_cast<int>(nextPath.size()), avoidIndex, random ? random : draw,
                                     [this](int i) { return nextPath[static_cast<std::size_t>(i)] != nullptr; });
    return nextPath[static_cast<std::size_t>(choice)];
}

}  // namespace game

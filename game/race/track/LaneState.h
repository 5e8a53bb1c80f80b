#pragma once
// One lane as cars drive it: its points, its successors and the branch history
// that every car passing it shares. The lane component owns one of these; the
// plain form lets motion be simulated and tested without scene objects.
#include <vector>

#include "engine/core/Math.h"
#include "game/race/track/BranchChoice.h"

namespace game {

class Path;

struct LaneState {
    std::vector<engine::Vec2> points;   // point k is reached at progress k
    std::vector<LaneState*> nextPath;   // null entries are lanes that no longer exist
    bool loopStart = false;
    BranchHistory history;
    int index = -1;  // position in the track's lane list
    Path* owner = nullptr;  // the lane component holding this state, if any
    RandomIndex random;     // the lane's own draws, used instead of the caller's when set

    [[nodiscard]] engine::Vec2 GetPosition(float progress) const;
    [[nodiscard]] bool FinishedPath(float progress) const;
    [[nodiscard]] int GetOffsetProgress(float progress) const;
    // The next lane; avoid (may be null) is not taken while another one exists.
    LaneState* GetNextPath(const LaneState* avoid, const RandomIndex& draw);
};

}  // namespace game

#pragma once
// One lane of a track as a scene component. Its curves come from the splines
// among its descendants, in hierarchy order, and are sampled into evenly
// spaced points once, when the lane is created inside a track copy that is
// already scaled. Cars count their progress in those points.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/data/PathCurve.h"
#include "game/race/track/BranchChoice.h"
#include "game/race/track/LaneState.h"

namespace game {

class Path : public engine::Component {
public:
    Path();

    // Set while the track is built, before the lane wakes.
    void SetNextPath(std::vector<Path*> next);
    void SetLoopStart(bool loop) { state.loopStart = loop; }
    void SetPathAccuracy(int accuracy) { pathAccuracy = accuracy; }
    void SetDesignRatio(float ratio) { designRatio = ratio; }
    // Draws for branch choices, by this lane and by every car at its end (tests fix them).
    void SetRandom(RandomIndex r) { state.random = std::move(r); }

    [[nodiscard]] bool LoopStart() const { return state.loopStart; }
    [[nodiscard]] const std::vector<Path*>& NextPaths() const { return nextPath; }
    [[nodiscard]] int PathAccuracy() const { return pathAccuracy; }
    [[nodiscard]] float DesignRatio() const { return designRatio; }
    [[nodiscard]] const std::vector<engine::Vec2>& PathPoints() const { return state.points; }
    [[nodiscard]] int LastPathChoice() const { return state.history.lastPathChoice; }
    [[nodiscard]] int PenultimatePathChoice() const { return state.history.penultimatePathChoice; }

    // The curves of the splines below this lane, in world coordinates.
    [[nodiscard]] std::vector<PathCurve> GetCurves() const;
    [[nodiscard]] engine::Vec2 GetPosition(float progress) const { return state.GetPosition(progress); }
    [[nodiscard]] bool FinishedPath(float progress) const { return state.FinishedPath(progress); }
    [[nodiscard]] int GetOffsetProgress(float progress) const { return state.GetOffsetProgress(progress); }
    // The next lane, moving the branch history; avoid (may be null) is not taken while another lane exists.
    Path* GetNextPath(const Path* avoid);
    // The index the branch history asks for next.
    [[nodiscard]] int GetNextPathIndex() const;

    // What cars drive on (the motion works on plain lane data).
    [[nodiscard]] LaneState& State() { return state; }
    [[nodiscard]] const LaneState& State() const { return state; }
    void Awake() override;

private:
    std::vector<Path*> nextPath;
    int pathAccuracy = 50;
    float designRatio = 0.5625f;
    LaneState state;
};

}  // namespace game

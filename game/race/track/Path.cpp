/*
 * Samples a lane's splines into points on waking and mirrors its successor list into the plain
 * LaneState, which answers for progress and branching.
 */
#include "game/race/track/Path.h"

#include "engine/core/GameObject.h"
#include "game/data/LaneSampling.h"
#include "game/race/track/BezierSpline.h"
#include "game/race/track/LaneFit.h"

namespace game {

Path::Path() {
    state.owner = this;
    state.random = DefaultRandomIndex();
}

void Path::SetNextPath(std::vector<Path*> next) {
    nextPath = std::move(next);
    state.nextPath.clear();
    // Null entries are kept so that an index means the same lane in both lists.
    for (Path* p : nextPath) state.nextPath.push_back(p != nullptr ? &p->state : nullptr);
}

std::vector<PathCurve> Path::GetCurves() const {
    std::vector<Spline> splines;
    for (const BezierSpline* s : gameObject().GetComponentsInChildren<BezierSpline>(true)) splines.push_back(s->WorldSpline());
    return BuildCurves(splines);
}

void Path::Awake() {
    // A lane that has been created keeps its accuracy as it was sampled.
    const ILaneFit* camera = LaneFit::Instance();
    // Must come before the sampling, and it overwrites pathAccuracy, so a second Awake would
    // adjust the adjusted value.
    if (camera != nullptr) pathAccuracy = AdjustedPathAccuracy(pathAccuracy, camera->ScreenRatio(), designRatio);
    state.points = SampleCurves(GetCurves(), pathAccuracy);
}

Path* Path::GetNextPath(const Path* avoid) {
    LaneState* next = state.GetNextPath(avoid != nullptr ? &avoid->state : nullptr, state.random);
    return next != nullptr ? next->owner : nullptr;
}

// Records nothing and considers neither avoid nor null successors, so GetNextPath may choose
// another index.
int Path::GetNextPathIndex() const {
    return NextPathIndex(state.history, static_cast<int>(nextPath.size()), state.random);
}

}  // namespace game

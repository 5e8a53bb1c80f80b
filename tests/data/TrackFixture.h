#pragma once
// A small valid track: a circle of radius 2 driven counter-clockwise, lane "a"
// the right half, lane "b" the left half through a checkpoint; the start is at
// the bottom.
#include <string>

#include <nlohmann/json.hpp>

namespace game::test {

inline nlohmann::json SmallTrackJson() {
    return nlohmann::json::parse(R"({
      "format": 1, "id": "small", "name": "Small", "startPath": "a", "maxCars": 3,
      "look": {"roadWidth": 0.5, "backdrop": "meadow"},
      "lanes": [
        {"id": "a", "nextPath": ["b"], "splines": [{"points": [
          {"position": [0, -2], "following": [1.1046, -2]},
          {"position": [2, 0], "preceding": [2, -1.1046], "following": [2, 1.1046]},
          {"position": [0, 2], "preceding": [1.1046, 2]}]}]},
        {"id": "b", "nextPath": ["a"], "splines": [{"points": [
          {"position": [0, 2], "following": [-1.1046, 2]},
          {"position": [-2, 0], "preceding": [-2, 1.1046], "following": [-2, -1.1046]},
          {"position": [0, -2], "preceding": [-1.1046, -2]}]}]}
      ],
      "checkpoints": [{"position": [-2, 0], "rotation": 0, "size": [1, 0.3]}],
      "carConfig": [{"releaseTime": 0, "initialDirections": ["b"]}, {"releaseTime": 5}],
      "practiceConfig": [{"numberOfCars": "1", "nextThreshold": 5, "maxPoints": 20, "pointsMultiplier": 1}]
    })");
}

}  // namespace game::test

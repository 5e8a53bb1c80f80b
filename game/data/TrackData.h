#pragma once
// A track as read from its content file: plain data, no engine objects. Lane
// references are indices into lanes. Coordinates are in track units (y up);
// the track template places them under the race's scaled object.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/LaneSampling.h"

namespace game {

struct LaneData {
    std::string id;
    std::vector<Spline> splines;  // hierarchy order
    std::vector<int> nextPath;    // successors; two or more make a branch
    bool loopStart = false;       // entry of a loop
};

struct CheckpointData {
    engine::Vec2 position;
    float rotation = 0.0f;  // degrees, counter-clockwise
    engine::Vec2 size{1.0f, 0.3f};
    bool pointOnOtherSide = false;
};

struct CarConfigData {
    float releaseTime = 0.0f;            // seconds after the previous car's release
    std::vector<int> initialDirections;  // lanes taken at the car's first lane ends
};

struct PracticeConfigData {
    std::string numberOfCars;  // decimal text, the key of the row
    int nextThreshold = 0;
    int maxPoints = 0;
    float pointsMultiplier = 1.0f;
};

// What the player sees around the lanes; the race logic never reads it.
struct TrackLook {
    float roadWidth = 0.6f;
    std::string backdrop = "meadow";
    engine::Vec2 view{5.625f, 10.0f};  // visible area at the design ratio, centred on the origin
};

struct TrackData {
    std::string source;  // file the track was read from, for messages
    std::string id;
    std::string name;
    bool practice = false;
    int startPath = 0;
    int maxCars = 6;
    float pointsMultiplier = 1.0f;
    float lapsForMaxStars = 50.0f;
    int pathAccuracy = 50;
    float designRatio = 0.5625f;
    std::vector<LaneData> lanes;
    std::vector<CheckpointData> checkpoints;
    std::vector<CarConfigData> carConfig;
    std::vector<PracticeConfigData> practiceConfig;
    TrackLook look;

    [[nodiscard]] int FindLane(std::string_view laneId) const;  // -1 when absent
};

// Backdrops the game can draw.
[[nodiscard]] const std::vector<std::string>& KnownBackdrops();

// The chequered band a checkpoint is drawn as: squares across its width, two
// rows deep, alternating light and dark. Calls draw(corners in world units, light).
inline constexpr int ChequerSquares = 8;
template <typename Draw>
void ForEachChequerSquare(const CheckpointData& c, Draw&& draw) {
    const engine::Vec2 half = c.size * 0.5f;
    for (int sx = 0; sx < ChequerSquares; ++sx) {
        for (int sy = 0; sy < 2; ++sy) {
            const float x0 = -half.x + c.size.x * static_cast<float>(sx) / ChequerSquares;
            const float x1 = -half.x + c.size.x * static_cast<float>(sx + 1) / ChequerSquares;
            const float y0 = -half.y + c.size.y * static_cast<float>(sy) / 2.0f;
            const float y1 = -half.y + c.size.y * static_cast<float>(sy + 1) / 2.0f;
            engine::Vec2 q[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            for (engine::Vec2& p : q) p = c.position + p.Rotated(c.rotation);
            draw(q, (sx + sy) % 2 == 0);
        }
    }
}

}  // namespace game

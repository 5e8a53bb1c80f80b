#pragma once
// A ring of dots chasing round: the "something is happening" sign of the
// waiting popup. Runs in real time, so it spins over a paused race too.
#include "engine/ui/Graphic.h"

namespace game {

class ActivityIndicator : public engine::Graphic {
public:
    static constexpr int Dots = 12;
    void SetTurnsPerSecond(float turns) { turnsPerSecond = turns; }

    void Update() override;
    void Draw(const engine::GraphicDraw& draw) override;

private:
    float turnsPerSecond = 0.9f;
    float phase = 0.0f;  // 0..1 of a turn
};

}  // namespace game

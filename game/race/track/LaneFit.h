#pragma once
// The width/height ratio of the letter-boxed screen the lanes sample for
// (more densely on narrow screens). The race camera publishes it at its
// creation, before any lane; without one the lanes sample as designed.
#include "game/core/SingleInstance.h"

namespace game {

class ILaneFit {
public:
    virtual ~ILaneFit() = default;
    [[nodiscard]] virtual float ScreenRatio() const = 0;
};

class LaneFit : public SingleInstance<ILaneFit> {};

}  // namespace game

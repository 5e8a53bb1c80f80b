#pragma once
// A store-review service: Launch asks it to show its rating dialog. The game
// never learns whether the dialog was shown or what the player chose.
#include "engine/core/Routine.h"

namespace game {

class IReviewsClient {
public:
    virtual ~IReviewsClient() = default;
    virtual engine::Routine Launch() = 0;
};

}  // namespace game

#pragma once
// One step of the nickname ladder: from this overall progress (percent) on,
// the player is called by this name.
#include <cstdint>
#include <vector>

#include "engine/locale/Message.h"

namespace game {

struct Nickname {
    std::int32_t fromPercentage = 0;
    engine::Message message;

    // The game's own ladder, lowest first.
    [[nodiscard]] static std::vector<Nickname> Ladder();
};

}  // namespace game

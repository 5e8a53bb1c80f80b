/*
 * Builds the game's own ladder in eight steps from 0 to 100 percent; the first step starts at 0,
 * so a player without progress has a name too.
 */
#include "game/progress/Nickname.h"

namespace game {

std::vector<Nickname> Nickname::Ladder() {
    return {
        {0, engine::Message("nickname.learner")},   {10, engine::Message("nickname.rookie")},
        {25, engine::Message("nickname.cruiser")},  {40, engine::Message("nickname.racer")},
        {55, engine::Message("nickname.ace")},      {70, engine::Message("nickname.champion")},
        {85, engine::Message("nickname.legend")},   {100, engine::Message("nickname.laneMaster")},
    };
}

}  // namespace game

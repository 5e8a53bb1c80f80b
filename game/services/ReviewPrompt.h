#pragma once
// When the main menu asks for a store review: once per installation, after
// 20 games in total, and only on returning from a race in this run (so never
// right at start-up from the loader). The attempt is saved at once, so a
// player who closes the game right after it is not asked again.
#include <cstdint>

namespace engine {
class Component;
}

namespace game {

class ReviewPrompt {
public:
    [[nodiscard]] static bool ShouldAttempt(bool reviewAttempted, std::int32_t totalGames, std::int32_t gamesInSession);
    // Main menu start: attempts the prompt (routines on `menu`) when the rule holds; true when it did.
    static bool TryAttempt(engine::Component& menu, std::int32_t gamesInSession);
    // The attempt itself: the review client's routine, the saved flag, the analytics event.
    static void Attempt(engine::Component& menu);
};

}  // namespace game

#pragma once
// One track of the catalogue and the rules that join it with the player's
// progress. Owned: the game state has an entry for the id; unlocked: free
// (price 0) or owned. A free track gets its entry when a race on it finishes.
#include <cstdint>
#include <memory>
#include <string>

#include "game/data/TrackData.h"
#include "game/progress/Picture.h"
#include "game/progress/TemplateRef.h"

namespace game {

class Track {
public:
    std::string id;
    std::string name;
    TemplateRef prefab;
    PicturePtr image;      // large, for menus
    PicturePtr thumbnail;  // small, for overviews and the carousel
    std::int32_t price = 0;  // coins; 0 = free
    // From the track's template: the score that earns three stars (half of it: two).
    float lapsForMaxStars = 50.0f;
    // The track as read from its file, for the race's template factory; may be null in tests.
    std::shared_ptr<const TrackData> data;

    // price != 0: owned; price == 0: orFree ("playable" callers pass true).
    [[nodiscard]] bool IsUnlocked(bool orFree) const;
    // Adds the track to the owned ones and takes its price. The caller has checked the coins.
    void PayAndUnlock() const;
    [[nodiscard]] std::int32_t GetScore() const;  // best score, 0 without entry
    [[nodiscard]] std::int32_t GetGames() const;  // races finished
    // Records a finished race; true when it set a new best score. Practice tracks record nothing.
    bool GameFinished(std::int32_t score) const;
    [[nodiscard]] int GetStars(std::int32_t score) const;  // 0..3
    [[nodiscard]] bool IsPracticeTrack() const;
};

}  // namespace game

/*
 * Joins a catalogue track with the player's saved progress. Ownership, best score and race count
 * live in DataManager under the track's id and are looked up on each call, so these methods can
 * change progress and still be const.
 */
#include "game/progress/Track.h"

#include "game/core/Saturate.h"
#include "game/persistence/DataManager.h"
#include "game/progress/CatalogueRules.h"
#include "game/progress/Purchases.h"
#include "game/services/Analytics.h"

namespace game {

bool Track::IsUnlocked(bool orFree) const { return price != 0 ? DataManager::TrackExists(id) : orFree; }

// The save is requested only after both the ownership and the coins have changed, so it does not
// come between the two halves of a purchase.
void Track::PayAndUnlock() const {
    DataManager::AddTrack(id);
    Purchases::RemoveCoins(price);
    Purchases::RequestCloudSave();
    Analytics::PurchasedTrack(id);
}

std::int32_t Track::GetScore() const { return DataManager::GetTrackScore(id); }

std::int32_t Track::GetGames() const { return DataManager::GetTrackGames(id); }

bool Track::GameFinished(std::int32_t score) const {
    if (IsPracticeTrack()) return false;
    // Read before the new score is stored, since the return value compares against the old best;
    // equalling it is not a record.
    const std::int32_t best = DataManager::GetTrackScore(id);
    if (best < score) DataManager::SetTrackScore(id, score);
    DataManager::SetTrackGames(id, SaturatingAdd(DataManager::GetTrackGames(id), 1));
    return best < score;
}

// With lapsForMaxStars at 50, scores 1 to 24 give one star, 25 to 49 two, and 50 or more three.
int Track::GetStars(std::int32_t score) const {
    if (score <= 0) return 0;
    const float s = static_cast<float>(score);
    if (s < lapsForMaxStars * 0.5f) return 1;
    if (s < lapsForMaxStars) return 2;
    return 3;
}

bool Track::IsPracticeTrack() const {
    for (const Track& practice : catalogue_rules::PracticeTracks()) {
        if (practice.id == id) return true;
    }
    return false;
}

}  // namespace game

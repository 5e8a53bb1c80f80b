/*
 * Holds a scene's own copy of the catalogue's track lists and answers lookups on them. The lists
 * are filled on construction, before Awake claims the single instance and OnDestroy gives it up.
 * Questions of ownership and price are passed on to catalogue_rules.
 */
#include "game/progress/Tracks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/persistence/DataManager.h"
#include "game/progress/Catalogue.h"
#include "game/progress/CatalogueRules.h"

namespace game {

Tracks::Tracks() {
    const Catalogue& catalogue = Catalogue::Current();
    standardTracks = catalogue.standardTracks;
    practiceTracks = catalogue.practiceTracks;
}

void Tracks::Awake() {
    if (!ClaimOrDestroy(*this)) return;
}

void Tracks::OnDestroy() {
    Release(*this);
}

// The pointer leads into this object's vectors, so it is valid only until those lists are changed
// or the instance is destroyed.
const Track* Tracks::Get(const std::string& id) const {
    for (const Track& t : standardTracks) {
        if (t.id == id) return &t;
    }
    for (const Track& t : practiceTracks) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

std::vector<Track> Tracks::GetAll() const {
    std::vector<Track> all = practiceTracks;
    all.insert(all.end(), standardTracks.begin(), standardTracks.end());
    return all;
}

std::vector<Track> Tracks::GetAllUnlocked() const { return catalogue_rules::Unlocked(standardTracks); }

const Track* Tracks::GetNextPurchasable(std::int32_t coins) const {
    // The ownership test is handed in as a function, so the rule itself takes the saved state from
    // its caller.
    return catalogue_rules::NextPurchasable(standardTracks, coins, DataManager::TrackExists);
}

}  // namespace game

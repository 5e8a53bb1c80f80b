#include "game/progress/Tracks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/persistence/DataManager.h"
#include "game/progress/Catalogue.h"
#include "game/progress/CatalogueRules.h"

namespace game {

namespace {

engine::Ref<Tracks>& Live() {
    static engine::Ref<Tracks> instance;
    return instance;
}

}  // namespace

Tracks::Tracks() {
    const Catalogue& catalogue = Catalogue::Current();
    standardTracks = catalogue.standardTracks;
    practiceTracks = catalogue.practiceTracks;
}

Tracks* Tracks::Instance() { return Live().Get(); }

void Tracks::Awake() {
    if (Tracks* live = Live().Get(); live != nullptr && live != this && !live->gameObject().IsDestroyed()) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    Live() = this;
}

void Tracks::OnDestroy() {
    if (Live().Get() == this) Live().Reset();
}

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

std::vector<Track> Tracks::GetAllUnlocked() const {
    std::vector<Track> out;
    for (const Track& t : standardTracks) {
        if (t.IsUnlocked(true)) out.push_back(t);
    }
    return out;
}

const Track* Tracks::GetNextPurchasable(std::int32_t coins) const {
    return catalogue_rules::NextPurchasable(standardTracks, coins, DataManager::TrackExists);
}

}  // namespace game

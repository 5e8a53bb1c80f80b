#pragma once
// The catalogue's tracks in a scene: one live instance, reached through
// Instance(). A second one, created while the first lives, removes its own
// object. Filled from the shipped catalogue unless given other lists.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/SingleInstance.h"
#include "game/progress/Track.h"

namespace game {

class Tracks : public engine::Component, public SingleInstance<Tracks> {
public:
    Tracks();

    std::vector<Track> standardTracks;  // catalogue order: easiest first
    std::vector<Track> practiceTracks;


    // The first standard track with the id, else the first practice track, else null.
    [[nodiscard]] const Track* Get(const std::string& id) const;
    [[nodiscard]] const std::vector<Track>& GetStandardTracks() const { return standardTracks; }
    [[nodiscard]] const std::vector<Track>& GetPracticeTracks() const { return practiceTracks; }
    // The practice tracks, then the standard tracks.
    [[nodiscard]] std::vector<Track> GetAll() const;
    // Standard tracks that are free or owned, in catalogue order; never practice tracks.
    [[nodiscard]] std::vector<Track> GetAllUnlocked() const;
    // The first standard track with a price that is not owned and costs more than coins.
    [[nodiscard]] const Track* GetNextPurchasable(std::int32_t coins) const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game

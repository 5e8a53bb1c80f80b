#pragma once
// One slide of the track carousel: a standard track (price, lock, record,
// stars) or a practice track (its name).
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
}

namespace game {

class Track;

class ITrackSlide : public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& event) override = 0;
    virtual void SetTrack(const Track& track) = 0;
    virtual void SetActive(bool active) = 0;
    [[nodiscard]] virtual const Track& GetTrack() const = 0;
    virtual void Play() = 0;
    [[nodiscard]] virtual engine::GameObject& GetGameObject() = 0;
};

}  // namespace game

#pragma once
// A carousel slide for an ordinary track: its picture, and either its price
// with a lock and the unlock button, or its best score, stars and the play
// button. Follows the game manager's track refreshes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/progress/Track.h"
#include "game/ui/menus/ITrackSlide.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PictureImage;
class SlideFocus;
class Star;
class TracksCarousel;

class StandardTrackSlide : public engine::Component, public ITrackSlide {
public:
    struct Parts {
        PictureImage* image = nullptr;
        engine::GameObject* record = nullptr;
        engine::Text* price = nullptr;
        engine::Text* recordText = nullptr;
        engine::Text* nameText = nullptr;
        engine::GameObject* purchasedGroup = nullptr;
        engine::GameObject* notPurchasedGroup = nullptr;
        std::vector<Star*> stars;
        SlideFocus* focus = nullptr;
    };
    void SetParts(Parts p) { parts = std::move(p); }

    void Awake() override;
    void OnDestroy() override;

    void OnPointerClick(engine::PointerEventData& event) override;
    void SetTrack(const Track& track) override;
    void SetActive(bool active) override;
    [[nodiscard]] const Track& GetTrack() const override { return track; }
    void Play() override;
    [[nodiscard]] engine::GameObject& GetGameObject() override { return gameObject(); }

    void UpdateStatus();
    void UnlockTrack();
    [[nodiscard]] bool IsActive() const { return active; }
    [[nodiscard]] const Parts& GetParts() const { return parts; }

private:
    Parts parts;
    Track track;
    engine::Ref<TracksCarousel> tracksCarousel;
    bool active = false;
    engine::Subscription tracksUpdated;
};

}  // namespace game

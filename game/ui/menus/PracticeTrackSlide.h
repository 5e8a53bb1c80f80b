#pragma once
// A carousel slide for a practice track: its picture and name, always playable.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/progress/Track.h"
#include "game/ui/menus/ITrackSlide.h"

namespace engine {
class Text;
}

namespace game {

class PictureImage;
class SlideFocus;
class TracksCarousel;

class PracticeTrackSlide : public engine::Component, public ITrackSlide {
public:
    struct Parts {
        PictureImage* image = nullptr;
        engine::Text* trackNameText = nullptr;
        SlideFocus* focus = nullptr;
    };
    void SetParts(Parts p) { parts = p; }

    void Awake() override;
    void OnPointerClick(engine::PointerEventData& event) override;
    void SetTrack(const Track& track) override;
    void SetActive(bool active) override;
    [[nodiscard]] const Track& GetTrack() const override { return track; }
    void Play() override;
    [[nodiscard]] engine::GameObject& GetGameObject() override { return gameObject(); }
    [[nodiscard]] bool IsActive() const { return active; }

private:
    Parts parts;
    Track track;
    engine::Ref<TracksCarousel> tracksCarousel;
    bool active = false;
};

// What both slides do with a tap and with Play.
struct TrackSlides {
    // A tap on a slide that is not centred centres it.
    static void Clicked(TracksCarousel* carousel, bool active, const Track& track);
    // Loads the race for the centred track, if the player may play it.
    static bool Play(const Track& track);
};

}  // namespace game

/*
 * Implements the practice slide and, in TrackSlides, the tap and play behaviour shared with
 * StandardTrackSlide. A tap on an inactive slide goes to the carousel, which answers by calling
 * SetActive on it.
 */
#include "game/ui/menus/PracticeTrackSlide.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Dev.h"
#include "game/progress/PictureImage.h"
#include "game/core/Scene.h"
#include "game/ui/menus/SlideFocus.h"
#include "game/ui/menus/TracksCarousel.h"

namespace game {

void TrackSlides::Clicked(TracksCarousel* carousel, bool active, const Track& track) {
    if (!active && carousel != nullptr) carousel->SlideClicked(track.id);
}

bool TrackSlides::Play(const Track& track) {
    // A locked track is not raced from the menu, whatever the button's state.
    if (!track.IsUnlocked(true)) {
        Dev::LogWarning("Play refused: track " + track.id + " is locked");
        return false;
    }
    // No track is passed on here; TracksCarousel::SetCenter has already stored the centred track's
    // id in the preferences.
    Scene::LoadScene("Game");
    return true;
}

// The carousel is searched for among the parents, so the slide must already sit under it when this
// runs.
void PracticeTrackSlide::Awake() { tracksCarousel = engine::Ref<TracksCarousel>(gameObject().GetComponentInParent<TracksCarousel>()); }

void PracticeTrackSlide::OnPointerClick(engine::PointerEventData& /*event*/) {
    TrackSlides::Clicked(tracksCarousel.Get(), active, track);
}

void PracticeTrackSlide::SetTrack(const Track& t) {
    track = t;
    if (parts.image != nullptr) {
        parts.image->SetPicture(track.image != nullptr ? track.image : track.thumbnail);
    }
    if (parts.trackNameText != nullptr) parts.trackNameText->SetText(track.name);
}

void PracticeTrackSlide::SetActive(bool value) {
    active = value;
    if (parts.focus != nullptr) parts.focus->SetActive(value);
}

void PracticeTrackSlide::Play() { TrackSlides::Play(track); }

}  // namespace game

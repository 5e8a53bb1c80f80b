#pragma once
// The pictures of the catalogue, drawn from the content itself: a track from
// its sampled lanes on its backdrop, a car from its drawing (without its
// shadow: menus add their own), and the two faces of a star icon.
#include <memory>

#include "game/data/CarData.h"
#include "game/data/TrackData.h"
#include "game/progress/Picture.h"

namespace game {

struct PictureSizes {
    // Pixels; tracks keep the 9:16 portrait of the race view.
    static constexpr int TrackImageWidth = 432;
    static constexpr int TrackImageHeight = 768;
    static constexpr int TrackThumbnailWidth = 216;
    static constexpr int TrackThumbnailHeight = 384;
    static constexpr int CarImageWidth = 192;
    static constexpr int CarImageHeight = 320;
    // The garage card's size, painted at it so the card copies it unscaled.
    static constexpr int CarCardWidth = 150;
    static constexpr int CarCardHeight = 250;
    static constexpr int StarSize = 96;
};

// The thumbnail is the image averaged down to half its size.
struct TrackPictures {
    PicturePtr image;
    PicturePtr thumbnail;
};
[[nodiscard]] TrackPictures MakeTrackPictures(std::shared_ptr<const TrackData> track);
[[nodiscard]] PicturePtr MakeCarPicture(std::shared_ptr<const CarData> car);
// The same pictures painted at another size (pixels), for a screen that shows
// one larger than the menus' copy: drawn at that size, never blown up. Any
// shape fits: a track keeps its proportions on a backdrop filling the rest.
[[nodiscard]] PicturePtr MakeTrackPicture(std::shared_ptr<const TrackData> track, int width, int height, int supersample = 2);
[[nodiscard]] PicturePtr MakeCarPicture(std::shared_ptr<const CarData> car, int width, int height);

// Shared by every star icon; painted on first use.
[[nodiscard]] const PicturePtr& FilledStarPicture();
[[nodiscard]] const PicturePtr& EmptyStarPicture();

}  // namespace game

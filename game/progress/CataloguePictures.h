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
    static constexpr int StarSize = 96;
};

// The thumbnail is the image averaged down to half its size.
struct TrackPictures {
    PicturePtr image;
    PicturePtr thumbnail;
};
[[nodiscard]] TrackPictures MakeTrackPictures(std::shared_ptr<const TrackData> track);
[[nodiscard]] PicturePtr MakeCarPicture(std::shared_ptr<const CarData> car);

// Shared by every star icon; painted on first use.
[[nodiscard]] const PicturePtr& FilledStarPicture();
[[nodiscard]] const PicturePtr& EmptyStarPicture();

}  // namespace game

#pragma once
// Reads a track content file. A malformed file, or one that names a lane that
// does not exist, is refused with a message naming the file and the element.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/TrackData.h"

namespace game {

struct TrackLoadResult {
    std::optional<TrackData> track;
    std::string error;  // "<file>: <element>: <what is wrong>" when track is empty

    explicit operator bool() const { return track.has_value(); }
};

// sourceName is used in messages only.
[[nodiscard]] TrackLoadResult ParseTrack(std::string_view text, std::string_view sourceName);
// Also refuses a file whose name (without .json) differs from the track id.
[[nodiscard]] TrackLoadResult LoadTrackFile(const std::filesystem::path& file);

}  // namespace game

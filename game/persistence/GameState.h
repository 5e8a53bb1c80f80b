#pragma once
// The player's progress, as stored in the save file (root element GameState,
// fields in this order). A fresh record is a new player's progress.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/persistence/DateTime.h"
#include "game/persistence/Record.h"

namespace game {

struct GameState {
    static constexpr std::string_view RecordName = "GameState";

    // One track that was unlocked or played.
    struct Track {
        static constexpr std::string_view RecordName = "Track";
        std::optional<std::string> Id;
        std::int32_t Score = 0;  // best score
        std::int32_t Games = 0;  // races finished

        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &Track::Id), Field("Score", &Track::Score),
                                   Field("Games", &Track::Games));
        }
        bool operator==(const Track&) const = default;
    };

    std::optional<std::string> InstallationId;
    std::optional<std::int32_t> Coins;  // absent reads as the initial 100
    bool Premium = false;               // no level ads
    std::vector<Track> Tracks;
    std::vector<std::string> Cars;  // unlocked car ids, in order of unlocking
    std::optional<DateTime> RewardedVideosWatchedDate;  // local midnight of the day counted
    std::int32_t RewardedVideosWatchedTotal = 0;
    std::optional<std::string> CloudSaveFingerprint;
    bool ReviewAttempted = false;

    static constexpr auto Fields() {
        return std::make_tuple(Field("InstallationId", &GameState::InstallationId),
                               Field("Coins", &GameState::Coins), Field("Premium", &GameState::Premium),
                               Field("Tracks", &GameState::Tracks), Field("Cars", &GameState::Cars),
                               Field("RewardedVideosWatchedDate", &GameState::RewardedVideosWatchedDate),
                               Field("RewardedVideosWatchedTotal", &GameState::RewardedVideosWatchedTotal),
                               Field("CloudSaveFingerprint", &GameState::CloudSaveFingerprint),
                               Field("ReviewAttempted", &GameState::ReviewAttempted));
    }
    bool operator==(const GameState&) const = default;
};

}  // namespace game

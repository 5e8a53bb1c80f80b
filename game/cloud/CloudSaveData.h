#pragma once
// The part of the player's progress that travels to the cloud: coins, the
// no-level-ads flag, the standard tracks that are unlocked or free and the
// cars that are owned or free. Its bytes are the encrypted XML document of
// this record (root CloudSaveData, fields in this order); the same record
// always gives the same bytes, which the lineage hashes rely on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/persistence/Crypto.h"
#include "game/persistence/Record.h"

namespace game {

struct CloudSaveData {
    static constexpr std::string_view RecordName = "CloudSaveData";

    struct Track {
        static constexpr std::string_view RecordName = "Track";
        std::optional<std::string> Id;
        std::int32_t Score = 0;  // best score
        std::int32_t Games = 0;  // games played
        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &Track::Id), Field("Score", &Track::Score),
                                   Field("Games", &Track::Games));
        }
        bool operator==(const Track&) const = default;
    };

    struct Car {
        static constexpr std::string_view RecordName = "Car";
        std::optional<std::string> Id;
        bool Favourite = false;
        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &Car::Id), Field("Favourite", &Car::Favourite));
        }
        bool operator==(const Car&) const = default;
    };

    std::int32_t Coins = 0;
    bool Premium = false;
    // Absent in a payload that has no list (a merge then keeps no standard track).
    std::optional<std::vector<Track>> Tracks;
    std::optional<std::vector<Car>> Cars;

    static constexpr auto Fields() {
        return std::make_tuple(Field("Coins", &CloudSaveData::Coins), Field("Premium", &CloudSaveData::Premium),
                               Field("Tracks", &CloudSaveData::Tracks), Field("Cars", &CloudSaveData::Cars));
    }
    bool operator==(const CloudSaveData&) const = default;

    // The payload bytes (encrypted XML).
    [[nodiscard]] Bytes ToBytes() const;

    struct Decoded;
    // Never throws: bytes that are no payload give the reason.
    [[nodiscard]] static Decoded FromBytes(const std::optional<Bytes>& bytes);
};

struct CloudSaveData::Decoded {
    std::optional<CloudSaveData> Data;  // set when the bytes were a payload
    std::string Error;                  // why not, otherwise
};

}  // namespace game

#pragma once
// One version of the player's data as passed between the cloud save manager
// and a saved-games client: the payload and the fingerprint of its lineage.
#include <optional>
#include <string>

#include "game/cloud/SnapshotList.h"
#include "game/persistence/Crypto.h"
#include "game/persistence/DateTime.h"

namespace game {

class Snapshot {
public:
    // What was found when the version was read; informative only.
    enum class DataStatus { Unknown = 0, New = 1, Saved = 2, Corrupted = 3 };

    Snapshot() = default;
    Snapshot(std::optional<Bytes> data, std::optional<std::string> fingerprint)
        : Data(std::move(data)), Fingerprint(std::move(fingerprint)) {}
    virtual ~Snapshot() = default;
    Snapshot(const Snapshot&) = default;
    Snapshot& operator=(const Snapshot&) = default;
    Snapshot(Snapshot&&) = default;
    Snapshot& operator=(Snapshot&&) = default;

    // Same payload hash; two null payloads are equal.
    [[nodiscard]] bool DataEquals(const std::optional<Bytes>& data) const;

    DataStatus Status = DataStatus::Unknown;
    std::optional<Bytes> Data;
    std::optional<std::string> Fingerprint;
    std::optional<DateTime> SavedLocallyAt;  // absent for the local version
};

}  // namespace game

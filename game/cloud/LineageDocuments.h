#pragma once
// The XML records behind the envelope and the fingerprint text: element names
// are the class and field names, in field order; null values are left out.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/cloud/Parent.h"
#include "game/persistence/Crypto.h"
#include "game/persistence/DateTime.h"
#include "game/persistence/Record.h"

namespace game::lineage {

struct SavedStateDocument {
    static constexpr std::string_view RecordName = "SavedState";
    std::optional<std::string> InstallationId;
    DateTime SavedLocallyAt;
    std::optional<std::vector<Parent>> Parents;
    std::optional<Bytes> GameData;
    static constexpr auto Fields() {
        return std::make_tuple(Field("InstallationId", &SavedStateDocument::InstallationId),
                               Field("SavedLocallyAt", &SavedStateDocument::SavedLocallyAt),
                               Field("Parents", &SavedStateDocument::Parents),
                               Field("GameData", &SavedStateDocument::GameData));
    }
};

struct FingerprintDocument {
    static constexpr std::string_view RecordName = "Fingerprint";
    std::optional<std::string> InstallationId;
    std::optional<std::string> GameDataHash;
    std::optional<std::vector<Parent>> Parents;
    static constexpr auto Fields() {
        return std::make_tuple(Field("InstallationId", &FingerprintDocument::InstallationId),
                               Field("GameDataHash", &FingerprintDocument::GameDataHash),
                               Field("Parents", &FingerprintDocument::Parents));
    }
};

// The fingerprint's writer and hash alone: what the checks read, without
// building a long lineage they never look at.
struct FingerprintHeadDocument {
    static constexpr std::string_view RecordName = "Fingerprint";
    std::optional<std::string> InstallationId;
    std::optional<std::string> GameDataHash;
    static constexpr auto Fields() {
        return std::make_tuple(Field("InstallationId", &FingerprintHeadDocument::InstallationId),
                               Field("GameDataHash", &FingerprintHeadDocument::GameDataHash));
    }
};

}  // namespace game::lineage

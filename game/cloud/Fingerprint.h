#pragma once
// What a local state remembers of the cloud state it last agreed with. Its
// text form is the encrypted XML document in Base64, kept in the game state.
#include <optional>
#include <string>

#include "game/cloud/ParentCollection.h"

namespace game {

class SavedState;

class Fingerprint {
public:
    std::optional<std::string> InstallationId;
    std::optional<std::string> GameDataHash;
    std::optional<ParentCollection> Parents;

    // The fingerprint text of an envelope: its writer, the hash of its payload, its lineage.
    static std::string Create(const SavedState& state);
    // Null for null or empty text and for anything that does not decode.
    static std::optional<Fingerprint> Deserialize(const std::optional<std::string>& fingerprint);
    // The same, leaving Parents null: for callers that read only the writer and hash.
    static std::optional<Fingerprint> DeserializeWithoutParents(const std::optional<std::string>& fingerprint);

    // The text form of this fingerprint.
    [[nodiscard]] std::string Serialize() const;
};

}  // namespace game

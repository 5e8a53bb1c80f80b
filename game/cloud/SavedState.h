#pragma once
// The cloud save envelope, the one thing stored in the cloud slot: who wrote
// it, when, the lineage it descends from (never the writer itself) and the
// payload. Also the two checks that decide what a sync or a save may do.
#include <optional>
#include <string>

#include "game/cloud/OperationResult.h"
#include "game/cloud/ParentCollection.h"
#include "game/persistence/Crypto.h"
#include "game/persistence/DateTime.h"

namespace game {

class Snapshot;

class SavedState {
public:
    std::optional<std::string> InstallationId;
    DateTime SavedLocallyAt;
    std::optional<ParentCollection> Parents;
    std::optional<Bytes> GameData;

    // Bytes read from the slot to an envelope. EmptyDataException for no bytes,
    // CorruptedDataException (with the failure's text) for anything unreadable.
    static SavedState Create(const Bytes* fetchedData);
    static SavedState Create(const Bytes& fetchedData) { return Create(&fetchedData); }

    // The envelope bytes, stamped with the current local time. Removes the
    // writer's own entries from `parents` (the caller's collection) first.
    static Bytes Serialize(const std::optional<std::string>& installationId, const std::optional<Bytes>& gameData,
                           ParentCollection* parents);
    static Bytes Serialize(const std::optional<std::string>& installationId, const std::optional<Bytes>& gameData,
                           ParentCollection* parents, const DateTime& savedLocallyAt);

    // What a sync must do: Success, Outdated (take the cloud) or Mismatch.
    static OperationResult CheckForSync(const SavedState* fetchedState,
                                        const std::optional<std::string>& localInstallationId,
                                        const Snapshot& current);
    // Whether a save may overwrite the slot: Success or Mismatch.
    static OperationResult CheckForSave(const SavedState* fetchedState,
                                        const std::optional<std::string>& localInstallationId,
                                        const Snapshot& current);
    // Whether the slot holds exactly the cloud state the local fingerprint names.
    static bool SlotIsLastAgreed(const SavedState& fetchedState, const Snapshot& current);
};

}  // namespace game

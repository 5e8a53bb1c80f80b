/*
 * Turns fetched bytes into a snapshot whose Status tells how reading went, so parsing errors do
 * not reach the caller as exceptions.
 */
#include "game/cloud/FetchedSnapshot.h"

#include "game/cloud/Fingerprint.h"
#include "game/cloud/SavedStateErrors.h"

namespace game {

FetchedSnapshot::FetchedSnapshot(const Bytes* fetchedData) {
    try {
        State = SavedState::Create(fetchedData);
        Status = DataStatus::Saved;
        Data = State->GameData;
        Fingerprint = game::Fingerprint::Create(*State);
        SavedLocallyAt = State->SavedLocallyAt;
    } catch (const EmptyDataException&) {
        Status = DataStatus::New;
    } catch (const std::exception&) {
        // State may already be set if a later step threw, so it is cleared.
        State.reset();
        Status = DataStatus::Corrupted;
    }
}

}  // namespace game

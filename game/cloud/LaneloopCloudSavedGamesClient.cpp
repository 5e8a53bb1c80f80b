/*
 * Keeps the game's one saved game in a cloud slot and reads the slot afresh before every write.
 * Sync, Save and ResolveMismatch each pass Guard, which takes the ongoingGameOperation flag, then
 * fetch the slot with OpenAndRead; the last two go on to Write if the checks allow it. Every way
 * out after Guard frees the flag before the callback runs, so the callback can start the next
 * operation. Sync pins the fingerprint of a mismatching version, and ResolveMismatch overwrites
 * only that version.
 */
#include "game/cloud/LaneloopCloudSavedGamesClient.h"

#include "game/cloud/GameServices.h"
#include "game/cloud/SavedState.h"
#include "platform/gamesservice/GamesService.h"

namespace game {
namespace {

// An unreachable store is offline play, not a fault: NetworkError. A
// read-only share cannot take saves at all: NotAvailable. A slot that changed
// since it was read lost a race: Mismatch, never Success.
OperationResult FromRequest(platform::RequestStatus status, const std::string& errorText) {
    using platform::RequestStatus;
    switch (status) {
        case RequestStatus::Success: return OperationResult::Success();
        case RequestStatus::AuthenticationError:
            return OperationResult::NotSignedIn(errorText).Because(CloudFailure::Refused);
        case RequestStatus::TimeoutError:
            return OperationResult::NetworkError(errorText).Because(CloudFailure::Unreachable);
        case RequestStatus::ReadOnlyError:
            return OperationResult::NotAvailable(errorText).Because(CloudFailure::ReadOnly);
        case RequestStatus::ChangedError: return OperationResult::Mismatch(errorText);
        // These two leave the switch and share the UnexpectedError below.
        case RequestStatus::InternalError:
        case RequestStatus::BadInputError: break;
    }
    return OperationResult::UnexpectedError(errorText).Because(CloudFailure::ServerError);
}

}  // namespace

// Given to the service's Open so that it can date raw bytes without knowing the envelope format.
// Bytes that fail to decode have no date; the exception must not escape into the service.
std::optional<platform::SavedAt> LaneloopCloudSavedGamesClient::EnvelopeDate(std::span<const std::uint8_t> bytes) {
    try {
        const Bytes data(bytes.begin(), bytes.end());
        return platform::SavedAt(SavedState::Create(data).SavedLocallyAt.Instant);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

LaneloopCloudSavedGamesClient::LaneloopCloudSavedGamesClient(GameServices& registry,
                                                             std::shared_ptr<platform::GamesService> gamesService)
    : gameServices(registry), service(std::move(gamesService)) {}

LaneloopCloudSavedGamesClient::~LaneloopCloudSavedGamesClient() {
    // A blocked store call does not hold up the exit: bounded, and no callback comes after.
    if (service) service->Leave();
}

void LaneloopCloudSavedGamesClient::Init(const std::string& id, const std::string& fileName) {
    // An empty id or name changes nothing, so a client that was never set up goes on answering
    // NotInitialized.
    if (id.empty() || fileName.empty()) return;
    installationId = id;
    remoteFileName = fileName;
    initialized = true;
}

std::optional<std::string> LaneloopCloudSavedGamesClient::MismatchingFingerprint() const {
    std::lock_guard lock(mutex);
    return mismatchingFingerprint;
}

// A result means the operation is refused; nullopt means the flag is now held and the caller must
// clear it on every path. The flag is tested last, so a refusal for another reason does not leave
// it taken.
std::optional<OperationResult> LaneloopCloudSavedGamesClient::Guard() {
    if (!initialized) return OperationResult::NotInitialized();
    if (!gameServices.Auth().SignedIn()) return OperationResult::NotSignedIn();
    if (ongoingGameOperation.exchange(true)) return OperationResult::Busy();
    return std::nullopt;
}

void LaneloopCloudSavedGamesClient::OpenAndRead(ReadDone done) {
    service->Open(remoteFileName, &EnvelopeDate, [this, done = std::move(done)](platform::OpenResult opened) mutable {
        if (opened.Status != platform::RequestStatus::Success || !opened.Game) {
            done(FromRequest(opened.Status, opened.ErrorText), nullptr, std::nullopt);
            return;
        }
        platform::SavedGame game = std::move(*opened.Game);
        // Name and version are copied before game is moved into Read. This handle is what Commit
        // later receives, so the write refers to the version that was read.
        platform::SavedGame handle{game.Name, {}, game.Version};
        service->Read(std::move(game), [done = std::move(done), handle = std::move(handle)](
                                           platform::ReadResult read) mutable {
            if (read.Status != platform::RequestStatus::Success) {
                done(FromRequest(read.Status, read.ErrorText), nullptr, std::nullopt);
                return;
            }
            // The snapshot is built before the bytes move into the handle; the other way round it
            // would see emptied data.
            auto fetched = std::make_shared<FetchedSnapshot>(&read.Data);
            handle.Data = std::move(read.Data);
            done(OperationResult::Success(), std::move(fetched), std::move(handle));
        });
    });
}

void LaneloopCloudSavedGamesClient::Write(platform::SavedGame game, const std::optional<Bytes>& data,
                                          ParentCollection parents, WriteDone done) {
    Bytes envelope = SavedState::Serialize(installationId, data, &parents);
    // Commit consumes the envelope, so a copy is kept for done: the caller can describe what was
    // stored without reading the slot again.
    Bytes written = envelope;
    service->Commit(std::move(game), std::move(envelope),
                    [done = std::move(done), written = std::move(written)](platform::CommitResult result) mutable {
                        OperationResult outcome = FromRequest(result.Status, result.ErrorText);
                        if (outcome.Code == OperationResult::ResultCode::Success) {
                            done(std::move(outcome), std::move(written));
                        } else {
                            done(std::move(outcome), std::nullopt);
                        }
                    });
}

void LaneloopCloudSavedGamesClient::Sync(const Snapshot& current, SyncCallback callback) {
    if (auto refused = Guard()) {
        if (callback) callback(std::move(*refused), std::nullopt);
        return;
    }
    // current is captured by copy, because the answer may come after the caller's snapshot is
    // gone.
    OpenAndRead([this, current, callback = std::move(callback)](OperationResult result, Fetched fetched,
                                                                 std::optional<platform::SavedGame>) {
        if (result.Code != OperationResult::ResultCode::Success) {
            ongoingGameOperation = false;
            if (callback) callback(std::move(result), SnapshotList{nullptr});
            return;
        }
        OperationResult check =
            SavedState::CheckForSync(fetched->State ? &*fetched->State : nullptr, installationId, current);
        {
            // The lock closes before the callback, which may call ResolveMismatch and so take the
            // same mutex. Each completed check sets or clears the pin; a failed read, handled
            // above, leaves it as it was.
            std::lock_guard lock(mutex);
            if (check.Code == OperationResult::ResultCode::Mismatch) {
                mismatchingFingerprint = fetched->Fingerprint;
            } else {
                mismatchingFingerprint.reset();
            }
        }
        ongoingGameOperation = false;
        if (callback) callback(std::move(check), SnapshotList{std::move(fetched)});
    });
}

void LaneloopCloudSavedGamesClient::Save(const Snapshot& snapshot, SaveCallback callback) {
    if (auto refused = Guard()) {
        if (callback) callback(std::move(*refused));
        return;
    }
    OpenAndRead([this, snapshot, callback = std::move(callback)](OperationResult result, Fetched fetched,
                                                                  std::optional<platform::SavedGame> game) mutable {
        // A failed read skips the check and keeps its own result, so both kinds of failure leave
        // through the one exit below.
        if (result.Code == OperationResult::ResultCode::Success) {
            result = SavedState::CheckForSave(fetched->State ? &*fetched->State : nullptr, installationId, snapshot);
        }
        if (result.Code != OperationResult::ResultCode::Success) {
            ongoingGameOperation = false;
            if (callback) callback(std::move(result));
            return;
        }
        // The new lineage comes from the snapshot being saved. If the slot changes between the
        // read and this commit, the answer is Mismatch and not an overwrite.
        Write(std::move(*game), snapshot.Data, ParentCollection::Generate(snapshot),
              [this, callback = std::move(callback)](OperationResult written, std::optional<Bytes>) {
                  ongoingGameOperation = false;
                  if (callback) callback(std::move(written));
              });
    });
}

void LaneloopCloudSavedGamesClient::ResolveMismatch(const Snapshot& selected, const Snapshot& rejected,
                                                    ResolveCallback callback) {
    if (auto refused = Guard()) {
        if (callback) callback(std::move(*refused), nullptr);
        return;
    }
    // Read after Guard has taken the flag, so no Sync can replace the pin while this operation
    // runs.
    std::optional<std::string> pinned = MismatchingFingerprint();
    // Without a pin, no mismatch has been found since the last one was settled, so there is
    // nothing to resolve. The flag is already held and has to be released here.
    if (!pinned || pinned->empty()) {
        ongoingGameOperation = false;
        if (callback) callback(OperationResult::InvalidTransaction(), nullptr);
        return;
    }
    OpenAndRead([this, selected, rejected, pinned = std::move(*pinned), callback = std::move(callback)](
                    OperationResult result, Fetched fetched, std::optional<platform::SavedGame> game) mutable {
        // Only over the very version the player was shown.
        if (result.Code == OperationResult::ResultCode::Success && fetched->Fingerprint != pinned) {
            result = OperationResult::Mismatch();
        }
        if (result.Code != OperationResult::ResultCode::Success) {
            ongoingGameOperation = false;
            // After a failed read or check the callback gets a snapshot with status New, whereas
            // the refusals before the read give it null.
            if (callback) callback(std::move(result), std::make_shared<FetchedSnapshot>(nullptr));
            return;
        }
        // The payload is the selected version's alone, but the lineage is generated from both
        // versions.
        Write(std::move(*game), selected.Data, ParentCollection::Generate(selected, rejected),
              [this, callback = std::move(callback)](OperationResult written, std::optional<Bytes> bytes) {
                  // The pin goes only once the write has succeeded; after a failed one the same
                  // choice can be tried again.
                  if (written.Code == OperationResult::ResultCode::Success) {
                      std::lock_guard lock(mutex);
                      mismatchingFingerprint.reset();
                  }
                  // On success this describes the bytes just written; on failure there are none,
                  // which gives status New.
                  auto snapshot = std::make_shared<FetchedSnapshot>(bytes ? &*bytes : nullptr);
                  ongoingGameOperation = false;
                  if (callback) callback(std::move(written), std::move(snapshot));
              });
    });
}

void LaneloopCloudSavedGamesClient::ResolveConflict(const Snapshot&, const SnapshotList&, ResolveCallback callback) {
    // Answers at once on the caller's thread and bypasses Guard, so neither the flag nor the slot
    // is touched.
    if (callback) callback(OperationResult::NotAvailable(), nullptr);
}

}  // namespace game

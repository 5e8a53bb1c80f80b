/*
 * Keeps the game state in memory and saves it as numbered snapshots. The first access loads the
 * main file or else the backup; setters change the state and raise a dirty flag with a change
 * count. Saving serializes on the calling thread, then writes there or on one worker thread. The
 * change count tells the writer whether its snapshot is still current, and the sequence number
 * keeps an older snapshot from replacing a newer one. The state belongs to the main thread, while
 * the flags and the file each have a mutex.
 */
#include "game/persistence/DataManager.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "engine/core/Threads.h"
#include "game/core/Dev.h"
#include "game/core/Saturate.h"
#include "game/persistence/PersistenceError.h"
#include "game/persistence/Storage.h"

namespace game {
namespace {

// A self-contained snapshot: the worker needs only these bytes and numbers and never touches the
// live state.
struct PendingSave {
    Bytes bytes;
    std::uint64_t sequence = 0;  // order in which saves were built
    std::uint64_t version = 0;   // change count the bytes reflect
};

struct Store {
    // Main thread only.
    DataManager::Status status = DataManager::Status::NotLoaded;
    // Empty until loaded, and still empty when the store is Corrupted; BuildSave relies on that to
    // write nothing.
    std::optional<GameState> gameState;
    GameState scratch;  // answers accessors of a Corrupted store; never saved
    std::function<DateTime()> clock;
    std::atomic<std::uint64_t> builtSaves{0};

    // Shared with the save worker.
    std::mutex flagsMutex;
    bool unsavedChanges = false;
    bool backupFile = false;  // the main file is known good: the next save may rotate it into the backup
    // Grows with each change, so a writer can tell whether the state moved on after its snapshot
    // was built.
    std::uint64_t changeVersion = 0;
    bool lastWriteFailed = false;

    // One save on disk at a time (saves share the temporary file).
    std::mutex fileMutex;
    // Sequence of the newest snapshot on disk, guarded by fileMutex; 0 means none written yet.
    std::uint64_t writtenSequence = 0;
    std::function<void()> beforeWrite;

    // Last, so it is destroyed first: pending saves finish while the rest still exists.
    std::mutex workerMutex;
    std::unique_ptr<engine::SerialWorker> worker;
};

Store& S() {
    static Store store;
    return store;
}

// Call after changing the state. Count and flag move under one lock, so WriteSave cannot clear the
// flag between them.
void MarkDirty() {
    auto& s = S();
    std::lock_guard lock(s.flagsMutex);
    ++s.changeVersion;
    s.unsavedChanges = true;
}

// Turns the outcome of a load into a result instead of an exception. A missing file has its own
// handler ahead of the general one, because LoadData may start a new game for a missing file but
// not for a damaged one.
DataManager::DataFileResult ReadWith(const std::function<std::optional<GameState>()>& load) {
    DataManager::DataFileResult result;
    try {
        result.State = load();
        if (result.State) {
            result.Status = DataManager::DataFileStatus::Valid;
        } else {
            result.Status = DataManager::DataFileStatus::Corrupted;
            result.Message = "Data is null";
        }
    } catch (const FileNotFoundError& e) {
        result.Status = DataManager::DataFileStatus::NotFound;
        result.Message = e.what();
    } catch (const std::exception& e) {
        result.State.reset();
        result.Status = DataManager::DataFileStatus::Corrupted;
        result.Message = e.what();
    }
    return result;
}

// Prefers the main file, then the backup, and starts fresh only when the main file is missing and
// the backup is not valid either. A damaged main file without a valid backup makes the store
// Corrupted and leaves gameState empty.
void LoadData() {
    auto& s = S();
    auto main = DataManager::ReadDataFile(false);
    bool fromBackup = false;
    if (main.Status == DataManager::DataFileStatus::Valid) {
        s.gameState = std::move(main.State);
    } else {
        auto backup = DataManager::ReadDataFile(true);
        if (backup.Status == DataManager::DataFileStatus::Valid) {
            if (main.Status == DataManager::DataFileStatus::Corrupted) {
                Dev::LogWarning("Data corrupted, using the backup: " + main.Message);
            }
            s.gameState = std::move(backup.State);
            fromBackup = true;
        } else if (main.Status == DataManager::DataFileStatus::NotFound) {
            s.gameState = GameState{};
        } else {
            Dev::LogError("Data corrupted: " + main.Message);
            s.status = DataManager::Status::Corrupted;
            return;
        }
    }
    {
        std::lock_guard lock(s.flagsMutex);
        // backupFile stays false here, so the next save does not rotate the bad or missing main
        // file over the backup just used.
        if (fromBackup) {
            // Rewrite the main file at the next save; keep the good backup until then.
            s.unsavedChanges = true;
            ++s.changeVersion;
        } else if (main.Status == DataManager::DataFileStatus::Valid) {
            s.backupFile = true;
        }
    }
    s.status = DataManager::Status::Active;
}

void EnsureLoaded() {
    if (S().status == DataManager::Status::NotLoaded) LoadData();
}

// Gives accessors something to work on in every status. Changes to a Corrupted store land in
// scratch and are lost, as BuildSave finds no gameState.
GameState& Live() {
    EnsureLoaded();
    auto& s = S();
    return s.gameState ? *s.gameState : s.scratch;
}

// Returns nothing when the store is Corrupted, unchanged or cannot be serialized; in the last case
// the dirty flag stays set. Must run on the main thread, so that no setter changes the state
// between reading the version and serializing.
std::optional<PendingSave> BuildSave() {
    EnsureLoaded();
    auto& s = S();
    if (!s.gameState) return std::nullopt;
    PendingSave save;
    {
        std::lock_guard lock(s.flagsMutex);
        if (!s.unsavedChanges) return std::nullopt;
        save.version = s.changeVersion;
    }
    try {
        save.bytes = Serializer::Serialize(*s.gameState, true);
    } catch (const std::exception& e) {
        Dev::LogError(std::string("Data could not be saved: ") + e.what());
        return std::nullopt;
    }
    save.sequence = ++s.builtSaves;
    return save;
}

// Holds fileMutex throughout, so snapshots reach the disk one by one. If snapshot 5 waits in the
// queue while SaveData writes 6, the worker later finds 5 <= 6 and skips it.
void WriteSave(const PendingSave& save) {
    auto& s = S();
    std::lock_guard fileLock(s.fileMutex);
    if (save.sequence <= s.writtenSequence) return;  // a newer save is already on disk
    bool backup = false;
    {
        // The flags lock is held only for the copy, not during the disk write, so setters on the
        // main thread do not wait for the disk. Where both locks are held, fileMutex is taken
        // first.
        std::lock_guard lock(s.flagsMutex);
        backup = s.backupFile;
    }
    if (s.beforeWrite) s.beforeWrite();
    try {
        Storage::SaveBytes(DataManager::FileName, save.bytes, backup);
    } catch (const std::exception& e) {
        Dev::LogError(std::string("Data could not be saved: ") + e.what());
        std::lock_guard lock(s.flagsMutex);
        // The dirty flag and writtenSequence stay as they were, so a later save builds a new
        // snapshot and tries again.
        s.lastWriteFailed = true;
        return;
    }
    s.writtenSequence = save.sequence;
    std::lock_guard lock(s.flagsMutex);
    s.lastWriteFailed = false;
    s.backupFile = true;
    // A snapshot of version 7 finishing after a change made it 8 leaves the flag set, because that
    // change is not on disk yet.
    if (s.changeVersion == save.version) s.unsavedChanges = false;
}

// Creates the worker at the first asynchronous save. The priority task is queued before any write,
// and on Linux setpriority with a thread id affects that thread alone.
engine::SerialWorker& Worker() {
    auto& s = S();
    std::lock_guard lock(s.workerMutex);
    if (!s.worker) {
        s.worker = std::make_unique<engine::SerialWorker>();
        // Below the main thread, so waking the writer does not preempt a frame.
        s.worker->Run([] { ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 5); });
    }
    return *s.worker;
}

// The pointer goes into the Tracks vector, so adding or removing a track may invalidate it.
GameState::Track* FindTrack(const std::string& id) {
    auto& tracks = Live().Tracks;
    const auto it = std::find_if(tracks.begin(), tracks.end(), [&](const auto& t) { return t.Id == id; });
    return it == tracks.end() ? nullptr : &*it;
}

// Finds the track or appends a new one with that id. It does not mark the store dirty; callers do
// so after their change.
GameState::Track& TrackEntry(const std::string& id) {
    if (auto* track = FindTrack(id)) return *track;
    GameState::Track track;
    track.Id = id;
    return Live().Tracks.emplace_back(std::move(track));
}

DateTime LocalNow() {
    auto& s = S();
    return s.clock ? s.clock() : DateTime::Now();
}

}  // namespace

bool DataManager::IsValid() {
    EnsureLoaded();
    return S().status == Status::Active;
}

// Unlike IsValid this does not trigger a load, so it can report NotLoaded.
DataManager::Status DataManager::CurrentStatus() { return S().status; }

const GameState& DataManager::State() { return Live(); }

std::optional<std::string> DataManager::InstallationId() { return Live().InstallationId; }
void DataManager::SetInstallationId(std::optional<std::string> id) {
    Live().InstallationId = std::move(id);
    MarkDirty();
}

std::int32_t DataManager::Coins() { return Live().Coins.value_or(InitialCoins); }
void DataManager::SetCoins(std::int32_t coins) {
    Live().Coins = coins;
    MarkDirty();
}

bool DataManager::Premium() { return Live().Premium; }
void DataManager::SetPremium(bool premium) {
    Live().Premium = premium;
    MarkDirty();
}

bool DataManager::TrackExists(const std::string& id) { return FindTrack(id) != nullptr; }

void DataManager::AddTrack(const std::string& id) {
    if (FindTrack(id) != nullptr) return;
    TrackEntry(id);
    MarkDirty();
}

// Removes every entry with this id and marks the store dirty even when there was none.
void DataManager::RemoveTrack(const std::string& id) {
    std::erase_if(Live().Tracks, [&](const auto& t) { return t.Id == id; });
    MarkDirty();
}

std::int32_t DataManager::GetTrackScore(const std::string& id) {
    const auto* track = FindTrack(id);
    return track ? track->Score : 0;
}

std::int32_t DataManager::GetTrackGames(const std::string& id) {
    const auto* track = FindTrack(id);
    return track ? track->Games : 0;
}

void DataManager::SetTrackScore(const std::string& id, std::int32_t score) {
    TrackEntry(id).Score = score;
    MarkDirty();
}

void DataManager::SetTrackGames(const std::string& id, std::int32_t games) {
    TrackEntry(id).Games = games;
    MarkDirty();
}

// Sums in 64 bits, because two tracks with 2,000,000,000 games each already exceed the 32-bit
// range. A negative total is reported as 0.
std::int32_t DataManager::TotalGames() {
    std::int64_t total = 0;
    for (const auto& track : Live().Tracks) total += track.Games;
    return std::max(0, SaturateToInt32(total));
}

bool DataManager::CarExists(const std::string& id) {
    const auto& cars = Live().Cars;
    return std::find(cars.begin(), cars.end(), id) != cars.end();
}

void DataManager::AddCar(const std::string& id) {
    if (CarExists(id)) return;
    Live().Cars.push_back(id);
    MarkDirty();
}

// Erases the first match only; AddCar refuses duplicates, so ids added through it occur once.
void DataManager::RemoveCar(const std::string& id) {
    auto& cars = Live().Cars;
    if (const auto it = std::find(cars.begin(), cars.end(), id); it != cars.end()) cars.erase(it);
    MarkDirty();
}

// A count stored on another local day reads as 0 without being changed, so the daily reset needs
// no timer or save.
std::int32_t DataManager::RewardedVideosWatchedToday() {
    const auto& state = Live();
    if (!state.RewardedVideosWatchedDate) return 0;
    return state.RewardedVideosWatchedDate->LocalDate() == LocalNow().LocalDate() ? state.RewardedVideosWatchedTotal
                                                                                   : 0;
}

// Date and count are set together, since the getter trusts the count only when the date matches
// today.
void DataManager::SetRewardedVideosWatchedToday(std::int32_t count) {
    auto& state = Live();
    state.RewardedVideosWatchedDate = DateTime::MidnightOf(LocalNow());
    state.RewardedVideosWatchedTotal = count;
    MarkDirty();
}

std::optional<std::string> DataManager::CloudSaveFingerprint() { return Live().CloudSaveFingerprint; }
void DataManager::SetCloudSaveFingerprint(std::optional<std::string> fingerprint) {
    Live().CloudSaveFingerprint = std::move(fingerprint);
    MarkDirty();
}

bool DataManager::ReviewAttempted() { return Live().ReviewAttempted; }
void DataManager::SetReviewAttempted(bool attempted) {
    Live().ReviewAttempted = attempted;
    MarkDirty();
}

// Writes on the calling thread and returns when the attempt is over, first waiting for any write
// in progress.
void DataManager::SaveData() {
    if (auto save = BuildSave()) WriteSave(*save);
}

// With nothing to save, the future is ready at once and no worker is started. Otherwise the
// snapshot is complete before this returns, so later changes do not affect the queued bytes.
std::shared_future<void> DataManager::SaveDataAsync() {
    auto done = std::make_shared<std::promise<void>>();
    std::shared_future<void> future = done->get_future().share();
    auto save = BuildSave();
    if (!save) {
        done->set_value();
        return future;
    }
    auto pending = std::make_shared<PendingSave>(std::move(*save));
    Worker().Run([pending, done] {
        WriteSave(*pending);
        done->set_value();
    });
    return future;
}

// Replaces the state without reading any file, which also makes a Corrupted store Active and
// writable again. backupFile is left alone, so a main file that failed to load is not rotated into
// the backup by the next save.
void DataManager::Clear() {
    auto& s = S();
    s.gameState = GameState{};
    s.status = Status::Active;
    MarkDirty();
}

DataManager::DataFileResult DataManager::ReadDataFile(bool backup) {
    return ReadWith([backup] { return Storage::Load<GameState>(FileName, backup); });
}

DataManager::DataFileResult DataManager::ReadFile(const std::filesystem::path& path) {
    return ReadWith([&path] { return Storage::LoadFile<GameState>(path); });
}

bool DataManager::HasUnsavedChanges() {
    auto& s = S();
    std::lock_guard lock(s.flagsMutex);
    return s.unsavedChanges;
}

// Needs both flags: a failed attempt counts only while there is still a change to write.
bool DataManager::SaveFailing() {
    auto& s = S();
    std::lock_guard lock(s.flagsMutex);
    return s.lastWriteFailed && s.unsavedChanges;
}

// Takes the pointer under the lock but waits outside it, so Worker() is not blocked meanwhile.
// Without a worker there is nothing to wait for.
void DataManager::WaitForSaves() {
    auto& s = S();
    engine::SerialWorker* worker = nullptr;
    {
        std::lock_guard lock(s.workerMutex);
        worker = s.worker.get();
    }
    if (worker != nullptr) worker->WaitIdle();
}

void DataManager::ResetForTests() {
    // Must come first: a queued write finishing later would change the flags and numbers reset
    // below.
    WaitForSaves();
    auto& s = S();
    s.status = Status::NotLoaded;
    s.gameState.reset();
    s.scratch = GameState{};
    s.clock = nullptr;
    {
        std::lock_guard lock(s.flagsMutex);
        s.unsavedChanges = false;
        s.backupFile = false;
        s.changeVersion = 0;
        s.lastWriteFailed = false;
    }
    std::lock_guard lock(s.fileMutex);
    s.writtenSequence = 0;
    // Both counters restart together; with an old writtenSequence, new snapshots starting at 1
    // would be skipped as outdated.
    s.builtSaves = 0;
    s.beforeWrite = nullptr;
}

void DataManager::SetClockForTests(std::function<DateTime()> now) { S().clock = std::move(now); }

void DataManager::SetBeforeWriteHookForTests(std::function<void()> hook) {
    auto& s = S();
    // WriteSave calls the hook under this same lock, so the hook is never replaced while it runs.
    std::lock_guard lock(s.fileMutex);
    s.beforeWrite = std::move(hook);
}

}  // namespace game

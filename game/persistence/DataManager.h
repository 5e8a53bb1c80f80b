#pragma once
// The store of the player's progress: one GameState, kept in the encrypted
// file "sysmem64.bll" of the data directory with a backup copy.
//
// Loads lazily on first use: the main file, else the backup (then the next
// save writes a fresh main file and keeps the backup), else a fresh record
// when there was no main file; a damaged main file without a usable backup
// leaves the store Corrupted (IsValid() false) and the files untouched.
//
// Main thread only, except the writing half of SaveDataAsync: the record's
// bytes are built on the calling thread and written on a serial worker, one
// save at a time; an older save never overwrites a newer one, and the dirty
// flag is cleared only when nothing changed since the saved bytes were built.
// Load and save errors never escape: they become status values or log lines.
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "game/persistence/GameState.h"

namespace game {

class DataManager {
public:
    enum class Status { NotLoaded = 0, Active = 1, Corrupted = 2 };
    enum class DataFileStatus { Valid = 0, NotFound = 1, Corrupted = 2 };

    struct DataFileResult {
        DataFileStatus Status = DataFileStatus::NotFound;
        std::optional<GameState> State;  // set when Valid
        std::string Message;             // the error, when not Valid
    };

    static constexpr const char* FileName = "sysmem64.bll";
    static constexpr std::int32_t InitialCoins = 100;

    static bool IsValid();
    static Status CurrentStatus();  // without loading
    // The live record, read-only: change it through the operations below,
    // which mark the store dirty.
    static const GameState& State();

    static std::optional<std::string> InstallationId();
    static void SetInstallationId(std::optional<std::string> id);
    static std::int32_t Coins();  // 100 while never set
    static void SetCoins(std::int32_t coins);
    static bool Premium();
    static void SetPremium(bool premium);

    static bool TrackExists(const std::string& id);
    static void AddTrack(const std::string& id);     // no-op when present
    static void RemoveTrack(const std::string& id);  // every entry with the id
    static std::int32_t GetTrackScore(const std::string& id);
    static std::int32_t GetTrackGames(const std::string& id);
    static void SetTrackScore(const std::string& id, std::int32_t score);  // adds the entry if missing
    static void SetTrackGames(const std::string& id, std::int32_t games);
    static std::int32_t TotalGames();

    static bool CarExists(const std::string& id);
    static void AddCar(const std::string& id);     // no-op when present
    static void RemoveCar(const std::string& id);  // first occurrence

    // Videos watched today (local date); 0 once the day has changed.
    static std::int32_t RewardedVideosWatchedToday();
    static void SetRewardedVideosWatchedToday(std::int32_t count);

    static std::optional<std::string> CloudSaveFingerprint();
    static void SetCloudSaveFingerprint(std::optional<std::string> fingerprint);
    static bool ReviewAttempted();
    static void SetReviewAttempted(bool attempted);

    // Writes the record now if it has unsaved changes.
    static void SaveData();
    // Builds the bytes now and writes them on the save worker; the future is
    // ready when that save has finished (successfully or not).
    static std::shared_future<void> SaveDataAsync();
    // A fresh record, Active and dirty: the next save overwrites the file.
    static void Clear();

    // Reads one file of the store (main or backup) without changing the store.
    static DataFileResult ReadDataFile(bool backup);
    // Reads any save file by path (support tools).
    static DataFileResult ReadFile(const std::filesystem::path& path);

    static bool HasUnsavedChanges();
    // The last write failed and the changes are still not on disk (any thread).
    static bool SaveFailing();
    // Blocks until every save started so far has finished.
    static void WaitForSaves();

    // Tests: back to NotLoaded with no record, clean flags, real clock and no hook.
    static void ResetForTests();
    // Tests: the local "now" used for the daily counter.
    static void SetClockForTests(std::function<DateTime()> now);
    // Tests: runs on the writing thread just before each save touches the disk.
    static void SetBeforeWriteHookForTests(std::function<void()> hook);
};

}  // namespace game

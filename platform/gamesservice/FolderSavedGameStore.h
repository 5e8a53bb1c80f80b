#pragma once
// Saved games as files in one folder, one file per name, so that any
// folder-sync tool can share them between computers.
//
// Commits are atomic and durable: a temporary file is written and fsynced,
// renamed over the slot, and the folder is fsynced. Opening settles the
// conflict copies that sync tools leave beside a slot ("savedgame.sync-conflict-…",
// "savedgame (… conflicted copy …)"): the latest valid version becomes the
// slot, and every other version is moved into "kept-aside/", never deleted.
// Files are read without following links or blocking on FIFOs, up to 16 MiB.
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/gamesservice/SavedGameStore.h"

namespace platform {

class FolderSavedGameStore : public SavedGameStore {
public:
    // `createIfMissing`: the default folder is created at sign-in; a configured
    // one that is missing means the cloud is out of reach.
    FolderSavedGameStore(std::filesystem::path folder, bool createIfMissing, std::string playerName);

    SignInResult SignIn(bool silent) override;
    OpenResult Open(const std::string& name, const VersionDate& versionDate) override;
    CommitResult Commit(const SavedGame& game, const Bytes& data) override;
    [[nodiscard]] std::string Describe() const override;

    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }
    static constexpr const char* KeptAsideFolder = "kept-aside";
    // The slot and its conflict copies are read up to this size (a saved game is a few KB).
    static constexpr std::size_t MaxSavedGameBytes = 16u * 1024 * 1024;
    // How long an open or commit waits for another game holding the folder.
    static constexpr std::chrono::seconds LockWait{10};
    // Whether `fileName` is a sync tool's conflict copy of the saved game `name`.
    static bool IsConflictCopy(const std::string& fileName, const std::string& name);

private:
    std::filesystem::path folder_;
    bool createIfMissing_;
    std::string playerName_;
};

}  // namespace platform

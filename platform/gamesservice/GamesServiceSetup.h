#pragma once
// Which store the games service keeps its saved games in, from the game's
// settings: "folder:PATH" (the default folder when empty) or "webdav:URL".
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gamesservice/SavedGameStore.h"

namespace platform {

struct GamesServiceSettings {
    std::string Service;          // "", "folder:PATH" or "webdav:https://HOST/PATH"
    std::string PlayerName;       // the folder store's player; empty: the system user name
    std::string User, Password;   // WebDAV; never logged
    std::string CredentialsFile;  // read when User is empty
    // The folder used when Service is empty (empty: DefaultCloudFolder()).
    std::filesystem::path DefaultFolder;
    // The game's data folder: remembers a WebDAV upload in progress (empty: not remembered).
    std::filesystem::path DataFolder;
};

// The file in the data folder that names a WebDAV upload in progress.
inline constexpr const char* UploadNoteFile = "cloud-upload-in-progress";

// $XDG_DATA_HOME/laneloop-cloud, else ~/.local/share/laneloop-cloud.
std::filesystem::path DefaultCloudFolder();
std::string SystemUserName();

// Always a store: a setting that names none gives one whose sign-in fails
// with the reason, so that the game runs on without the cloud.
std::unique_ptr<SavedGameStore> MakeSavedGameStore(const GamesServiceSettings& settings);

}  // namespace platform

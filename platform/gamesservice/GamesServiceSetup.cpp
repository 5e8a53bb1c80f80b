#include "platform/gamesservice/GamesServiceSetup.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/gamesservice/CredentialsFile.h"
#include "platform/gamesservice/FolderSavedGameStore.h"
#include "platform/gamesservice/WebDavSavedGameStore.h"
#include "engine/net/Http.h"

namespace platform {
namespace {

// A store that cannot be used, and says why at sign-in.
class UnavailableSavedGameStore : public SavedGameStore {
public:
    // The reason comes out as the sign-in error. As sign-in never succeeds, GamesService sets no
    // player and does not reach Open or Commit here.
    explicit UnavailableSavedGameStore(std::string reason) : reason_(std::move(reason)) {}
    SignInResult SignIn(bool) override { return {SignInStatus::DeveloperError, reason_, {}}; }
    OpenResult Open(const std::string&, const VersionDate&) override {
        return {RequestStatus::InternalError, reason_, {}};
    }
    CommitResult Commit(const SavedGame&, const Bytes&) override { return {RequestStatus::InternalError, reason_, {}}; }
    [[nodiscard]] std::string Describe() const override { return "unavailable"; }

private:
    std::string reason_;
};

// A variable set to nothing counts as unset: both give an empty path, which callers test with
// empty().
std::filesystem::path FromEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v != nullptr && *v != '\0') ? std::filesystem::path(v) : std::filesystem::path();
}

}  // namespace

std::filesystem::path DefaultCloudFolder() {
    // A relative XDG_DATA_HOME is ignored: with "data" there and HOME=/home/player, the result is
    // /home/player/.local/share/laneloop-cloud. With neither usable, the folder is relative to the
    // working directory.
    if (auto xdg = FromEnv("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) return xdg / "laneloop-cloud";
    if (auto home = FromEnv("HOME"); !home.empty()) return home / ".local" / "share" / "laneloop-cloud";
    return std::filesystem::path(".laneloop-cloud");
}

std::string SystemUserName() {
    if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') return user;
    // The passwd record belongs to the C library and may be overwritten by later calls; returning
    // a string copies the name out.
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_name != nullptr) return pw->pw_name;
    return "Player";
}

std::unique_ptr<SavedGameStore> MakeSavedGameStore(const GamesServiceSettings& settings) {
    const std::string player = settings.PlayerName.empty() ? SystemUserName() : settings.PlayerName;
    const std::string& service = settings.Service;
#if LANELOOP_WEB
    // A page's files live in its own browser profile: no sync tool can share a folder with another device.
    if (service.empty() || service.starts_with("folder:")) {
        return std::make_unique<UnavailableSavedGameStore>(
            "A browser has no folder to share the cloud save through (use webdav:URL)");
    }
#endif
    const std::filesystem::path defaultFolder =
        settings.DefaultFolder.empty() ? DefaultCloudFolder() : settings.DefaultFolder;
    if (service.empty()) return std::make_unique<FolderSavedGameStore>(defaultFolder, true, player);
    if (service.starts_with("folder:")) {
        // Seven characters are the length of "folder:", so "folder:/mnt/sync" gives /mnt/sync.
        const std::filesystem::path folder = service.substr(7);
        if (folder.empty()) return std::make_unique<FolderSavedGameStore>(defaultFolder, true, player);
        // Writing out the default path still lets the folder be created. Another path must already
        // exist, so that an unmounted share is not replaced by an empty local folder.
        return std::make_unique<FolderSavedGameStore>(folder, folder == DefaultCloudFolder(), player);
    }
    if (service.starts_with("webdav:")) {
        const std::string url = service.substr(7);
        if (!engine::net::IsAllowedUrl(url)) {
            return std::make_unique<UnavailableSavedGameStore>(
                "The cloud address must start with https:// (http:// only to this computer)");
        }
        Credentials credentials{settings.User, settings.Password};
        // A user name in the settings wins, and the file is then not read, even if the password is
        // empty.
        if (credentials.User.empty() && !settings.CredentialsFile.empty()) {
            std::string error;
            if (!ReadCredentialsFile(settings.CredentialsFile, credentials, error)) {
                return std::make_unique<UnavailableSavedGameStore>(error);
            }
        }
        // An empty data folder gives an empty note path, which turns off the record of uploads in
        // progress.
        const std::filesystem::path note =
            settings.DataFolder.empty() ? std::filesystem::path() : settings.DataFolder / UploadNoteFile;
        // The configured player name is passed as it is, not the system user name: when empty, the
        // WebDAV store shows the login name. The 20 is the timeout in seconds for each request.
        return std::make_unique<WebDavSavedGameStore>(url, credentials.User, credentials.Password,
                                                      settings.PlayerName, 20, note);
    }
    return std::make_unique<UnavailableSavedGameStore>("Unknown cloud service (use folder:PATH or webdav:URL)");
}

}  // namespace platform

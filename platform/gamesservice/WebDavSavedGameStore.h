#pragma once
// Saved games on a WebDAV server (a personal cloud, `rclone serve webdav`,
// Apache mod_dav): one resource per name under the configured collection.
//
// Sign-in is an authenticated PROPFIND of the collection (created when
// missing). Open is a GET (404: a new, empty saved game) remembering the
// ETag. Commit uploads to a temporary name and MOVEs it over the slot, so the
// slot is never half written; right before the MOVE the slot's ETag must still
// be the one read at open, so two computers committing at once never silently
// interleave. Every request has a deadline; slots are limited to 16 MiB.
#include <string>

#include "platform/gamesservice/SavedGameStore.h"

namespace platform {

class WebDavSavedGameStore : public SavedGameStore {
public:
    static constexpr std::size_t MaxSavedGameBytes = 16u * 1024 * 1024;

    // `collectionUrl`: https://HOST/PATH, or http:// to this machine only.
    WebDavSavedGameStore(std::string collectionUrl, std::string user, std::string password, std::string playerName,
                         double timeoutSeconds = 20);

    SignInResult SignIn(bool silent) override;
    OpenResult Open(const std::string& name, const VersionDate& versionDate) override;
    CommitResult Commit(const SavedGame& game, const Bytes& data) override;
    [[nodiscard]] std::string Describe() const override { return "webdav:" + collection_; }

private:
    [[nodiscard]] std::string UrlOf(const std::string& name) const { return collection_ + name; }

    std::string collection_;  // ends with '/'
    std::string user_;
    std::string password_;
    std::string playerName_;
    double timeoutSeconds_;
};

}  // namespace platform

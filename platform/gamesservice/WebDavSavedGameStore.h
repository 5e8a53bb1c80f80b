#pragma once
// Saved games on a WebDAV server (a personal cloud, a NAS, `rclone serve
// webdav`, Apache mod_dav, hosted WebDAV): one resource per name under the
// configured collection.
//
// Sign-in is an authenticated PROPFIND of the collection (created, parent by
// parent, when missing); it also removes an upload of ours that a killed
// commit left behind, and tries a tiny upload to tell a read-only share. Open is a GET (404: a new, empty saved game). Commit
// uploads to a temporary name and MOVEs it over the slot, so the slot is never
// half written. ETags cannot be trusted to tell versions apart (some servers
// derive them from the modification second and the size, some send a weak
// form while a file is young), so right before the MOVE the slot is read again
// and must still hold the very bytes that were opened; where the server offers
// class-2 locks, the slot is locked across that check and the MOVE. Every
// request has a deadline; slots are limited to 16 MiB.
#include <filesystem>
#include <string>

#include "platform/gamesservice/SavedGameStore.h"

namespace platform {

class WebDavSavedGameStore : public SavedGameStore {
public:
    static constexpr std::size_t MaxSavedGameBytes = 16u * 1024 * 1024;

    // `collectionUrl`: https://HOST/PATH, or http:// to this machine only.
    // `uploadNote`: a file (in the game's data folder) that remembers the
    // upload in progress, so a killed commit's leftover is removed later.
    WebDavSavedGameStore(std::string collectionUrl, std::string user, std::string password, std::string playerName,
                         double timeoutSeconds = 20, std::filesystem::path uploadNote = {});

    SignInResult SignIn(bool silent) override;
    OpenResult Open(const std::string& name, const VersionDate& versionDate) override;
    CommitResult Commit(const SavedGame& game, const Bytes& data) override;
    [[nodiscard]] std::string Describe() const override { return "webdav:" + collection_; }

    // Whether `name` is one of our upload names for a saved game (".NAME.upload-HEX").
    static bool IsUploadName(const std::string& name);

private:
    [[nodiscard]] std::string UrlOf(const std::string& name) const { return collection_ + name; }
    bool CreateCollection(std::string& error);
    void RemoveLeftoverUpload();
    void NoteUpload(const std::string& name) const;
    // Whether the collection takes no uploads (a read-only share); tried once per sign-in.
    bool RefusesWrites();

    std::string collection_;  // ends with '/'
    std::string user_;
    std::string password_;
    std::string playerName_;
    double timeoutSeconds_;
    std::filesystem::path uploadNote_;
    bool locks_ = false;  // the server announced WebDAV class 2
};

}  // namespace platform

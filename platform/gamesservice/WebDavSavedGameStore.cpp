/*
 * Keeps saved games on a WebDAV server by turning each store operation into a few blocking HTTP
 * requests. Every request carries the user name, password and deadline given at construction, and
 * nothing else is held between calls. The state that links an Open to a later Commit travels in
 * the SavedGame itself: its Version is the ETag seen at open, empty when the slot did not exist.
 * Failed answers pass through the helpers at the top, which turn them into a status and a short
 * text for the player.
 */
#include "platform/gamesservice/WebDavSavedGameStore.h"

#include <random>

#include "engine/net/Http.h"

namespace platform {
namespace {

using engine::net::HttpError;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

// What the server said, for the player and the log: status and a short,
// tag-free excerpt of its answer. Never the request (it holds credentials).
std::string ServerText(const HttpResponse& r) {
    // Without an HTTP answer there is no status or body to quote, so the transport error is named
    // instead.
    if (r.error != HttpError::None) {
        return std::string("The cloud server did not answer (") + engine::net::ToString(r.error) + ")" +
               (r.errorText.empty() ? std::string() : ": " + r.errorText);
    }
    std::string text;
    bool inTag = false;
    for (const char c : r.body) {
        // Drops everything between '<' and '>' and puts one space where a tag ended: a 404 with
        // "<h1>Not Found</h1>" ends as "HTTP 404: Not Found". Line breaks and bytes outside
        // printable ASCII are dropped too, so the text stays on one line.
        if (c == '<') inTag = true;
        if (!inTag && c >= 0x20 && c < 0x7f) text.push_back(c);
        if (c == '>') {
            inTag = false;
            if (!text.empty() && text.back() != ' ') text.push_back(' ');
        }
        // Keeps a long error page from filling the message; the status is added afterwards and
        // does not count towards the 200.
        if (text.size() >= 200) break;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::string out = "HTTP " + std::to_string(r.status);
    if (!text.empty()) out += ": " + text;
    return out;
}

// No answer in time or no connection at all: StatusOf reports both as TimeoutError, SignIn as
// NetworkError.
bool Unreachable(const HttpResponse& r) {
    return r.error == HttpError::CannotConnect || r.error == HttpError::Timeout;
}
bool Refused(const HttpResponse& r) { return r.error == HttpError::None && (r.status == 401 || r.status == 403); }

// Meant for answers already known to have failed: it has no success case, so even a 200 would come
// out as InternalError. A 500 and the remaining transport errors end there as well.
RequestStatus StatusOf(const HttpResponse& r) {
    if (Unreachable(r)) return RequestStatus::TimeoutError;
    if (Refused(r)) return RequestStatus::AuthenticationError;
    return RequestStatus::InternalError;
}

// Sixteen hex digits, 64 random bits, so that two uploads for the same slot do not write to the
// same temporary name.
std::string RandomSuffix() {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string s;
    for (int i = 0; i < 16; ++i) s.push_back("0123456789abcdef"[hex(rd)]);
    return s;
}

}  // namespace

WebDavSavedGameStore::WebDavSavedGameStore(std::string collectionUrl, std::string user, std::string password,
                                           std::string playerName, double timeoutSeconds)
    : collection_(std::move(collectionUrl)),
      user_(std::move(user)),
      password_(std::move(password)),
      playerName_(std::move(playerName)),
      timeoutSeconds_(timeoutSeconds) {
    // UrlOf simply appends the name, so without the slash ".../saves" and "slot1" would become
    // ".../savesslot1".
    if (collection_.empty() || collection_.back() != '/') collection_.push_back('/');
}

SignInResult WebDavSavedGameStore::SignIn(bool /*silent*/) {
    // Checked before the first request, so the password is not sent to an address that this rule
    // rejects.
    if (!engine::net::IsAllowedUrl(collection_)) {
        return {SignInStatus::DeveloperError,
                "The cloud address must start with https:// (http:// only to this computer)", {}};
    }
    if (user_.empty() || password_.empty()) {
        return {SignInStatus::SignInRequired, "No cloud user name and password are configured", {}};
    }
    HttpRequest propfind;
    propfind.method = "PROPFIND";
    propfind.url = collection_;
    propfind.headers = {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}};
    propfind.body = R"(<?xml version="1.0" encoding="utf-8"?><propfind xmlns="DAV:"><prop><resourcetype/></prop></propfind>)";
    propfind.timeoutSeconds = timeoutSeconds_;
    propfind.userName = user_;
    propfind.password = password_;
    HttpResponse answer = engine::net::Perform(propfind);
    // The folder is missing, as on a first sign-in. MKCOL creates only the last part of the path;
    // when a parent is missing too the server refuses it, and sign-in fails with its answer.
    if (answer.error == HttpError::None && answer.status == 404) {
        HttpRequest mkcol = propfind;
        mkcol.method = "MKCOL";
        // The copy keeps the address, deadline and credentials, but the PROPFIND's headers and XML
        // body have no meaning for MKCOL, and a server may reject a body there.
        mkcol.headers.clear();
        mkcol.body.clear();
        const HttpResponse made = engine::net::Perform(mkcol);
        if (!made.Ok()) return {SignInStatus::Failed, "The cloud folder cannot be created: " + ServerText(made), {}};
        // Asked again so that the checks below judge the new folder and not the earlier 404.
        answer = engine::net::Perform(propfind);
    }
    if (Unreachable(answer)) return {SignInStatus::NetworkError, ServerText(answer), {}};
    if (Refused(answer)) {
        return {SignInStatus::Failed, "The cloud server refused the user name or password: " + ServerText(answer), {}};
    }
    if (!answer.Ok()) return {SignInStatus::Failed, "The cloud server cannot be used: " + ServerText(answer), {}};
    // The user name is the player's Id in either case; it also serves as the display name when
    // none was configured.
    const std::string name = playerName_.empty() ? user_ : playerName_;
    return {SignInStatus::Success, {}, Player{user_, name}};
}

OpenResult WebDavSavedGameStore::Open(const std::string& name, const VersionDate& /*versionDate*/) {
    // The server keeps one version per name: there are no divergent copies to settle.
    if (!IsValidSavedGameName(name)) return {RequestStatus::BadInputError, "Invalid saved game name", {}};
    HttpRequest get;
    get.url = UrlOf(name);
    get.timeoutSeconds = timeoutSeconds_;
    // Limits the download itself: a body over 16 MiB ends as TooLarge, which is handled before the
    // general failure below.
    get.maxBodyBytes = MaxSavedGameBytes;
    get.userName = user_;
    get.password = password_;
    const HttpResponse answer = engine::net::Perform(get);
    // A missing slot is a success with an empty Version. Commit reads that as "must still be
    // missing", so the empty string must not be used for a slot that exists.
    if (answer.error == HttpError::None && answer.status == 404) {
        return {RequestStatus::Success, {}, SavedGame{name, {}, {}}};
    }
    if (answer.error == HttpError::TooLarge) {
        return {RequestStatus::InternalError, "The saved game on the cloud server is larger than 16 MiB", {}};
    }
    if (!answer.Ok()) return {StatusOf(answer), ServerText(answer), {}};
    const std::string* etag = answer.Header("ETag");
    // A slot without an ETag gets a version the server can never give, so a
    // commit over it checks that it still has none.
    SavedGame game{name, Bytes(answer.body.begin(), answer.body.end()), etag ? *etag : std::string("present")};
    return {RequestStatus::Success, {}, std::move(game)};
}

CommitResult WebDavSavedGameStore::Commit(const SavedGame& game, const Bytes& data) {
    if (!IsValidSavedGameName(game.Name)) return {RequestStatus::BadInputError, "Invalid saved game name", {}};
    if (data.size() > MaxSavedGameBytes) {
        return {RequestStatus::BadInputError, "The saved game is larger than 16 MiB", {}};
    }
    HttpRequest base;
    base.timeoutSeconds = timeoutSeconds_;
    base.userName = user_;
    base.password = password_;
    const std::string slot = UrlOf(game.Name);
    // For "slot1" this gives ".slot1.upload-" and 16 hex digits. Saved game names may not start
    // with '.', so Open cannot be asked for an unfinished upload.
    const std::string temp = UrlOf("." + game.Name + ".upload-" + RandomSuffix());

    HttpRequest put = base;
    put.method = "PUT";
    put.url = temp;
    put.headers = {{"Content-Type", "application/octet-stream"}};
    put.body.assign(data.begin(), data.end());
    const HttpResponse uploaded = engine::net::Perform(put);
    if (!uploaded.Ok()) return {StatusOf(uploaded), "Upload failed: " + ServerText(uploaded), {}};

    // Removes the upload on each failure after the PUT succeeded. Its own result is ignored, so
    // the caller gets the reason the commit failed.
    const auto dropTemp = [&] {
        HttpRequest del = base;
        del.method = "DELETE";
        del.url = temp;
        (void)engine::net::Perform(del);
    };
    // The slot must still be the version read at open.
    HttpRequest head = base;
    head.method = "HEAD";
    head.url = slot;
    const HttpResponse now = engine::net::Perform(head);
    // A 404 is a usable answer here, namely that the slot does not exist. Another failure says
    // nothing about the slot, so the commit stops.
    const bool absent = now.error == HttpError::None && now.status == 404;
    if (!absent && !now.Ok()) {
        dropTemp();
        return {StatusOf(now), ServerText(now), {}};
    }
    const std::string* etag = absent ? nullptr : now.Header("ETag");
    // Must follow the same rule as Open: empty for a missing slot, the ETag when there is one,
    // otherwise "present". A game opened as new has "", so if the slot has since got an ETag the
    // two differ and the commit is refused.
    const std::string current = absent ? std::string() : (etag ? *etag : std::string("present"));
    if (current != game.Version) {
        dropTemp();
        return {RequestStatus::InternalError,
                "The saved game was changed on the cloud server since it was read (ETag " +
                    (current.empty() ? std::string("none") : current) + ")",
                {}};
    }

    HttpRequest move = base;
    move.method = "MOVE";
    move.url = temp;
    // A new slot must still be new: never overwrite one that appeared meanwhile.
    move.headers = {{"Destination", slot}, {"Overwrite", game.Version.empty() ? "F" : "T"}};
    const HttpResponse moved = engine::net::Perform(move);
    if (!moved.Ok()) {
        dropTemp();
        // With "Overwrite: F" the server answers 412 when the destination already exists, that is,
        // when the slot appeared after the HEAD above.
        if (moved.error == HttpError::None && moved.status == 412) {
            return {RequestStatus::InternalError,
                    "The saved game was created on the cloud server by another installation: " + ServerText(moved),
                    {}};
        }
        return {StatusOf(moved), "Commit failed: " + ServerText(moved), {}};
    }
    // Reads the tag of the bytes just moved in, so the returned game can be committed again
    // without another Open. The MOVE has already happened, so a failure here does not turn the
    // result into an error.
    const HttpResponse after = engine::net::Perform(head);
    const std::string* newTag = after.Ok() ? after.Header("ETag") : nullptr;
    SavedGame updated{game.Name, data, newTag ? *newTag : std::string("present")};
    return {RequestStatus::Success, {}, std::move(updated)};
}

}  // namespace platform

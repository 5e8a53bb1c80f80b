/*
 * Keeps each saved game as one file in a WebDAV collection, reached with blocking HTTP requests.
 * SignIn finds or creates the collection, learns whether the server offers locks, clears a
 * leftover upload and probes for write access. Open downloads the bytes; Commit uploads to a
 * temporary name, checks that the slot still holds those bytes, then moves the upload over it. A
 * local note names the temporary file while it may exist on the server, so that a later sign-in
 * can delete it after a crash.
 */
#include "platform/gamesservice/WebDavSavedGameStore.h"

#include <unistd.h>

#include <random>
#include <vector>

#include "engine/core/SafeFile.h"
#include "engine/net/Http.h"
#include "engine/net/ServerExcerpt.h"

namespace platform {
namespace {

using engine::net::HttpError;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

// Temporary names have the form ".NAME.upload-" plus 16 hex digits. RandomSuffix and IsUploadName
// both depend on this shape, so a change must keep them in step or leftovers will no longer be
// recognised.
constexpr const char* UploadInfix = ".upload-";
constexpr std::size_t UploadSuffixLength = 16;

// What the server said, for the player and the log: the status and a short,
// redacted excerpt of its answer. Never the request (it holds credentials).
std::string ServerText(const HttpResponse& r) {
    if (r.error != HttpError::None) {
        return std::string("The cloud server did not answer (") + engine::net::ToString(r.error) + ")" +
               (r.errorText.empty() ? std::string() : ": " + r.errorText);
    }
    const std::string excerpt = engine::net::ServerExcerpt(r.body);
    return "HTTP " + std::to_string(r.status) + (excerpt.empty() ? std::string() : ": " + excerpt);
}

// Only these two errors count as being offline; other transport errors end up as InternalError in
// StatusOf.
bool Unreachable(const HttpResponse& r) {
    return r.error == HttpError::CannotConnect || r.error == HttpError::Timeout;
}
// A status counts only when the exchange itself worked, so a transport error never matches a code.
bool Answered(const HttpResponse& r, long status) { return r.error == HttpError::None && r.status == status; }
bool Refused(const HttpResponse& r) { return Answered(r, 401) || Answered(r, 403); }

// A 403 becomes an authentication error here. Where it means a read-only share, as after an
// upload, the caller must test for it first.
RequestStatus StatusOf(const HttpResponse& r) {
    if (Unreachable(r)) return RequestStatus::TimeoutError;
    if (Refused(r)) return RequestStatus::AuthenticationError;
    return RequestStatus::InternalError;
}

// Sixteen hex digits carry 64 bits, so two installations uploading the same game are very unlikely
// to pick the same temporary name.
std::string RandomSuffix() {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string s;
    for (std::size_t i = 0; i < UploadSuffixLength; ++i) s.push_back("0123456789abcdef"[hex(rd)]);
    return s;
}

// "WebDAV class 2": the DAV header lists compliance classes, e.g. "1, 2, 3".
bool AnnouncesLocks(const HttpResponse& r) {
    const std::string* dav = r.Header("DAV");
    if (dav == nullptr) return false;
    std::string token;
    // The added comma closes the last class: "1, 2" becomes "1, 2,", giving the tokens "1" and
    // "2". Whole tokens are compared, so "12" does not count as class 2.
    for (const char c : *dav + ",") {
        if (c == ',') {
            if (token == "2") return true;
            token.clear();
        } else if (c != ' ' && c != '\t') {
            token.push_back(c);
        }
    }
    return false;
}

// "scheme://authority" and the path's folders of a collection URL.
void SplitCollection(const std::string& url, std::string& origin, std::vector<std::string>& folders) {
    const std::size_t scheme = url.find("://");
    const std::size_t pathStart = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    origin = url.substr(0, pathStart);
    folders.clear();
    if (pathStart == std::string::npos) return;
    std::string folder;
    for (std::size_t i = pathStart + 1; i <= url.size(); ++i) {
        if (i == url.size() || url[i] == '/') {
            if (!folder.empty()) folders.push_back(folder);
            folder.clear();
        } else {
            folder.push_back(url[i]);
        }
    }
}

}  // namespace

// Guards the clean-up, which deletes on the server whatever name passes. In
// ".save.upload-0123456789abcdef" the infix is at index 5, leaving "save" as the game and 16
// digits as the suffix. Searching from the right copes with a game name that itself contains the
// infix.
bool WebDavSavedGameStore::IsUploadName(const std::string& name) {
    if (name.size() < 2 || name.front() != '.') return false;
    const std::size_t infix = name.rfind(UploadInfix);
    if (infix == std::string::npos || infix < 2) return false;
    const std::string game = name.substr(1, infix - 1);
    const std::string suffix = name.substr(infix + std::char_traits<char>::length(UploadInfix));
    if (!IsValidSavedGameName(game) || suffix.size() != UploadSuffixLength) return false;
    return suffix.find_first_not_of("0123456789abcdef") == std::string::npos;
}

WebDavSavedGameStore::WebDavSavedGameStore(std::string collectionUrl, std::string user, std::string password,
                                           std::string playerName, double timeoutSeconds,
                                           std::filesystem::path uploadNote)
    : collection_(std::move(collectionUrl)),
      user_(std::move(user)),
      password_(std::move(password)),
      playerName_(std::move(playerName)),
      timeoutSeconds_(timeoutSeconds),
      uploadNote_(std::move(uploadNote)) {
    // The collection URL ends in a slash from here on, the same form that CreateCollection builds
    // for each level.
    if (collection_.empty() || collection_.back() != '/') collection_.push_back('/');
}

namespace {

// Puts the login and the timeout on a request; headers, body and size limit are left to the
// caller.
HttpRequest Request(const std::string& method, const std::string& url, const std::string& user,
                    const std::string& password, double timeout) {
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.timeoutSeconds = timeout;
    request.userName = user;
    request.password = password;
    return request;
}

}  // namespace

bool WebDavSavedGameStore::CreateCollection(std::string& error) {
    // MKCOL makes one level only (409 when the parent is missing): walk down
    // from the top. 405 means the collection is already there.
    std::string origin;
    std::vector<std::string> folders;
    SplitCollection(collection_, origin, folders);
    std::string url = origin + "/";
    for (const std::string& folder : folders) {
        url += folder + "/";
        const HttpResponse made =
            engine::net::Perform(Request("MKCOL", url, user_, password_, timeoutSeconds_));
        if (made.Ok() || Answered(made, 405)) continue;
        error = "The cloud folder cannot be created: " + ServerText(made);
        return false;
    }
    return true;
}

// Records the one upload in progress; an empty name removes the record. Callers write it before
// the upload starts and clear it once the temporary file is known to be gone.
void WebDavSavedGameStore::NoteUpload(const std::string& name) const {
    if (uploadNote_.empty()) return;
    if (name.empty()) {
        ::unlink(uploadNote_.c_str());
        return;
    }
    std::string error;
    engine::UniqueFd fd = engine::SafeFile::CreateFresh(uploadNote_, error);
    // Unwritable: a leftover would stay until removed by hand; the commit itself goes on.
    if (!fd.Valid()) return;
    const std::string line = name + "\n";
    (void)engine::SafeFile::WriteAll(fd.Get(), line, uploadNote_, error);
}

void WebDavSavedGameStore::RemoveLeftoverUpload() {
    if (uploadNote_.empty()) return;
    const engine::FileRead note = engine::SafeFile::Read(uploadNote_, 1024, engine::Links::Refuse);
    if (note.Result == engine::FileRead::Status::Missing) return;
    // A note without a newline is taken whole, because find then returns npos. A name cut short by
    // a crash fails IsUploadName, so the note is dropped without a request to the server.
    const std::string name = note.Bytes.substr(0, note.Bytes.find('\n'));
    // Only a name of ours: the note lives in the data folder, not on the server.
    if (note.Ok() && IsUploadName(name)) {
        const HttpResponse gone =
            engine::net::Perform(Request("DELETE", UrlOf(name), user_, password_, timeoutSeconds_));
        // A 404 is as good as a deletion: the file is not there.
        if (!gone.Ok() && !Answered(gone, 404)) return;  // tried again at the next sign-in
    }
    NoteUpload("");
}

SignInResult WebDavSavedGameStore::SignIn(bool /*silent*/) {
    if (!engine::net::IsAllowedUrl(collection_)) {
        return {SignInStatus::DeveloperError,
                "The cloud address must start with https:// (http:// only to this computer)", {}};
    }
    // Missing credentials are reported before any request is sent.
    if (user_.empty() || password_.empty()) {
        return {SignInStatus::SignInRequired, "No cloud user name and password are configured", {}};
    }
    HttpRequest propfind = Request("PROPFIND", collection_, user_, password_, timeoutSeconds_);
    // Depth 0 asks about the collection itself and not its contents, which keeps the answer small.
    propfind.headers = {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}};
    propfind.body = R"(<?xml version="1.0" encoding="utf-8"?><propfind xmlns="DAV:"><prop><resourcetype/></prop></propfind>)";
    HttpResponse answer = engine::net::Perform(propfind);
    // A missing collection is created and the same question asked again, so the checks below judge
    // the final answer in both cases.
    if (Answered(answer, 404)) {
        std::string error;
        if (!CreateCollection(error)) return {SignInStatus::InternalError, error, {}};
        answer = engine::net::Perform(propfind);
    }
    if (Unreachable(answer)) return {SignInStatus::NetworkError, ServerText(answer), {}};
    if (Refused(answer)) {
        return {SignInStatus::Failed, "The cloud server refused the user name or password: " + ServerText(answer), {}};
    }
    if (!answer.Ok()) return {SignInStatus::InternalError, "The cloud server cannot be used: " + ServerText(answer), {}};
    // Asked anew at each sign-in. If the answer has no DAV header, locks stay off and Commit
    // relies on its byte comparison and the Overwrite header.
    locks_ = AnnouncesLocks(engine::net::Perform(Request("OPTIONS", collection_, user_, password_, timeoutSeconds_)));
    // Must come before RefusesWrites, which writes its own probe name into the same note and would
    // replace the old one.
    RemoveLeftoverUpload();
    const std::string name = playerName_.empty() ? user_ : playerName_;
    SignInResult signedIn{SignInStatus::Success, {}, Player{user_, name}};
    // A read-only share still signs in, so saved games can be opened; the flag tells the caller
    // that commits will fail.
    signedIn.ReadOnly = RefusesWrites();
    return signedIn;
}

// Tests by writing, and treats only 403 and 405 as a refusal. A timeout or a full disk returns
// false, leaving a later commit to report its own error.
bool WebDavSavedGameStore::RefusesWrites() {
    // A tiny upload of ours, removed at once (and by the leftover clean-up if we are killed meanwhile).
    const std::string probeName = std::string(".laneloop-write-check") + UploadInfix + RandomSuffix();
    NoteUpload(probeName);
    HttpRequest put = Request("PUT", UrlOf(probeName), user_, password_, timeoutSeconds_);
    put.headers = {{"Content-Type", "application/octet-stream"}};
    put.body = "ok";
    const HttpResponse probe = engine::net::Perform(put);
    // A refused upload stored nothing, so the note can go without a DELETE.
    if (Answered(probe, 403) || Answered(probe, 405)) {
        NoteUpload("");
        return true;
    }
    // Sent even if the upload failed in another way, since a request that timed out may still have
    // stored the file. The note stays unless the server confirms that the file is gone.
    const HttpResponse gone = engine::net::Perform(Request("DELETE", UrlOf(probeName), user_, password_, timeoutSeconds_));
    if (gone.Ok() || Answered(gone, 404)) NoteUpload("");
    return false;
}

OpenResult WebDavSavedGameStore::Open(const std::string& name, const VersionDate& /*versionDate*/) {
    // The server keeps one version per name: there are no divergent copies to settle.
    if (!IsValidSavedGameName(name)) return {RequestStatus::BadInputError, "Invalid saved game name", {}};
    HttpRequest get = Request("GET", UrlOf(name), user_, password_, timeoutSeconds_);
    get.maxBodyBytes = MaxSavedGameBytes;
    const HttpResponse answer = engine::net::Perform(get);
    // A missing game opens successfully with no bytes and an empty Version, which Commit takes to
    // mean a new slot.
    if (Answered(answer, 404)) return {RequestStatus::Success, {}, SavedGame{name, {}, {}}};
    // Tested before the general failure so that the player sees the size limit instead of a
    // transport error.
    if (answer.error == HttpError::TooLarge) {
        return {RequestStatus::InternalError, "The saved game on the cloud server is larger than 16 MiB", {}};
    }
    if (!answer.Ok()) return {StatusOf(answer), ServerText(answer), {}};
    // A server that sends no ETag header gets the word "present", so that the game is not mistaken
    // for a new one.
    const std::string* etag = answer.Header("ETag");
    // The version only tells a present slot from a new one: commits compare the bytes.
    SavedGame game{name, Bytes(answer.body.begin(), answer.body.end()), etag ? *etag : std::string("present")};
    return {RequestStatus::Success, {}, std::move(game)};
}

// The slot is untouched until the MOVE, so a failure in an earlier step leaves the old saved game
// whole. Each failing exit after the upload must call dropTemp, and unlock too once a lock may be
// held.
CommitResult WebDavSavedGameStore::Commit(const SavedGame& game, const Bytes& data) {
    if (!IsValidSavedGameName(game.Name)) return {RequestStatus::BadInputError, "Invalid saved game name", {}};
    if (data.size() > MaxSavedGameBytes) {
        return {RequestStatus::BadInputError, "The saved game is larger than 16 MiB", {}};
    }
    const auto request = [this](const std::string& method, const std::string& url) {
        return Request(method, url, user_, password_, timeoutSeconds_);
    };
    const std::string slot = UrlOf(game.Name);
    const std::string tempName = "." + game.Name + UploadInfix + RandomSuffix();
    const std::string temp = UrlOf(tempName);
    const bool isNew = game.Version.empty();

    // Written before the upload: if the process dies in between, the note names a file that may
    // not exist, which the clean-up accepts as a 404.
    NoteUpload(tempName);
    HttpRequest put = request("PUT", temp);
    put.headers = {{"Content-Type", "application/octet-stream"}};
    put.body.assign(data.begin(), data.end());
    const HttpResponse uploaded = engine::net::Perform(put);
    // The note stays while the upload may still be on the server.
    const auto dropTemp = [&] {
        const HttpResponse gone = engine::net::Perform(request("DELETE", temp));
        if (gone.Ok() || Answered(gone, 404)) NoteUpload("");
    };
    if (!uploaded.Ok()) {
        // A failed upload may still have left a file, for example when only the answer was lost.
        dropTemp();
        if (Answered(uploaded, 403) || Answered(uploaded, 405)) {
            return {RequestStatus::ReadOnlyError, "The cloud share is read-only: " + ServerText(uploaded), {}};
        }
        return {StatusOf(uploaded), "Upload failed: " + ServerText(uploaded), {}};
    }

    // Lock the slot across the check and the MOVE where the server can. A
    // LOCK on a missing slot would create it, so a new one relies on Overwrite: F.
    std::string lockToken;
    // With no lock, the comparison and the MOVE still run, but another writer could slip in
    // between them.
    if (locks_ && !isNew) {
        HttpRequest lock = request("LOCK", slot);
        lock.headers = {{"Depth", "0"}, {"Timeout", "Second-60"}, {"Content-Type", "application/xml; charset=utf-8"}};
        lock.body = R"(<?xml version="1.0" encoding="utf-8"?><lockinfo xmlns="DAV:"><lockscope><exclusive/></lockscope><locktype><write/></locktype><owner>Laneloop</owner></lockinfo>)";
        const HttpResponse locked = engine::net::Perform(lock);
        // 423 means that someone else holds the lock. Apart from this and an unreachable server, a
        // failed LOCK is not fatal: the commit goes on without a token.
        if (Answered(locked, 423)) {
            dropTemp();
            return {RequestStatus::ChangedError, "The saved game is being written by another installation", {}};
        }
        if (locked.Ok()) {
            if (const std::string* token = locked.Header("Lock-Token")) lockToken = *token;
            // The If and UNLOCK headers need the token in angle brackets, so "opaquelocktoken:1"
            // becomes "<opaquelocktoken:1>".
            if (!lockToken.empty() && lockToken.front() != '<') lockToken = "<" + lockToken + ">";
        }
        if (Unreachable(locked)) {
            dropTemp();
            return {RequestStatus::TimeoutError, ServerText(locked), {}};
        }
    }
    // Does nothing without a token, so the exits below can call it either way. Its result is
    // ignored because the lock was requested for 60 seconds and is meant to lapse by itself.
    const auto unlock = [&] {
        if (lockToken.empty()) return;
        HttpRequest release = request("UNLOCK", slot);
        release.headers = {{"Lock-Token", lockToken}};
        (void)engine::net::Perform(release);
    };

    // The slot must still hold the bytes read at open (a new slot must still be missing).
    HttpRequest get = request("GET", slot);
    get.maxBodyBytes = MaxSavedGameBytes;
    const HttpResponse now = engine::net::Perform(get);
    const bool absent = Answered(now, 404);
    // Two failures pass on to the comparison: 404, which a new slot needs, and an oversized
    // answer, which cannot equal the bytes read at open and so counts as changed.
    if (!absent && !now.Ok() && now.error != HttpError::TooLarge) {
        unlock();
        dropTemp();
        return {StatusOf(now), ServerText(now), {}};
    }
    // A game opened as new passes only on a 404. An existing one passes only if its bytes are
    // equal, so a changed ETag over the same content does no harm, and a deleted slot counts as
    // changed.
    const bool same = isNew ? absent : (now.Ok() && Bytes(now.body.begin(), now.body.end()) == game.Data);
    if (!same) {
        unlock();
        dropTemp();
        return {RequestStatus::ChangedError, "The saved game was changed on the cloud server since it was read", {}};
    }

    HttpRequest move = request("MOVE", temp);
    // A new slot must still be new: never overwrite one that appeared meanwhile.
    move.headers = {{"Destination", slot}, {"Overwrite", isNew ? "F" : "T"}};
    if (!lockToken.empty()) move.headers.push_back({"If", "<" + slot + "> (" + lockToken + ")"});
    const HttpResponse moved = engine::net::Perform(move);
    // Released before the result is examined, so that success and failure both give up the lock.
    unlock();
    if (!moved.Ok()) {
        dropTemp();
        // 412 means that a condition failed: a file already stands where a new slot was expected,
        // or the lock no longer holds. Both 412 and 423 tell the caller to open the game again.
        if (Answered(moved, 412) || Answered(moved, 423)) {
            return {RequestStatus::ChangedError,
                    "The saved game was written on the cloud server by another installation: " + ServerText(moved),
                    {}};
        }
        return {StatusOf(moved), "Commit failed: " + ServerText(moved), {}};
    }
    // The MOVE has taken the temporary name away, so nothing is left to clean up.
    NoteUpload("");
    // Only fetches the new version tag. The commit has already happened, so a failure here still
    // returns Success, with "present" as the version.
    const HttpResponse after = engine::net::Perform(request("HEAD", slot));
    const std::string* newTag = after.Ok() ? after.Header("ETag") : nullptr;
    // Carries the new bytes, so the caller can commit again from this result: the next comparison
    // expects exactly these.
    SavedGame updated{game.Name, data, newTag ? *newTag : std::string("present")};
    return {RequestStatus::Success, {}, std::move(updated)};
}

}  // namespace platform

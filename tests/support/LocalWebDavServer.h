#pragma once
// A small WebDAV server on 127.0.0.1 and a free port, with the habits of the
// servers players meet: ETags from the modification second and the size, weak
// ETags while a file is young, dot-files hidden from listings, read-only
// shares (403 or 405 on PUT), a password check, 409 for MKCOL under a missing
// parent, and going away and coming back on the same port. Files live in
// memory; time is a clock the test moves.
//
// cpp-httplib (behind LocalHttpServer) refuses the WebDAV verbs, so this one
// reads its requests itself: one connection at a time, closed after each answer.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class LocalWebDavServer {
public:
    enum class ETags {
        Content,         // a hash of the bytes: what a careful server sends
        Coarse,          // "size-mtime seconds": two same-size writes in one second look alike
        WeakWhileYoung,  // W/"hash" for a second after a write, "hash" later
    };
    struct Habits {
        ETags etags = ETags::Content;
        bool hideDotFiles = true;
        int putRefusal = 0;   // 403 or 405: a read-only share
        bool classTwo = false;  // announce and honour LOCK
    };
    struct Seen {
        std::string method, path;
        std::map<std::string, std::string> headers;  // names in lower case
    };

    LocalWebDavServer(std::string user, std::string password, Habits habits);
    LocalWebDavServer(std::string user, std::string password);
    ~LocalWebDavServer();
    LocalWebDavServer(const LocalWebDavServer&) = delete;
    LocalWebDavServer& operator=(const LocalWebDavServer&) = delete;

    [[nodiscard]] std::string BaseUrl() const;  // http://127.0.0.1:PORT
    void SetHabits(Habits habits);
    void SetPassword(std::string password);
    // Seconds on the server's clock (file times, young ETags).
    void Advance(double seconds);
    // Gone: connections are refused. Back: listening again on the same port.
    void GoAway();
    void ComeBack();
    // Runs on the server's thread before each request is answered.
    void OnRequest(std::function<void(const Seen&)> hook);

    // The collections and files, by path ("/a/b/" for collections).
    void MakeCollection(const std::string& path);
    [[nodiscard]] std::optional<std::string> File(const std::string& path) const;
    void PutFile(const std::string& path, std::string bytes);
    // Names inside a collection, as a listing would show them (dot-files per the habit).
    [[nodiscard]] std::vector<std::string> Listing(const std::string& collection) const;
    // Every name inside a collection, hidden ones included.
    [[nodiscard]] std::vector<std::string> AllNames(const std::string& collection) const;
    [[nodiscard]] std::vector<Seen> Requests() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace testsupport

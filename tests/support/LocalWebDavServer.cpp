/*
 * Runs a small WebDAV server inside the test process, on a loopback port and with its files in
 * memory. One thread accepts a connection, reads a single request, records it, calls the test's
 * hook, answers from the maps and closes. The test's thread changes the same state through the
 * public methods, so a mutex guards the data, while the port, the socket and the run flags are
 * atomics. Time is a number that only the test moves, which makes the age of a file exact. The
 * server can leave and return on the same port with its files intact.
 */
#include "tests/support/LocalWebDavServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Turns each three bytes into four characters of 6 bits: "a:b" is 0x613A62, which splits into 24,
// 19, 41, 34 and gives "YTpi".
std::string Base64(const std::string& in) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size, since size() - 2 would wrap round for inputs shorter than two
    // bytes.
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                           static_cast<unsigned char>(in[i + 2]);
        out += {table[(v >> 18) & 63], table[(v >> 12) & 63], table[(v >> 6) & 63], table[v & 63]};
    }
    // One byte left over: "a" gives "YQ==". Two bytes get a single '=', so "ab" gives "YWI=".
    // After a full group i equals the size and neither branch runs.
    if (i + 1 == in.size()) {
        const unsigned v = static_cast<unsigned char>(in[i]) << 16;
        out += {table[(v >> 18) & 63], table[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8);
        out += {table[(v >> 18) & 63], table[(v >> 12) & 63], table[(v >> 6) & 63], '='};
    }
    return out;
}

// The result ends in a slash, the form in which collections are kept: "/dav/a.txt" and "/dav/sub/"
// both give "/dav/". The root is its own parent.
std::string ParentOf(const std::string& path) {
    std::string p = path;
    if (!p.empty() && p.back() == '/') p.pop_back();
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? "/" : p.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    std::string p = path;
    if (!p.empty() && p.back() == '/') p.pop_back();
    // Without any slash rfind() gives npos, and npos + 1 is 0, so the whole string is returned.
    return p.substr(p.rfind('/') + 1);
}

// What Handle() decides. Serve() adds the length and connection headers itself, so they don't
// belong in here.
struct Answer {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 207: return "Multi-Status";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 409: return "Conflict";
        case 412: return "Precondition Failed";
        case 423: return "Locked";
        // Also reached by the 400 for a MOVE without a destination; clients go by the number, not
        // the text.
        default: return "Status";
    }
}

}  // namespace

// Shared by the server's thread and the test's. It lives on the heap, so the pointer the thread
// holds stays good.
struct LocalWebDavServer::State {
    struct Entry {
        std::string bytes;
        // The value of clock at the write, not the time of day.
        double writtenAt = 0;
    };
    // Guards the plain members below. ETagOf(), HasCollection(), Listed() and Handle() don't lock
    // it themselves: the caller must hold it, and it can't be locked twice by one thread.
    mutable std::mutex mutex;
    std::string user, password;
    Habits habits;
    double clock = 1'000'000;  // seconds
    std::map<std::string, Entry> files;
    // Compared as exact strings, so each needs its trailing slash to match what ParentOf()
    // returns. The root is there from the start.
    std::vector<std::string> collections{"/"};
    std::map<std::string, std::string> locks;  // path -> token
    int lockSerial = 0;
    std::function<void(const Seen&)> hook;
    std::vector<Seen> seen;

    // 0 lets the system choose at the first Listen(); after that it keeps the number for
    // ComeBack().
    std::atomic<int> port{0};
    std::atomic<int> listenFd{-1};
    std::atomic<bool> running{true};
    std::atomic<bool> away{false};
    std::thread thread;

    bool HasCollection(const std::string& path) const {
        return std::find(collections.begin(), collections.end(), path) != collections.end();
    }

    // A coarse tag is made of size and whole second, so 5 bytes written at 1000000.2 and 5 others
    // at 1000000.9 are both "5-1000000" and a change goes unseen. Otherwise the tag is a hash of
    // the bytes, and equal contents have equal tags.
    std::string ETagOf(const Entry& e) const {
        std::string tag;
        if (habits.etags == ETags::Coarse) {
            tag = std::to_string(e.bytes.size());
            tag += '-';
            tag += std::to_string(static_cast<long long>(std::floor(e.writtenAt)));
        } else {
            tag = std::to_string(std::hash<std::string>{}(e.bytes));
        }
        // The weak mark goes once the file is a full second old. The clock stands still by itself,
        // so that takes an Advance().
        std::string quoted = (habits.etags == ETags::WeakWhileYoung && clock - e.writtenAt < 1.0) ? "W/\"" : "\"";
        quoted += tag;
        quoted += '"';
        return quoted;
    }

    void Listen() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) throw std::runtime_error("webdav test server: no socket");
        // Address reuse lets ComeBack() bind the same port while old connections are still winding
        // down.
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 16) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(fd);
            throw std::runtime_error("webdav test server: cannot listen on 127.0.0.1");
        }
        // The port really bound, which after a bind to 0 only getsockname() can tell.
        port = ntohs(address.sin_port);
        // Published last, so the loop never sees a socket that is not listening yet.
        listenFd = fd;
    }

    // Connections are served one after the other, so a slow client or hook holds up the next one.
    void Loop() {
        while (running) {
            const int listening = listenFd;
            if (away || listening < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            pollfd p{listening, POLLIN, 0};
            // The short timeout makes the loop look at running and away again at least every 20 ms
            // while no one connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            Serve(fd);
            ::close(fd);
        }
    }

    // False on a timeout of 5 seconds, an error or a closed connection; Serve() then drops the
    // request without an answer.
    static bool ReadMore(int fd, std::string& buffer) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return false;
        char chunk[16384];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    void Serve(int fd) {
        std::string buffer;
        std::size_t end;
        // The headers end at the first empty line; part of the body may have arrived with them.
        while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!ReadMore(fd, buffer)) return;
        }
        Seen request;
        std::map<std::string, std::string>& headers = request.headers;
        std::size_t lineStart = buffer.find("\r\n");
        const std::string first = buffer.substr(0, lineStart);
        const auto sp1 = first.find(' ');
        const auto sp2 = first.find(' ', sp1 + 1);
        request.method = first.substr(0, sp1);
        // In "GET /dav/a.txt HTTP/1.1" the spaces are at 3 and 14, so 10 characters from 4 on are
        // the path. It is used as sent, without decoding.
        request.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        // The last header line ends exactly at end, so the step past it stops the loop.
        for (std::size_t at = lineStart + 2; at < end;) {
            const std::size_t next = buffer.find("\r\n", at);
            const std::string line = buffer.substr(at, next - at);
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(value.begin());
                // Lower-case names let the lookups ignore how the client spells them. A repeated
                // header keeps its last value.
                headers[Lower(line.substr(0, colon))] = value;
            }
            at = next + 2;
        }
        std::size_t length = 0;
        if (auto it = headers.find("content-length"); it != headers.end()) length = std::stoul(it->second);
        // Such a client holds its body back until it gets this interim answer.
        if (auto it = headers.find("expect"); it != headers.end() && Lower(it->second) == "100-continue") {
            const std::string go = "HTTP/1.1 100 Continue\r\n\r\n";
            (void)!::send(fd, go.data(), go.size(), MSG_NOSIGNAL);
        }
        std::string body = buffer.substr(end + 4);
        while (body.size() < length) {
            if (!ReadMore(fd, body)) return;
        }
        // The hook is copied under the lock but called without it, so it may use public methods
        // such as PutFile(), which lock the mutex themselves. It runs before Handle(), so it can
        // change a file just ahead of the request.
        std::function<void(const Seen&)> before;
        {
            std::lock_guard lock(mutex);
            seen.push_back(request);
            before = hook;
        }
        if (before) before(request);
        if (away) return;  // gone while the request was in flight: no answer
        Answer answer;
        {
            std::lock_guard lock(mutex);
            answer = Handle(request, body);
        }
        std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
        for (const auto& [name, value] : answer.headers) out += name + ": " + value + "\r\n";
        // A HEAD answer states the length of the body it leaves out. The connection closes after
        // each answer, so no second request is read from it.
        out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        if (request.method != "HEAD") out += answer.body;
        (void)!::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
    }

    // The path of a Destination header (an absolute URL on this server).
    static std::string PathOfUrl(const std::string& url) {
        const auto scheme = url.find("://");
        if (scheme == std::string::npos) return url;
        const auto slash = url.find('/', scheme + 3);
        return slash == std::string::npos ? "/" : url.substr(slash);
    }

    // A locked path lets a request through only if its If header contains the lock's token; the
    // rest of that header is not parsed.
    bool LockedAgainst(const std::string& path, const std::map<std::string, std::string>& headers) const {
        const auto lock = locks.find(path);
        if (lock == locks.end()) return false;
        const auto it = headers.find("if");
        return it == headers.end() || it->second.find(lock->second) == std::string::npos;
    }

    Answer Handle(const Seen& request, const std::string& body) {
        const auto& headers = request.headers;
        const auto authorization = headers.find("authorization");
        // Checked before the method, so even OPTIONS needs the right user and password.
        if (authorization == headers.end() || authorization->second != "Basic " + Base64(user + ":" + password)) {
            // Some servers echo what they were sent: the client must never pass that on.
            std::string echo = "<html><body><h1>401 Unauthorized</h1><pre>\n";
            for (const auto& [name, value] : headers) echo += name + ": " + value + "\n";
            echo += "</pre></body></html>";
            return {401, echo, {{"WWW-Authenticate", "Basic realm=\"webdav\""}}};
        }
        const std::string& path = request.path;
        const std::string& method = request.method;
        if (method == "OPTIONS") {
            // Class 2 announces locking; the same habit switches LOCK and UNLOCK on below, which
            // otherwise end in the final 405.
            return {200, "", {{"DAV", habits.classTwo ? "1, 2" : "1"}, {"Allow", "OPTIONS, GET, HEAD, PUT, DELETE, PROPFIND, MKCOL, MOVE"}}};
        }
        if (method == "PROPFIND") {
            if (!HasCollection(path) && !files.count(path)) return {404, "", {}};
            std::string xml = R"(<?xml version="1.0"?><D:multistatus xmlns:D="DAV:"><D:response><D:href>)" + path +
                              "</D:href></D:response>";
            // Depth 1 adds the files directly inside; any other depth names the path alone.
            if (headers.count("depth") && headers.at("depth") == "1") {
                for (const std::string& name : Listed(path)) xml += "<D:response><D:href>" + path + name + "</D:href></D:response>";
            }
            return {207, xml + "</D:multistatus>", {{"Content-Type", "application/xml"}}};
        }
        if (method == "MKCOL") {
            if (HasCollection(path) || files.count(path)) return {405, "", {}};
            // Collections have to be made level by level: "/a/b/" is refused while "/a/" is
            // missing.
            if (!HasCollection(ParentOf(path))) return {409, "<p>parent collection missing</p>", {}};
            collections.push_back(path.back() == '/' ? path : path + "/");
            return {201, "", {}};
        }
        if (method == "GET" || method == "HEAD") {
            const auto it = files.find(path);
            if (it == files.end()) return {404, "", {}};
            return {200, it->second.bytes, {{"ETag", ETagOf(it->second)}, {"Content-Type", "application/octet-stream"}}};
        }
        if (method == "PUT") {
            // Comes first, so a refused PUT never changes a file.
            if (habits.putRefusal != 0) return {habits.putRefusal, "<p>This share is read-only</p>", {}};
            if (!HasCollection(ParentOf(path))) return {409, "", {}};
            if (LockedAgainst(path, headers)) return {423, "", {}};
            // Must be read before the assignment, which creates the entry; it decides between 201
            // and 204.
            const bool created = !files.count(path);
            files[path] = Entry{body, clock};
            return {created ? 201 : 204, "", {{"ETag", ETagOf(files[path])}}};
        }
        if (method == "DELETE") {
            if (!files.erase(path)) return {404, "", {}};
            return {204, "", {}};
        }
        if (method == "MOVE") {
            const auto from = files.find(path);
            if (from == files.end()) return {404, "", {}};
            const auto destination = headers.find("destination");
            if (destination == headers.end()) return {400, "", {}};
            const std::string to = PathOfUrl(destination->second);
            // A missing header means overwriting is allowed; only "F" protects an existing target.
            const bool overwrite = !headers.count("overwrite") || headers.at("overwrite") != "F";
            if (files.count(to) && !overwrite) return {412, "", {}};
            if (LockedAgainst(to, headers)) return {423, "", {}};
            const bool existed = files.count(to) != 0;
            // Copied because the erase ends the iterator's life. The copy keeps its write time, so
            // a move does not make a file young again.
            Entry moved = from->second;
            files.erase(from);
            files[to] = moved;
            return {existed ? 204 : 201, "", {}};
        }
        if (method == "LOCK" && habits.classTwo) {
            if (locks.count(path)) return {423, "", {}};
            // The serial makes each token new, so one from an earlier lock does not open a later
            // one. Locks go by path, so a file need not exist yet.
            const std::string token = "<opaquelocktoken:test-" + std::to_string(++lockSerial) + ">";
            locks[path] = token;
            return {200, "<D:prop xmlns:D=\"DAV:\"/>", {{"Lock-Token", token}}};
        }
        if (method == "UNLOCK" && habits.classTwo) {
            const auto it = locks.find(path);
            if (it == locks.end()) return {409, "", {}};
            locks.erase(it);
            return {204, "", {}};
        }
        return {405, "", {}};
    }

    std::vector<std::string> Listed(const std::string& collection) const {
        std::vector<std::string> names;
        for (const auto& [path, entry] : files) {
            if (ParentOf(path) != collection) continue;
            const std::string name = NameOf(path);
            // Hidden names are only left out of listings; a GET still finds the file.
            if (habits.hideDotFiles && name.front() == '.') continue;
            names.push_back(name);
        }
        return names;
    }
};

LocalWebDavServer::LocalWebDavServer(std::string user, std::string password, Habits habits)
    : state_(std::make_unique<State>()) {
    state_->user = std::move(user);
    state_->password = std::move(password);
    state_->habits = habits;
    // The settings need no lock because the thread doesn't run yet. If Listen() throws, no thread
    // has been started that would need joining.
    state_->Listen();
    state_->thread = std::thread([s = state_.get()] { s->Loop(); });
}

LocalWebDavServer::LocalWebDavServer(std::string user, std::string password)
    : LocalWebDavServer(std::move(user), std::move(password), Habits{}) {}

LocalWebDavServer::~LocalWebDavServer() {
    // Order matters: the thread is told to stop and joined before the socket it polls is closed
    // and the state freed. A request in progress is finished first.
    state_->running = false;
    if (state_->thread.joinable()) state_->thread.join();
    if (const int fd = state_->listenFd.exchange(-1); fd >= 0) ::close(fd);
}

std::string LocalWebDavServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(state_->port); }

void LocalWebDavServer::SetHabits(Habits habits) {
    std::lock_guard lock(state_->mutex);
    state_->habits = habits;
}

void LocalWebDavServer::SetPassword(std::string password) {
    std::lock_guard lock(state_->mutex);
    state_->password = std::move(password);
}

void LocalWebDavServer::Advance(double seconds) {
    std::lock_guard lock(state_->mutex);
    state_->clock += seconds;
}

void LocalWebDavServer::GoAway() {
    // Set before the wait: 30 ms outlast the loop's 20 ms poll, so an idle loop has left the
    // socket by the time it is closed.
    state_->away = true;
    // The accept loop never touches the socket while away; closing it refuses connections.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::lock_guard lock(state_->mutex);
    // The exchange leaves -1 behind, so a second call closes nothing.
    const int fd = state_->listenFd.exchange(-1);
    if (fd >= 0) ::close(fd);
}

void LocalWebDavServer::ComeBack() {
    {
        std::lock_guard lock(state_->mutex);
        // Binds only when there is no socket, and before away is cleared, so the loop wakes up to
        // one that listens.
        if (state_->listenFd < 0) state_->Listen();
    }
    state_->away = false;
}

void LocalWebDavServer::OnRequest(std::function<void(const Seen&)> hook) {
    std::lock_guard lock(state_->mutex);
    state_->hook = std::move(hook);
}

// Unlike MKCOL this does not ask for the parent. The path should end in a slash, or files inside
// it won't find their collection.
void LocalWebDavServer::MakeCollection(const std::string& path) {
    std::lock_guard lock(state_->mutex);
    if (!state_->HasCollection(path)) state_->collections.push_back(path);
}

// Returns a copy, which stays good after the lock is released; nullopt tells a missing file from
// an empty one.
std::optional<std::string> LocalWebDavServer::File(const std::string& path) const {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->files.find(path);
    if (it == state_->files.end()) return std::nullopt;
    return it->second.bytes;
}

// Writes past habits, locks and the parent check, as if the file had changed on the server's side.
// It takes the current clock, so its tag ages like that of a PUT.
void LocalWebDavServer::PutFile(const std::string& path, std::string bytes) {
    std::lock_guard lock(state_->mutex);
    state_->files[path] = State::Entry{std::move(bytes), state_->clock};
}

std::vector<std::string> LocalWebDavServer::Listing(const std::string& collection) const {
    std::lock_guard lock(state_->mutex);
    return state_->Listed(collection);
}

// Unlike Listing() this ignores hideDotFiles, so a test can also find files that a client would
// not be shown.
std::vector<std::string> LocalWebDavServer::AllNames(const std::string& collection) const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> names;
    for (const auto& [path, entry] : state_->files) {
        if (ParentOf(path) == collection) names.push_back(NameOf(path));
    }
    return names;
}

// A copy of all that was read in full, including requests refused with 401 and those left
// unanswered because the server went away.
std::vector<LocalWebDavServer::Seen> LocalWebDavServer::Requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->seen;
}

}  // namespace testsupport

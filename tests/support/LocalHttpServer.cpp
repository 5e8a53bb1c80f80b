/*
 * Serves requests through one shared lambda that runs on the server's threads while the test runs
 * on its own. The lambda records the request and copies the current handler under the mutex, then
 * calls the copy with the mutex released, so a handler may be slow or call Requests and SetHandler
 * itself. The constructor returns once the accept loop runs or ten seconds have passed; the
 * destructor wakes sleeping replies before it stops the server and joins its thread.
 */
#include "tests/support/LocalHttpServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testsupport {

struct LocalHttpServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards `stopping`, `handler` and `requests`. The port needs no lock, as it is set before the
    // accept thread starts and only read afterwards.
    mutable std::mutex mutex;
    std::condition_variable stopWake;
    bool stopping = false;
    Handler handler;
    std::vector<Request> requests;

    // Waits up to `seconds`, or less when the server stops.
    void Sleep(double seconds) {
        std::unique_lock lock(mutex);
        stopWake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }
};

// The name is looked up as given, so "Content-Type" finds nothing where "content-type" does. An
// absent header and an empty one both give an empty string.
std::string LocalHttpServer::Request::Header(const std::string& lowerName) const {
    const auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

LocalHttpServer::LocalHttpServer(Handler handler) : state_(std::make_unique<State>()) {
    State& state = *state_;
    state.handler = std::move(handler);
    const auto handle = [&state](const httplib::Request& in, httplib::Response& out) {
        Request request;
        request.method = in.method;
        request.path = in.path;
        request.body = in.body;
        // The query is cut from the raw target, undecoded: "/a?x=1&y=2" gives "x=1&y=2", and a
        // target without '?' leaves it empty.
        const auto q = in.target.find('?');
        if (q != std::string::npos) request.query = in.target.substr(q + 1);
        for (const auto& [name, value] : in.headers) {
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // A header sent more than once keeps only the last value seen.
            request.headers[lower] = value;
        }
        Handler current;
        {
            std::lock_guard lock(state.mutex);
            state.requests.push_back(request);
            current = state.handler;
        }
        // Calling an empty std::function would throw, so a server without a handler answers 404.
        Reply reply = current ? current(request) : Reply{404, "", "text/plain", {}, 0, false};
        // The wait ends early once the server is stopping, so a hung request does not hold up the
        // destructor.
        if (reply.hang) state.Sleep(120);
        if (reply.delaySeconds > 0) state.Sleep(reply.delaySeconds);
        out.status = reply.status;
        for (const auto& [name, value] : reply.headers) out.set_header(name, value);
        out.set_content(reply.body, reply.contentType.c_str());
    };
    const std::string any = ".*";
    state.server.Get(any, handle);
    state.server.Post(any, handle);
    state.server.Put(any, handle);
    state.server.Patch(any, handle);
    state.server.Delete(any, handle);
    state.server.Options(any, handle);
    // Binding happens here and not on the thread, so the port is known and a failure can be thrown
    // to the caller.
    state.port = state.server.bind_to_any_port("127.0.0.1");
    if (state.port <= 0) throw std::runtime_error("local HTTP server: cannot bind 127.0.0.1");
    state.thread = std::thread([&state] { state.server.listen_after_bind(); });
    // stop() does nothing before the accept loop runs, and a server stopped
    // too early would then block its destructor for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!state.server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LocalHttpServer::~LocalHttpServer() {
    {
        // Set under the lock so that a sleeper between its check and its wait cannot miss the
        // notification.
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->stopWake.notify_all();
    state_->server.stop();
    if (state_->thread.joinable()) state_->thread.join();
}

int LocalHttpServer::Port() const { return state_->port; }

std::string LocalHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(state_->port);
}

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

// Applies to requests that have not yet copied the handler; one already being answered finishes
// with the old one.
void LocalHttpServer::SetHandler(Handler handler) {
    std::lock_guard lock(state_->mutex);
    state_->handler = std::move(handler);
}

int LocalHttpServer::UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("cannot open a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot bind 127.0.0.1");
    }
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

}  // namespace testsupport

#pragma once
// A real HTTP server on 127.0.0.1 and a free port, for tests of everything that
// speaks HTTP. Started by the constructor, stopped by the destructor; it records
// what it received and answers through the test's handler.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;   // without the query
        std::string query;  // raw, without '?'
        std::string body;
        std::map<std::string, std::string> headers;  // names in lower case
        [[nodiscard]] std::string Header(const std::string& lowerName) const;
    };
    struct Reply {
        int status = 200;
        std::string body{};
        std::string contentType = "application/json";
        std::vector<std::pair<std::string, std::string>> headers{};
        double delaySeconds = 0;  // answer late
        bool hang = false;        // accept and never answer (until the server stops)
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    [[nodiscard]] int Port() const;
    [[nodiscard]] std::string BaseUrl() const;  // http://127.0.0.1:PORT
    [[nodiscard]] std::vector<Request> Requests() const;
    void SetHandler(Handler handler);

    // A port on 127.0.0.1 where nothing listens (bound once, then released).
    static int UnusedPort();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace testsupport

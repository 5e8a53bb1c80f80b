#pragma once
// The one HTTP client: every request the game makes (web services, remote
// values, uploads, WebDAV) goes through here. Requests are bounded in time and
// size, never follow redirects, verify TLS, and go only to https:// addresses
// or to plain http:// on this machine (local test servers).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method = "GET";  // any verb: GET, POST, PUT, PROPFIND, MOVE, DELETE …
    std::string url{};
    std::vector<HttpHeader> headers{};
    std::string body{};                     // sent as the request body when not empty
    double timeoutSeconds = 10;             // the whole request
    double connectTimeoutSeconds = 5;       // within the whole (capped at timeoutSeconds)
    std::size_t maxBodyBytes = 64 * 1024;   // a larger answer is TooLarge, never cut short
    std::string userName{};                 // basic authentication when not empty
    std::string password{};                 // never logged
};

enum class HttpError { None, BadUrl, CannotConnect, Timeout, TooLarge, Tls, Cancelled, Failed };

struct HttpResponse {
    HttpError error = HttpError::None;
    long status = 0;  // the HTTP status when error is None
    std::string body;
    std::vector<HttpHeader> headers;  // of the answer
    std::string errorText;            // for logs; never holds credentials

    // No transport error and a 2xx status.
    [[nodiscard]] bool Ok() const;
    // Case-insensitive; null when the answer has no such header.
    [[nodiscard]] const std::string* Header(std::string_view name) const;
};

[[nodiscard]] const char* ToString(HttpError error);

// "Laneloop/VERSION", sent with every request.
[[nodiscard]] const char* UserAgent();

// https://, or http:// only to a loopback host (127.0.0.0/8, localhost, [::1]).
[[nodiscard]] bool IsAllowedUrl(std::string_view url);

// Blocking: call it on a worker thread, never on the main thread.
[[nodiscard]] HttpResponse Perform(const HttpRequest& request);

// Runs Perform on the client's background threads. `done` runs on that
// background thread; post to the main thread from it when needed.
void PerformAsync(HttpRequest request, std::function<void(HttpResponse)> done);

// Ends requests in flight (they answer Cancelled) and refuses new ones until
// ResumeAll(). The game calls it at exit; tests use it too.
void CancelAll();
void ResumeAll();

}  // namespace engine::net

/*
 * Sends a request over HTTP and reports the result through callbacks. Send builds the engine's
 * request and starts Exchange as a routine on the game manager; Exchange gives the work to an HTTP
 * worker, waits for its flag and then calls onBody or onError. The callbacks thus run in the
 * routine, not on the worker.
 */
#include "game/privacy/RestClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>

#include "engine/core/GameObject.h"
#include "game/manager/GameManager.h"

namespace game {
namespace {

bool SameName(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal would otherwise read past the end of a
    // shorter b. The casts matter too: std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void SetHeader(std::vector<engine::net::HttpHeader>& headers, const std::string& name, const std::string& value) {
    for (auto& h : headers) {
        if (SameName(h.name, name)) {
            h.value = value;
            return;
        }
    }
    headers.push_back({name, value});
}

// Filled on an HTTP worker, read by the routine once it sees `done`.
struct Pending {
    engine::net::HttpResponse response;
    std::atomic<bool> done{false};
};

}  // namespace

engine::net::HttpRequest RestClient::Build(const HttpRequest& request) const {
    engine::net::HttpRequest out;
    out.method = request.Method;
    out.url = BaseAddress + request.Path;
    // Set before the request's own headers, so a "content-type" given there replaces this value
    // instead of adding a second header.
    SetHeader(out.headers, "Content-Type", "application/json");
    if (request.Headers) {
        for (const auto& [name, value] : *request.Headers) SetHeader(out.headers, name, value);
    }
    out.timeoutSeconds = static_cast<double>(RequestTimeout);
    // Connecting never gets longer than the whole request may take.
    out.connectTimeoutSeconds = std::min(ConnectTimeoutSeconds, out.timeoutSeconds);
    out.maxBodyBytes = MaxAnswerBytes;
    return out;
}

void RestClient::Send(const HttpRequest& request, BodyHandler onBody, ErrorHandler onError) {
    GameManager* host = GameManager::Instance();
    if (host == nullptr) {
        if (onError) onError("No game manager to run the request");
        return;
    }
    host->StartRoutine(Exchange(Build(request), std::move(onBody), std::move(onError)));
}

// Parameters are taken by value because the routine outlives the call to Send; references would
// dangle after the wait.
engine::Routine RestClient::Exchange(engine::net::HttpRequest request, BodyHandler onBody, ErrorHandler onError) {
    // Shared with the worker's callback, so the worker still writes to live memory if the routine
    // is destroyed while waiting.
    auto pending = std::make_shared<Pending>();
    engine::net::PerformAsync(std::move(request), [pending](engine::net::HttpResponse response) {
        pending->response = std::move(response);
        // Stored after the response, with release order; the acquire load in the wait then
        // guarantees that the routine sees the complete response.
        pending->done.store(true, std::memory_order_release);
    });
    // Only trivially destructible captures in a co_await's temporaries: GCC 12
    // destroys them twice (a shared_ptr captured there frees `pending` early).
    const Pending* waiting = pending.get();
    co_await engine::WaitUntil([waiting] { return waiting->done.load(std::memory_order_acquire); });

    const engine::net::HttpResponse& response = pending->response;
    if (response.error != engine::net::HttpError::None) {
        if (onError) {
            onError(response.errorText.empty() ? engine::net::ToString(response.error) : response.errorText);
        }
        co_return;
    }
    // Statuses below 400 go to onBody: 204 is passed on, 404 becomes "HTTP error 404".
    if (response.status >= 400) {
        if (onError) onError("HTTP error " + std::to_string(response.status));
        co_return;
    }
    if (onBody) onBody(response.body);
}

}  // namespace game

#pragma once
// A small JSON-over-HTTP client for one web service: the request goes out on
// the HTTP client's workers while a routine on the game manager's object
// waits for it frame by frame, so callbacks run on the main thread and
// survive scene changes. Answers are JSON objects read into a record.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/Http.h"
#include "game/persistence/Json.h"

namespace game {

class RestClient {
public:
    struct HttpRequest {
        std::string Method = "GET";
        std::string Path;  // appended to the base address
        // In order; a later header of the same name replaces an earlier one.
        std::optional<std::vector<std::pair<std::string, std::string>>> Headers;
    };
    using ErrorHandler = std::function<void(const std::string& error)>;

    // Largest answer read; a larger one is an error.
    static constexpr std::size_t MaxAnswerBytes = 64 * 1024;
    static constexpr double ConnectTimeoutSeconds = 5.0;

    RestClient(std::string baseAddress, std::int32_t requestTimeout)
        : BaseAddress(std::move(baseAddress)), RequestTimeout(requestTimeout) {}
    virtual ~RestClient() = default;

    // onSuccess gets the record, or nullopt when the answer was JSON null.
    // Errors (network, HTTP status 400 or above, unreadable answer, or raised
    // by onSuccess) go to onError.
    template <Record T>
    void Request(const HttpRequest& request, std::function<void(std::optional<T>)> onSuccess, ErrorHandler onError);

    // The request as it goes on the wire.
    [[nodiscard]] engine::net::HttpRequest Build(const HttpRequest& request) const;

    const std::string BaseAddress;
    const std::int32_t RequestTimeout;

private:
    using BodyHandler = std::function<void(const std::string& body)>;
    void Send(const HttpRequest& request, BodyHandler onBody, ErrorHandler onError);
    static engine::Routine Exchange(engine::net::HttpRequest request, BodyHandler onBody, ErrorHandler onError);
};

template <Record T>
void RestClient::Request(const HttpRequest& request, std::function<void(std::optional<T>)> onSuccess,
                         ErrorHandler onError) {
    Send(
        request,
        [onSuccess = std::move(onSuccess), onError](const std::string& body) {
            try {
                std::optional<T> record = Json::Deserialize<T>(body);
                if (onSuccess) onSuccess(std::move(record));
            } catch (const std::exception& e) {
                if (onError) onError(e.what());
            }
        },
        onError);
}

}  // namespace game

#pragma once
// The remote-configuration half of the hosted services: a JSON object of
// key -> value, fetched from an https:// address (http:// only to a loopback
// host), or read from a file ("file:" address or a plain path).
//
// A fetch sends If-None-Match with the last ETag, so an unchanged document
// costs a 304. The active values, their ETag and the time of the last
// successful fetch are cached in the data folder and survive restarts; a
// fetch inside the minimum fetch interval is answered from that cache.
//
// FetchAndActivate blocks (call it on a worker); the getters may be called
// from any thread and only read memory.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

struct RemoteConfigOptions {
    std::string source;                // address or file; empty: every fetch fails
    std::filesystem::path cacheFile;   // the active values between runs
    std::function<std::chrono::system_clock::time_point()> clock;  // default: the system clock
    double timeoutSeconds = 10;
    std::size_t maxBodyBytes = 64 * 1024;
};

class RemoteConfigService {
public:
    explicit RemoteConfigService(RemoteConfigOptions options);

    void SetMinimumFetchInterval(std::chrono::milliseconds interval);
    // One fetch-and-activate; false with `error` set when it failed.
    bool FetchAndActivate(std::string& error);

    // The active value of `key`; nullopt with `error` set when absent or of the wrong kind.
    [[nodiscard]] std::optional<std::int64_t> GetInt64(const std::string& key, std::string& error) const;
    [[nodiscard]] std::optional<std::string> GetString(const std::string& key, std::string& error) const;

    // Whether the source is a file rather than an address.
    [[nodiscard]] static bool IsFileSource(const std::string& source);

private:
    using Values = std::map<std::string, nlohmann::json>;
    struct Cache {
        std::string source;
        std::string etag;
        std::int64_t fetchedAtMs = 0;
        std::shared_ptr<const Values> values;
    };
    void LoadCache();
    void SaveCache() const;
    void Activate(std::shared_ptr<const Values> values);
    // A key's active value, kept alive with its map (a fetch may activate another meanwhile);
    // value is null, and error says why, when nothing is active or the key is missing.
    struct ActiveValue {
        std::shared_ptr<const Values> values;
        const nlohmann::json* value = nullptr;
    };
    ActiveValue FindActive(const std::string& key, std::string& error) const;
    [[nodiscard]] std::int64_t NowMs() const;
    bool FetchFile(std::string& error);
    bool FetchHttp(std::string& error);
    static std::shared_ptr<const Values> Parse(const std::string& body, std::string& error);

    const RemoteConfigOptions options_;
    // Fetch-side state: touched by one fetch at a time.
    std::mutex fetchMutex_;
    std::chrono::milliseconds minimumInterval_{0};
    bool cacheLoaded_ = false;
    Cache cache_;
    // What the getters read.
    mutable std::mutex activeMutex_;
    std::shared_ptr<const Values> active_;
};

}  // namespace platform

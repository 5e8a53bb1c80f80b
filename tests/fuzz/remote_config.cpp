// The remote-configuration document and its cache in the data folder. First
// byte 0: the rest is the document (read from a file source, as tests and
// desktop deployments do); otherwise the rest is the cache file left by an
// earlier run ("@SOURCE@" in it stands for the document's address). Whatever activates must answer every key without failing, and
// a document that activates must come back unchanged from the cache after a
// restart: the values a player's game runs with do not change by restarting.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSandbox.h"
#include "platform/appservices/RemoteConfigService.h"

namespace {

using fuzzing::Require;

void Write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

const char* const GameKeys[] = {"GAMES_BEFORE_AD", "COINS_MULTIPLIER", "GAMES_BEFORE_STARTING_ADS", "WATCH_VIDEO_COINS",
                                "AD_NETWORKS"};

struct Answer {
    std::optional<std::int64_t> number;
    std::optional<std::string> text;
    bool operator==(const Answer&) const = default;
};

Answer Ask(const platform::RemoteConfigService& service, const std::string& key) {
    std::string error;
    Answer a{service.GetInt64(key, error), std::nullopt};
    const bool numberFailed = !a.number;
    Require(!numberFailed || !error.empty(), "a refused number without a reason");
    error.clear();
    a.text = service.GetString(key, error);
    Require(a.text || !error.empty(), "a refused text without a reason");
    return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& sandbox = fuzzing::Sandbox::Get();
    if (size == 0) return 0;
    const auto document = sandbox.Data() / "remote-config.json";
    platform::RemoteConfigOptions options;
    options.source = document.string();
    options.cacheFile = sandbox.Data() / "remote-config-cache.json";
    const auto now = std::chrono::system_clock::time_point(std::chrono::hours(500'000));  // 2027
    options.clock = [now] { return now; };

    std::vector<std::string> keys(std::begin(GameKeys), std::end(GameKeys));
    if (data[0] == 0) {
        Write(document, data + 1, size - 1);
        const auto doc = nlohmann::json::parse(data + 1, data + size, nullptr, false);
        if (doc.is_object()) {
            for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
        }
    } else {
        Write(document, reinterpret_cast<const std::uint8_t*>("{\"GAMES_BEFORE_AD\": 3}"), 22);
        // "@SOURCE@" stands for this run's document address, which a cache names.
        std::string cache(reinterpret_cast<const char*>(data + 1), size - 1);
        for (std::size_t at; (at = cache.find("@SOURCE@")) != std::string::npos;) cache.replace(at, 8, options.source);
        Write(options.cacheFile, reinterpret_cast<const std::uint8_t*>(cache.data()), cache.size());
    }

    platform::RemoteConfigService first(options);
    first.SetMinimumFetchInterval(std::chrono::hours(6));
    std::string error;
    const bool activated = first.FetchAndActivate(error);
    Require(activated || !error.empty(), "a failed fetch without a reason");
    std::vector<Answer> answers;
    for (const auto& key : keys) answers.push_back(Ask(first, key));

    if (activated && data[0] == 0) {
        // A restart inside the fetch interval: the cache answers.
        std::remove(document.c_str());
        platform::RemoteConfigService second(options);
        second.SetMinimumFetchInterval(std::chrono::hours(6));
        Require(second.FetchAndActivate(error), "the cache of an activated document does not activate: " + error);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Require(Ask(second, keys[i]) == answers[i], "\"" + keys[i] + "\" reads differently after a restart");
        }
    }
    sandbox.Check();
    sandbox.Clean();
    return 0;
}

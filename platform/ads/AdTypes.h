#pragma once
// The plain records of the house ad network: request configuration, requests
// with their network extras, errors, rewards and the network's own settings.
#include <cstdint>
#include <map>
#include <string>

namespace platform::ads {

enum class AdFormat { Interstitial, Rewarded };

// The child-directed treatment tag of the global request configuration.
enum class ChildDirected { Unspecified, True, False };

struct RequestConfiguration {
    ChildDirected tagForChildDirectedTreatment = ChildDirected::Unspecified;
};

// One ad request: network extras as string pairs (e.g. "npa" -> "1").
struct AdRequest {
    std::map<std::string, std::string> extras;
};

struct AdError {
    enum Code { Internal = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3, AlreadyUsed = 4 };
    int code = Internal;
    std::string message;
};

struct Reward {
    std::string type = "coins";
    double amount = 1.0;
};

// How the network behaves: deployment settings, so tests and players can force each path.
struct NetworkSettings {
    int latencyMs = 800;        // from a load request to its answer
    double fillRate = 0.9;      // share of answered requests that get an ad
    double failureRate = 0.0;   // share of requests that fail outright (network error)
    std::uint64_t seed = 0;     // 0: a random seed
};

// A load request as it reached the network: tests read what each carried.
struct SeenRequest {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    ChildDirected childDirected = ChildDirected::Unspecified;
    std::map<std::string, std::string> extras;
};

}  // namespace platform::ads

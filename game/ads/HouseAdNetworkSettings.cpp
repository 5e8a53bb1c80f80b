/*
 * Turns the deployment's text settings into numbers for the ad network, starting from its
 * defaults.
 */
#include "game/ads/HouseAdNetworkSettings.h"

#include <charconv>
#include <string>

#include "game/core/Deployment.h"

namespace game {
namespace {

template <typename T>
void Parse(const std::string& text, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12x" stops before the end and leaves `out` as it was, like
    // an empty or out-of-range value.
    if (!text.empty() && ec == std::errc() && ptr == end) out = value;
}

}  // namespace

platform::ads::NetworkSettings HouseAdNetworkSettings() {
    const DeploymentSettings& d = Deployment::Settings();
    platform::ads::NetworkSettings s;
    Parse(d.AdLatencyMs, s.latencyMs);
    Parse(d.AdFillRate, s.fillRate);
    Parse(d.AdFailureRate, s.failureRate);
    return s;
}

}  // namespace game

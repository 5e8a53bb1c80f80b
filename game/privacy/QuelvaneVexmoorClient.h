#pragma once
// The maker's web service: today only the country rules for privacy.
//   GET <GeoBaseUrl>/geo/country
//   Content-Type: application/json
//   X-Source: <GeoToken>
// answers a JSON object {"DP_AC": int|null, "DP_PPAR": bool|null,
// "DP_CCR": bool|null} (missing members are null, others ignored) or null.
// The address and token are deployment settings; the token is never logged.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Slot.h"
#include "game/persistence/Record.h"
#include "game/privacy/RestClient.h"

namespace game {

// What the game keeps of an answer.
struct GeoCountryData {
    std::optional<std::int32_t> PrivacyAgeOfConsent;
    bool PrivacyPolicyConsent = false;
    bool PrivacyCookieConsent = false;
    bool operator==(const GeoCountryData&) const = default;
};

// The answer as it comes on the wire.
struct GeoCountryResponse {
    static constexpr std::string_view RecordName = "GeoCountryResponse";
    std::optional<std::int32_t> DP_AC;
    std::optional<bool> DP_PPAR;
    std::optional<bool> DP_CCR;
    static constexpr auto Fields() {
        return std::make_tuple(Field("DP_AC", &GeoCountryResponse::DP_AC), Field("DP_PPAR", &GeoCountryResponse::DP_PPAR),
                               Field("DP_CCR", &GeoCountryResponse::DP_CCR));
    }
    [[nodiscard]] GeoCountryData Convert() const;
};

class QuelvaneVexmoorClient : public RestClient {
public:
    static constexpr std::string_view SoftAuthHeader = "X-Source";
    static constexpr std::int32_t RequestTimeoutSeconds = 8;
    static constexpr std::string_view GeoCountryPath = "/geo/country";

    // Built on first use from the deployment settings (Slot<QuelvaneVexmoorClient>:
    // Reset, and the next Instance() reads the settings again).
    static QuelvaneVexmoorClient& Instance();

    // False when the deployment names no service address.
    [[nodiscard]] bool IsConfigured() const { return !BaseAddress.empty(); }

    // onSuccess gets the rules, or nullopt when the service has none for the player.
    void GeoCountry(std::function<void(std::optional<GeoCountryData>)> onSuccess, ErrorHandler onError);

    // The country request as it goes on the wire.
    [[nodiscard]] HttpRequest GeoCountryRequest() const;

private:
    QuelvaneVexmoorClient(std::string baseUrl, std::string softAuthValue);

    const std::string softAuthValue;
};

}  // namespace game

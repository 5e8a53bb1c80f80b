/*
 * Fetches the country rules with a single GET: GeoCountry builds the request, RestClient parses
 * the answer into a GeoCountryResponse, and Convert turns that into the form the caller receives.
 * The address and token are taken from the deployment settings when Instance first makes the
 * client, and an empty address ends the call before anything is sent.
 */
#include "game/privacy/QuelvaneVexmoorClient.h"

#include "game/core/Deployment.h"

namespace game {

GeoCountryData GeoCountryResponse::Convert() const {
    // Null booleans become false, but a null DP_AC stays empty: an answer holding only DP_AC 16
    // converts to {16, false, false}.
    return {DP_AC, DP_PPAR.value_or(false), DP_CCR.value_or(false)};
}

namespace {

// The base is joined to paths that start with '/'.
std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    // A base made only of slashes ends up empty and so counts as not configured.
    return url;
}

}  // namespace

QuelvaneVexmoorClient::QuelvaneVexmoorClient(std::string baseUrl, std::string token)
    : RestClient(WithoutTrailingSlash(std::move(baseUrl)), RequestTimeoutSeconds), softAuthValue(std::move(token)) {}

QuelvaneVexmoorClient& QuelvaneVexmoorClient::Instance() {
    return Slot<QuelvaneVexmoorClient>::GetOrMake([] {
        const DeploymentSettings& settings = Deployment::Settings();
        // Plain new, because std::make_unique cannot reach the private constructor.
        return std::unique_ptr<QuelvaneVexmoorClient>(new QuelvaneVexmoorClient(settings.GeoBaseUrl, settings.GeoToken));
    });
}

RestClient::HttpRequest QuelvaneVexmoorClient::GeoCountryRequest() const {
    HttpRequest request;
    request.Method = "GET";
    request.Path = std::string(GeoCountryPath);
    request.Headers = {{std::string(SoftAuthHeader), softAuthValue}};
    return request;
}

void QuelvaneVexmoorClient::GeoCountry(std::function<void(std::optional<GeoCountryData>)> onSuccess,
                                       ErrorHandler onError) {
    // A build without the service: fail at once, so the next launch tries again.
    if (BaseAddress.empty()) {
        if (onError) onError("no geo service address configured");
        return;
    }
    Request<GeoCountryResponse>(
        GeoCountryRequest(),
        [onSuccess = std::move(onSuccess)](std::optional<GeoCountryResponse> response) {
            if (!onSuccess) return;
            if (response) onSuccess(response->Convert());
            else onSuccess(std::nullopt);
        },
        std::move(onError));
}

}  // namespace game

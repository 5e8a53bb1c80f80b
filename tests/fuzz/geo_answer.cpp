// The geo service's answer (the body of GET /geo/country), read as the client
// reads it: a JSON object, null, or refused with an error (never another
// failure). A read answer, stored the way the country rules are stored,
// must read back from the preferences unchanged, and the privacy questions
// must answer for any age.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSandbox.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "game/persistence/Json.h"
#include "game/persistence/PreferencesManager.h"
#include "game/privacy/PrivacyManager.h"
#include "game/privacy/QuelvaneVexmoorClient.h"

namespace {

using fuzzing::Require;

using game::PreferencesManager;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& sandbox = fuzzing::Sandbox::Get();
    if (size > game::RestClient::MaxAnswerBytes) return 0;  // the client refuses larger answers unread
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::optional<game::GeoCountryResponse> response;
    try {
        response = game::Json::Deserialize<game::GeoCountryResponse>(body);
    } catch (const game::PersistenceError&) {
        return 0;  // an unreadable answer: the fetch fails and is tried again next launch
    }
    if (!response) return 0;
    const game::GeoCountryData rules = response->Convert();
    Require(rules.PrivacyAgeOfConsent == response->DP_AC, "age of consent");
    Require(rules.PrivacyPolicyConsent == response->DP_PPAR.value_or(false), "policy consent");
    Require(rules.PrivacyCookieConsent == response->DP_CCR.value_or(false), "cookie consent");

    PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
    PreferencesManager::SetGeolocationFetched(true);
    PreferencesManager::SetPrivacyAgeOfConsent(rules.PrivacyAgeOfConsent);
    PreferencesManager::SetPrivacyConsentRequired(rules.PrivacyPolicyConsent);
    PreferencesManager::SetCookieConsentRequired(rules.PrivacyCookieConsent);
    Require(PreferencesManager::PrivacyAgeOfConsent() == rules.PrivacyAgeOfConsent, "stored age of consent");
    Require(PreferencesManager::PrivacyConsentRequired() == rules.PrivacyPolicyConsent, "stored policy consent");
    Require(PreferencesManager::CookieConsentRequired() == rules.PrivacyCookieConsent, "stored cookie consent");
    for (const std::optional<int> age : {std::optional<int>(), std::optional<int>(0), std::optional<int>(12),
                                         std::optional<int>(16), std::optional<int>(INT32_MAX)}) {
        PreferencesManager::SetAge(age);
        (void)game::PrivacyManager::IsUnderAgeForCoppa();
        (void)game::PrivacyManager::IsUnderConsentAge();
        (void)game::PrivacyManager::ShowPrivacyConsent();
        (void)game::PrivacyManager::ShowAdConsent();
        (void)game::PrivacyManager::EnableDataCollection();
        (void)game::PrivacyManager::EnablePersonalizedAds();
    }
    sandbox.Check();
    return 0;
}

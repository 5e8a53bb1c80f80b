#pragma once
// The one place that answers the privacy questions: is the player a child,
// under the country's age of digital consent, must a consent screen be shown,
// may data be collected, may ads be personalised. Every answer is computed
// fresh from the stored age, the stored choices and the country rules.
#include <optional>

namespace game {

class PrivacyManager {
public:
    // Below this age the player counts as a child.
    static constexpr int CoppaChildAgeThreshold = 13;
    // Age of digital consent when the country rules give none.
    static constexpr int DefaultAgeOfConsent = 16;

    // Starts the one-time country-rules fetch.
    static void Initialize();
    [[nodiscard]] static bool IsLoading();

    // No stored age counts as 0: a child.
    [[nodiscard]] static bool IsUnderAgeForCoppa();
    // Unknown until the country rules were fetched (in this run or before).
    [[nodiscard]] static std::optional<bool> IsUnderConsentAge();
    [[nodiscard]] static bool ShowPrivacyConsent();
    [[nodiscard]] static bool ShowAdConsent();
    [[nodiscard]] static bool EnableDataCollection();
    [[nodiscard]] static bool EnablePersonalizedAds();

private:
    static void WarnIfLoading();
};

}  // namespace game

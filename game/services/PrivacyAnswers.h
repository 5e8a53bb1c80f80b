#pragma once
// The privacy answers the services follow, read in one place. Until the
// privacy rules are part of the game, data collection stays off and the
// consent age is unknown, as for a player who has answered nothing yet.
#include <optional>

namespace game {

class PrivacyAnswers {
public:
    // Whether analytics and crash reports may be collected.
    [[nodiscard]] static bool EnableDataCollection();
    // Whether the player is under the age of consent; nullopt while unknown.
    [[nodiscard]] static std::optional<bool> IsUnderConsentAge();
    // Ads: whether requests are child-directed (true while no age is known),
    // and whether they may be personalised (never while consent is unknown).
    [[nodiscard]] static bool IsUnderAgeForCoppa();
    [[nodiscard]] static bool EnablePersonalizedAds();

    // Tests: answer these instead; nullopt: back to the real answers.
    struct Answers {
        bool enableDataCollection = false;
        std::optional<bool> underConsentAge;
        bool underAgeForCoppa = true;
        bool enablePersonalizedAds = false;
    };
    static void SetForTests(std::optional<Answers> answers);
};

}  // namespace game

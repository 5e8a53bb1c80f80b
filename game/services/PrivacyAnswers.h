#pragma once
// The privacy answers the services follow, read in one place. The privacy
// rules sit on a higher floor, so the executable hands them over as a source;
// without one, data collection stays off and the consent age is unknown, as
// for a player who has answered nothing yet.
#include <functional>
#include <optional>

namespace game {

class PrivacyAnswers {
public:
    // Whether analytics and crash reports may be collected.
    [[nodiscard]] static bool EnableDataCollection();
    // Whether the player is under the age of consent; nullopt while unknown.
    [[nodiscard]] static std::optional<bool> IsUnderConsentAge();

    // Where the answers come from (the executable: PrivacyManager).
    struct Source {
        std::function<bool()> enableDataCollection;
        std::function<std::optional<bool>()> isUnderConsentAge;
    };
    static void SetSource(Source source);

    // Tests: answer these instead; nullopt: back to the source.
    struct Answers {
        bool enableDataCollection = false;
        std::optional<bool> underConsentAge;
    };
    static void SetForTests(std::optional<Answers> answers);
};

}  // namespace game

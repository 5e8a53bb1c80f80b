#pragma once
// The privacy answers the services follow, read in one place. The privacy
// rules sit on a higher floor, so the executable fills the slot with an
// object that reads them; with none, data collection stays off and the
// consent age is unknown, as for a player who has answered nothing yet.
#include <optional>

#include "game/core/SingleInstance.h"

namespace game {

class IPrivacyAnswers {
public:
    virtual ~IPrivacyAnswers() = default;
    [[nodiscard]] virtual bool EnableDataCollection() const = 0;
    [[nodiscard]] virtual std::optional<bool> IsUnderConsentAge() const = 0;
};

class PrivacyAnswers : public SingleInstance<IPrivacyAnswers> {
public:
    // Whether analytics and crash reports may be collected.
    [[nodiscard]] static bool EnableDataCollection();
    // Whether the player is under the age of consent; nullopt while unknown.
    [[nodiscard]] static std::optional<bool> IsUnderConsentAge();
};

// Answers that do not change (benchmarks, tests): they hold the slot while they live.
class FixedPrivacyAnswers : public IPrivacyAnswers {
public:
    FixedPrivacyAnswers(bool enableDataCollection, std::optional<bool> underConsentAge);
    ~FixedPrivacyAnswers() override;
    FixedPrivacyAnswers(const FixedPrivacyAnswers&) = delete;
    FixedPrivacyAnswers& operator=(const FixedPrivacyAnswers&) = delete;

    [[nodiscard]] bool EnableDataCollection() const override { return enableDataCollection; }
    [[nodiscard]] std::optional<bool> IsUnderConsentAge() const override { return underConsentAge; }

    bool enableDataCollection;
    std::optional<bool> underConsentAge;
};

}  // namespace game

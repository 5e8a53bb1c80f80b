/*
 * Answers the privacy questions through whichever object holds the slot, and checks for an empty
 * slot on every read. The fixed answers claim the slot when built and release it when destroyed.
 */
#include "game/services/PrivacyAnswers.h"

namespace game {

bool PrivacyAnswers::EnableDataCollection() {
    const IPrivacyAnswers* answers = Instance();
    return answers != nullptr && answers->EnableDataCollection();
}

std::optional<bool> PrivacyAnswers::IsUnderConsentAge() {
    const IPrivacyAnswers* answers = Instance();
    return answers != nullptr ? answers->IsUnderConsentAge() : std::nullopt;
}

FixedPrivacyAnswers::FixedPrivacyAnswers(bool enable, std::optional<bool> underAge)
    : enableDataCollection(enable), underConsentAge(underAge) {
    // Claimed only after both fields are set, so a reader going through the slot never finds them
    // unset.
    PrivacyAnswers::Claim(*this);
}

FixedPrivacyAnswers::~FixedPrivacyAnswers() { PrivacyAnswers::Release(*this); }

}  // namespace game

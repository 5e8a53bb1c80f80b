#include "game/services/PrivacyAnswers.h"

namespace game {
namespace {

std::optional<PrivacyAnswers::Answers>& Override() {
    static std::optional<PrivacyAnswers::Answers> answers;
    return answers;
}

}  // namespace

bool PrivacyAnswers::EnableDataCollection() {
    if (Override()) return Override()->enableDataCollection;
    return false;  // PrivacyManager::EnableDataCollection() once the privacy rules land
}

std::optional<bool> PrivacyAnswers::IsUnderConsentAge() {
    if (Override()) return Override()->underConsentAge;
    return std::nullopt;  // PrivacyManager::IsUnderConsentAge() once the privacy rules land
}

bool PrivacyAnswers::IsUnderAgeForCoppa() {
    if (Override()) return Override()->underAgeForCoppa;
    return true;  // PrivacyManager::IsUnderAgeForCoppa() once the privacy rules land
}

bool PrivacyAnswers::EnablePersonalizedAds() {
    if (Override()) return Override()->enablePersonalizedAds;
    return false;  // PrivacyManager::EnablePersonalizedAds() once the privacy rules land
}

void PrivacyAnswers::SetForTests(std::optional<Answers> answers) { Override() = answers; }

}  // namespace game

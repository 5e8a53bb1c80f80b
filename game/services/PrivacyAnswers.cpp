/*
 * Answers the two privacy questions from a test override if one is set, otherwise by asking the
 * source anew each time, so changed answers are seen at once.
 */
#include "game/services/PrivacyAnswers.h"

namespace game {
namespace {

std::optional<PrivacyAnswers::Answers>& Override() {
    static std::optional<PrivacyAnswers::Answers> answers;
    return answers;
}

PrivacyAnswers::Source& CurrentSource() {
    static PrivacyAnswers::Source source;
    return source;
}

}  // namespace

bool PrivacyAnswers::EnableDataCollection() {
    if (Override()) return Override()->enableDataCollection;
    const auto& ask = CurrentSource().enableDataCollection;
    return ask ? ask() : false;
}

std::optional<bool> PrivacyAnswers::IsUnderConsentAge() {
    // An override replaces both answers together: its unset consent age means unknown and does not
    // fall through to the source.
    if (Override()) return Override()->underConsentAge;
    const auto& ask = CurrentSource().isUnderConsentAge;
    return ask ? ask() : std::nullopt;
}

void PrivacyAnswers::SetSource(Source source) { CurrentSource() = std::move(source); }

void PrivacyAnswers::SetForTests(std::optional<Answers> answers) { Override() = answers; }

}  // namespace game

#pragma once
// Crash reports: the collection switch (by the privacy answers), the
// fatal-signal report, and failed cloud-save operations as non-fatal errors.
#include <string>
#include <string_view>

namespace game {

class Crashlytics {
public:
    // Once during start-up, after the services' start: switches collection,
    // installs the fatal-signal report and sends reports kept from earlier runs.
    static void Initialize();
    // In the background: the log lines "Error code: " + codeName and `message`,
    // then a non-fatal error "CloudSaveError - " + operation.
    static void CloudSaveError(std::string_view operation, std::string_view codeName, std::string message);
};

}  // namespace game

/*
 * Applies the privacy answer to crash collection and passes cloud-save failures to the crash
 * reporter on the services' thread. Initialize does nothing until FirebaseHelper reports success,
 * and it reads the answer once, so a later change of answer has no effect here until it is called
 * again.
 */
#include "game/services/Crashlytics.h"

#include "game/core/Dev.h"
#include "game/services/FirebaseHelper.h"
#include "game/services/HostedServices.h"
#include "game/services/PrivacyAnswers.h"
#include "platform/appservices/CrashReporter.h"
#include "platform/appservices/FatalSignalHandler.h"
#include "platform/appservices/SdkWorker.h"

namespace game {

void Crashlytics::Initialize() {
    if (!FirebaseHelper::Initialized()) {
        Dev::Log("Crashlytics cannot be enabled before Firebase is initialized");
        return;
    }
    const bool enabled = PrivacyAnswers::EnableDataCollection();
    platform::CrashReporter* reporter = HostedServices::Crashes();
    if (reporter != nullptr) reporter->SetCollectionEnabled(enabled);
    if (enabled) platform::FatalSignalHandler::Install(HostedServices::CrashFolder(), HostedServices::BuildText());
    // Called for a refusal too, so the handler's switch follows the answer even when Install was
    // skipped.
    platform::FatalSignalHandler::SetEnabled(enabled);
    if (enabled && reporter != nullptr) platform::SdkWorker::Run([reporter] { reporter->SendPending(); });
}

void Crashlytics::CloudSaveError(std::string_view operation, std::string_view codeName, std::string message) {
    platform::CrashReporter* reporter = HostedServices::Crashes();
    if (reporter == nullptr) return;
    // The views may point at text that is gone by the time the task runs, so owned strings are
    // built now, on the calling thread.
    platform::SdkWorker::Run([reporter, code = "Error code: " + std::string(codeName), message = std::move(message),
                              error = "CloudSaveError - " + std::string(operation)]() mutable {
        reporter->Log(std::move(code));
        reporter->Log(std::move(message));
        reporter->RecordNonFatal(error);
    });
}

}  // namespace game

/*
 * Checks that a cloud-save error ends up as one report file when the player's answers allow
 * collection and as none when they don't, and that initializing crash reporting before the hosted
 * services have started logs a refusal. The answers are set before the services start, then
 * reporting is initialized, the error raised and the background work settled before the files are
 * counted.
 */
#include "game/services/Crashlytics.h"

#include <gtest/gtest.h>

#include "platform/appservices/CrashReporter.h"
#include "platform/appservices/FatalSignalHandler.h"
#include "tests/services/ServicesFixture.h"

namespace {

using nlohmann::json;

class CrashlyticsTest : public testservices::ServicesTest {};

TEST_F(CrashlyticsTest, CloudSaveErrorsBecomeNonFatalReportsWhenAllowed) {
    struct Case {
        bool allowed;
        std::size_t reports;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        ResetServices();
        // Reports are files on disk, so emptying the folder makes the counts of 0 and 1 belong to
        // this pass alone.
        std::filesystem::remove_all(game::HostedServices::CrashFolder());
        AllowCollection(c.allowed);
        StartServices();
        game::Crashlytics::Initialize();
        game::Crashlytics::CloudSaveError("SYNC", "TIMEOUT", "the slot did not answer");
        Settle();
        const auto reports = game::HostedServices::Crashes()->Reports();
        ASSERT_EQ(reports.size(), c.reports) << "allowed: " << c.allowed;
        // With collection refused there is no file to open, and reports[0] would read past an
        // empty list.
        if (reports.empty()) continue;
        std::ifstream in(reports[0]);
        const json report = json::parse(in);
        EXPECT_EQ(report["message"], "CloudSaveError - SYNC");
        EXPECT_EQ(report["log"], (json{"Error code: TIMEOUT", "the slot did not answer"}));
        EXPECT_EQ(report["build"], game::HostedServices::BuildText());
    }
    // Signal handlers belong to the whole process, so one left installed would outlast this test.
    platform::FatalSignalHandler::Uninstall();
}

TEST_F(CrashlyticsTest, NotBeforeTheServicesStarted) {
    AllowCollection(true);
    game::Crashlytics::Initialize();
    EXPECT_TRUE(HasLine("Crashlytics cannot be enabled before Firebase is initialized"));
}

}  // namespace

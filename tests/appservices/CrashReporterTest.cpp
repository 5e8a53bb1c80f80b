/*
 * Checks how crash reports are written to a folder, limited in number, and sent. The reporter
 * collects log lines, puts them into the next non-fatal report, and keeps each report as a file
 * until a server accepts it. The tests read those files back as JSON, or count what a local server
 * received. Collection has to be switched on first: while it is off, nothing is recorded or sent.
 */
#include "platform/appservices/CrashReporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/LocalHttpServer.h"
#include "tests/support/Process.h"

namespace {

using platform::CrashReporter;
using platform::CrashReporterOptions;
using testsupport::LocalHttpServer;
using Reply = LocalHttpServer::Reply;
using nlohmann::json;

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::MakeTempDir("laneloop-crash"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    CrashReporterOptions Options(const std::string& url = {}) {
        CrashReporterOptions o;
        o.folder = dir_;
        o.url = url;
        o.build = "Laneloop test";
        // Both limits are small so that a handful of calls goes past them.
        o.maxLogLines = 3;
        o.maxKeptReports = 4;
        o.timeoutSeconds = 2;
        return o;
    }
    static std::string Read(const std::filesystem::path& p) {
        // A file that cannot be opened gives an empty string, on which the JSON parser then
        // throws.
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
};

TEST_F(CrashReporterTest, NonFatalReportsCarryTheirRecentLogLines) {
    CrashReporter reporter(Options());
    reporter.Log("ignored while off");
    reporter.RecordNonFatal("ignored while off");
    EXPECT_TRUE(reporter.Reports().empty()) << "nothing is recorded while collection is off";

    reporter.SetCollectionEnabled(true);
    // Four lines against a limit of three: "one" is pushed out and the other three stay in order.
    for (const char* line : {"one", "two", "Error code: TIMEOUT", "the slot could not be opened"}) reporter.Log(line);
    reporter.RecordNonFatal("CloudSaveError - SYNC");
    const auto reports = reporter.Reports();
    ASSERT_EQ(reports.size(), 1u);
    const json report = json::parse(Read(reports[0]));
    EXPECT_EQ(report["type"], "non-fatal");
    EXPECT_EQ(report["message"], "CloudSaveError - SYNC");
    EXPECT_EQ(report["build"], "Laneloop test");
    EXPECT_EQ(report["log"], (json{"two", "Error code: TIMEOUT", "the slot could not be opened"}))
        << "the newest lines, bounded";

    reporter.RecordNonFatal("second");
    // The newer report comes second in the list. Its log is empty because the first report used up
    // the collected lines.
    EXPECT_EQ(json::parse(Read(reporter.Reports()[1]))["log"], json::array()) << "lines go with one report";
    // With the two from before, this makes eight reports against a limit of four.
    for (int i = 0; i < 6; ++i) reporter.RecordNonFatal("more");
    EXPECT_EQ(reporter.Reports().size(), 4u) << "kept reports are bounded";
}

TEST_F(CrashReporterTest, ReportsAreSentWhenAllowedAndKeptOtherwise) {
    LocalHttpServer server([](const LocalHttpServer::Request&) { return Reply{.status = 503}; });
    CrashReporter reporter(Options(server.BaseUrl() + "/crashes"));
    reporter.SetCollectionEnabled(true);
    // Puts a fatal report in place by hand, as a crash in an earlier run would have left it. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // reporter looks.
    std::ofstream(dir_ / "fatal-1-2.txt") << "Laneloop crash report\nsignal: 11 (SIGSEGV)\n";
    reporter.RecordNonFatal("CloudSaveError - SAVE");
    EXPECT_EQ(reporter.Reports().size(), 2u) << "kept while the server fails";

    server.SetHandler([](const LocalHttpServer::Request&) { return Reply{.status = 200}; });
    // The server would now accept the reports, so only the switch can be what holds them back.
    reporter.SetCollectionEnabled(false);
    reporter.SendPending();
    EXPECT_EQ(reporter.Reports().size(), 2u) << "nothing is sent while collection is off";

    reporter.SetCollectionEnabled(true);
    // The folder is checked right after the call, so sending has to be finished when it returns.
    reporter.SendPending();
    EXPECT_TRUE(reporter.Reports().empty());
    std::vector<std::string> types;
    for (const auto& r : server.Requests()) {
        if (r.method == "POST" && r.path == "/crashes") types.push_back(json::parse(r.body)["type"]);
    }
    std::sort(types.begin(), types.end());
    // The failing attempt posted the fatal report and stopped there, which is why the non-fatal
    // one was posted just once: fatal twice, non-fatal once.
    EXPECT_EQ(std::count(types.begin(), types.end(), "fatal"), 2) << "tried once while failing, then sent";
    EXPECT_EQ(std::count(types.begin(), types.end(), "non-fatal"), 1);
}

}  // namespace

/*
 * Crashes forked copies of the test process and reads the report that the fatal signal handler
 * leaves behind. The child installs the handler, switches it on or off and raises the signal; the
 * parent waits for it to die and then lists the folder. Both the cause of death and the files
 * count, since the handler must write its report and still let the signal end the process.
 */
#include "platform/appservices/FatalSignalHandler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/Process.h"

namespace {

using platform::FatalSignalHandler;

// The handler runs in a forked child, which dies of the signal; the test reads what it left.
struct ChildResult {
    // Stays 0 when the child exited normally, which no expected signal matches.
    int signal = 0;
    std::vector<std::filesystem::path> reports;
};

ChildResult CrashChild(const std::filesystem::path& folder, int sig, bool enabled) {
    const pid_t pid = fork();
    if (pid == 0) {
        FatalSignalHandler::Install(folder, "Laneloop 9.9 (test)");
        FatalSignalHandler::SetEnabled(enabled);
        raise(sig);
        // Ends the child at once if the signal did not kill it; returning would run the rest of
        // the test program a second time.
        _exit(0);  // not reached
    }
    int status = 0;
    // Waiting first means the child is gone before the folder is read, so the report is as
    // complete as it will get.
    waitpid(pid, &status, 0);
    ChildResult result;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) result.reports.push_back(e.path());
    return result;
}

TEST(FatalSignal, TheDyingProcessLeavesAReadableReport) {
    struct Case {
        int sig;
        const char* name;
    };
    const Case cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}, {SIGBUS, "SIGBUS"}};
    for (const auto& c : cases) {
        // A new folder for each signal keeps the expected count at exactly one report.
        const std::filesystem::path folder = testsupport::MakeTempDir("laneloop-fatal");
        const ChildResult child = CrashChild(folder, c.sig, true);
        EXPECT_EQ(child.signal, c.sig) << c.name << ": the signal still ends the process";
        ASSERT_EQ(child.reports.size(), 1u) << c.name;
        EXPECT_TRUE(child.reports[0].filename().string().starts_with("fatal-")) << c.name;
        std::ifstream in(child.reports[0]);
        std::stringstream text;
        text << in.rdbuf();
        const std::string report = text.str();
        EXPECT_NE(report.find("Laneloop crash report"), std::string::npos) << report;
        EXPECT_NE(report.find("signal: " + std::to_string(c.sig) + " (" + c.name + ")"), std::string::npos) << report;
        EXPECT_NE(report.find("build: Laneloop 9.9 (test)"), std::string::npos) << report;
        // The position also limits the searches for a slash, an offset and a build id to the
        // frames, so a slash earlier in the report does not matter.
        const auto bt = report.find("backtrace:\n");
        ASSERT_NE(bt, std::string::npos) << report;
        EXPECT_GT(report.size(), bt + 12) << "at least one frame";
        // Frames name their module and offset; no path (a home install's path holds the user's name).
        EXPECT_EQ(report.find('/', bt), std::string::npos) << report;
        EXPECT_NE(report.find("#0 "), std::string::npos) << report;
        EXPECT_NE(report.find("+0x", bt), std::string::npos) << report;
        EXPECT_NE(report.find(" build-id ", bt), std::string::npos) << report;
        std::filesystem::remove_all(folder);
    }
}

TEST(FatalSignal, NothingIsWrittenWhileCollectionIsOff) {
    const std::filesystem::path folder = testsupport::MakeTempDir("laneloop-fatal");
    const ChildResult child = CrashChild(folder, SIGSEGV, false);
    // Turning collection off suppresses the report but must not swallow the signal.
    EXPECT_EQ(child.signal, SIGSEGV);
    EXPECT_TRUE(child.reports.empty());
    std::filesystem::remove_all(folder);
}

}  // namespace

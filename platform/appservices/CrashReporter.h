#pragma once
// The crash-report half of the hosted services. Non-fatal errors are written
// as small JSON reports (message, the recent log lines, build, time) to the
// crash folder of the data folder; fatal signals are written there by
// FatalSignalHandler. Reports are posted to a configured address when
// collection is on, and removed once the server took them; otherwise they
// stay in the folder for the player. While collection is off nothing new is
// recorded.
//
// Log and RecordNonFatal may be called from any thread; RecordNonFatal and
// SendPending touch the disk and the network: call them on a worker.
#include <atomic>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct CrashReporterOptions {
    std::filesystem::path folder;  // the crash folder
    std::string url;               // empty: reports are kept
    std::string build;             // version text written into reports
    std::size_t maxLogLines = 64;
    std::size_t maxKeptReports = 50;
    double timeoutSeconds = 10;
};

class CrashReporter {
public:
    explicit CrashReporter(CrashReporterOptions options);

    void SetCollectionEnabled(bool enabled);
    [[nodiscard]] bool CollectionEnabled() const { return enabled_.load(); }

    // A line attached to the next report.
    void Log(std::string line);
    // Writes a non-fatal report and, when allowed, sends what is pending.
    void RecordNonFatal(const std::string& message);
    // Posts every kept report (when collection is on and an address is set); removes the ones taken.
    void SendPending();

    [[nodiscard]] std::vector<std::filesystem::path> Reports() const;
    [[nodiscard]] const CrashReporterOptions& Options() const { return options_; }

private:
    void DropOldest();

    const CrashReporterOptions options_;
    std::atomic<bool> enabled_{false};
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    unsigned sequence_ = 0;
};

}  // namespace platform

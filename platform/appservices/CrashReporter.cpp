/*
 * Keeps recent log lines in memory, turns non-fatal errors into JSON files, and posts the kept
 * files, deleting those the server accepts. RecordNonFatal drives the whole path: it writes a
 * report, trims the folder, then sends. The folder itself is the queue, so reports left by an
 * earlier run, fatal text files included, go out with a later send. The mutex covers the log lines
 * and the sequence number, not the disk or network work.
 */
#include "platform/appservices/CrashReporter.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/net/Http.h"
#include "platform/appservices/ServiceFiles.h"

namespace platform {
namespace {

constexpr std::size_t MaxReportBytes = 256 * 1024;

// Prefix and extension must match as a pair: nonfatal-1700-3.json counts, fatal-1700-3.json does
// not. Other files in the folder are neither sent nor deleted.
bool IsReport(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return (name.starts_with("nonfatal-") && path.extension() == ".json") ||
           (name.starts_with("fatal-") && path.extension() == ".txt");
}

}  // namespace

CrashReporter::CrashReporter(CrashReporterOptions options) : options_(std::move(options)) {}

void CrashReporter::SetCollectionEnabled(bool enabled) { enabled_.store(enabled); }

void CrashReporter::Log(std::string line) {
    if (!enabled_.load()) return;
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    while (lines_.size() > options_.maxLogLines) lines_.pop_front();
}

void CrashReporter::RecordNonFatal(const std::string& message) {
    if (!enabled_.load()) return;
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    nlohmann::json report;
    report["type"] = "non-fatal";
    report["message"] = message;
    report["build"] = options_.build;
    report["at"] = ms;
    unsigned seq = 0;
    {
        std::lock_guard lock(mutex_);
        report["log"] = std::vector<std::string>(lines_.begin(), lines_.end());
        lines_.clear();
        // The number keeps file names apart when two reports fall in the same millisecond. Sharing
        // one lock with the log copy puts each line in one report at most.
        seq = ++sequence_;
    }
    const auto path = options_.folder / ("nonfatal-" + std::to_string(ms) + "-" + std::to_string(seq) + ".json");
    ServiceFiles::Replace(path, report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
    DropOldest();
    SendPending();
}

std::vector<std::filesystem::path> CrashReporter::Reports() const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(options_.folder, ec)) {
        if (entry.is_regular_file(ec) && IsReport(entry.path())) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void CrashReporter::DropOldest() {
    auto reports = Reports();
    // Oldest first by modification time; the name breaks ties.
    std::error_code ec;
    std::sort(reports.begin(), reports.end(), [&](const auto& a, const auto& b) {
        const auto ta = std::filesystem::last_write_time(a, ec);
        const auto tb = std::filesystem::last_write_time(b, ec);
        return ta != tb ? ta < tb : a < b;
    });
    // With 53 reports and a limit of 50, i + 50 < 53 holds for 0, 1 and 2, so the three oldest go.
    // Adding on the left avoids the unsigned wrap of a subtraction when there are fewer reports
    // than the limit.
    for (std::size_t i = 0; i + options_.maxKeptReports < reports.size(); ++i) std::filesystem::remove(reports[i], ec);
}

void CrashReporter::SendPending() {
    if (!enabled_.load() || options_.url.empty()) return;
    for (const auto& path : Reports()) {
        const auto bytes = ServiceFiles::Read(path, MaxReportBytes);
        std::error_code ec;
        if (!bytes) {
            std::filesystem::remove(path, ec);  // unreadable or oversized: it would block the rest for ever
            continue;
        }
        engine::net::HttpRequest request;
        request.method = "POST";
        request.url = options_.url;
        request.timeoutSeconds = options_.timeoutSeconds;
        if (path.extension() == ".json") {
            request.headers.push_back({"Content-Type", "application/json"});
            request.body = *bytes;
        } else {
            // Fatal reports are plain text, so they travel inside a JSON object. Bytes that are
            // not valid UTF-8 are replaced, where a default dump would throw.
            nlohmann::json wrapped;
            wrapped["type"] = "fatal";
            wrapped["report"] = *bytes;
            request.headers.push_back({"Content-Type", "application/json"});
            request.body = wrapped.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        const auto response = engine::net::Perform(request);
        if (!response.Ok()) return;  // offline or refused: keep them for the next start
        std::filesystem::remove(path, ec);
    }
}

}  // namespace platform

/*
 * Takes events and user properties from any thread and lets one background thread write them to a
 * queue file and post them. Callers append items to a list under the mutex; the loop swaps that
 * list out, writes it with the lock released, then posts batches while collection is on and an
 * address is set. Only the sender thread changes the file, the line count and the retry times, so
 * those need no lock. Lines that were not posted stay in the file and are counted again at the
 * next start.
 */
#include "platform/appservices/AnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/net/Http.h"
#include "platform/appservices/ServiceFiles.h"

namespace platform {
namespace {

// Wall-clock time, because it is written into the lines; the retry schedule uses the steady clock,
// which clock changes do not move.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Accepts exactly 32 lowercase hex digits. Loop treats anything else in the id file as no id, so
// the next written line makes a new one.
bool ValidId(const std::string& id) {
    if (id.size() != 32) return false;
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The queue is trimmed to a few thousand short lines; far beyond is not our queue.
constexpr std::size_t MaxQueueBytes = std::size_t{16} << 20;

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    const engine::FileRead read = engine::SafeFile::Read(path, MaxQueueBytes, engine::Links::Refuse);
    if (!read.Ok()) {
        if (read.Result != engine::FileRead::Status::Missing) {
            // Not a queue we wrote (a link, a device, a huge file): set aside, never read through.
            engine::Log::Warning("Analytics: the queue is dropped: " + read.Error);
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
        return lines;
    }
    // Empty lines are skipped and a last line without a newline still counts: "a\n\nb" gives "a"
    // and "b".
    std::string_view text = read.Bytes;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!line.empty()) lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Appends to the queue without following a link planted in its place.
engine::UniqueFd OpenQueueForAppend(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // O_NONBLOCK keeps the open from hanging on a pipe, and the fstat check below then turns away
    // whatever is not a regular file.
    engine::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
    struct stat info {};
    if (fd.Valid() && (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))) fd.Reset();
    return fd;
}

// Joins the half-open range from..to. Each line ends in a newline, so a later append starts on a
// line of its own.
std::string Join(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        out += lines[i];
        out += '\n';
    }
    return out;
}

// A refusal that a retry cannot mend: drop the batch rather than block the queue for ever.
bool RefusedForGood(long status) { return status >= 400 && status < 500 && status != 408 && status != 429; }

}  // namespace

AnalyticsService::AnalyticsService(AnalyticsOptions options) : options_(std::move(options)) { Start(); }

AnalyticsService::~AnalyticsService() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the sender cannot miss it between testing stop_ and going to
        // sleep.
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void AnalyticsService::Start() {
    // Set before the thread exists, so a Flush right after construction waits for the first pass
    // of the loop.
    working_ = true;  // until the sender has loaded its state
    thread_ = std::thread([this] { Loop(); });
}

void AnalyticsService::SetCollectionEnabled(bool enabled) {
    enabled_.store(enabled);
    wake_.notify_all();
}

void AnalyticsService::Hand(Item item) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(item));
    }
    wake_.notify_one();
}

void AnalyticsService::LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) {
    if (!enabled_.load(std::memory_order_relaxed)) return;
    Item item;
    item.kind = Item::Kind::Event;
    item.name = std::move(name);
    item.parameters = std::move(parameters);
    item.timeMs = NowMs();
    Hand(std::move(item));
}

void AnalyticsService::SetUserProperty(std::string name, std::string value) {
    if (!enabled_.load(std::memory_order_relaxed)) return;
    Item item;
    item.kind = Item::Kind::Property;
    item.name = std::move(name);
    item.value = std::move(value);
    item.timeMs = NowMs();
    Hand(std::move(item));
}

// Works with collection off too. The reset travels in the same list as the events, so lines handed
// over before it are erased and later ones are written under the new id.
void AnalyticsService::ResetData() {
    Item item;
    item.kind = Item::Kind::Reset;
    Hand(std::move(item));
}

void AnalyticsService::Flush() {
    std::unique_lock lock(mutex_);
    // An empty list is not enough: the sender may have swapped the items out and still be writing
    // them, which working_ shows.
    idle_.wait(lock, [this] { return pending_.empty() && !working_; });
}

std::vector<std::string> AnalyticsService::QueuedLines() const { return ReadLines(QueuePath()); }

std::string AnalyticsService::AnalyticsId() const {
    std::lock_guard lock(mutex_);
    return id_;
}

void AnalyticsService::Loop() {
    // Nothing is created before the first line: while collection stays off, nothing is stored.
    std::string id = ServiceFiles::Read(options_.folder / IdFileName, 64).value_or("");
    if (!ValidId(id)) id.clear();
    queued_ = ReadLines(QueuePath()).size();

    std::unique_lock lock(mutex_);
    id_ = id;
    for (;;) {
        // Pending items come before the stop check and before sending, so shutdown still writes
        // what was handed over.
        if (!pending_.empty()) {
            std::vector<Item> items;
            items.swap(pending_);
            lock.unlock();
            Write(items);
            lock.lock();
            continue;
        }
        if (stop_) break;
        // After a failed post canSend stays true while nextAttempt_ lies ahead; the loop then
        // counts as idle and sleeps until that time.
        const bool canSend = !options_.url.empty() && queued_ > 0 && enabled_.load();
        if (canSend && std::chrono::steady_clock::now() >= nextAttempt_) {
            lock.unlock();
            const bool left = SendBatch();
            if (left) {
                retry_ = std::chrono::milliseconds(0);
                nextAttempt_ = {};
            } else {
                // With the default options the waits are 2 s, 4 s, 8 s and so on up to 512 s, then
                // 10 minutes each time.
                retry_ = retry_.count() == 0 ? options_.firstRetry : std::min(retry_ * 2, options_.maxRetry);
                nextAttempt_ = std::chrono::steady_clock::now() + retry_;
            }
            lock.lock();
            continue;
        }
        working_ = false;
        idle_.notify_all();
        // Idle: sleep until something is handed over, or until the next retry is due.
        if (canSend) {
            wake_.wait_until(lock, nextAttempt_);
        } else {
            wake_.wait(lock);
        }
        // Any wake-up, even a spurious one, goes back to the top, where all conditions are tested
        // again.
        working_ = true;
    }
    working_ = false;
    idle_.notify_all();
}

std::string AnalyticsService::EnsureId() {
    {
        std::lock_guard lock(mutex_);
        if (!id_.empty()) return id_;
    }
    // The file is written without the lock. Only the sender thread assigns id_, so it cannot
    // change between the check above and the assignment below.
    std::string fresh = ServiceFiles::RandomId();
    ServiceFiles::Replace(options_.folder / IdFileName, fresh);  // makes the folder too
    std::lock_guard lock(mutex_);
    id_ = fresh;
    return fresh;
}

void AnalyticsService::Write(std::vector<Item>& items) {
    engine::UniqueFd out;
    std::string error;
    for (Item& item : items) {
        if (item.kind == Item::Kind::Reset) {
            // The descriptor must be closed first: it would still point at the removed file, and
            // later items of this batch would be lost with it.
            out.Reset();
            std::error_code ec;
            std::filesystem::remove(QueuePath(), ec);
            queued_ = 0;
            retry_ = std::chrono::milliseconds(0);
            nextAttempt_ = {};
            std::string fresh = ServiceFiles::RandomId();
            ServiceFiles::Replace(options_.folder / IdFileName, fresh);
            std::lock_guard lock(mutex_);
            id_ = std::move(fresh);
            continue;
        }
        nlohmann::json line;
        line["id"] = EnsureId();
        line["at"] = item.timeMs;
        if (item.kind == Item::Kind::Event) {
            line["event"] = item.name;
            nlohmann::json params = nlohmann::json::object();
            // The parameters become members of one JSON object, so when a name occurs twice the
            // last value stays.
            for (const auto& p : item.parameters) {
                if (const auto* i = std::get_if<std::int64_t>(&p.value)) {
                    params[p.name] = *i;
                } else {
                    params[p.name] = std::get<std::string>(p.value);
                }
            }
            line["params"] = std::move(params);
        } else {
            line["user_property"] = item.name;
            line["value"] = item.value;
        }
        // Opened on the first line that needs it and shared by the rest of the batch; after a
        // reset it is opened anew.
        if (!out.Valid()) out = OpenQueueForAppend(QueuePath());
        if (!out.Valid()) {
            engine::Log::Warning("Analytics: cannot write the queue " + QueuePath().string());
            continue;
        }
        // Invalid UTF-8 from a caller is replaced, never allowed to throw here.
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
        if (engine::SafeFile::WriteAll(out.Get(), text, QueuePath(), error)) ++queued_;
    }
    out.Reset();
    if (queued_ > options_.maxQueuedLines) Trim();
}

void AnalyticsService::Trim() {
    const std::vector<std::string> lines = ReadLines(QueuePath());
    // Keep nine tenths of the bound, so the next lines do not rewrite the file again at once.
    const std::size_t keep = std::max<std::size_t>(1, options_.maxQueuedLines - options_.maxQueuedLines / 10);
    // Drops from the front, where the oldest lines are. With a bound of 5000, 5001 lines are cut
    // to the newest 4500.
    const std::size_t from = lines.size() > keep ? lines.size() - keep : 0;
    if (ServiceFiles::Replace(QueuePath(), Join(lines, from, lines.size()))) {
        queued_ = lines.size() - from;
    } else {
        queued_ = lines.size();
    }
}

bool AnalyticsService::SendBatch() {
    const std::vector<std::string> lines = ReadLines(QueuePath());
    queued_ = lines.size();
    if (lines.empty()) return true;
    const std::size_t count = std::min(lines.size(), options_.batchSize);
    // Each line is already a JSON object, so joining them with commas inside brackets gives a
    // valid array without parsing them.
    std::string body = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) body += ',';
        body += lines[i];
    }
    body += ']';

    engine::net::HttpRequest request;
    request.method = "POST";
    request.url = options_.url;
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = std::move(body);
    request.timeoutSeconds = options_.timeoutSeconds;
    const engine::net::HttpResponse response = engine::net::Perform(request);
    const bool sent = response.Ok();
    // A status counts as a refusal only if the exchange itself worked. A 404 drops the batch; a
    // 503, 408, 429 or network error keeps it for a retry.
    const bool refused = response.error == engine::net::HttpError::None && RefusedForGood(response.status);
    if (!sent && !refused) return false;
    if (refused) engine::Log::Warning("Analytics: batch refused by the server, dropped");
    // Appends happen on this same thread, so no line can have arrived since the file was read and
    // be lost in the rewrite.
    if (ServiceFiles::Replace(QueuePath(), Join(lines, count, lines.size()))) queued_ = lines.size() - count;
    return true;
}

}  // namespace platform

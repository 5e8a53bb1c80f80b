/*
 * Fetches a JSON object of settings from a file or over HTTP, keeps it in a cache file and serves
 * typed lookups from memory. A fetch runs wholly under fetchMutex_: it loads the cache once,
 * answers from it when it is recent enough, and otherwise reads the source, saves the cache and
 * activates the new map. Getters take only activeMutex_, just long enough to copy a shared
 * pointer, so a slow download doesn't hold them up.
 */
#include "platform/appservices/RemoteConfigService.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/JsonParse.h"
#include "engine/net/Http.h"
#include "platform/appservices/ServiceFiles.h"

namespace platform {
namespace {

constexpr std::size_t MaxCacheBytes = 1024 * 1024;

std::filesystem::path FilePath(const std::string& source) {
    std::string_view s = source;
    if (s.starts_with("file://")) {
        s.remove_prefix(7);
    } else if (s.starts_with("file:")) {
        s.remove_prefix(5);
    }
    return std::filesystem::path(std::string(s));
}

}  // namespace

RemoteConfigService::RemoteConfigService(RemoteConfigOptions options) : options_(std::move(options)) {}

bool RemoteConfigService::IsFileSource(const std::string& source) {
    return source.starts_with("file:") || source.find("://") == std::string::npos;
}

// Waits for a running fetch to finish, because FetchAndActivate holds the same mutex through its
// whole download.
void RemoteConfigService::SetMinimumFetchInterval(std::chrono::milliseconds interval) {
    std::lock_guard lock(fetchMutex_);
    minimumInterval_ = interval;
}

// Wall-clock time, because the stamp is saved and compared again in a later run, where a steady
// clock's reading could mean nothing.
std::int64_t RemoteConfigService::NowMs() const {
    const auto now = options_.clock ? options_.clock() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

std::shared_ptr<const RemoteConfigService::Values> RemoteConfigService::Parse(const std::string& body,
                                                                             std::string& error) {
    std::string why;
    const std::optional<nlohmann::json> doc = engine::JsonParse::Parse(body, why);
    if (!doc || !doc->is_object()) {
        error = "the configuration is not a JSON object";
        return nullptr;
    }
    auto values = std::make_shared<Values>();
    for (auto it = doc->begin(); it != doc->end(); ++it) (*values)[it.key()] = it.value();
    return values;
}

void RemoteConfigService::LoadCache() {
    // Set before the read, so a missing or damaged cache file is tried once per service object,
    // not on every fetch.
    cacheLoaded_ = true;
    // A cache that cannot be read counts as missing; the next fetch rewrites it.
    const auto bytes = ServiceFiles::Read(options_.cacheFile, MaxCacheBytes);
    if (!bytes) return;
    std::string why;
    const std::optional<nlohmann::json> parsed = engine::JsonParse::Parse(*bytes, why);
    if (!parsed || !parsed->is_object()) return;
    const nlohmann::json& doc = *parsed;
    const auto source = doc.find("source");
    const auto values = doc.find("values");
    const auto fetchedAt = doc.find("fetchedAt");
    if (source == doc.end() || !source->is_string() || values == doc.end() || !values->is_object() ||
        fetchedAt == doc.end() || !fetchedAt->is_number_integer()) {
        return;
    }
    Cache cache;
    cache.source = source->get<std::string>();
    if (const auto etag = doc.find("etag"); etag != doc.end() && etag->is_string()) cache.etag = etag->get<std::string>();
    cache.fetchedAtMs = fetchedAt->get<std::int64_t>();
    auto map = std::make_shared<Values>();
    for (auto it = values->begin(); it != values->end(); ++it) (*map)[it.key()] = it.value();
    cache.values = std::move(map);
    cache_ = std::move(cache);
}

void RemoteConfigService::SaveCache() const {
    nlohmann::json doc;
    doc["source"] = cache_.source;
    doc["etag"] = cache_.etag;
    doc["fetchedAt"] = cache_.fetchedAtMs;
    nlohmann::json values = nlohmann::json::object();
    if (cache_.values) {
        for (const auto& [key, value] : *cache_.values) values[key] = value;
    }
    doc["values"] = std::move(values);
    // With the replace handler, invalid UTF-8 becomes a replacement character where the default
    // would throw. A failed write doesn't fail the fetch: cache_ still holds the values for this
    // run.
    ServiceFiles::Replace(options_.cacheFile, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void RemoteConfigService::Activate(std::shared_ptr<const Values> values) {
    std::lock_guard lock(activeMutex_);
    active_ = std::move(values);
}

bool RemoteConfigService::FetchAndActivate(std::string& error) {
    std::lock_guard lock(fetchMutex_);
    if (!cacheLoaded_) LoadCache();
    if (options_.source.empty()) {
        error = "no remote configuration address is configured";
        return false;
    }
    // With an interval of 60000 and now at 1000000, a stamp of 950000 is answered from the cache
    // and one of 940000 is fetched again. A stamp in the future doesn't count as recent, and the
    // default interval of 0 always fetches.
    const std::int64_t now = NowMs();
    // Inside the minimum interval the cache answers, as the hosted service's own throttle would.
    // (Compared without subtracting the cached time: a damaged cache may hold any number.)
    if (cache_.values && cache_.source == options_.source && cache_.fetchedAtMs <= now &&
        cache_.fetchedAtMs > now - minimumInterval_.count()) {
        Activate(cache_.values);
        return true;
    }
    return IsFileSource(options_.source) ? FetchFile(error) : FetchHttp(error);
}

bool RemoteConfigService::FetchFile(std::string& error) {
    // A configured source file is configuration: it may be a link.
    const auto bytes = ServiceFiles::Read(FilePath(options_.source), options_.maxBodyBytes, engine::Links::Follow);
    if (!bytes) {
        error = "cannot read the configuration file (missing, unreadable or too large)";
        return false;
    }
    auto values = Parse(*bytes, error);
    if (!values) return false;
    // The cache and the getters share this one map; a file has no ETag, so that field is emptied.
    // Nothing is assigned until parsing succeeds, so a bad file leaves the earlier values active.
    cache_ = {options_.source, std::string(), NowMs(), values};
    SaveCache();
    Activate(std::move(values));
    return true;
}

bool RemoteConfigService::FetchHttp(std::string& error) {
    engine::net::HttpRequest request;
    request.url = options_.source;
    request.timeoutSeconds = options_.timeoutSeconds;
    request.connectTimeoutSeconds = std::min(5.0, options_.timeoutSeconds);
    request.maxBodyBytes = options_.maxBodyBytes;
    // An ETag only means something for the address that sent it. After a change of source the old
    // one isn't sent, and a 304 falls through to the status error.
    const bool haveCached = cache_.values && cache_.source == options_.source;
    if (haveCached && !cache_.etag.empty()) request.headers.push_back({"If-None-Match", cache_.etag});
    const engine::net::HttpResponse response = engine::net::Perform(request);
    if (response.error != engine::net::HttpError::None) {
        error = response.errorText.empty() ? "the request failed" : response.errorText;
        return false;
    }
    if (response.status == 304 && haveCached) {
        // Unchanged content restarts the minimum interval. Activating matters too, since after a
        // restart the cached values aren't active yet.
        cache_.fetchedAtMs = NowMs();
        SaveCache();
        Activate(cache_.values);
        return true;
    }
    if (response.status < 200 || response.status >= 300) {
        error = "HTTP status " + std::to_string(response.status);
        return false;
    }
    auto values = Parse(response.body, error);
    if (!values) return false;
    const std::string* etag = response.Header("ETag");
    cache_ = {options_.source, etag != nullptr ? *etag : std::string(), NowMs(), values};
    SaveCache();
    Activate(std::move(values));
    return true;
}

RemoteConfigService::ActiveValue RemoteConfigService::FindActive(const std::string& key, std::string& error) const {
    ActiveValue found;
    {
        std::lock_guard lock(activeMutex_);
        found.values = active_;
    }
    if (!found.values) {
        error = "no values are active";
        return found;
    }
    const auto it = found.values->find(key);
    if (it == found.values->end()) {
        error = "key not found";
        return found;
    }
    // Points into the map that found.values keeps alive, so the caller must hold the whole
    // ActiveValue while using it.
    found.value = &it->second;
    return found;
}

std::optional<std::int64_t> RemoteConfigService::GetInt64(const std::string& key, std::string& error) const {
    const ActiveValue found = FindActive(key, error);
    if (found.value == nullptr) return std::nullopt;
    const nlohmann::json& v = *found.value;
    // is_number_integer is true for unsigned values too, so those are left to the range check
    // below.
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<std::int64_t>(u);
        error = "value does not fit a 64-bit integer";
        return std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 2^63 is about 9.223e18, so the 9.2e18 limit keeps the cast within range; 3.0 gives 3,
        // 3.5 is refused.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18) return static_cast<std::int64_t>(d);
        error = "value is not an integer";
        return std::nullopt;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        std::int64_t out = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole text must be consumed: "42" gives 42, while "42x", " 42" and "+42" are
        // refused, as is a number too large for 64 bits.
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return out;
        error = "value is not a number";
        return std::nullopt;
    }
    error = "value is not a number";
    return std::nullopt;
}

std::optional<std::string> RemoteConfigService::GetString(const std::string& key, std::string& error) const {
    const ActiveValue found = FindActive(key, error);
    if (found.value == nullptr) return std::nullopt;
    const nlohmann::json& v = *found.value;
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null() || v.is_object() || v.is_array()) {
        error = "value is not a text";
        return std::nullopt;
    }
    // Numbers and booleans come back as their JSON text, such as "5" or "true"; strings were
    // returned above because dump would put quotes around them.
    return v.dump();
}

}  // namespace platform

/*
 * Builds the deployment settings from layers, each overriding the one before: the shipped JSON
 * file, an optional second file named by LANELOOP_CONFIG, then one environment variable per
 * setting. The Entries table drives the files and the environment alike, so a value is checked by
 * the same rule wherever it comes from. Refused values are reported as errors or warnings and
 * loading goes on, so one run collects all the problems it meets. The first call to Settings,
 * Errors or Warnings loads everything under a mutex, and later calls return the same object.
 */
#include "game/core/Deployment.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Paths.h"
#include "engine/core/SafeFile.h"
#include "engine/net/Http.h"

namespace game {
namespace {

// A deployment file is a few dozen settings.
constexpr std::size_t MaxFileBytes = 1024 * 1024;

// One configurable value: its key in the JSON files, its environment variable
// and how it is checked. Secrets are never echoed in messages.
struct Entry {
    const char* key;
    const char* env;
    // A pointer to member lets the same loop read and write whichever setting the row names; the
    // setting must be a std::string, numbers included.
    std::string DeploymentSettings::*member;
    bool (*valid)(const std::string&);
    const char* requirement;
    // Chooses the list a refusal goes to: errors when true, warnings when false.
    bool fatal;  // the game must not run without a valid value
    // A refused value keeps the default instead of becoming empty.
    bool keepDefault = false;
};

// The value to use when an entry's value is refused.
std::string Refused(const Entry& entry) {
    // The default comes from a freshly constructed DeploymentSettings, not from the value an
    // earlier layer had set.
    return entry.keepDefault ? DeploymentSettings{}.*entry.member : std::string();
}

// Numbers are taken as their JSON text ("800", "0.9").
std::optional<std::string> TextOf(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return value.dump();
    // Booleans, null, arrays and objects have no text, and ApplyFile refuses them. A key set to
    // null is therefore a refused value, not an absent one.
    return std::nullopt;
}

// Page addresses are checked when opened (only https:// is opened), so a bad one never stops the game.
bool AnyText(const std::string& /*value*/) { return true; }

// Adding a setting takes a row here and a string member in DeploymentSettings; ApplyFile and Load
// then pick it up. In the rows that use AnyText, a refusal can only come from a JSON value that is
// neither a string nor a number.
const Entry Entries[] = {
    {"AesSecretKey", "LANELOOP_AES_SECRET_KEY", &DeploymentSettings::AesSecretKey, &Deployment::IsValidAesSecretKey,
     "must be 16 ASCII characters", true},
    {"GeoBaseUrl", "LANELOOP_GEO_BASE_URL", &DeploymentSettings::GeoBaseUrl, &Deployment::IsValidServiceUrl,
     "must be an https:// address (http:// only to this machine), refused", false},
    {"GeoToken", "LANELOOP_GEO_TOKEN", &DeploymentSettings::GeoToken, &Deployment::IsValidGeoToken,
     "must be 8 printable ASCII characters, refused", false},
    {"TermsUrl", "LANELOOP_TERMS_URL", &DeploymentSettings::TermsUrl, &AnyText, "must be a text", false},
    {"PrivacyPolicyUrl", "LANELOOP_PRIVACY_POLICY_URL", &DeploymentSettings::PrivacyPolicyUrl, &AnyText, "must be a text", false},
    {"CloudHelpUrl", "LANELOOP_CLOUD_HELP_URL", &DeploymentSettings::CloudHelpUrl, &AnyText, "must be a text", false},
    {"GameDataHelpUrl", "LANELOOP_GAME_DATA_HELP_URL", &DeploymentSettings::GameDataHelpUrl, &AnyText, "must be a text", false},
    {"CloudService", "LANELOOP_CLOUD_SERVICE", &DeploymentSettings::CloudService, &Deployment::IsValidCloudService,
     "must be empty, dummy, folder:PATH or webdav:URL", true},
    {"CloudPlayerName", "LANELOOP_CLOUD_PLAYER_NAME", &DeploymentSettings::CloudPlayerName, &AnyText, "", false},
    {"CloudUser", "LANELOOP_CLOUD_USER", &DeploymentSettings::CloudUser, &AnyText, "", false},
    {"CloudPassword", "LANELOOP_CLOUD_PASSWORD", &DeploymentSettings::CloudPassword, &AnyText, "", false},
    {"CloudCredentialsFile", "LANELOOP_CLOUD_CREDENTIALS_FILE", &DeploymentSettings::CloudCredentialsFile, &AnyText,
     "", false},
    {"RemoteConfigUrl", "LANELOOP_REMOTE_CONFIG_URL", &DeploymentSettings::RemoteConfigUrl,
     &Deployment::IsValidConfigSource, "must be an https:// address, http:// to this machine, or a file", false},
    {"AnalyticsUrl", "LANELOOP_ANALYTICS_URL", &DeploymentSettings::AnalyticsUrl, &Deployment::IsValidServiceUrl,
     "must be an https:// address or http:// to this machine", false},
    {"CrashReportUrl", "LANELOOP_CRASH_REPORT_URL", &DeploymentSettings::CrashReportUrl,
     &Deployment::IsValidServiceUrl, "must be an https:// address or http:// to this machine", false},
    {"ReviewUrl", "LANELOOP_REVIEW_URL", &DeploymentSettings::ReviewUrl, &Deployment::IsValidServiceUrl,
     "must be an https:// address or http:// to this machine", false},
    // A bad ads value keeps its default: the game runs, ads as shipped.
    {"AdmobLevelAdId", "LANELOOP_ADMOB_LEVEL_AD_ID", &DeploymentSettings::AdmobLevelAdId, &Deployment::IsValidAdUnitId,
     "must be 1 to 100 letters, digits, '-', '_', '/' or '.'", false, true},
    {"AdmobRewardedAdId", "LANELOOP_ADMOB_REWARDED_AD_ID", &DeploymentSettings::AdmobRewardedAdId,
     &Deployment::IsValidAdUnitId, "must be 1 to 100 letters, digits, '-', '_', '/' or '.'", false, true},
    {"AdsSdk", "LANELOOP_ADS_SDK", &DeploymentSettings::AdsSdk, &Deployment::IsValidAdsSdk,
     "must be \"house\" or \"placeholder\"", false, true},
    {"AdLatencyMs", "LANELOOP_AD_LATENCY_MS", &DeploymentSettings::AdLatencyMs, &Deployment::IsValidAdLatency,
     "must be a whole number of milliseconds from 0 to 60000", false, true},
    {"AdFillRate", "LANELOOP_AD_FILL_RATE", &DeploymentSettings::AdFillRate, &Deployment::IsValidShare,
     "must be a number from 0 to 1", false, true},
    {"AdFailureRate", "LANELOOP_AD_FAILURE_RATE", &DeploymentSettings::AdFailureRate, &Deployment::IsValidShare,
     "must be a number from 0 to 1", false, true},
};

std::vector<std::string>& Problems(const Entry& entry, Deployment::Loaded& out) {
    return entry.fatal ? out.errors : out.warnings;
}

// Applies one JSON file over the settings gathered so far. Trouble with the file as a whole is an
// error and leaves the settings as they were, while a bad value affects only its own entry.
void ApplyFile(const std::filesystem::path& path, bool required, Deployment::Loaded& out) {
    DeploymentSettings& settings = out.settings;
    std::vector<std::string>& errors = out.errors;
    // Configuration may be a link; a FIFO, a directory or a huge file is refused before any read.
    const engine::FileRead read = engine::SafeFile::Read(path, MaxFileBytes, engine::Links::Follow);
    // Only a missing file can be excused by `required`; one that exists but cannot be read is
    // reported either way.
    if (read.Result == engine::FileRead::Status::Missing) {
        if (required) errors.push_back("Deployment configuration not found: " + path.string());
        return;
    }
    if (!read.Ok()) {
        errors.push_back("Deployment configuration cannot be read: " + read.Error);
        return;
    }
    std::string why;
    const std::optional<nlohmann::json> parsed = engine::JsonParse::Parse(read.Bytes, why);
    if (!parsed || !parsed->is_object()) {
        errors.push_back("Deployment configuration is not a JSON object: " + path.string());
        return;
    }
    const nlohmann::json& doc = *parsed;
    for (const Entry& entry : Entries) {
        const auto it = doc.find(entry.key);
        // An absent key keeps what the earlier layer set. The loop walks the table and not the
        // document, so unknown keys in the file are ignored without a message.
        if (it == doc.end()) continue;
        const std::optional<std::string> text = TextOf(*it);
        if (!text || !entry.valid(*text)) {
            // The message names the key, the file and the requirement but leaves out the value,
            // which may be a password or a key.
            Problems(entry, out).push_back(std::string(entry.key) + " in " + path.string() + " " + entry.requirement);
            settings.*entry.member = Refused(entry);  // refuse it, and whatever it overrode
            continue;
        }
        settings.*entry.member = *text;
    }
}

struct Shared {
    std::mutex mutex;
    std::unique_ptr<Deployment::Loaded> loaded;
};

// Never destroyed: background work may read it while the process exits.
Shared& Current() {
    static auto* shared = new Shared;
    return *shared;
}

Deployment::Loaded& EnsureLoaded() {
    // The lock is held for the whole load, so threads arriving together load once and the others
    // wait. The mutex is not recursive: code reached from Load must not call Settings, Errors or
    // Warnings, or it would deadlock. The returned reference is read without the lock, which works
    // because the object is not changed after loading; only the test functions replace it.
    auto& shared = Current();
    std::lock_guard lock(shared.mutex);
    if (!shared.loaded) {
        shared.loaded = std::make_unique<Deployment::Loaded>(
            Deployment::Load(engine::Paths::ContentDir(), [](const std::string& name) -> std::optional<std::string> {
                const char* v = std::getenv(name.c_str());
                // An unset variable gives nullopt and leaves the setting alone, while one set to
                // nothing gives an empty string, which Load treats as a value.
                if (v == nullptr) return std::nullopt;
                return std::string(v);
            }));
    }
    return *shared.loaded;
}

}  // namespace

bool Deployment::IsValidAesSecretKey(const std::string& key) {
    if (key.size() != 16) return false;
    for (const char c : key) {
        // Space (0x20) is allowed here, unlike in IsValidGeoToken. Bytes above 0x7f are refused
        // whether char is signed (negative, below 0x20) or unsigned (above 0x7e).
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

bool Deployment::IsValidCloudService(const std::string& service) {
    // Only the form is checked, and case matters; the path or address after the prefix is not
    // examined here. Empty is valid, so an empty variable can clear a service set in a file.
    return service.empty() || service == "dummy" || service.starts_with("folder:") || service.starts_with("webdav:");
}

bool Deployment::IsValidAdUnitId(const std::string& id) {
    if (id.empty() || id.size() > 100) return false;
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '/' || c == '.' || c == '~';
        if (!ok) return false;
    }
    return true;
}

bool Deployment::IsValidAdsSdk(const std::string& sdk) { return sdk == "house" || sdk == "placeholder"; }

bool Deployment::IsValidAdLatency(const std::string& ms) {
    int value = -1;
    const char* end = ms.data() + ms.size();
    const auto [ptr, ec] = std::from_chars(ms.data(), end, value);
    // The whole text must be one integer: "800" passes, "800ms" stops before the end and is
    // refused, and so is a JSON 800.0, whose text is "800.0". A number too big for int sets ec.
    return !ms.empty() && ec == std::errc() && ptr == end && value >= 0 && value <= 60000;
}

bool Deployment::IsValidShare(const std::string& share) {
    double value = -1.0;
    const char* end = share.data() + share.size();
    const auto [ptr, ec] = std::from_chars(share.data(), end, value);
    // Both ends are included. "nan" can parse as a double but fails the comparisons, so it is
    // refused as well.
    return !share.empty() && ec == std::errc() && ptr == end && value >= 0.0 && value <= 1.0;
}

// Later steps win, so their order is the precedence. The environment comes in through the `getenv`
// parameter, which hides the C function of that name; EnsureLoaded passes the process environment.
Deployment::Loaded Deployment::Load(const std::filesystem::path& contentDir, const EnvLookup& getenv) {
    Loaded out;
    ApplyFile(contentDir / "config" / "deployment.json", true, out);
    // An empty LANELOOP_CONFIG counts as unset. A file that is named must exist, or an error is
    // recorded.
    if (auto file = getenv("LANELOOP_CONFIG"); file && !file->empty()) {
        ApplyFile(*file, true, out);
    }
    for (const Entry& entry : Entries) {
        auto value = getenv(entry.env);
        if (!value) continue;
        if (!entry.valid(*value)) {
            Problems(entry, out).push_back(std::string(entry.env) + " " + entry.requirement);
            // A refused variable also discards what the files set. With AdFillRate "0.5" in a file
            // and "2" in the environment, the result is the built-in default, not 0.5; an entry
            // without keepDefault becomes empty.
            out.settings.*entry.member = Refused(entry);
            continue;
        }
        out.settings.*entry.member = *value;
    }
    return out;
}

const DeploymentSettings& Deployment::Settings() { return EnsureLoaded().settings; }

const std::vector<std::string>& Deployment::Errors() { return EnsureLoaded().errors; }

const std::vector<std::string>& Deployment::Warnings() { return EnsureLoaded().warnings; }

bool Deployment::IsValidServiceUrl(const std::string& url) {
    // Empty means the setting is not configured. Otherwise IsAllowedUrl decides, and an address
    // carrying a query or a fragment is refused.
    if (url.empty()) return true;
    return engine::net::IsAllowedUrl(url) && url.find_first_of("?#") == std::string::npos;
}

bool Deployment::IsValidConfigSource(const std::string& source) {
    if (IsValidServiceUrl(source)) return true;
    // A file: "file:…" or a path without a scheme.
    if (source.starts_with("file:")) return source.size() > 5;
    // Reached by text that is neither an accepted address nor a "file:" form. A plain path such as
    // config/remote.json passes; an address refused above still contains "://" and is refused here
    // too.
    return source.find("://") == std::string::npos;
}

bool Deployment::IsValidGeoToken(const std::string& token) {
    if (token.empty()) return true;
    if (token.size() != 8) return false;
    for (const char c : token) {
        // Space is excluded as well, so the range is 0x21 to 0x7e.
        if (c <= 0x20 || c > 0x7e) return false;
    }
    return true;
}

void Deployment::SetForTests(DeploymentSettings settings) {
    auto& shared = Current();
    std::lock_guard lock(shared.mutex);
    // Starts from a fresh Loaded, so errors and warnings are empty, and the given settings are not
    // validated. References obtained earlier from Settings, Errors or Warnings end with the old
    // object.
    shared.loaded = std::make_unique<Loaded>();
    shared.loaded->settings = std::move(settings);
}

void Deployment::ResetForTests() {
    auto& shared = Current();
    std::lock_guard lock(shared.mutex);
    // The next access loads the files and the environment again; references taken before this call
    // must not be used after it.
    shared.loaded.reset();
}

}  // namespace game

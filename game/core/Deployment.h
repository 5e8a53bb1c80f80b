#pragma once
// Deployment configuration: values that differ between deployments and must
// not live in code (the save-file key, service addresses and tokens, page
// addresses, the ads' unit ids and network behaviour).
//
// Sources, later ones overriding earlier ones, key by key:
//   1. <content dir>/config/deployment.json (shipped defaults)
//   2. the JSON file named by LANELOOP_CONFIG, when set
//   3. environment variables, e.g. LANELOOP_AES_SECRET_KEY
// Problems are collected in Errors() (the game cannot run safely) or
// Warnings() (the value is refused and the feature runs without it); their
// texts never contain a value.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct DeploymentSettings {
    // 16 ASCII characters; empty when no valid value was configured.
    std::string AesSecretKey;
    // The geo service's base address: https://, or http:// to this machine
    // (tests); empty: no service, the country-rules fetch fails at once.
    std::string GeoBaseUrl;
    // Sent in the geo service's "X-Source" header: 8 printable ASCII characters. Secret.
    std::string GeoToken;
    // Pages opened in the system browser (only https:// addresses are opened).
    std::string TermsUrl;
    std::string PrivacyPolicyUrl;
    std::string CloudHelpUrl;
    std::string GameDataHelpUrl;
    // Where the cloud saved game lives: "folder:PATH" or "webdav:URL"; empty
    // for the default folder, "dummy" for the in-memory stand-in.
    std::string CloudService;
    // The player's name on the folder service; empty for the system user name.
    std::string CloudPlayerName;
    // WebDAV sign-in: user and password, or a file readable by its owner only
    // holding both (user line, password line). The password is never logged.
    std::string CloudUser;
    std::string CloudPassword;
    std::string CloudCredentialsFile;
    // Hosted services; empty: not configured. https://, or http:// to this machine.
    std::string RemoteConfigUrl;  // also a "file:" address or a plain path to a JSON file
    std::string AnalyticsUrl;
    std::string CrashReportUrl;
    std::string ReviewUrl;  // the store page a good rating opens
    // Ads: the unit ids of the level ad and the rewarded video, which units
    // the network entry makes ("house": the house ad network, "placeholder":
    // the plain placeholder panels), and how the house network answers.
    std::string AdmobLevelAdId = "laneloop-level";
    std::string AdmobRewardedAdId = "laneloop-rewarded";
    std::string AdsSdk = "house";
    std::string AdLatencyMs = "800";   // 0 to 60000
    std::string AdFillRate = "0.9";    // 0 to 1
    std::string AdFailureRate = "0";   // 0 to 1
};

class Deployment {
public:
    // Loaded once on first use; thread-safe.
    static const DeploymentSettings& Settings();
    // What went wrong while loading (empty when all is well).
    static const std::vector<std::string>& Errors();
    // Values refused at load; the game runs without them.
    static const std::vector<std::string>& Warnings();

    // Loads from the given sources without touching the shared settings.
    // `getenv` answers environment lookups (nullopt: not set).
    using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;
    struct Loaded {
        DeploymentSettings settings;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };
    static Loaded Load(const std::filesystem::path& contentDir, const EnvLookup& getenv);

    static bool IsValidAesSecretKey(const std::string& key);
    // Empty, or an address the HTTP client may reach, without query or fragment.
    static bool IsValidServiceUrl(const std::string& url);
    // Empty, or 8 printable ASCII characters (it goes into a header).
    static bool IsValidGeoToken(const std::string& token);
    static bool IsValidCloudService(const std::string& service);
    // As IsValidServiceUrl, or a "file:" address or plain path.
    static bool IsValidConfigSource(const std::string& source);
    static bool IsValidAdUnitId(const std::string& id);
    static bool IsValidAdsSdk(const std::string& sdk);
    static bool IsValidAdLatency(const std::string& ms);
    static bool IsValidShare(const std::string& share);

    // Tests: replace the shared settings, or drop them so the next use reloads.
    static void SetForTests(DeploymentSettings settings);
    static void ResetForTests();
};

}  // namespace game

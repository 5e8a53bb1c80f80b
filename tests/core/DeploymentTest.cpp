/*
 * Checks how deployment settings are put together from the content folder's JSON file, an optional
 * override file and environment variables, and what happens to values that are refused. Each test
 * writes files into a temporary folder, fills a map that stands in for the environment, and calls
 * Load, which returns settings, errors and warnings together. A bad key or cloud service is an
 * error and leaves its setting empty. A bad service address or ad setting is only a warning, and
 * the game can still start.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "game/core/Deployment.h"
#include "tests/persistence/PersistenceFixture.h"

namespace {

using game::Deployment;

class DeploymentTest : public ::testing::Test {
protected:
    void SetUp() override {
        content_ = testing_persistence::MakeTempDir();
        std::filesystem::create_directories(content_ / "config");
        // This key has 15 characters, one short of the required 16, so a test that expects no
        // errors must first write its own file. "Later" is a name the tests check nowhere.
        Write(content_ / "config" / "deployment.json", R"({"AesSecretKey": "DefaultKey-0001", "Later": 1})");
    }
    void TearDown() override { std::filesystem::remove_all(content_); }

    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the text is on disk before the next Load reads it.
    static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
    Deployment::Loaded Load() {
        // Load asks this function for variables, so the tests need not change the process
        // environment. A name missing from the map is unset (nullopt), which differs from a
        // variable set to an empty string.
        return Deployment::Load(content_, [this](const std::string& name) -> std::optional<std::string> {
            const auto it = env_.find(name);
            if (it == env_.end()) return std::nullopt;
            return it->second;
        });
    }
    // A substring match against each entry. An empty text matches any entry, so callers must not
    // search for one.
    static bool Mentions(const std::vector<std::string>& errors, const std::string& text) {
        for (const auto& e : errors) {
            if (e.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path content_;
    std::map<std::string, std::string> env_;
};

TEST_F(DeploymentTest, ShippedDefaults) {
    Write(content_ / "config" / "deployment.json", R"({"AesSecretKey": "DefaultKey-0001"})");
    // 15 characters: refused
    auto loaded = Load();
    EXPECT_TRUE(loaded.settings.AesSecretKey.empty());
    EXPECT_TRUE(Mentions(loaded.errors, "AesSecretKey"));

    Write(content_ / "config" / "deployment.json", R"({"AesSecretKey": "DefaultKey-0001!"})");
    loaded = Load();
    EXPECT_EQ(loaded.settings.AesSecretKey, "DefaultKey-0001!");
    EXPECT_TRUE(loaded.errors.empty());
}

TEST_F(DeploymentTest, FileThenEnvironmentOverride) {
    Write(content_ / "config" / "deployment.json", R"({"AesSecretKey": "DefaultKey-0001!"})");
    Write(content_ / "override.json", R"({"AesSecretKey": "OverrideKey-002!"})");
    // Three layers, weakest first: deployment.json, the file named by LANELOOP_CONFIG, then the
    // variable for the single setting. The override file stays in place for the second Load, so
    // the variable is shown to beat it too.
    env_["LANELOOP_CONFIG"] = (content_ / "override.json").string();
    EXPECT_EQ(Load().settings.AesSecretKey, "OverrideKey-002!");
    env_["LANELOOP_AES_SECRET_KEY"] = "EnvironmentKey3!";
    EXPECT_EQ(Load().settings.AesSecretKey, "EnvironmentKey3!");
}

TEST_F(DeploymentTest, BadValuesAreRefusedWithoutEchoingThem) {
    Write(content_ / "config" / "deployment.json", R"({"AesSecretKey": "DefaultKey-0001!"})");
    // The lengths are 0, 12, 26 and 16 bytes. The last has the right byte count, but its final two
    // bytes encode one non-ASCII letter, so a length check alone would let it through. The empty
    // string counts as a set variable, not as an absent one.
    for (const std::string bad : {"", "short-secret", "much-too-long-secret-value", "sixteen-bytes-\xC3\xA9"}) {
        env_["LANELOOP_AES_SECRET_KEY"] = bad;
        const auto loaded = Load();
        // The file holds a valid key, but a refused variable must not fall back to it: the setting
        // stays empty and the error stops the mistake from going unnoticed.
        EXPECT_TRUE(loaded.settings.AesSecretKey.empty()) << "a refused key fell back silently";
        ASSERT_TRUE(Mentions(loaded.errors, "LANELOOP_AES_SECRET_KEY must be 16 ASCII characters"));
        // Searching for an empty string would match every message, so that case is left out.
        if (!bad.empty()) {
            EXPECT_FALSE(Mentions(loaded.errors, bad)) << "the secret was echoed";
        }
    }
}

TEST_F(DeploymentTest, MissingOrMalformedFilesAreReported) {
    // A path that was asked for explicitly must exist; it is not skipped like an optional file.
    env_["LANELOOP_CONFIG"] = (content_ / "nope.json").string();
    EXPECT_TRUE(Mentions(Load().errors, "not found"));
    Write(content_ / "bad.json", "{ not json");
    env_["LANELOOP_CONFIG"] = (content_ / "bad.json").string();
    EXPECT_TRUE(Mentions(Load().errors, "not a JSON object"));
    Write(content_ / "bad.json", R"({"AesSecretKey": 1234567890123456})");
    EXPECT_TRUE(Mentions(Load().errors, "AesSecretKey"));
}

TEST_F(DeploymentTest, ServiceAddressesComeFromTheFileOrTheEnvironmentAndMustBeSafe) {
    Write(content_ / "config" / "deployment.json",
          R"({"AesSecretKey": "DefaultKey-0001!", "RemoteConfigUrl": "https://config.example.com/laneloop.json",
              "AnalyticsUrl": "", "CrashReportUrl": "http://127.0.0.1:9/crashes"})");
    // Plain http is accepted here because the host is the loopback address; the table below
    // refuses it for other hosts. An empty address is valid and gives no warning.
    auto loaded = Load();
    EXPECT_TRUE(loaded.errors.empty());
    EXPECT_TRUE(loaded.warnings.empty());
    EXPECT_EQ(loaded.settings.RemoteConfigUrl, "https://config.example.com/laneloop.json");
    EXPECT_EQ(loaded.settings.AnalyticsUrl, "") << "empty: not configured";
    EXPECT_EQ(loaded.settings.CrashReportUrl, "http://127.0.0.1:9/crashes");
    EXPECT_EQ(loaded.settings.ReviewUrl, "");

    // One variable and the field it sets. The member pointer lets a single loop check different
    // settings.
    struct Case {
        const char* env;
        std::string value;
        bool accepted;
        std::string game::DeploymentSettings::*member;
    };
    using game::DeploymentSettings;
    const Case cases[] = {
        {"LANELOOP_REMOTE_CONFIG_URL", "file:/home/player/tuning.json", true, &DeploymentSettings::RemoteConfigUrl},
        {"LANELOOP_REMOTE_CONFIG_URL", "tuning.json", true, &DeploymentSettings::RemoteConfigUrl},
        {"LANELOOP_REMOTE_CONFIG_URL", "http://config.example.com/x", false, &DeploymentSettings::RemoteConfigUrl},
        {"LANELOOP_ANALYTICS_URL", "https://collect.example.com/events", true, &DeploymentSettings::AnalyticsUrl},
        {"LANELOOP_ANALYTICS_URL", "http://10.0.0.2/events", false, &DeploymentSettings::AnalyticsUrl},
        {"LANELOOP_ANALYTICS_URL", "/var/log/events", false, &DeploymentSettings::AnalyticsUrl},
        {"LANELOOP_CRASH_REPORT_URL", "ftp://127.0.0.1/", false, &DeploymentSettings::CrashReportUrl},
        {"LANELOOP_REVIEW_URL", "https://store.example.com/laneloop", true, &DeploymentSettings::ReviewUrl},
        {"LANELOOP_REVIEW_URL", "javascript:alert(1)", false, &DeploymentSettings::ReviewUrl},
    };
    for (const auto& c : cases) {
        env_.clear();
        env_[c.env] = c.value;
        loaded = Load();
        // A refused address gives an empty setting, even where the file has a good one: the plain
        // http case for RemoteConfigUrl ends as "", not as the https address from the file.
        // RemoteConfigUrl also takes a file: address or a bare path, while AnalyticsUrl refuses a
        // path.
        EXPECT_EQ(loaded.settings.*c.member, c.accepted ? c.value : std::string()) << c.env << "=" << c.value;
        EXPECT_EQ(Mentions(loaded.warnings, c.env), !c.accepted) << c.env << "=" << c.value;
        EXPECT_TRUE(loaded.errors.empty()) << c.env << ": a refused address does not stop the game";
    }
}

// Ads settings: numbers may be JSON numbers; a refused value keeps the shipped default.
TEST_F(DeploymentTest, AdSettingsComeFromTheFileOrTheEnvironmentAndKeepTheirDefaultWhenRefused) {
    Write(content_ / "config" / "deployment.json",
          R"({"AesSecretKey": "DefaultKey-0001!", "AdLatencyMs": 250, "AdFillRate": 0.5, "AdsSdk": "placeholder",
              "AdmobLevelAdId": "house/level-1"})");
    auto loaded = Load();
    EXPECT_TRUE(loaded.warnings.empty());
    // Settings are kept as text, so the JSON numbers 250 and 0.5 are expected as "250" and "0.5".
    EXPECT_EQ(loaded.settings.AdLatencyMs, "250");
    EXPECT_EQ(loaded.settings.AdFillRate, "0.5");
    EXPECT_EQ(loaded.settings.AdsSdk, "placeholder");
    EXPECT_EQ(loaded.settings.AdmobLevelAdId, "house/level-1");
    // Absent from the file, so the built-in default shows through.
    EXPECT_EQ(loaded.settings.AdmobRewardedAdId, "laneloop-rewarded");

    struct Case {
        const char* env;
        std::string value;
        bool accepted;
        std::string game::DeploymentSettings::*member;
    };
    using game::DeploymentSettings;
    // Supplies the expected value for refused entries. Unlike an address, a refused ad setting
    // does not become empty: a latency of -5 must give the built-in default, not the 250 from the
    // file.
    const DeploymentSettings defaults;
    const Case cases[] = {
        {"LANELOOP_AD_LATENCY_MS", "0", true, &DeploymentSettings::AdLatencyMs},
        {"LANELOOP_AD_LATENCY_MS", "-5", false, &DeploymentSettings::AdLatencyMs},
        {"LANELOOP_AD_LATENCY_MS", "60001", false, &DeploymentSettings::AdLatencyMs},
        {"LANELOOP_AD_FILL_RATE", "1", true, &DeploymentSettings::AdFillRate},
        {"LANELOOP_AD_FILL_RATE", "1.5", false, &DeploymentSettings::AdFillRate},
        {"LANELOOP_AD_FAILURE_RATE", "0.25", true, &DeploymentSettings::AdFailureRate},
        {"LANELOOP_AD_FAILURE_RATE", "often", false, &DeploymentSettings::AdFailureRate},
        {"LANELOOP_ADS_SDK", "house", true, &DeploymentSettings::AdsSdk},
        {"LANELOOP_ADS_SDK", "admob", false, &DeploymentSettings::AdsSdk},
        {"LANELOOP_ADMOB_REWARDED_AD_ID", "a b", false, &DeploymentSettings::AdmobRewardedAdId},
    };
    for (const auto& c : cases) {
        // Leaves one variable set per case, so a warning or value from the case before cannot
        // carry over.
        env_.clear();
        env_[c.env] = c.value;
        loaded = Load();
        EXPECT_EQ(loaded.settings.*c.member, c.accepted ? c.value : defaults.*c.member) << c.env << "=" << c.value;
        EXPECT_EQ(Mentions(loaded.warnings, c.env), !c.accepted) << c.env << "=" << c.value;
        EXPECT_TRUE(loaded.errors.empty()) << c.env;
    }
}

TEST(DeploymentShipped, TheContentFolderHoldsAValidKey) {
    // Reads the real content folder instead of the temporary one. The lookup reports each variable
    // as unset, so the result depends on the shipped files alone.
    const auto loaded = Deployment::Load(LANELOOP_TEST_CONTENT_DIR, [](const std::string&) { return std::nullopt; });
    EXPECT_TRUE(loaded.errors.empty());
    EXPECT_TRUE(Deployment::IsValidAesSecretKey(loaded.settings.AesSecretKey));
}

TEST_F(DeploymentTest, CloudSettingsComeFromTheFileAndTheEnvironment) {
    Write(content_ / "config" / "deployment.json",
          R"({"AesSecretKey": "DefaultKey-0001!", "CloudService": "folder:/srv/sync/laneloop", "CloudPlayerName": "Ann"})");
    auto loaded = Load();
    EXPECT_EQ(loaded.settings.CloudService, "folder:/srv/sync/laneloop");
    EXPECT_EQ(loaded.settings.CloudPlayerName, "Ann");
    env_["LANELOOP_CLOUD_SERVICE"] = "webdav:https://cloud.example/dav/";
    env_["LANELOOP_CLOUD_USER"] = "ann";
    env_["LANELOOP_CLOUD_PASSWORD"] = "pa55-w0rd";
    loaded = Load();
    EXPECT_EQ(loaded.settings.CloudService, "webdav:https://cloud.example/dav/");
    EXPECT_EQ(loaded.settings.CloudUser, "ann");
    EXPECT_EQ(loaded.settings.CloudPassword, "pa55-w0rd");
    EXPECT_TRUE(loaded.errors.empty());

    // Only the service changes; the user and password from the previous step stay set. The file's
    // valid folder service is not used as a fallback, and the error must not reveal the password
    // that is still loaded alongside.
    env_["LANELOOP_CLOUD_SERVICE"] = "ftp://cloud.example/";
    loaded = Load();
    EXPECT_TRUE(loaded.settings.CloudService.empty()) << "an unknown service is refused, not half used";
    EXPECT_TRUE(Mentions(loaded.errors, "LANELOOP_CLOUD_SERVICE must be"));
    EXPECT_FALSE(Mentions(loaded.errors, "pa55-w0rd"));
}

}  // namespace

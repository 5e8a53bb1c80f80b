// The region this computer names (time zone and locale) and the bundled
// country table it is looked up in, on a small zoneinfo folder of our own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/privacy/CountryRules.h"
#include "game/privacy/LocalCountryRules.h"
#include "game/privacy/SystemRegion.h"
#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;
using game::CountryRules;
using game::GeoCountryData;
using game::LocalCountryRules;
using game::SystemRegion;

// Gives each test its own etc and zoneinfo folders, so results do not depend on how the computer
// running them is set up.
class RegionTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testsupport::MakeTempDir("laneloop-region");
        places.etc = root + "/etc";
        places.zoneinfo = root + "/zoneinfo";
        fs::create_directories(places.etc);
        // The files hold only the four letters that open a zone file. That is enough because these
        // tests use a zone's name and existence, not its clock rules.
        for (const char* zone : {"Europe/Berlin", "Europe/Paris", "America/New_York", "Etc/UTC", "CET"}) {
            fs::create_directories((places.zoneinfo / zone).parent_path());
            std::ofstream(places.zoneinfo / zone) << "TZif";
        }
        fs::create_directories(places.zoneinfo / "US");
        // The target is relative to the link's own folder, so US/Eastern leads to America/New_York
        // inside this database.
        fs::create_symlink("../America/New_York", places.zoneinfo / "US/Eastern");
        // The columns are separated by tabs: country, coordinates, zone and an optional remark,
        // which the Paris row leaves out. US/Eastern, Etc/UTC and CET have files but no row here.
        std::ofstream(places.zoneinfo / "zone.tab") << "# comment\n"
                                                      "DE\t+5230+01322\tEurope/Berlin\tmost of Germany\n"
                                                      "FR\t+4852+00220\tEurope/Paris\n"
                                                      "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n";
    }
    void TearDown() override { fs::remove_all(root); }

    // Takes the variables from a map instead of the process, so the computer's own TZ and LANG
    // cannot leak in.
    SystemRegion::Clues Read(const std::map<std::string, std::string>& env) const {
        return SystemRegion::Read(
            [env](const std::string& name) -> std::optional<std::string> {
                const auto it = env.find(name);
                // A name missing from the map gives no value, while one set to empty text gives an
                // empty string. The "empty TZ" row depends on that second case.
                return it != env.end() ? std::optional<std::string>(it->second) : std::nullopt;
            },
            places);
    }

    std::string root;
    SystemRegion::Places places;
};

// A territory is exactly two letters after the language, whatever encoding or modifier follows.
TEST(SystemRegionLocale, TerritoryOfLocaleStrings) {
    // "pt-br" shows that a hyphen works and that the result is in capitals. "es_419" has digits
    // and "en_USA" three letters, so neither gives a territory.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"de_DE.UTF-8", "DE"}, {"en_US", "US"}, {"en_GB.ISO-8859-1", "GB"}, {"de_AT@euro", "AT"},
        {"sr_RS.UTF-8@latin", "RS"}, {"pt-br", "BR"}, {"de", ""}, {"C", ""}, {"C.UTF-8", ""}, {"POSIX", ""},
        {"es_419.UTF-8", ""}, {"en_USA", ""}, {"", ""}, {"_", ""}, {"/etc/passwd", ""},
    };
    for (const auto& [locale, territory] : cases) {
        EXPECT_EQ(SystemRegion::TerritoryOfLocale(locale), territory) << locale;
    }
}

TEST_F(RegionTest, ZoneOfTzValues) {
    // A leading colon is dropped, and an absolute path is cut after its zoneinfo folder, with or
    // without posix in between. What remains must exist in the test's own database, not in the
    // system's. Values that climb out with ".." give nothing.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"Europe/Berlin", "Europe/Berlin"},
        {":Europe/Berlin", "Europe/Berlin"},
        {"/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"},
        {"/usr/share/zoneinfo/posix/America/New_York", "America/New_York"},
        {"US/Eastern", "US/Eastern"},
        {"CET", "CET"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", ""},  // a rule, not a zone
        {"Mars/Olympus_Mons", ""},           // not in the database
        {"../../etc/passwd", ""},
        {"Europe/../../x", ""},
        {"", ""},
    };
    for (const auto& [tz, zone] : cases) EXPECT_EQ(SystemRegion::ZoneOfTz(tz, places.zoneinfo), zone) << tz;
}

// US/Eastern has no row in zone.tab, so its link is followed to America/New_York, whose row says
// US. Etc/UTC and CET exist as files, but no row gives them a country. A missing database gives an
// empty answer, not an error.
TEST_F(RegionTest, CountryOfZoneFollowsOldNamesToTheirZone) {
    EXPECT_EQ(SystemRegion::CountryOfZone("Europe/Berlin", places.zoneinfo), "DE");
    EXPECT_EQ(SystemRegion::CountryOfZone("US/Eastern", places.zoneinfo), "US");
    EXPECT_EQ(SystemRegion::CountryOfZone("Etc/UTC", places.zoneinfo), "");
    EXPECT_EQ(SystemRegion::CountryOfZone("CET", places.zoneinfo), "");
    EXPECT_EQ(SystemRegion::CountryOfZone("Europe/Berlin", root + "/no-zoneinfo"), "");
}

// The steps build on each other: the name file written first stays in place, so the later checks
// also show that the link has priority.
TEST_F(RegionTest, LocalZoneFromTheLinkElseTheNameFile) {
    EXPECT_EQ(SystemRegion::LocalZone(places), "") << "nothing set";
    // The newline at the end of the file must not become part of the zone name.
    std::ofstream(places.etc / "timezone") << "Europe/Paris\n";
    EXPECT_EQ(SystemRegion::LocalZone(places), "Europe/Paris") << "a copied zone file and its name";
    fs::create_symlink("/usr/share/zoneinfo/Europe/Berlin", places.etc / "localtime");
    EXPECT_EQ(SystemRegion::LocalZone(places), "Europe/Berlin") << "the link wins";
    // The old link has to go first, because create_symlink fails when the name is taken.
    fs::remove(places.etc / "localtime");
    // Seen from the test's etc folder this target does not exist, so the zone must come from the
    // text of the link and not from opening it.
    fs::create_symlink("../usr/share/zoneinfo/Etc/UTC", places.etc / "localtime");
    EXPECT_EQ(SystemRegion::LocalZone(places), "Etc/UTC") << "a relative link";
}

TEST_F(RegionTest, TheLocaleCountsOnlyWhenItAgreesOrTheZoneIsUnknown) {
    // The system zone for the rows that set no TZ or an empty one.
    std::ofstream(places.etc / "timezone") << "Europe/Berlin\n";
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        const char* country;
    };
    // LC_ALL comes before LC_MESSAGES, and that before LANG. The first one set decides even
    // without a territory, so LC_ALL=C gives nothing although LANG names the US. A zone in DE with
    // a US locale gives no country. The rule string CET-1CEST does not fall back to the system
    // zone: Berlin would then disagree with the French locale, and the answer would be empty
    // instead of FR.
    const std::vector<Case> cases = {
        {"German zone and locale", {{"TZ", "Europe/Berlin"}, {"LANG", "de_DE.UTF-8"}}, "DE"},
        {"German zone, English language", {{"TZ", "Europe/Berlin"}, {"LANG", "en_US.UTF-8"}}, ""},
        {"German zone, no territory", {{"TZ", "Europe/Berlin"}, {"LANG", "C.UTF-8"}}, "DE"},
        {"US zone and locale", {{"TZ", "America/New_York"}, {"LANG", "en_US.UTF-8"}}, "US"},
        {"old zone name", {{"TZ", "US/Eastern"}, {"LANG", "en_US.UTF-8"}}, "US"},
        {"UTC: the locale decides", {{"TZ", "Etc/UTC"}, {"LANG", "en_US.UTF-8"}}, "US"},
        {"rule string: the locale decides", {{"TZ", "CET-1CEST"}, {"LANG", "fr_FR.UTF-8"}}, "FR"},
        {"no TZ: the system zone", {{"LANG", "de_DE.UTF-8"}}, "DE"},
        {"empty TZ: the system zone", {{"TZ", ""}, {"LANG", "de_DE.UTF-8"}}, "DE"},
        {"LC_ALL before LANG", {{"TZ", "Etc/UTC"}, {"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "FR"},
        {"LC_MESSAGES before LANG", {{"TZ", "Etc/UTC"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "en_US"}}, "DE"},
        {"LC_ALL=C hides LANG", {{"TZ", "Etc/UTC"}, {"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, ""},
        {"nothing at all", {{"TZ", "Etc/UTC"}}, ""},
    };
    for (const Case& c : cases) {
        // Read only gathers the clues; Country weighs them against each other.
        EXPECT_EQ(SystemRegion::Country(Read(c.env)), c.country) << c.what;
    }
}

// Checks the real content file, so an edit to the shipped table that drops one of these countries
// or loosens its flags fails here.
TEST(CountryRulesTable, TheShippedTableListsTheEeaAndCitesEveryRow) {
    std::string error;
    const auto table = CountryRules::Load(fs::path(LANELOOP_TEST_CONTENT_DIR) / "privacy" / CountryRules::FileName, error);
    ASSERT_TRUE(table) << error;
    // A country that is not listed gets the default row, so that row must be the strictest one.
    EXPECT_EQ(table->Default(), CountryRules::Strictest());
    for (const char* code : {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
                             "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS",
                             "LI", "NO", "GB"}) {
        SCOPED_TRACE(code);
        // For also answers for codes that are not listed, and the default row could pass the
        // checks below. Lists shows that the country has a row of its own.
        ASSERT_TRUE(table->Lists(code));
        const GeoCountryData row = table->For(code);
        // The age is optional and must be present before it is read below.
        ASSERT_TRUE(row.PrivacyAgeOfConsent);
        EXPECT_GE(*row.PrivacyAgeOfConsent, 13);
        EXPECT_LE(*row.PrivacyAgeOfConsent, 16);
        EXPECT_TRUE(row.PrivacyPolicyConsent);
        EXPECT_TRUE(row.PrivacyCookieConsent);
    }
    EXPECT_EQ(table->For("DE"), (GeoCountryData{16, true, true}));
    EXPECT_EQ(table->For("GB"), (GeoCountryData{13, true, true}));
    EXPECT_EQ(table->For("US"), (GeoCountryData{13, false, false}));
    EXPECT_EQ(table->For("JP"), CountryRules::Strictest()) << "not listed: the default row";
}

TEST(CountryRulesTable, BrokenTablesAreRefusedWithTheReason) {
    // A complete, valid row. The cases build on it so that the part they break is what gets
    // reported.
    const std::string row = R"({"DP_AC":16,"DP_PPAR":true,"DP_CCR":true,"source":"s"})";
    // Each reason is the start of the expected message; after "DE: " the parser's own words
    // follow. A default row without a source is reported before the empty list of countries. The
    // age 120 is a valid number but out of range, while "16" as text already fails in parsing.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"", "not a JSON object"},
        {"[]", "not a JSON object"},
        {R"({"countries":{}})", "no default row"},
        {R"({"default":)" + row + "}", "no countries"},
        {R"({"default":{"DP_AC":16},"countries":{}})", "the default row has no source"},
        {R"({"default":)" + row + R"(,"countries":{"de":)" + row + "}}", "\"de\" is not a two-letter country code"},
        {R"({"default":)" + row + R"(,"countries":{"DE":{"DP_AC":"16","source":"s"}}})", "DE: "},
        {R"({"default":)" + row + R"(,"countries":{"DE":{"DP_AC":120,"source":"s"}}})",
         "DE has an age of consent out of range"},
        {R"({"default":)" + row + R"(,"countries":{"DE":[16]}})", "DE is not an object"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(CountryRules::Parse(text, error)) << text;
        // The match must begin at position 0, so a reason found later in the message does not
        // count.
        EXPECT_EQ(error.rfind(reason, 0), 0u) << text << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(CountryRules::Load("/nonexistent/country-rules.json", error));
    // The message names the file without its folder.
    EXPECT_EQ(error, "cannot read country-rules.json");
}

// Uses a small table of its own, so the expected values do not change with the shipped one.
TEST(LocalCountryRulesLookup, RowsForTheRegionAndTheDefaultForTheRest) {
    std::string error;
    const auto table = CountryRules::Parse(R"({
        "default": {"DP_AC": 16, "DP_PPAR": true, "DP_CCR": true, "source": "strictest"},
        "countries": {
            "FR": {"DP_AC": 15, "DP_PPAR": true, "DP_CCR": true, "source": "fr"},
            "US": {"DP_AC": 13, "DP_PPAR": false, "DP_CCR": false, "source": "us"},
            "XX": {"source": "no values"}}})",
                                           error);
    ASSERT_TRUE(table) << error;
    struct Case {
        const char* what;
        SystemRegion::Clues clues;
        GeoCountryData rules;
        const char* country;
    };
    // The clues are the zone, the zone's country and the locale's country. With FR against US the
    // answer is the default 16, not France's 15, and the country stays empty. An empty country
    // thus marks the default row. XX is listed, so its row is used although it holds no values: no
    // age, and both flags false.
    const std::vector<Case> cases = {
        {"zone and locale agree", {"Europe/Paris", "FR", "FR"}, {15, true, true}, "FR"},
        {"locale alone", {"", "", "US"}, {13, false, false}, "US"},
        {"they disagree", {"Europe/Paris", "FR", "US"}, {16, true, true}, ""},
        {"a country the table does not list", {"Asia/Tokyo", "JP", ""}, {16, true, true}, ""},
        {"no region", {}, {16, true, true}, ""},
        {"a row without values", {"", "", "XX"}, {std::nullopt, false, false}, "XX"},
    };
    for (const Case& c : cases) {
        // For takes a pointer to the table, and null means that there is none, as in the last
        // check.
        const auto answer = LocalCountryRules::For(c.clues, &*table);
        EXPECT_EQ(answer.rules, c.rules) << c.what;
        EXPECT_EQ(answer.country, c.country) << c.what;
    }
    EXPECT_EQ(LocalCountryRules::For({"Europe/Paris", "FR", "FR"}, nullptr).rules, CountryRules::Strictest())
        << "no table: the strictest rules";
}

}  // namespace

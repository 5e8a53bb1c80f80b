// The geo service's deployment settings and the request the client builds from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "game/core/Deployment.h"
#include "tests/privacy/GeoServerFixture.h"
#include "tests/support/Process.h"

namespace {

using game::Deployment;

// Replaces the process environment with a map, so tests can set variables without touching real
// ones. An absent name gives nullopt, which differs from a variable set to an empty string: the
// empty string overrides the file's value, while nullopt leaves it in force.
struct Env {
    std::map<std::string, std::string> values;
    Deployment::Loaded Load(const std::filesystem::path& content) const {
        return Deployment::Load(content, [this](const std::string& name) -> std::optional<std::string> {
            const auto it = values.find(name);
            if (it == values.end()) return std::nullopt;
            return it->second;
        });
    }
};

// Looks for the text anywhere inside a line, so a value quoted in the middle of a warning is found
// too.
bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(GeoSettings, AddressesAndTokenAreCheckedAndNeverEchoed) {
    const std::filesystem::path content = testsupport::MakeTempDir("laneloop-geo-settings");
    std::filesystem::create_directories(content / "config");
    std::ofstream(content / "config" / "deployment.json")
        << R"({"AesSecretKey": "DefaultKey-0001!", "GeoBaseUrl": "https://geo.example.com/api", "GeoToken": "Ab3$ef7!"})";

    // With no variables set, both values must come from the file unchanged and without a warning.
    // This also fixes the starting point for the table: the file always offers a valid address and
    // token.
    Env env;
    auto loaded = env.Load(content);
    EXPECT_EQ(loaded.settings.GeoBaseUrl, "https://geo.example.com/api");
    EXPECT_EQ(loaded.settings.GeoToken, "Ab3$ef7!");
    EXPECT_TRUE(loaded.errors.empty());
    EXPECT_TRUE(loaded.warnings.empty());

    struct Case {
        const char* env;
        std::string value;
        bool accepted;
    };
    // Plain http passes only for the loopback hosts listed; the other http hosts, ftp, a user name
    // and password in the address, and a query are refused. A token needs exactly eight
    // characters. The last two tokens have that length and fail on their characters: a line break
    // would split the request header that carries the token, and blanks are refused too.
    const std::vector<Case> cases = {
        {"LANELOOP_GEO_BASE_URL", "http://127.0.0.1:8123", true},
        {"LANELOOP_GEO_BASE_URL", "http://localhost:8123/base", true},
        {"LANELOOP_GEO_BASE_URL", "http://[::1]:8123", true},
        {"LANELOOP_GEO_BASE_URL", "", true},  // no service
        {"LANELOOP_GEO_BASE_URL", "http://geo.example.com", false},
        {"LANELOOP_GEO_BASE_URL", "http://10.1.2.3", false},
        {"LANELOOP_GEO_BASE_URL", "ftp://geo.example.com", false},
        {"LANELOOP_GEO_BASE_URL", "https://user:pw@geo.example.com", false},
        {"LANELOOP_GEO_BASE_URL", "https://geo.example.com/?x=1", false},
        {"LANELOOP_GEO_TOKEN", "Zz-12345", true},
        {"LANELOOP_GEO_TOKEN", "short", false},
        {"LANELOOP_GEO_TOKEN", "nine-char", false},
        {"LANELOOP_GEO_TOKEN", "ab\r\nX: 1", false},
        {"LANELOOP_GEO_TOKEN", "ab cd ef", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env) + "=" + c.value);
        Env one;
        one.values[c.env] = c.value;
        loaded = one.Load(content);
        EXPECT_TRUE(loaded.errors.empty()) << "a refused service value must not stop the game";
        EXPECT_EQ(loaded.warnings.empty(), c.accepted);
        const std::string& stored = std::string(c.env) == "LANELOOP_GEO_BASE_URL" ? loaded.settings.GeoBaseUrl
                                                                                   : loaded.settings.GeoToken;
        // A refused variable doesn't bring back the file's valid value. The setting ends up empty,
        // so a mistyped address leads to no service and not to a different one.
        EXPECT_EQ(stored, c.accepted ? c.value : std::string()) << "a refused value falls back to nothing";
        if (!c.accepted) {
            // The warning has to name the variable so the mistake can be found, but must not
            // repeat its value, which may hold a token or password.
            EXPECT_TRUE(Mentions(loaded.warnings, c.env));
            if (!c.value.empty()) {
                EXPECT_FALSE(Mentions(loaded.warnings, c.value)) << "value echoed";
            }
        }
    }
    std::filesystem::remove_all(content);
}

TEST(GeoSettings, ShippedConfigurationHasNoService) {
    Env env;
    // Having no service address is a normal configuration, so it must load without a warning.
    const auto loaded = env.Load(LANELOOP_TEST_CONTENT_DIR);
    EXPECT_TRUE(loaded.warnings.empty());
    EXPECT_EQ(loaded.settings.GeoBaseUrl, "");
}

TEST(RestClientRequest, AddressHeadersAndBounds) {
    game::RestClient client("https://svc.example.com/v1", 8);
    game::RestClient::HttpRequest request;
    request.Path = "/geo/country";
    // Header names match without regard to case. The two source entries therefore merge into one
    // with the later value, "two", and the lower-case content type replaces the value of the
    // client's own entry, which keeps its place and spelling. Three entries given, two headers
    // sent.
    request.Headers = {{"X-Source", "one"}, {"content-type", "text/plain"}, {"x-source", "two"}};
    const engine::net::HttpRequest wire = client.Build(request);
    EXPECT_EQ(wire.method, "GET");
    EXPECT_EQ(wire.url, "https://svc.example.com/v1/geo/country");
    ASSERT_EQ(wire.headers.size(), 2u);
    EXPECT_EQ(wire.headers[0].name, "Content-Type");
    EXPECT_EQ(wire.headers[0].value, "text/plain");  // a later entry replaces the value
    EXPECT_EQ(wire.headers[1].value, "two");
    EXPECT_EQ(wire.timeoutSeconds, 8.0);
    // Connecting counts within the 8 seconds allowed for the whole request, so its limit may not
    // be longer.
    EXPECT_LE(wire.connectTimeoutSeconds, 8.0);
    EXPECT_EQ(wire.maxBodyBytes, 64u * 1024u);
    EXPECT_TRUE(wire.body.empty());
}

using RestClientTest = privacytest::GeoServerTest;

// The smallest record the client can parse an answer into: the template needs the name and the
// list of fields that ties each JSON member to its C++ member.
struct Reading {
    static constexpr std::string_view RecordName = "Reading";
    std::int32_t Value = 0;
    static constexpr auto Fields() { return std::make_tuple(game::Field("Value", &Reading::Value)); }
};

TEST_F(RestClientTest, AFailingSuccessHandlerIsReportedAsAnError) {
    Answer(200, R"({"Value": 7})");
    game::RestClient client(server->BaseUrl(), 8);
    std::optional<std::int32_t> seen;
    std::string error;
    client.Request<Reading>(
        {"GET", "/x", std::nullopt},
        [&](std::optional<Reading> a) {
            // A null answer would store -1, so the three outcomes stay apart: a value, a null
            // answer, and a handler that never ran.
            seen = a ? a->Value : -1;
            // The exception must not escape into the frame loop. The client catches it and passes
            // its text to the error handler, so both handlers run for this one request.
            throw std::runtime_error("handler broke");
        },
        [&](const std::string& e) { error = e; });
    // Handlers run while frames are stepped, so the loop steps until the error arrives. The 2000
    // rounds of 2 ms give it at least four seconds before the checks below fail. The client and
    // the captured variables live in this function and so outlast the wait.
    for (int i = 0; i < 2000 && error.empty(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(error, "handler broke");
}

}  // namespace

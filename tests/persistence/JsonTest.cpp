/*
 * Checks how JSON text becomes a typed record: a struct lists its field names and member pointers,
 * Deserialize fills a fresh value from them, and bad input ends in one of two exception types. A
 * null document gives an empty result instead of an exception.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "game/persistence/Json.h"

namespace {

// Shaped like the answers of the country-rules service.
struct Answer {
    static constexpr std::string_view RecordName = "Answer";
    std::optional<std::int32_t> DP_AC;
    bool DP_PPAR = false;
    std::optional<bool> DP_CCR;
    std::optional<std::string> Country;
    std::vector<std::string> Tags;
    static constexpr auto Fields() {
        return std::make_tuple(game::Field("DP_AC", &Answer::DP_AC), game::Field("DP_PPAR", &Answer::DP_PPAR),
                               game::Field("DP_CCR", &Answer::DP_CCR), game::Field("Country", &Answer::Country),
                               game::Field("Tags", &Answer::Tags));
    }
};

TEST(Json, MembersMatchFieldsByName) {
    const auto a = game::Json::Deserialize<Answer>(
        R"({"DP_AC": 16, "DP_PPAR": true, "DP_CCR": null, "Unknown": {"x": [1, 2]}, "Tags": ["a", "b"]})");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->DP_AC, 16);
    EXPECT_TRUE(a->DP_PPAR);
    // Tests presence, not the value: null leaves the optional empty, which differs from a stored
    // false.
    EXPECT_FALSE(a->DP_CCR);
    EXPECT_FALSE(a->Country);  // missing: fresh value
    EXPECT_EQ(a->Tags, (std::vector<std::string>{"a", "b"}));
}

TEST(Json, NullDocumentIsNoRecord) { EXPECT_FALSE(game::Json::Deserialize<Answer>(std::string("null"))); }

TEST(Json, ErrorsOfEachKind) {
    EXPECT_THROW(game::Json::Deserialize<Answer>(std::string("[1, 2]")), game::InvalidCastError);
    EXPECT_THROW(game::Json::Deserialize<Answer>(std::string("\"text\"")), game::InvalidCastError);
    // Broken syntax and values of the wrong kind for their field share one error type. 4294967296
    // is 2^32, which cut to 32 bits would silently become 0.
    for (const char* text : {"", "{", "{\"DP_AC\": }", R"({"DP_AC": "16"})", R"({"DP_AC": 1.5})",
                             R"({"DP_AC": 4294967296})", R"({"DP_PPAR": 1})", R"({"Tags": "a"})"}) {
        EXPECT_THROW(game::Json::Deserialize<Answer>(std::string(text)), game::JsonError) << text;
    }
}

TEST(Json, ReadsFromAStream) {
    std::istringstream in(R"({"Country": "DE"})");
    EXPECT_EQ(game::Json::Deserialize<Answer>(in)->Country, "DE");
}

}  // namespace

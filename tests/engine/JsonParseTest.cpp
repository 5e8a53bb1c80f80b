/*
 * Checks that JsonParse accepts nesting up to MaxDepth and refuses anything deeper with an error
 * text. The inputs are built from MaxDepth itself, so the tests follow the bound if it changes.
 */
#include "engine/core/JsonParse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::JsonParse;

// Builds the opening marks and then the closing ones: a depth of 3 gives "[[[]]]".
std::string Nested(int depth, char open = '[', char close = ']') {
    return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
}

TEST(JsonParse, DepthBoundHoldsAtTheEdge) {
    struct Case {
        const char* name;
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {"flat object", R"({"a":1,"b":[1,2]})", true},
        {"at the bound", Nested(JsonParse::MaxDepth), true},
        {"one past the bound", Nested(JsonParse::MaxDepth + 1), false},
        {"objects past the bound", [] {
             // The loop runs to MaxDepth inclusive, which makes MaxDepth + 1 objects. The text is
             // otherwise valid JSON, so only its depth can cause the refusal.
             std::string s;
             for (int i = 0; i <= JsonParse::MaxDepth; ++i) s += "{\"k\":";
             s += "1";
             s += std::string(JsonParse::MaxDepth + 1, '}');
             return s;
         }(), false},
        // Brackets inside strings are text, not nesting.
        {"brackets in a string", "{\"k\":\"" + std::string(5000, '[') + "\\\"]\"}", true},
        {"broken", "{\"a\":", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto doc = JsonParse::Parse(c.text, error);
        EXPECT_EQ(doc.has_value(), c.parses) << error;
        // The error must be filled exactly when no document comes back.
        EXPECT_EQ(error.empty(), c.parses);
    }
}

// The damaged cache of the field: 400,000 nested arrays must be refused cheaply, not parsed.
TEST(JsonParse, HostileNestingIsRefusedNotParsed) {
    std::string error;
    // Checking the message as well shows that the depth bound refused this, not some other parse
    // error.
    EXPECT_FALSE(JsonParse::Parse(Nested(400000), error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

}  // namespace

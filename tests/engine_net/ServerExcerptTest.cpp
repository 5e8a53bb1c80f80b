// What a server's answer may contribute to error texts, logs and crash
// reports: a short excerpt, lines joined with spaces, nothing that could be a
// credential or an echoed header.
#include "engine/net/ServerExcerpt.h"

#include <gtest/gtest.h>

namespace {

using engine::net::ServerExcerpt;

TEST(ServerExcerpt, KeepsTheServersWordsAndNothingThatCouldBeASecret) {
    struct Case {
        const char* what;
        std::string body;
        std::string excerpt;
    };
    const Case cases[] = {
        {"markup dropped, lines joined with spaces", "<html><body><h1>Forbidden</h1>\n<p>No write\naccess</p></body></html>",
         "Forbidden No write access"},
        {"an echoed request loses its header lines",
         "Bad request\nHost: dav.example\nAuthorization: Basic YW5uOnMzY3JldA==\nUser-Agent: Laneloop/0.1.0\nsee logs",
         "Bad request see logs"},
        {"a line naming a credential goes whole", "Error\nyour password s3cret is wrong\ndone", "Error done"},
        {"token-like words are masked", "session 4f9a8b7c6d5e4f3a2b1c0d9e8f7a6b5c expired", "session [...] expired"},
        {"control bytes become spaces", std::string("a\tb\x01" "c"), "a b c"},
        {"nothing to say", "<html></html>", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ServerExcerpt(c.body), c.excerpt) << c.what;
}

TEST(ServerExcerpt, StaysShort) {
    const std::string excerpt = ServerExcerpt(std::string(10000, 'x') + " " + std::string(500, 'y'), 80);
    EXPECT_LE(excerpt.size(), 80u);
    std::string words;
    for (int i = 0; i < 100; ++i) words += "word ";
    const std::string cut = ServerExcerpt(words, 40);
    EXPECT_LE(cut.size(), 40u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
}

}  // namespace

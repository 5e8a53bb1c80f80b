/*
 * Boils a server's answer down to one short printable line. TextLines removes markup and splits
 * the body, Collapsed tidies the spaces, whole lines are then dropped or their long words masked,
 * and the rest is joined and cut. The order matters: spaces go before the header test, so an
 * indented header is still recognised, and masking goes before the cut, which could otherwise
 * shorten a token below the masking length.
 */
#include "engine/net/ServerExcerpt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace engine::net {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// "Name: value" at the start of a line: an echoed request or response header.
bool LooksLikeHeader(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '-')) ++i;
    // The test of i + 1 comes before line[i + 1] is read. "Host: x" matches; "Error 5: x" does
    // not, because the scan stops at the space.
    return i > 0 && i + 1 < line.size() && line[i] == ':' && line[i + 1] == ' ';
}

// Searches a lower-cased copy, so the words in the list must be lower case. A match anywhere
// counts: "Tokens expired" is dropped for "token". The space in "basic " lets "basically" through.
bool MentionsCredentials(std::string_view line) {
    static constexpr std::array<std::string_view, 9> words = {
        "authorization", "basic ", "bearer", "password", "passwd", "token", "cookie", "secret", "api-key"};
    const std::string lower = Lower(line);
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

bool TokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=' || c == '_' || c == '-';
}

// Words of 24 or more token characters (Base64 values, keys) become "[…]".
std::string MaskTokens(const std::string& line) {
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (!TokenChar(line[i])) {
            out.push_back(line[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && TokenChar(line[end])) ++end;
        if (end - i >= 24) {
            out += "[...]";
        } else {
            out.append(line, i, end - i);
        }
        i = end;
    }
    return out;
}

std::vector<std::string> TextLines(std::string_view body) {
    // Starts with one empty line, so back() is valid from the first character on.
    std::vector<std::string> lines(1);
    // Stays set across line breaks, so a tag spread over several lines vanishes whole, and an
    // unclosed one swallows the rest. "<p>a</p>b" becomes " a b", which keeps neighbouring words
    // apart.
    bool inTag = false;
    for (const char c : body) {
        if (c == '<') {
            inTag = true;
            continue;
        }
        if (c == '>' && inTag) {
            inTag = false;
            lines.back().push_back(' ');
            continue;
        }
        if (inTag) continue;
        if (c == '\n' || c == '\r') {
            // No new line is opened after an empty one, so "\r\n" counts as a single break.
            if (!lines.back().empty()) lines.emplace_back();
            continue;
        }
        // Bytes outside printable ASCII become spaces, whether char is signed or not.
        lines.back().push_back((c >= 0x20 && c < 0x7f) ? c : ' ');
    }
    return lines;
}

// Leading, repeated and trailing spaces go: "  a   b " becomes "a b".
std::string Collapsed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

std::string ServerExcerpt(std::string_view body, std::size_t maxChars) {
    std::string out;
    for (const std::string& raw : TextLines(body)) {
        const std::string line = Collapsed(raw);
        if (line.empty() || LooksLikeHeader(line) || MentionsCredentials(line)) continue;
        if (!out.empty()) out.push_back(' ');
        out += MaskTokens(line);
        if (out.size() >= maxChars) break;
    }
    if (out.size() > maxChars) {
        // Leaves room for the dots: with 80, the text is cut to 77 and ends at 80.
        out.resize(maxChars > 3 ? maxChars - 3 : maxChars);
        out += "...";
    }
    return out;
}

}  // namespace engine::net

#pragma once
// The game's own terms and privacy policy, shipped as plain text in
// content/privacy/<language>/ and read into blocks the page popup lays out:
// "# " starts the title, "## " a heading, "- " a list item; blank lines end
// paragraphs, and lines of one paragraph are joined.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LegalPage {
public:
    enum class Kind { Terms, PrivacyPolicy };

    struct Block {
        enum class Style { Heading, Paragraph, Item };
        Style style = Style::Paragraph;
        std::string text;
        bool operator==(const Block&) const = default;
    };

    struct Page {
        std::string title;
        std::vector<Block> blocks;
    };

    // A page of text is a few KiB.
    static constexpr std::size_t MaxFileBytes = std::size_t{1} << 20;
    [[nodiscard]] static Page Parse(std::string_view text);
    // The page in this language, else in English; empty when neither can be read.
    [[nodiscard]] static Page Load(Kind kind, const std::string& language);
    [[nodiscard]] static std::filesystem::path File(Kind kind, const std::string& language);
};

}  // namespace game

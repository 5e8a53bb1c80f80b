/*
 * Reads a legal page from a plain text file and cuts it into a title and styled blocks. Load tries
 * the wanted language and then the default one, passing what it reads to Parse, which walks the
 * text once, line by line. The one piece of state between lines is the block that is still open
 * for more text.
 */
#include "game/privacy/LegalPage.h"

#include "engine/core/Paths.h"
#include "engine/core/SafeFile.h"
#include "engine/locale/Localization.h"

namespace game {
namespace {

// Dropping '\r' makes files with Windows line ends parse the same, and a line of blanks counts as
// empty and so ends a paragraph.
std::string_view TrimmedRight(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
}

}  // namespace

LegalPage::Page LegalPage::Parse(std::string_view text) {
    Page page;
    // Points into page.blocks, where a push_back may move the elements. Each push is therefore
    // followed by setting it anew or to null.
    Block* open = nullptr;  // the paragraph or item that more lines continue
    std::size_t start = 0;
    // `<=` lets the last line through when no newline ends it: for "ab", end is 2 and start
    // becomes 3, which stops the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = TrimmedRight(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            open = nullptr;
            continue;
        }
        // Only a title ahead of all blocks counts; a later "# " line is treated as ordinary text.
        if (line.starts_with("# ") && page.title.empty() && page.blocks.empty()) {
            page.title = std::string(line.substr(2));
            open = nullptr;
        } else if (line.starts_with("## ")) {
            page.blocks.push_back({Block::Style::Heading, std::string(line.substr(3))});
            open = nullptr;
        } else if (line.starts_with("- ")) {
            page.blocks.push_back({Block::Style::Item, std::string(line.substr(2))});
            open = &page.blocks.back();
        } else if (open != nullptr) {
            open->text += ' ';
            // Leading blanks go, since one space was just added as the joint: "one" and "  two"
            // become "one two".
            open->text += line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
        } else {
            page.blocks.push_back({Block::Style::Paragraph, std::string(line)});
            open = &page.blocks.back();
        }
    }
    return page;
}

std::filesystem::path LegalPage::File(Kind kind, const std::string& language) {
    return engine::Paths::ContentDir() / "privacy" / language /
           (kind == Kind::Terms ? "terms.txt" : "privacy-policy.txt");
}

LegalPage::Page LegalPage::Load(Kind kind, const std::string& language) {
    for (const std::string& candidate : {language, std::string(engine::Localization::DefaultLanguage)}) {
        // Content: a link is fine; a page is a few KiB.
        const engine::FileRead read = engine::SafeFile::Read(File(kind, candidate), MaxFileBytes, engine::Links::Follow);
        if (!read.Ok()) continue;
        Page page = Parse(read.Bytes);
        // A file with a title but no blocks counts as unreadable, and the next language is tried.
        if (!page.blocks.empty()) return page;
    }
    return {};
}

}  // namespace game

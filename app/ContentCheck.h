#pragma once
// Before the first frame: is the content folder whole? A missing font, track
// or catalogue would otherwise give an empty race that looks like success.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/progress/Catalogue.h"

namespace app {

struct ContentCheck {
    std::vector<std::string> problems;            // empty: the folder is usable
    std::shared_ptr<const game::Catalogue> catalogue;  // the loaded catalogue, when it loaded
    std::vector<std::string> warnings;            // the catalogue's, for the log
    explicit operator bool() const { return problems.empty(); }
};

// Reads the fonts, the English strings (the fallback language) and the
// catalogue with every track and car it names.
[[nodiscard]] ContentCheck CheckContent(const std::filesystem::path& contentDir);

// The player's message: which folder, what is wrong, what to do.
[[nodiscard]] std::string ContentProblemText(const std::filesystem::path& contentDir,
                                             const std::vector<std::string>& problems);

}  // namespace app

/*
 * Examines the content folder and turns what it finds into a list of problems and a text for the
 * player. A missing folder ends the check at once; otherwise fonts, strings and catalogue are all
 * tried, so one run reports everything that is wrong.
 */
#include "app/ContentCheck.h"

#include <SDL_ttf.h>

#include <sstream>
#include <system_error>

#include "engine/locale/StringTable.h"
#include "engine/ui/Fonts.h"

namespace app {
namespace {

// Opens the font as the game would; a truncated or foreign file fails here.
std::string FontProblem(const std::filesystem::path& file) {
    // The error_code overload keeps a file system error from throwing; it simply counts as a
    // missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return "font missing: " + file.string();
    // SDL_ttf is started only if nobody has done so yet, and only then shut down again, so a
    // caller already using fonts keeps its library running.
    const bool started = TTF_WasInit() == 0;
    if (started && TTF_Init() != 0) return std::string("fonts cannot be read: ") + TTF_GetError();
    std::string problem;
    if (TTF_Font* font = TTF_OpenFont(file.string().c_str(), 16)) {
        TTF_CloseFont(font);
    } else {
        problem = "font unreadable: " + file.string() + " (" + TTF_GetError() + ")";
    }
    if (started) TTF_Quit();
    return problem;
}

}  // namespace

ContentCheck CheckContent(const std::filesystem::path& contentDir) {
    ContentCheck check;
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        check.problems.push_back("content folder not found: " + contentDir.string());
        return check;
    }
    for (const bool bold : {false, true}) {
        if (auto problem = FontProblem(engine::Fonts::File(contentDir, bold)); !problem.empty()) {
            check.problems.push_back(std::move(problem));
        }
    }
    const auto strings = contentDir / "strings" / "en.json";
    if (!engine::StringTable::Load(strings)) check.problems.push_back("texts missing or unreadable: " + strings.string());
    game::Catalogue::LoadResult loaded = game::Catalogue::Load(contentDir);
    // Taken before the result is tested, so warnings reach the log even when the catalogue is
    // refused.
    check.warnings = std::move(loaded.warnings);
    if (loaded) {
        check.catalogue = std::move(loaded.catalogue);
    } else {
        check.problems.push_back("catalogue refused: " + loaded.error);
    }
    return check;
}

std::string ContentProblemText(const std::filesystem::path& contentDir, const std::vector<std::string>& problems) {
    constexpr const char* kWhatToDo = "Reinstall the game, or set LANELOOP_CONTENT_DIR to a complete content folder.";
    std::ostringstream out;
    std::error_code ec;
    // Without the folder the individual problems add nothing, so the message names the folder
    // alone and ignores the list.
    if (!std::filesystem::is_directory(contentDir, ec)) {
        out << "laneloop: content folder not found: " << contentDir.string() << "\n" << kWhatToDo << "\n";
        return out.str();
    }
    out << "laneloop: the game's content in " << contentDir.string() << " is missing or damaged:\n";
    for (const auto& p : problems) out << "  " << p << "\n";
    out << kWhatToDo << "\n";
    return out.str();
}

}  // namespace app

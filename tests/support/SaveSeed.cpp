/*
 * Prepares a data folder before the game starts, by writing either its preferences database or its
 * save file. The coin seed only builds a small document and passes it to the state seed, which
 * does the encoding. Each function returns an empty string on success and a message otherwise. The
 * folder must exist already, because the file streams used here do not create one.
 */
#include "tests/support/SaveSeed.h"

#include <filesystem>
#include <fstream>

#include "engine/services/SqlitePreferenceStore.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/GameState.h"
#include "game/persistence/Serializer.h"
#include "game/persistence/Storage.h"
#include "tests/support/Process.h"

namespace testsupport {

std::string SeedPrivacyAnswered(const std::string& dataDir, int age) {
    auto preferences = engine::SqlitePreferenceStore::Open(dataDir + "/preferences.db");
    if (preferences == nullptr) return "the preferences cannot be opened in " + dataDir;
    preferences->SetInt("Age", age);
    preferences->SetInt("ConsentGiven", 1);
    return {};
}

std::string SeedCoins(const std::string& dataDir, int coins) {
    return SeedState(dataDir, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GameState><Coins>" +
                                  std::to_string(coins) + "</Coins></GameState>\n");
}

std::string SeedState(const std::string& dataDir, const std::string& stateXml) {
    const std::string xml = dataDir + "/seed-state.xml";
    std::ofstream(xml, std::ios::binary) << stateXml;
    const std::string save = dataDir + "/" + game::DataManager::FileName;
    std::string problem;
    // The choice is made at run time: without a built save tool the document is parsed and
    // serialized in this process.
    if (!std::filesystem::exists(ToolPath("save"))) {
        const auto parsed = game::Serializer::FromXml<game::GameState>(game::Storage::ReadFile(xml));
        if (!parsed) {
            problem = "the seed state does not parse";
        } else {
            const game::Bytes bytes = game::Serializer::Serialize(*parsed, true);
            std::ofstream(save, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    } else {
        // The tool writes the container to its output; the shell puts it where the game looks.
        const auto r = RunProgram("/bin/sh", {"-c", "exec \"$0\" encode \"$1\" > \"$2\"", ToolPath("save"), xml, save});
        // The shell sends the tool's stdout into the save file, so r.output holds only what came
        // on stderr.
        if (r.exitCode != 0) problem = r.output;
    }
    std::filesystem::remove(xml);
    return problem;
}

}  // namespace testsupport

// Decrypt-then-parse of save files, as the game reads them.
// First byte 0: the rest is a save file as found on disk (decrypted, then read).
// First byte 2: the rest is the main save file of the data folder, loaded by
// the store; a record that loads must save, and nothing may be written outside
// the data folder.
// Otherwise: the rest is XML text, encrypted with the game's key first, so the
// fuzzer reaches the XML reader through the same path.
// A parsed record must write and read back to itself.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <span>

#include "FuzzKey.h"
#include "FuzzSandbox.h"
#include "game/persistence/Crypto.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/GameState.h"
#include "game/persistence/PersistenceError.h"
#include "game/persistence/Serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::UseFuzzKey();
    auto& sandbox = fuzzing::Sandbox::Get();
    if (size == 0) return 0;
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    if (data[0] == 2) {
        {
            std::ofstream out(sandbox.Data() / game::DataManager::FileName, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(rest.data()), static_cast<std::streamsize>(rest.size()));
        }
        game::DataManager::ResetForTests();
        if (game::DataManager::IsValid()) {
            game::DataManager::SetCoins(game::DataManager::Coins());
            game::DataManager::SaveData();
            if (game::DataManager::HasUnsavedChanges()) std::abort();  // a record that loads must save
            const auto saved = game::DataManager::ReadDataFile(false);
            if (saved.Status != game::DataManager::DataFileStatus::Valid) std::abort();
        }
        game::DataManager::ResetForTests();
        sandbox.Check();
        sandbox.Clean();
        return 0;
    }
    game::Bytes container;
    if (data[0] == 0) {
        container.assign(rest.begin(), rest.end());
    } else {
        container = game::Crypto::Encrypt(rest);
    }
    std::optional<game::GameState> state;
    try {
        state = game::Serializer::Deserialize<game::GameState>(std::span<const std::uint8_t>(container), true);
    } catch (const game::PersistenceError&) {
        return 0;  // refused input: the expected outcome for most bytes
    }
    if (state) {
        const game::Bytes again = game::Serializer::Serialize(*state, true);
        const auto back = game::Serializer::Deserialize<game::GameState>(std::span<const std::uint8_t>(again), true);
        if (!back || !(*back == *state)) std::abort();  // what we write, we must read back
    }
    return 0;
}

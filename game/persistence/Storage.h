#pragma once
// Records in files of the data directory, written through a temporary file
// with the previous version kept as a backup:
//
//   Save: write <name>.tmp (fsync), then either rotate <name> to <name>.bkp
//         (backup) or delete <name>, rename <name>.tmp to <name>, fsync the
//         directory. Interrupted at any point, the disk holds the old files
//         plus a partial .tmp, or .bkp and .tmp without a main file, or the
//         new main file.
//   Load: reads <name> or <name>.bkp, never the .tmp.
// The .tmp is created anew each time (a stale file or link there is removed
// first, never written through); a main or backup file that is a link is
// refused like any other non-regular file.
//
// Every failure is thrown (FileNotFoundError when the file is missing,
// other PersistenceError kinds otherwise); nothing is logged here.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/persistence/PersistenceError.h"
#include "game/persistence/Serializer.h"

namespace game {

class Storage {
public:
    static constexpr std::string_view BackupSuffix = ".bkp";
    static constexpr std::string_view TempSuffix = ".tmp";
    // The largest file Load reads. An honest save of a big catalogue is a few
    // tens of KB; anything near this is not a save, and loading it must stay
    // cheap (well under 100 MB of memory at the bound).
    static constexpr std::size_t MaxFileSize = std::size_t{4} << 20;

    // The data directory: the one set here, else the current engine::Paths::DataDir().
    static std::filesystem::path DataPath();
    // Tools and tests point it elsewhere; an empty path follows engine::Paths::DataDir() again.
    static void SetDataPath(std::filesystem::path path);

    template <Record T>
    static void Save(std::string_view name, const T* data, bool backup);
    template <Record T>
    static void Save(std::string_view name, const T& data, bool backup) {
        Save(name, &data, backup);
    }
    // The same protocol for an already built container (the game-state store
    // builds its bytes on the main thread and writes them on its worker).
    static void SaveBytes(std::string_view name, std::span<const std::uint8_t> container, bool backup);

    template <Record T>
    static std::optional<T> Load(std::string_view name, bool backup) {
        return LoadFile<T>(PathOf(name, backup ? BackupSuffix : std::string_view()));
    }
    template <Record T>
    static std::optional<T> LoadFile(const std::filesystem::path& path) {
        const Bytes bytes = ReadFile(path);
        return Serializer::Deserialize<T>(std::span<const std::uint8_t>(bytes), true);
    }

    // The whole file; FileNotFoundError when it does not exist.
    static Bytes ReadFile(const std::filesystem::path& path);
    // DataPath + "/" + name + suffix; the name must be a plain file name.
    static std::filesystem::path PathOf(std::string_view name, std::string_view suffix = {});
};

template <Record T>
void Storage::Save(std::string_view name, const T* data, bool backup) {
    if (data == nullptr) throw PersistenceError("Data is null");
    const Bytes container = Serializer::Serialize(*data, true);
    SaveBytes(name, container, backup);
}

}  // namespace game

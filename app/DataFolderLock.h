#pragma once
// One game process per data folder. Two would write the same save and
// preferences with nobody coordinating them, so start-up takes an advisory
// lock on <data folder>/laneloop.lock and holds it until the process ends.
// The store itself takes no lock: tools and tests may write a folder freely.
#include <filesystem>
#include <string>

namespace app {

class DataFolderLock {
public:
    enum class Result { Locked, InUse, Failed };

    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    // Never waits: InUse when another process holds the folder; Failed (with
    // `error`) when the lock file cannot be opened.
    Result Acquire(const std::filesystem::path& dir, std::string& error);

    static constexpr const char* FileName = "laneloop.lock";

private:
    int fd_ = -1;
};

}  // namespace app

#pragma once
// The services' start-up check: everything they need is a writable data
// folder (queues, caches and crash reports live there).
#include <filesystem>
#include <functional>

namespace platform {

enum class DependencyStatus { Available, UnavailableDataFolder };

class Dependencies {
public:
    // Blocking: creates the folder if needed and proves it writable.
    [[nodiscard]] static DependencyStatus Check(const std::filesystem::path& dataFolder);
    // Runs Check on the services' thread; `done` runs there too.
    static void CheckAndFixAsync(std::filesystem::path dataFolder, std::function<void(DependencyStatus)> done);
};

}  // namespace platform

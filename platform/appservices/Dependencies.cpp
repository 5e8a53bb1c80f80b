/*
 * Proves a data folder usable by writing and flushing a small probe file in it, then removing the
 * probe. The asynchronous form moves the path and callback into a job for SdkWorker.
 */
#include "platform/appservices/Dependencies.h"

#include <fstream>
#include <system_error>

#include "platform/appservices/SdkWorker.h"

namespace platform {

DependencyStatus Dependencies::Check(const std::filesystem::path& dataFolder) {
    if (dataFolder.empty()) return DependencyStatus::UnavailableDataFolder;
    std::error_code ec;
    // The error code is not examined because the probe decides: a folder that could not be created
    // fails the open below.
    std::filesystem::create_directories(dataFolder, ec);
    const auto probe = dataFolder / ".services-probe";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out || !(out << "ok") || !out.flush()) return DependencyStatus::UnavailableDataFolder;
    }
    std::filesystem::remove(probe, ec);
    return DependencyStatus::Available;
}

void Dependencies::CheckAndFixAsync(std::filesystem::path dataFolder, std::function<void(DependencyStatus)> done) {
    SdkWorker::Run([folder = std::move(dataFolder), done = std::move(done)] {
        const DependencyStatus status = Check(folder);
        if (done) done(status);
    });
}

}  // namespace platform

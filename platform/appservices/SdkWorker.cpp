#include "platform/appservices/SdkWorker.h"

#include "engine/core/Threads.h"

namespace platform {
namespace {

// Never destroyed: a job may still be running while the process exits.
engine::SerialWorker& Worker() {
    static auto* worker = new engine::SerialWorker;
    return *worker;
}

}  // namespace

void SdkWorker::Run(std::function<void()> job) { Worker().Run(std::move(job)); }

void SdkWorker::WaitIdle() { Worker().WaitIdle(); }

}  // namespace platform

#pragma once
// The hosted services' own thread: dependency checks, configuration fetches
// and crash-report writes run here one after another, never on the main thread.
#include <functional>

namespace platform {

class SdkWorker {
public:
    // Runs the job on the services' thread, after the jobs posted before it.
    static void Run(std::function<void()> job);
    // Blocks until every job posted so far has finished (tests, tools).
    static void WaitIdle();
};

}  // namespace platform

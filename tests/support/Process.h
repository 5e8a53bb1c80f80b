#pragma once
// Runs the game's executables from tests.
#include <string>
#include <vector>

#include "tests/support/NoDefaultCloud.h"

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
    bool timedOut = false;  // killed after the timeout
};

// Runs build/<preset>/app/laneloop (or another built program) with arguments; no shell.
// With a timeout (seconds) a program that has not ended by then is killed, so a hang fails the test.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {}, int timeoutSeconds = 0);
// Starts a program in the background (output discarded); StopProgram kills it and waits.
int StartProgram(const std::string& program, const std::vector<std::string>& args);
void StopProgram(int pid);
// Waits for a started program: its exit code, 128 + the signal that ended it,
// or -1 when it has not ended within the timeout (it is then killed).
int WaitProgram(int pid, int timeoutSeconds);
std::string GamePath();
std::string ToolPath(const std::string& tool);  // laneloop-<tool>
// A fresh empty folder under the system temp dir, removed by the caller when wanted.
std::string MakeTempDir(const std::string& prefix);

}  // namespace testsupport

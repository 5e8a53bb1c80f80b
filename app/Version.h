#pragma once
// `laneloop --version`: name, version, build type and commit.
#include <string>

namespace app {

// The executable stamps its commit (empty: unknown) before the game starts.
void SetBuildCommit(std::string commit);
[[nodiscard]] std::string VersionText();

}  // namespace app

#pragma once
// `laneloop --version`: name, version, build type and commit.
#include <string>

namespace app {

[[nodiscard]] std::string VersionText();

}  // namespace app

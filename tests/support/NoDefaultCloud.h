#pragma once
// Tests never reach the player's own cloud folder: unless a test names a
// cloud service, the games service points at a folder that does not exist
// (offline). Child processes inherit it.
#include <cstdlib>

namespace testsupport {

inline const bool NoDefaultCloud = [] {
    setenv("LANELOOP_CLOUD_SERVICE", "folder:/nonexistent/laneloop-tests-no-cloud", 0);
    return true;
}();

}  // namespace testsupport

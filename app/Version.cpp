#include "app/Version.h"

#include "app/BuildInfo.h"

namespace app {

std::string VersionText() {
    std::string text = std::string(build::Name) + " " + build::Version + " (" + build::Type;
    if (*build::Commit != '\0') text += ", commit " + std::string(build::Commit);
    return text + ")\n";
}

}  // namespace app

// A page has no fatal signals: a trap in the game ends as a JavaScript error
// in the browser's console, which no handler of ours could write up. Crash
// reports of the game's own (non-fatal errors) are unchanged.
#include "platform/appservices/FatalSignalHandler.h"

namespace platform {

bool FatalSignalHandler::Install(const std::filesystem::path&, const std::string&) { return false; }
void FatalSignalHandler::SetEnabled(bool) {}
void FatalSignalHandler::Uninstall() {}

}  // namespace platform

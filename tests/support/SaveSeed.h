#pragma once
// Writes a game save with this many coins into a data folder, as a player's
// earlier runs would have left it: through the save tool, or (sanitizer
// builds have no tools) the same encoding in this process.
#include <string>

namespace testsupport {

// Empty on success, otherwise what went wrong.
std::string SeedCoins(const std::string& dataDir, int coins);

// Writes this game-state document (XML) as the data folder's save.
std::string SeedState(const std::string& dataDir, const std::string& stateXml);

// The player answered the age gate and agreed on the consent screen on an
// earlier run (the first run is PrivacyRunTest's), so no region asks again.
std::string SeedPrivacyAnswered(const std::string& dataDir, int age = 30);

}  // namespace testsupport

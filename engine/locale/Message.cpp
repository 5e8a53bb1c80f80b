/*
 * Looks the key up at each call, so later language changes show.
 */
#include "engine/locale/Message.h"

#include "engine/locale/Localization.h"

namespace engine {

std::string Message::LocalizedText() const { return IsSet() ? Localization::Text(key_) : std::string(); }

}  // namespace engine

#pragma once
// A user-facing text: a key into the string tables (content/strings/<lang>.json),
// read in the current language with LocalizedText(). A default-constructed
// message is "not set".
#include "engine/locale/Message.h"

namespace game {

using Message = engine::Message;

}  // namespace game

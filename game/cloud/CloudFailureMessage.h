#pragma once
// What the cloud popups tell the player when switching on or choosing failed.
#include "game/cloud/CloudFailure.h"
#include "game/ui/Message.h"

namespace game {

// The message naming `cause`; `fallback` when the cause is not known.
Message CloudFailureMessage(CloudFailure cause, const Message& fallback);

}  // namespace game

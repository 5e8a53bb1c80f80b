#pragma once
// What the cloud screens work with, handed over by whoever builds them: the
// cloud save manager, and the messages that tell the player how it went.
// A missing one is skipped.
#include <utility>

#include "engine/core/Object.h"

namespace game {

class CloudSaveManager;
class MessagesManager;

struct CloudScreenManagers {
    engine::Ref<CloudSaveManager> cloud;
    engine::Ref<MessagesManager> messages;
};

}  // namespace game

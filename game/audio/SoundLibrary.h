#pragma once
// The game's clips, made once per process and only when they can be heard:
// the effects when sound is first needed, the tunes when music is first
// played, each on a worker thread and kept in the cache folder, so a later
// start only reads them. While no device is open (headless, muted) the clips
// are silent stand-ins of the right length and nothing is synthesised.
// Exit never waits for a worker.
#include <future>
#include <vector>

#include "game/audio/SoundBank.h"

namespace game {

class SoundLibrary {
public:
    [[nodiscard]] static const SoundEffects& Effects();
    // Tunes in playlist order, the main theme first; a clip may still be in the making.
    [[nodiscard]] static const std::vector<std::shared_future<Clip>>& Tunes();
};

}  // namespace game

#pragma once
// The game's clips, made once per process: the effects on first use, the
// tunes on worker threads started by Preload (the app calls it at start-up).
#include <future>
#include <vector>

#include "game/audio/SoundBank.h"

namespace game {

class SoundLibrary {
public:
    static void Preload();
    [[nodiscard]] static const SoundEffects& Effects();
    // Tunes in playlist order, the main theme first; a clip may still be rendering.
    [[nodiscard]] static const std::vector<std::shared_future<Clip>>& Tunes();
    // Blocks until started tunes are made (before the process ends).
    static void WaitForTunes();
};

}  // namespace game

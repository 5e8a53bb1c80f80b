#pragma once
// Quitting is a save point: a dirty game state is written, and the quit waits
// a bounded time for that write and for work still under way elsewhere (a
// cloud save), running the main-thread actions that work answers through.
#include <chrono>
#include <functional>

namespace game {

class QuitSave {
public:
    static constexpr std::chrono::milliseconds Budget{4000};

    // True when nothing is left unsaved. Writes nothing unless the store is
    // loaded and sound: a store read as corrupted is never written over.
    static bool Flush(std::chrono::milliseconds budget, const std::function<bool()>& stillBusy);
};

}  // namespace game

#pragma once
// What the first menu needs of the content, the track templates and the
// catalogue, read a piece a frame while the splash shows (a track file, or
// the catalogue, each frame): the menu's first frame then only registers
// them. Without a start (tests, a race run from the command line) each is
// read where it is first needed, as before.
#include <optional>

#include "engine/core/Component.h"
#include "game/race/track/TrackTemplate.h"

namespace game {

class ContentAhead {
public:
    // Lists what is to be read, once per run (the splash's builder).
    static void Start();
    // Reads the next piece; false once everything is read (or nothing was started).
    static bool Step();
    // Reads what is left, hands the catalogue to the process and returns the
    // tracks. Nothing when nothing was started, it was taken already, or the
    // content folder moved since.
    [[nodiscard]] static std::optional<CheckedTracks> Take();
    static void ResetForTests();
};

// Reads a piece each frame while it lives, from its third frame: the first
// ones of a run make the fonts and pictures.
class ContentAheadReader : public engine::Component {
public:
    void Update() override {
        if (++frames > 2) ContentAhead::Step();
    }

private:
    int frames = 0;
};

}  // namespace game

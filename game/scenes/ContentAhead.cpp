/*
 * Reads the track files one by one and then the catalogue, keeping the results in one process-wide
 * state until they are taken. Start lists the files, each Step reads one piece, and Take reads the
 * rest and gives everything away once. The state has no lock, so the calls must not overlap
 * between threads.
 */
#include "game/scenes/ContentAhead.h"

#include <cstddef>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/core/Paths.h"
#include "game/progress/Catalogue.h"

namespace game {
namespace {

struct State {
    bool started = false;
    bool taken = false;
    std::filesystem::path contentDir;
    std::vector<std::filesystem::path> files;
    std::size_t next = 0;
    CheckedTracks tracks;
    std::optional<Catalogue::LoadResult> catalogue;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void ContentAhead::Start() {
    State& s = S();
    if (s.started) return;
    s.started = true;
    s.contentDir = engine::Paths::ContentDir();
    s.files = TrackFiles(s.contentDir / "tracks", s.tracks.errors);
}

bool ContentAhead::Step() {
    State& s = S();
    if (!s.started || s.taken) return false;
    if (s.next < s.files.size()) {
        CheckTrackFile(s.files[s.next++], s.tracks);
        return true;
    }
    if (!s.catalogue) {
        s.catalogue = Catalogue::Load(s.contentDir);
        return true;
    }
    return false;
}

std::optional<CheckedTracks> ContentAhead::Take() {
    State& s = S();
    if (!s.started || s.taken) return std::nullopt;
    // Pieces read from another folder must not be used; marking them taken also stops further
    // steps.
    if (s.contentDir != engine::Paths::ContentDir()) {
        s.taken = true;
        return std::nullopt;
    }
    // With three track files and nothing read yet this loops four times. It ends only once the
    // catalogue is set, which the dereference below relies on; taken must stay false until then,
    // or Step would stop at once.
    while (Step()) {
    }
    s.taken = true;
    Catalogue::Adopt(std::move(*s.catalogue));
    return std::move(s.tracks);
}

void ContentAhead::ResetForTests() { S() = State{}; }

}  // namespace game

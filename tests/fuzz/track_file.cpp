// Track content files, as the game and laneloop-track read them: a read track
// must hold only references and values in range, write back to a file that
// reads as the same track, and survive the checker (which samples the lanes).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSandbox.h"
#include "TrackJson.h"
#include "game/data/TrackLoader.h"
#include "game/data/TrackValidator.h"

namespace {

using fuzzing::Require;

// Lane references are plain indices into t.lanes: with 3 lanes, 0 to 2 pass, while -1 and 3 fail.
// The checker samples the lanes after this, so the references are tested first.
void CheckBounds(const game::TrackData& t) {
    const int lanes = static_cast<int>(t.lanes.size());
    auto isLane = [&](int i) { return i >= 0 && i < lanes; };
    Require(fuzzing::IsPlainId(t.id) && !t.name.empty(), "id or name");
    Require(lanes >= 1 && isLane(t.startPath), "start lane");
    Require(t.maxCars >= 1 && t.maxCars <= 64, "maxCars");
    Require(t.pathAccuracy >= 1 && t.pathAccuracy <= 1000, "pathAccuracy");
    // Written as "must be at least" or "must be above", so a NaN fails too: an ordered comparison
    // with NaN is false.
    Require(t.lapsForMaxStars >= 1.0f && t.designRatio > 0.0f, "stars or ratio");
    for (const auto& lane : t.lanes) {
        Require(fuzzing::IsPlainId(lane.id) && !lane.splines.empty(), "lane id or splines");
        for (const auto& s : lane.splines) Require(s.points.size() >= 2, "spline points");
        for (int n : lane.nextPath) Require(isLane(n), "nextPath");
    }
    for (const auto& row : t.carConfig) {
        Require(row.releaseTime >= 0.0f, "releaseTime");
        for (int d : row.initialDirections) Require(isLane(d), "initialDirections");
    }
    for (const auto& c : t.checkpoints) Require(c.size.x > 0.0f && c.size.y > 0.0f, "checkpoint size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& sandbox = fuzzing::Sandbox::Get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::TrackLoadResult read = game::ParseTrack(text, "fuzz.json");
    // Refusal is an ordinary outcome for fuzzed text; the one demand on it is a message.
    if (!read) {
        Require(!read.error.empty(), "refused without a message");
        return 0;
    }
    CheckBounds(*read.track);

    // The input text is not compared, since one track can be spelled in many ways, for instance
    // with other whitespace. The track is written, read and written again, and the two written
    // forms must be equal.
    const nlohmann::json written = fuzzing::TrackJson(*read.track);
    const game::TrackLoadResult again = game::ParseTrack(written.dump(), "again.json");
    if (!again) {
        std::fprintf(stderr, "track_file: a written track is refused: %s\n", again.error.c_str());
        std::abort();
    }
    Require(fuzzing::TrackJson(*again.track) == written, "a written track reads back differently");

    // Issues are allowed here. The run only shows that checking the track and putting each issue
    // into words do not fail, so the text is thrown away.
    const auto issues = game::ValidateTrack(*read.track);
    for (const auto& issue : issues) (void)game::FormatIssue(*read.track, issue);
    sandbox.Check();
    return 0;
}

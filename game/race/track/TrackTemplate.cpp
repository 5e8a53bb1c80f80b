/*
 * Turns track files into templates that can build copies of a track in the scene. A folder is
 * listed, each JSON file is loaded and validated, and the accepted tracks are registered under a
 * name derived from their id, while error texts are gathered alongside. Running a registered
 * template calls BuildTrack, which lays out a tree of backdrop, road, lanes and checkpoints under
 * one root and then hands the root its settings. One bad file adds errors but doesn't stop the
 * others from being registered.
 */
#include "game/race/track/TrackTemplate.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/data/TrackLoader.h"
#include "game/data/TrackValidator.h"
#include "game/race/track/BezierSpline.h"
#include "game/race/track/Checkpoint.h"
#include "game/race/track/Path.h"
#include "game/race/track/TrackPrefab.h"
#include "game/race/track/TrackRenderers.h"

namespace game {

using engine::GameObject;

GameObject& BuildTrack(const TrackData& track, GameObject* parent) {
    GameObject& root = GameObject::Create(track.id, parent);
    TrackPrefab& prefab = root.AddComponent<TrackPrefab>();
    // The seed depends only on the id, so every copy built during one run gets the same one.
    // std::hash makes no promise of equal values between runs or platforms.
    const auto seed = static_cast<std::uint32_t>(std::hash<std::string>{}(track.id));
    GameObject::Create("Backdrop", &root).AddComponent<TrackBackdrop>(track.look, seed);
    GameObject::Create("Road", &root).AddComponent<TrackRoad>(track.look);

    GameObject& lanesRoot = GameObject::Create("Lanes", &root);
    // Filled in the order of track.lanes, so an index in the data is also an index here; skipping
    // a lane in the loop would shift every later reference.
    std::vector<Path*> lanes;
    for (const LaneData& lane : track.lanes) {
        GameObject& laneObject = GameObject::Create(lane.id, &lanesRoot);
        Path& path = laneObject.AddComponent<Path>();
        path.SetLoopStart(lane.loopStart);
        path.SetPathAccuracy(track.pathAccuracy);
        path.SetDesignRatio(track.designRatio);
        for (std::size_t s = 0; s < lane.splines.size(); ++s) {
            const Spline& spline = lane.splines[s];
            GameObject& splineObject = GameObject::Create("Spline " + std::to_string(s), &laneObject);
            splineObject.AddComponent<BezierSpline>(spline.invertPath);
            for (std::size_t p = 0; p < spline.points.size(); ++p) {
                const SplinePoint& point = spline.points[p];
                GameObject& pointObject = GameObject::Create("Point " + std::to_string(p), &splineObject);
                pointObject.transform().SetLocalPosition(point.position);
                // The data holds both handles in the same space as the point, but the component
                // gets them as offsets: a point at (2, 1) with preceding (1, 1) passes (-1, 0).
                pointObject.AddComponent<BezierControlPoint>(point.preceding - point.position, point.following - point.position);
            }
        }
        lanes.push_back(&path);
    }
    // Turns a lane index from the data into its Path. With three lanes, 0 to 2 resolve, while -1
    // and 3 give null.
    auto lane = [&lanes](int index) -> Path* {
        return index >= 0 && static_cast<std::size_t>(index) < lanes.size() ? lanes[static_cast<std::size_t>(index)] : nullptr;
    };
    // Needs a second pass, because a lane may lead to one that comes later in the list or back to
    // itself.
    for (std::size_t i = 0; i < track.lanes.size(); ++i) {
        std::vector<Path*> next;
        for (int n : track.lanes[i].nextPath) next.push_back(lane(n));
        lanes[i]->SetNextPath(std::move(next));
    }

    GameObject& checkpointsRoot = GameObject::Create("Checkpoints", &root);
    for (std::size_t c = 0; c < track.checkpoints.size(); ++c) {
        const CheckpointData& data = track.checkpoints[c];
        GameObject& checkpoint = GameObject::Create("Checkpoint " + std::to_string(c), &checkpointsRoot);
        checkpoint.transform().SetLocalPosition(data.position);
        checkpoint.transform().SetLocalRotation(data.rotation);
        checkpoint.AddComponent<engine::BoxCollider2D>(data.size).SetIsTrigger(true);
        checkpoint.AddComponent<Checkpoint>(data.pointOnOtherSide);
    }

    TrackPrefab::Settings settings;
    settings.startPath = lane(track.startPath);
    settings.maxCars = track.maxCars;
    settings.pointsMultiplier = track.pointsMultiplier;
    settings.lapsForMaxStars = track.lapsForMaxStars;
    for (const CarConfigData& row : track.carConfig) {
        CarConfig config;
        config.releaseTime = row.releaseTime;
        // An index out of range is kept as a null entry, so the later directions keep their
        // positions.
        for (int d : row.initialDirections) config.initialDirections.push_back(lane(d));
        settings.carConfig.push_back(std::move(config));
    }
    for (const PracticeConfigData& row : track.practiceConfig) {
        settings.practiceConfig.push_back({row.numberOfCars, row.nextThreshold, row.maxPoints, row.pointsMultiplier});
    }
    prefab.SetSettings(std::move(settings));
    return root;
}

engine::Template MakeTrackTemplate(TrackData track) {
    // The returned callable and its copies share this one constant TrackData, which lives as long
    // as any of them does.
    auto data = std::make_shared<const TrackData>(std::move(track));
    return [data](GameObject* parent) -> GameObject& { return BuildTrack(*data, parent); };
}

std::vector<std::filesystem::path> TrackFiles(const std::filesystem::path& folder, std::vector<std::string>& errors) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The error_code overloads report failure through ec instead of throwing; a failed step ends
    // the loop, and the partial list is dropped below.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) {
        errors.push_back(folder.string() + ": cannot read the folder: " + ec.message());
        return {};
    }
    // Directory iteration has no specified order; sorting makes the order of loading, errors and
    // registration repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

void CheckTrackFile(const std::filesystem::path& file, CheckedTracks& into) {
    TrackLoadResult loaded = LoadTrackFile(file);
    if (!loaded) {
        into.errors.push_back(loaded.error);
        return;
    }
    const auto issues = ValidateTrack(*loaded.track);
    // When HasErrors is false the track is accepted and its remaining issues go unreported; a
    // rejected track lists only those of Error severity.
    if (HasErrors(issues)) {
        for (const auto& issue : issues) {
            if (issue.severity == TrackIssue::Severity::Error) into.errors.push_back(FormatIssue(*loaded.track, issue));
        }
        return;
    }
    into.accepted.push_back(std::move(*loaded.track));
}

CheckedTracks CheckTrackFiles(const std::filesystem::path& folder) {
    CheckedTracks result;
    for (const auto& file : TrackFiles(folder, result.errors)) CheckTrackFile(file, result);
    return result;
}

TemplateRegistration RegisterTrackTemplates(CheckedTracks checked) {
    TemplateRegistration result;
    result.errors = std::move(checked.errors);
    for (TrackData& track : checked.accepted) {
        // The name must be taken before the track is moved into its template, since the move may
        // leave the id empty.
        const std::string name = TrackTemplateName(track.id);
        engine::Templates::Register(name, MakeTrackTemplate(std::move(track)));
        result.registered.push_back(name);
    }
    return result;
}

TemplateRegistration RegisterTrackTemplates(const std::filesystem::path& folder) { return RegisterTrackTemplates(CheckTrackFiles(folder)); }

}  // namespace game

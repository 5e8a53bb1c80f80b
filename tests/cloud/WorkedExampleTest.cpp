// Two installations, A and B, share one cloud slot and play the whole story
// of the lineage scheme: first save, a fresh install adopting the cloud, turns
// taken, a divergence, and the player's choice on B (either way) — on a
// folder, and on WebDAV servers whose ETags cannot tell versions apart.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CloudFixture.h"
#include "platform/gamesservice/WebDavSavedGameStore.h"
#include "tests/support/LocalWebDavServer.h"

namespace {

using namespace cloudtest;
using game::Fingerprint;
using game::OperationResult;
using game::Snapshot;
using Code = game::OperationResult::ResultCode;
using testsupport::LocalWebDavServer;

// (writer, payload text) pairs; payloads stand for their hashes.
using Lineage = std::vector<std::pair<std::string, std::string>>;

// An empty Lineage and nullopt are different expectations: the first wants a Parents element
// without entries, the second wants none at all.
struct Expected {
    std::string Writer, Data;
    std::optional<Lineage> Parents;  // nullopt: no Parents element
};

// Play changes only the local payload and KeepCloud only local state; the others go through the
// games service.
enum class Act { Play, Save, Sync, KeepLocal, KeepCloud };
// Both marks steps that belong to either ending. The test is run with Local and Cloud only.
enum class Choice { Local, Cloud, Both };

// An unset SlotAfter or FingerprintAfter means "not checked". That differs from a FingerprintAfter
// with an empty Writer, which demands that there is no fingerprint.
struct Step {
    int Number;
    char Who;
    Act What;
    std::string Played;                  // Play: the new local payload
    Code Result = Code::Success;         // Save, Sync, KeepLocal
    std::optional<Expected> SlotAfter;   // the slot's envelope after the step
    std::optional<Expected> FingerprintAfter;  // the actor's fingerprint (empty Writer: none)
    Choice Only = Choice::Both;
};

// Has to stay above Story: the objects are initialised in the order of this file, and Story copies
// this one.
const Expected None{};

// Leaves both expectations unset, as playing touches neither the slot nor the fingerprint.
Step Play(int number, char who, std::string payload) {
    Step s;
    s.Number = number;
    s.Who = who;
    s.What = Act::Play;
    s.Played = std::move(payload);
    return s;
}

// Sets both expectations for every step, so each row of the table also states what must not have
// changed.
Step Do(int number, char who, Act what, Code result, Expected slot, Expected fingerprint,
        Choice only = Choice::Both) {
    Step s;
    s.Number = number;
    s.Who = who;
    s.What = what;
    s.Result = result;
    s.SlotAfter = std::move(slot);
    s.FingerprintAfter = std::move(fingerprint);
    s.Only = only;
    return s;
}

// The table of the story. Step 2's mismatch is on a new installation: it adopts the cloud.
const std::vector<Step> Story = {
    Play(1, 'A', "a1"),
    Do(1, 'A', Act::Save, Code::Success, {"A", "a1", Lineage{}}, None),
    Play(2, 'B', "b0"),
    Do(2, 'B', Act::Sync, Code::Mismatch, {"A", "a1", Lineage{}}, {"A", "a1", Lineage{}}),
    Play(3, 'B', "b1"),
    Do(3, 'B', Act::Save, Code::Success, {"B", "b1", Lineage{{"A", "a1"}}}, {"A", "a1", Lineage{}}),
    Do(4, 'A', Act::Sync, Code::Outdated, {"B", "b1", Lineage{{"A", "a1"}}}, {"B", "b1", Lineage{{"A", "a1"}}}),
    Play(5, 'A', "a2"),
    Do(5, 'A', Act::Save, Code::Success, {"A", "a2", Lineage{{"B", "b1"}}}, {"B", "b1", Lineage{{"A", "a1"}}}),
    Do(6, 'B', Act::Sync, Code::Outdated, {"A", "a2", Lineage{{"B", "b1"}}}, {"A", "a2", Lineage{{"B", "b1"}}}),
    Play(7, 'B', "b2"),
    Play(7, 'A', "a3"),
    Do(7, 'A', Act::Save, Code::Success, {"A", "a3", Lineage{{"B", "b1"}}}, {"B", "b1", Lineage{{"A", "a1"}}}),
    Do(8, 'B', Act::Save, Code::Mismatch, {"A", "a3", Lineage{{"B", "b1"}}}, {"A", "a2", Lineage{{"B", "b1"}}}),
    Do(8, 'B', Act::Sync, Code::Mismatch, {"A", "a3", Lineage{{"B", "b1"}}}, {"A", "a2", Lineage{{"B", "b1"}}}),
    Do(9, 'B', Act::KeepCloud, Code::Success, {"A", "a3", Lineage{{"B", "b1"}}}, {"A", "a3", Lineage{{"B", "b1"}}},
       Choice::Cloud),
    Do(9, 'B', Act::KeepLocal, Code::Success, {"B", "b2", Lineage{{"A", "a2"}, {"A", "a3"}}},
       {"B", "b2", Lineage{{"A", "a2"}, {"A", "a3"}}}, Choice::Local),
    // A's own state is still in the slot: nothing to do.
    Do(10, 'A', Act::Sync, Code::Success, {"A", "a3", Lineage{{"B", "b1"}}}, {"B", "b1", Lineage{{"A", "a1"}}},
       Choice::Cloud),
    // The player decided on B: A takes b2 without a prompt.
    Do(10, 'A', Act::Sync, Code::Outdated, {"B", "b2", Lineage{{"A", "a2"}, {"A", "a3"}}},
       {"B", "b2", Lineage{{"A", "a2"}, {"A", "a3"}}}, Choice::Local),
};

// What the cloud save manager keeps per installation: the payload, its
// fingerprint text, and the versions a sync offered.
struct Local {
    std::string Data;  // payload text
    // Names the cloud version that the local payload builds on. A save sends it but does not
    // change it; taking a cloud version or resolving a mismatch does.
    std::optional<std::string> Fingerprint;
    // Filled by a Mismatch that is left to the player, and needed by the KeepCloud or KeepLocal
    // step that follows.
    game::SnapshotPtr Offered;
    Installation* Inst = nullptr;

    [[nodiscard]] Snapshot AsSnapshot() const { return Snapshot(B(Data), Fingerprint); }
    // Payload and fingerprint must change together; a new payload with the old fingerprint would
    // claim the wrong ancestor at the next save.
    void Take(const game::Snapshot& cloud) {
        Data = cloud.Data ? std::string(cloud.Data->begin(), cloud.Data->end()) : std::string();
        Fingerprint = cloud.Fingerprint;
    }
};

// Compares entry by entry, so order counts. The expected payload texts are hashed with H() first.
// A failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectLineage(const std::optional<game::ParentCollection>& actual, const std::optional<Lineage>& expected,
                   const std::string& what) {
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what << ": Parents present";
    if (!expected) return;
    ASSERT_EQ(actual->size(), expected->size()) << what;
    for (std::size_t i = 0; i < expected->size(); ++i) {
        EXPECT_EQ((*actual)[i].InstallationId, (*expected)[i].first) << what << " entry " << i;
        EXPECT_EQ((*actual)[i].GameDataHash, H((*expected)[i].second)) << what << " entry " << i;
    }
}

// StoryName() uses these values as array indexes, so the order must match its list of names.
enum class Backend { Folder, WebDavCoarseETags, WebDavWeakETags };

class WorkedExample : public CloudTest, public ::testing::WithParamInterface<std::tuple<Choice, Backend>> {
protected:
    // For the folder backend the server stays null, and the other members take that as the sign to
    // use the base class's folder.
    void SetUp() override {
        CloudTest::SetUp();
        const Backend backend = std::get<1>(GetParam());
        if (backend == Backend::Folder) return;
        LocalWebDavServer::Habits habits;
        habits.etags = backend == Backend::WebDavCoarseETags ? LocalWebDavServer::ETags::Coarse
                                                              : LocalWebDavServer::ETags::WeakWhileYoung;
        server = std::make_unique<LocalWebDavServer>("ann", "pw", habits);
    }
    // Both installations get the same URL and login, so they meet in one slot; the id alone tells
    // them apart.
    Installation& Join(const std::string& id) {
        if (!server) return Install(id);
        return Install(id, std::make_unique<platform::WebDavSavedGameStore>(server->BaseUrl() + "/games/laneloop/",
                                                                           "ann", "pw", "", 5));
    }
    // Weak ETags turn strong a second after a write: let them, half-way through some steps.
    void Tick() {
        // A version is 0.6 s old after one call and 1.2 s after two, so its ETag is still weak in
        // the next step and strong in the one after. Both states are thus met along the story.
        if (server) server->Advance(0.6);
    }
    // Takes the bytes from the server when there is one, past the stores under test. A missing
    // slot gives empty bytes.
    [[nodiscard]] game::Bytes ReadSlotBytes() const override {
        if (!server) return CloudTest::ReadSlotBytes();
        return B(server->File(std::string("/games/laneloop/") + SlotName).value_or(""));
    }

    std::unique_ptr<LocalWebDavServer> server;
};

TEST_P(WorkedExample, EveryStepGivesTheResultAndLineageOfTheStory) {
    const Choice choice = std::get<0>(GetParam());
    std::map<char, Local> locals;
    // Only a pointer is kept; the fixture owns the installation, which has to stay in place when B
    // joins.
    locals['A'].Inst = &Join("A");
    locals['B'].Inst = &Join("B");
    for (auto& [who, local] : locals) ASSERT_EQ(local.Inst->SignIn(), game::Auth::ResultCode::Success);

    for (const Step& step : Story) {
        // Comes before the filter, so the server's clock moves on by the same amount in both
        // endings, skipped steps included.
        Tick();
        if (step.Only != Choice::Both && step.Only != choice) continue;
        const std::string what = "step " + std::to_string(step.Number) + " (" + step.Who + ")";
        SCOPED_TRACE(what);
        Local& local = locals[step.Who];
        switch (step.What) {
            case Act::Play:
                local.Data = step.Played;
                // Continues the loop over the steps, not just the switch, and so passes over the
                // checks below.
                continue;
            case Act::Save:
                // The local fingerprint is left alone on purpose. In step 7 A saves a3 still
                // holding B/b1, so the slot's lineage is {B/b1} and does not mention a2. B builds
                // on A/a2, which is why step 8 is a Mismatch.
                EXPECT_EQ(local.Inst->Save(local.AsSnapshot()).Code, step.Result);
                break;
            case Act::Sync: {
                SyncOutcome out = local.Inst->Sync(local.AsSnapshot());
                ASSERT_EQ(out.Result.Code, step.Result) << out.Result.Message;
                ASSERT_TRUE(out.Fetched());
                // The manager's part: take the cloud when outdated, or on a new installation.
                if (step.Result == Code::Outdated || (step.Result == Code::Mismatch && step.Number == 2)) {
                    // Steps 2 and 8 both give Mismatch, so the step number tells them apart: the
                    // new installation drops b0 for the cloud, while in step 8 B keeps b2 until
                    // the player has chosen.
                    local.Take(*out.Fetched());
                } else if (step.Result == Code::Mismatch) {
                    local.Offered = out.Fetched();
                    // The client remembers which version is in dispute until the mismatch is
                    // resolved.
                    EXPECT_EQ(local.Inst->Client().MismatchingFingerprint(), out.Fetched()->Fingerprint);
                }
                break;
            }
            case Act::KeepCloud:
                ASSERT_TRUE(local.Offered);
                // Nothing is sent: the slot already holds the chosen version, so only B's local
                // state changes.
                local.Take(*local.Offered);
                break;
            case Act::KeepLocal: {
                ASSERT_TRUE(local.Offered);
                // Writes b2 with both sides as parents: A/a2 from B's own fingerprint and A/a3
                // from the offered version. A finds its a3 among them in step 10 and gets Outdated
                // instead of another Mismatch.
                ResolveOutcome out = local.Inst->ResolveMismatch(local.AsSnapshot(), *local.Offered);
                ASSERT_EQ(out.Result.Code, step.Result) << out.Result.Message;
                ASSERT_TRUE(out.Written);
                // Unlike after a save, B now holds the fingerprint of its own write, B/b2, as the
                // table expects.
                local.Fingerprint = out.Written->Fingerprint;
                EXPECT_FALSE(local.Inst->Client().MismatchingFingerprint());
                break;
            }
        }
        if (step.SlotAfter) {
            const auto slot = Slot();
            ASSERT_TRUE(slot);
            EXPECT_EQ(slot->InstallationId, step.SlotAfter->Writer);
            EXPECT_EQ(slot->GameData, B(step.SlotAfter->Data));
            ExpectLineage(slot->Parents, step.SlotAfter->Parents, what + " slot");
        }
        if (step.FingerprintAfter) {
            if (step.FingerprintAfter->Writer.empty()) {
                EXPECT_FALSE(local.Fingerprint) << "no fingerprint yet";
            } else {
                // The text is parsed and compared by field, so the test does not depend on how a
                // fingerprint is written out.
                const auto fingerprint = Fingerprint::Deserialize(local.Fingerprint);
                ASSERT_TRUE(fingerprint);
                EXPECT_EQ(fingerprint->InstallationId, step.FingerprintAfter->Writer);
                EXPECT_EQ(fingerprint->GameDataHash, H(step.FingerprintAfter->Data));
                ExpectLineage(fingerprint->Parents, step.FingerprintAfter->Parents, what + " fingerprint");
            }
        }
    }
    // After the choice both installations hold the same payload.
    EXPECT_EQ(locals['A'].Data, choice == Choice::Local ? "b2" : "a3");
}

// GoogleTest needs names that are unique and made of letters, digits or underscores, such as
// KeepLocalOnFolder.
std::string StoryName(const ::testing::TestParamInfo<std::tuple<Choice, Backend>>& info) {
    static constexpr const char* backends[] = {"Folder", "WebDavCoarseETags", "WebDavWeakETags"};
    return std::string(std::get<0>(info.param) == Choice::Local ? "KeepLocal" : "KeepCloud") + "On" +
           backends[static_cast<int>(std::get<1>(info.param))];
}

// Two choices on three backends make six runs of the story.
INSTANTIATE_TEST_SUITE_P(ChoiceOnB, WorkedExample,
                         ::testing::Combine(::testing::Values(Choice::Local, Choice::Cloud),
                                            ::testing::Values(Backend::Folder, Backend::WebDavCoarseETags,
                                                              Backend::WebDavWeakETags)),
                         StoryName);

}  // namespace

// Installations sharing one slot play, save, sync and choose at random. The
// test keeps its own history of states (each played state's parent is the
// state it was played from) and checks that no progress is lost silently:
// whenever a plain save changes the slot, the new state descends from the one
// it replaces; a resolution replaces exactly the version the player was shown;
// and local data replaced by a sync is an ancestor of what replaces it. The
// only exceptions are states the player discarded by choice. Playing on
// without saving stands for playing offline: when only this installation
// moved on since it last agreed with the slot, the sync asks nothing and the
// save that follows goes through; a mismatch is always a true divergence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CloudFixture.h"
#include "tests/support/SoakRuns.h"

namespace {

using namespace cloudtest;
using game::Snapshot;
using Code = game::OperationResult::ResultCode;

struct Player {
    Installation* Inst = nullptr;
    std::string Data;  // a state of the history
    std::optional<std::string> Fingerprint;
    game::SnapshotPtr Offered;  // the cloud version of a pending mismatch
    bool Fresh = true;          // never played: takes the cloud without asking
    int Played = 0;
};

// Every state is played from one parent, so the history is a tree; queries walk
// it by depth and discarded lines are kept as one set, so that a long run stays
// linear in its steps.
class History {
public:
    void Add(const std::string& state, std::optional<std::string> parent) {
        const int depth = parent ? depth_.at(*parent) + 1 : 0;
        parent_[state] = std::move(parent);
        depth_[state] = depth;
    }
    // Whether `ancestor` is `state` or lies on its line of descent.
    [[nodiscard]] bool Descends(const std::string& state, const std::string& ancestor) const {
        const auto s = depth_.find(state);
        const auto a = depth_.find(ancestor);
        if (s == depth_.end() || a == depth_.end()) return state == ancestor;
        const std::string* at = &state;
        for (int d = s->second; d > a->second; --d) at = &*parent_.at(*at);
        return *at == ancestor;
    }
    // The state and every ancestor of it were set aside by the player's choice.
    void Discard(const std::string& state) {
        for (std::optional<std::string> at = state; at && discardedLine_.insert(*at).second;) at = parent_.at(*at);
    }
    // Discarded by the player's choice: `state` is on the line of a discarded state.
    [[nodiscard]] bool DiscardedByChoice(const std::string& state) const { return discardedLine_.count(state) != 0; }

private:
    std::map<std::string, std::optional<std::string>> parent_;
    std::map<std::string, int> depth_;
    std::set<std::string> discardedLine_;
};

std::string Text(const std::optional<game::Bytes>& data) {
    return data ? std::string(data->begin(), data->end()) : std::string();
}

class LineageProperty : public CloudTest, public ::testing::WithParamInterface<int> {
protected:
    [[nodiscard]] std::string SlotState() const {
        const auto slot = Slot();
        return slot ? Text(slot->GameData) : std::string();
    }
};

TEST_P(LineageProperty, NoProgressIsLostWithoutThePlayersChoice) {
    unsigned seed = 20261224u + static_cast<unsigned>(GetParam());
    if (const char* env = std::getenv("LANELOOP_PROPERTY_SEED")) seed = static_cast<unsigned>(std::stoul(env));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with LANELOOP_PROPERTY_SEED)");
    std::mt19937 random(seed);
    const int installs = GetParam();
    const int steps = testsupport::SoakCount("LANELOOP_PROPERTY_STEPS", 1500);  // scripts/soak runs it long

    History history;
    std::vector<Player> players(static_cast<std::size_t>(installs));
    for (int i = 0; i < installs; ++i) {
        Player& p = players[static_cast<std::size_t>(i)];
        const std::string id(1, static_cast<char>('A' + i));
        p.Inst = &Install(id);
        ASSERT_EQ(p.Inst->SignIn(), game::Auth::ResultCode::Success);
        p.Data = id + "#0";
        history.Add(p.Data, std::nullopt);
    }
    std::map<std::string, int> outcomes;

    for (int step = 0; step < steps; ++step) {
        Player& p = players[std::uniform_int_distribution<std::size_t>(0, players.size() - 1)(random)];
        const std::string who = p.Inst->Id;
        const std::string trace = "step " + std::to_string(step) + " by " + who;
        const Snapshot local(B(p.Data), p.Fingerprint);
        const std::string before = SlotState();
        const int action = std::uniform_int_distribution<int>(0, 9)(random);

        if (action < 4) {  // play
            const std::string next = who + "#" + std::to_string(++p.Played);
            history.Add(next, p.Data);
            p.Data = next;
            p.Fresh = false;
        } else if (action < 7) {  // save
            const Code code = p.Inst->Save(local).Code;
            ++outcomes["save " + std::string(game::OperationResult::Name(code))];
            const std::string after = SlotState();
            if (code == Code::Success) {
                ASSERT_EQ(after, p.Data) << trace;
            }
            if (after != before && !before.empty()) {
                ASSERT_TRUE(history.Descends(after, before) || history.DiscardedByChoice(before))
                    << trace << ": " << after << " replaced " << before << " silently";
            }
        } else if (action < 9 || !p.Offered) {  // sync
            const SyncOutcome out = p.Inst->Sync(local);
            ++outcomes["sync " + std::string(game::OperationResult::Name(out.Result.Code))];
            if (out.Result.Code != Code::Success) {
                ASSERT_EQ(SlotState(), before) << trace << ": a sync wrote";
            }
            const auto fetched = out.Fetched();
            const bool takeAsNew = out.Result.Code == Code::Mismatch && p.Fresh && !p.Fingerprint;
            if (out.Result.Code == Code::Outdated || takeAsNew) {
                const std::string cloud = Text(fetched->Data);
                if (takeAsNew) {
                    history.Discard(p.Data);  // the new-installation rule chooses for the player
                } else {
                    ASSERT_TRUE(history.Descends(cloud, p.Data) || history.DiscardedByChoice(p.Data))
                        << trace << ": local " << p.Data << " replaced by " << cloud << " silently";
                }
                p.Data = cloud;
                p.Fingerprint = fetched->Fingerprint;
                p.Offered = nullptr;
            } else if (out.Result.Code == Code::Mismatch) {
                const auto agreed = game::Fingerprint::Deserialize(p.Fingerprint);
                const auto slot = Slot();
                ASSERT_FALSE(agreed && slot && agreed->InstallationId == slot->InstallationId &&
                             agreed->GameDataHash == H(Text(slot->GameData)))
                    << trace << ": the slot is the state " << who << " agreed with, yet a choice is asked";
                p.Offered = fetched;
            } else if (out.Result.Code == Code::Success && fetched && fetched->Data && Text(fetched->Data) != p.Data) {
                // Only this installation moved on: the manager saves right after.
                const std::string cloud = Text(fetched->Data);
                ASSERT_TRUE(history.Descends(p.Data, cloud)) << trace << ": " << p.Data << " does not follow " << cloud;
                ASSERT_EQ(p.Inst->Save(local).Code, Code::Success) << trace << ": the save after a plain sync prompted";
                ASSERT_EQ(SlotState(), p.Data) << trace;
                ++outcomes["save after moving on alone"];
            }
        } else if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {  // choose the cloud version
            history.Discard(p.Data);
            p.Data = Text(p.Offered->Data);
            p.Fingerprint = p.Offered->Fingerprint;
            p.Offered = nullptr;
            ++outcomes["keep cloud"];
        } else {  // keep the local version
            const std::string shown = Text(p.Offered->Data);
            const ResolveOutcome out = p.Inst->ResolveMismatch(local, *p.Offered);
            ++outcomes["keep local " + std::string(game::OperationResult::Name(out.Result.Code))];
            const std::string after = SlotState();
            if (out.Result.Code == Code::Success) {
                ASSERT_EQ(before, shown) << trace << ": resolved over a version the player never saw";
                ASSERT_EQ(after, p.Data) << trace;
                history.Discard(before);
                p.Fingerprint = out.Written->Fingerprint;
            } else {
                ASSERT_EQ(after, before) << trace << ": a refused resolution wrote";
            }
            p.Offered = nullptr;
        }
    }
    std::string figures = std::to_string(steps) + " steps, " + std::to_string(installs) + " installations, seed " +
                          std::to_string(seed) + ":";
    for (const auto& [outcome, count] : outcomes) figures += " " + outcome + " " + std::to_string(count) + ",";
    figures.pop_back();
    testsupport::SoakFigures("lineage", figures);
    // The run must have met every kind of outcome that matters, or it proves little.
    for (const char* seen : {"save Success", "save Mismatch", "sync Outdated", "sync Mismatch", "keep local Success",
                             "keep cloud", "save after moving on alone"}) {
        EXPECT_GT(outcomes[seen], 0) << seen;
    }
}

INSTANTIATE_TEST_SUITE_P(Installations, LineageProperty, ::testing::Values(2, 3));

}  // namespace

// The envelope and fingerprint formats, the lineage list and the two checks,
// on their own (no service).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CloudFixture.h"
#include "game/cloud/FetchedSnapshot.h"
#include "game/cloud/Fingerprint.h"
#include "game/cloud/OperationResult.h"
#include "game/cloud/ParentCollection.h"
#include "game/cloud/SavedState.h"
#include "game/cloud/SavedStateErrors.h"
#include "game/persistence/Serializer.h"

namespace {

using namespace cloudtest;
using game::Bytes;
using game::FetchedSnapshot;
using game::Fingerprint;
using game::OperationResult;
using game::ParentCollection;
using game::SavedState;
using game::Snapshot;
using Code = OperationResult::ResultCode;
using Status = Snapshot::DataStatus;

// Checks the cloud save data model with values built in memory. An envelope is serialized from a
// writer, a payload and a list of parents, then read back; a fingerprint is made from the envelope
// and kept with a local snapshot. The sync and save checks compare that snapshot with the slot's
// envelope, and Generate turns fingerprints back into a parent list for the next envelope.
// Encryption uses a key shared by all of these calls, so it has to be the same when writing and
// reading.
class LineageModel : public CloudTest {
protected:
    static std::string Plain(const Bytes& cipher) {
        const Bytes plain = game::Crypto::Decrypt(cipher);
        return {plain.begin(), plain.end()};
    }
    static game::DateTime At(const char* text) { return *game::DateTime::FromXml(text); }
    // The fingerprint text of a slot written by `writer` with `data` and `parents`.
    static std::string FingerprintOf(const std::string& writer, const std::string& data, ParentCollection parents) {
        return Fingerprint::Create(SavedState::Create(SavedState::Serialize(writer, B(data), &parents)));
    }
};

TEST_F(LineageModel, EnvelopeIsTheEncryptedSavedStateDocument) {
    ParentCollection parents;
    parents.Add(std::string("B"), H("b1"));
    parents.Add(std::string("A"), H("a0"));  // the writer's own entry is dropped
    const Bytes bytes = SavedState::Serialize(std::string("A"), B("xyz"), &parents, At("2026-03-01T12:30:00+01:00"));
    // The whole document is compared, so element order, indentation and line ends are part of the
    // format. The payload is base64: the three bytes of "xyz" become "eHl6".
    EXPECT_EQ(Plain(bytes),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<SavedState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <InstallationId>A</InstallationId>\n"
              "  <SavedLocallyAt>2026-03-01T12:30:00+01:00</SavedLocallyAt>\n"
              "  <Parents>\n"
              "    <Parent>\n"
              "      <InstallationId>B</InstallationId>\n"
              "      <GameDataHash>" + H("b1") + "</GameDataHash>\n"
              "    </Parent>\n"
              "  </Parents>\n"
              "  <GameData>eHl6</GameData>\n"
              "</SavedState>\n");
    // The caller's collection lost the writer's entry too.
    EXPECT_EQ(parents.size(), 1u);
    // Deterministic: the same document is the same bytes, so the same hash.
    ParentCollection again;
    // This list never held an entry for A, yet gives the same bytes as the first one, from which
    // A's entry was dropped.
    again.Add(std::string("B"), H("b1"));
    EXPECT_EQ(SavedState::Serialize(std::string("A"), B("xyz"), &again, At("2026-03-01T12:30:00+01:00")), bytes);
}

// A null list and a list that ends up empty stay distinct: the first writes no element and reads
// back as no list, the second writes an empty element and reads back as an empty list.
TEST_F(LineageModel, SerializeWritesNoParentsForNullAndAnEmptyElementForOwnOnly) {
    const Bytes none = SavedState::Serialize(std::string("A"), B("x"), nullptr);
    EXPECT_EQ(Plain(none).find("Parents"), std::string::npos);
    EXPECT_FALSE(SavedState::Create(none).Parents);

    ParentCollection own;
    own.Add(std::string("A"), H("a1"));
    own.Add(std::string("A"), H("a2"));
    const Bytes empty = SavedState::Serialize(std::string("A"), B("x"), &own);
    EXPECT_NE(Plain(empty).find("<Parents />"), std::string::npos);
    ASSERT_TRUE(SavedState::Create(empty).Parents);
    EXPECT_TRUE(SavedState::Create(empty).Parents->empty());
}

TEST_F(LineageModel, CreateReadsBackEveryFieldWithItsOffset) {
    ParentCollection parents;
    parents.Add(std::string("B"), H("b1"));
    // A parent without a hash must survive the round trip as null, not turn into an empty string.
    parents.Add(std::string("C"), std::nullopt);
    // Zero, 255 and a line feed are bytes that plain XML text could not carry unchanged, so they
    // show that the payload is encoded.
    const Bytes bytes = SavedState::Serialize(std::string("A"), Bytes{0, 255, 10}, &parents,
                                              At("2026-07-04T23:59:59-05:00"));
    const SavedState state = SavedState::Create(bytes);
    EXPECT_EQ(state.InstallationId, "A");
    // The offset is kept in minutes, so -05:00 is -300. The instant is separate: 23:59:59 on 4
    // July plus five hours is 04:59:59 UTC on 5 July.
    EXPECT_EQ(state.SavedLocallyAt.OffsetMinutes, -300);
    EXPECT_EQ(state.SavedLocallyAt.Instant, At("2026-07-05T04:59:59Z").Instant);
    EXPECT_EQ(state.GameData, (Bytes{0, 255, 10}));
    ASSERT_TRUE(state.Parents);
    EXPECT_EQ(*state.Parents, parents);
}

TEST_F(LineageModel, FetchedSnapshotTellsNewCorruptedAndSaved) {
    const Bytes envelope = SavedState::Serialize(std::string("A"), B("a1"), nullptr);
    game::Fingerprint other;
    other.InstallationId = "A";
    // These bytes decrypt properly but hold a fingerprint, not an envelope. Successful decryption
    // alone must not make a slot count as saved.
    const Bytes otherRecord = game::Crypto::FromBase64(other.Serialize());  // encrypted, but another record
    Bytes truncated = envelope;
    truncated.resize(truncated.size() - 5);
    const Bytes garbage = B("this is not an envelope at all");
    struct Case {
        const char* name;
        const Bytes* bytes;
        Status status;
    };
    const Bytes empty;
    const std::vector<Case> cases = {
        {"no bytes", nullptr, Status::New},         {"zero bytes", &empty, Status::New},
        {"garbage", &garbage, Status::Corrupted},   {"truncated", &truncated, Status::Corrupted},
        {"other record", &otherRecord, Status::Corrupted}, {"envelope", &envelope, Status::Saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FetchedSnapshot fetched(c.bytes);
        EXPECT_EQ(fetched.Status, c.status);
        // The four optional fields go together: all are filled for a saved slot and all are empty
        // for a new or corrupted one, so a caller can rely on Status before reading them.
        EXPECT_EQ(fetched.State.has_value(), c.status == Status::Saved);
        EXPECT_EQ(fetched.Data.has_value(), c.status == Status::Saved);
        EXPECT_EQ(fetched.Fingerprint.has_value(), c.status == Status::Saved);
        EXPECT_EQ(fetched.SavedLocallyAt.has_value(), c.status == Status::Saved);
    }
    // A fetched version's fingerprint describes that version itself.
    const auto own = Fingerprint::Deserialize(FetchedSnapshot(envelope).Fingerprint);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->InstallationId, "A");
    // The fingerprint carries the hash of the payload, not of the whole envelope. This envelope
    // was written with a null parent list, so the fingerprint has none either.
    EXPECT_EQ(own->GameDataHash, H("a1"));
    EXPECT_FALSE(own->Parents);
}

TEST_F(LineageModel, CreateRaisesEmptyAndCorruptedWithTheFailure) {
    // Null and zero bytes mean that nothing was saved yet, which is a different exception from
    // bytes that are there but cannot be read.
    EXPECT_THROW(SavedState::Create(nullptr), game::EmptyDataException);
    EXPECT_THROW(SavedState::Create(Bytes{}), game::EmptyDataException);
    try {
        // Sixteen bytes are exactly one AES block, so an odd length is not what gives this garbage
        // away.
        SavedState::Create(B("0123456789abcdef"));
        FAIL() << "garbage read as an envelope";
    } catch (const game::CorruptedDataException& e) {
        EXPECT_STRNE(e.what(), "");
    }
}

TEST_F(LineageModel, FingerprintReadsBackOrIsNull) {
    ParentCollection parents;
    parents.Add(std::string("B"), H("b1"));
    const std::string text = FingerprintOf("A", "a2", parents);
    const auto back = Fingerprint::Deserialize(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->InstallationId, "A");
    EXPECT_EQ(back->GameDataHash, H("a2"));
    ASSERT_TRUE(back->Parents);
    EXPECT_EQ(*back->Parents, parents);

    const std::string notBase64 = "not base64 !";
    const std::string base64Garbage = game::Crypto::ToBase64(B("0123456789abcdef"));
    std::string otherKey;
    {
        // The key is global state. It is changed just long enough to make one foreign fingerprint
        // and put back before the loop, so that text is then read with the usual key and has to
        // fail.
        game::Crypto::SetAesSecretKey(std::string("AnotherKey-00016"));
        otherKey = FingerprintOf("A", "a2", parents);
        game::Crypto::SetAesSecretKey(std::string(TestKey));
    }
    // Cutting four characters removes one whole base64 group, so the shortened text is still
    // well-formed base64 and the failure has to be noticed further on. Each bad input gives an
    // empty result and no exception.
    for (const std::optional<std::string>& bad : std::vector<std::optional<std::string>>{
             std::nullopt, std::string(), notBase64, base64Garbage, text.substr(0, text.size() - 4), otherKey}) {
        EXPECT_FALSE(Fingerprint::Deserialize(bad)) << (bad ? *bad : "null");
    }
}

TEST_F(LineageModel, ParentCollectionKeepsFirstSeenOrderAndNoPairTwice) {
    ParentCollection c;
    c.Add(std::string("A"), std::string("h1"));
    c.Add(std::string("B"), std::string("h1"));
    c.Add(std::string("A"), std::string("h1"));  // duplicate
    c.Add(std::string("A"), std::string(""));    // empty is not null
    c.Add(std::string("A"), std::nullopt);
    c.Add(std::string("A"), std::nullopt);  // duplicate null pair
    // Six adds less two repeats leave A with h1, B with h1, A with an empty hash and A with null.
    // A pair is a duplicate when both its parts match, and null matches null but not an empty
    // string.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[1], game::Parent(std::string("B"), std::string("h1")));
    EXPECT_TRUE(c.Contains(std::string("A"), std::nullopt));
    EXPECT_FALSE(c.Contains(std::nullopt, std::string("h1")));

    ParentCollection more;
    more.Add(std::string("C"), std::string("h2"));
    more.Add(std::string("B"), std::string("h1"));
    // C is new and is appended, while B with h1 is already listed, so the size goes from 4 to 5. A
    // null range adds nothing.
    c.AddRange(&more);
    c.AddRange(nullptr);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[4].InstallationId, "C");

    c.RemoveAll(std::string("A"));
    // All three of A's entries go, whatever their hash, and the remaining B and C keep their
    // order.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].InstallationId, "B");
    EXPECT_FALSE(c.Contains(std::string("A"), std::string("h1")));
    c.Add(std::string("A"), std::string("h1"));  // can come back after removal
    EXPECT_EQ(c.size(), 3u);
}

TEST_F(LineageModel, GenerateTakesSelectedThenRejectedSkippingUnreadable) {
    ParentCollection aParents;
    aParents.Add(std::string("B"), H("b1"));
    // The payload b2 differs from the fingerprint's a2 on purpose: Generate reads the fingerprint,
    // so the result names A with a2 and b2 does not appear.
    const Snapshot local(B("b2"), FingerprintOf("A", "a2", aParents));      // A,a2 ; B,b1
    const Snapshot cloud(B("a3"), FingerprintOf("A", "a3", aParents));      // A,a3 ; B,b1 (again)
    const Snapshot unreadable(B("x"), std::string("garbage"));
    const Snapshot noFingerprint(B("y"), std::nullopt);

    // Both parts of each pair are dereferenced, so this helper is for lists without null ids or
    // hashes.
    const auto pairs = [](const ParentCollection& c) {
        std::vector<std::string> out;
        for (const auto& p : c) out.push_back(*p.InstallationId + ":" + *p.GameDataHash);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(pairs(ParentCollection::Generate(local)), (V{"A:" + H("a2"), "B:" + H("b1")}));
    // The selected snapshot's pairs come first, then what the rejected one adds. B with b1 is in
    // both and keeps its first place, which leaves A with a3 at the end.
    EXPECT_EQ(pairs(ParentCollection::Generate(local, cloud)), (V{"A:" + H("a2"), "B:" + H("b1"), "A:" + H("a3")}));
    EXPECT_EQ(pairs(ParentCollection::Generate(noFingerprint, cloud)), (V{"A:" + H("a3"), "B:" + H("b1")}));
    // The unreadable snapshot and the null pointer are passed over. The cloud then gives A with a3
    // and B with b1, and the local one adds only A with a2.
    const game::SnapshotList rejected = {std::make_shared<Snapshot>(unreadable), nullptr,
                                         std::make_shared<Snapshot>(cloud), std::make_shared<Snapshot>(local)};
    EXPECT_EQ(pairs(ParentCollection::Generate(noFingerprint, rejected)),
              (V{"A:" + H("a3"), "B:" + H("b1"), "A:" + H("a2")}));
    EXPECT_TRUE(ParentCollection::Generate(unreadable).empty());
}

// The two checks over the cases that decide them. Slot: writer and payload
// and lineage; local: payload and the fingerprint of some slot (or none).
TEST_F(LineageModel, ChecksDecideFromWriterFingerprintAndLineage) {
    ParentCollection withB1;
    withB1.Add(std::string("B"), H("b1"));
    // fpA1 records agreement on A's first save. fpA2 records agreement on A's second, which
    // already had B's b1 among its parents.
    const std::string fpA1 = FingerprintOf("A", "a1", {});
    const std::string fpA2 = FingerprintOf("A", "a2", withB1);
    struct Case {
        const char* name;
        std::optional<std::string> writer;  // nullopt: empty or unreadable slot
        std::string slotData;
        ParentCollection slotParents;
        std::string localData;
        std::optional<std::string> localFingerprint;
        // The two checks differ when the slot is ahead of the local data: sync answers Outdated,
        // while save answers Mismatch for the same input.
        Code sync, save;
    };
    // Installation B does the checking in each case. In "slot descends from local" the slot lists
    // B with b1 and the local payload is b1, so the slot is simply newer. In "diverged" the slot
    // holds a3, the fingerprint says a2, and the local b2 is not among the slot's parents, so
    // neither side includes the other.
    const std::vector<Case> cases = {
        {"empty slot", std::nullopt, "", {}, "b1", std::nullopt, Code::Success, Code::Success},
        {"own slot, other payload", "B", "b1", {}, "b9", fpA1, Code::Success, Code::Success},
        {"slot is the agreed state", "A", "a1", {}, "a1", fpA1, Code::Success, Code::Success},
        // Only this computer moved on (offline): a plain save, never a prompt.
        {"agreed state, local played on", "A", "a1", {}, "b1", fpA1, Code::Success, Code::Success},
        {"agreed writer wrote again", "A", "a2", {}, "a1", fpA1, Code::Outdated, Code::Mismatch},
        {"slot descends from local", "A", "a2", withB1, "b1", fpA1, Code::Outdated, Code::Mismatch},
        {"no fingerprint, foreign slot", "A", "a1", {}, "b0", std::nullopt, Code::Mismatch, Code::Mismatch},
        {"unreadable fingerprint", "A", "a1", {}, "b0", std::string("%%%"), Code::Mismatch, Code::Mismatch},
        {"diverged", "A", "a3", withB1, "b2", fpA2, Code::Mismatch, Code::Mismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<SavedState> slot;
        if (c.writer) {
            // Copied because Serialize may remove entries from the list, and the case itself is
            // const.
            ParentCollection parents = c.slotParents;
            slot = SavedState::Create(SavedState::Serialize(c.writer, B(c.slotData), &parents));
        }
        const Snapshot local(B(c.localData), c.localFingerprint);
        // A null state is how the checks are told of an empty or unreadable slot.
        const SavedState* state = slot ? &*slot : nullptr;
        EXPECT_EQ(SavedState::CheckForSync(state, std::string("B"), local).Code, c.sync);
        EXPECT_EQ(SavedState::CheckForSave(state, std::string("B"), local).Code, c.save);
    }
}

TEST_F(LineageModel, DataEqualsComparesHashesWithNullEqualToNullOnly) {
    EXPECT_TRUE(Snapshot().DataEquals(std::nullopt));
    // A default snapshot holds no data at all, which is not the same as holding zero bytes.
    EXPECT_FALSE(Snapshot().DataEquals(Bytes{}));
    EXPECT_TRUE(Snapshot(Bytes{}, std::nullopt).DataEquals(Bytes{}));
    EXPECT_TRUE(Snapshot(B("a1"), std::nullopt).DataEquals(B("a1")));
    EXPECT_FALSE(Snapshot(B("a1"), std::nullopt).DataEquals(B("a2")));
}

TEST_F(LineageModel, ResultsCarryTheirDefaultMessageUnlessGivenOne) {
    EXPECT_EQ(OperationResult::Success().Message, "Success");
    EXPECT_EQ(OperationResult::InvalidTransaction().Message, "InvalidTransaction");
    EXPECT_EQ(OperationResult::NetworkError().Code, Code::NetworkError);
    // The default message is usually the name of the code, but an unexpected error without a text
    // reads "N/A".
    EXPECT_EQ(OperationResult::UnexpectedError().Message, "N/A");
    EXPECT_EQ(OperationResult::UnexpectedError("disk full").Message, "disk full");
    EXPECT_EQ(OperationResult::NotSignedIn("refused").Code, Code::NotSignedIn);
}

}  // namespace

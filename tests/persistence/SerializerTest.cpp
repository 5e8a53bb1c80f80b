/*
 * Checks the XML and encrypted forms of a save record, and the date type's text form. Tests for
 * writing compare whole documents character by character, so a change in element order,
 * indentation or nil marking fails here first. Tests for reading wrap a small body in a root
 * element, parse it, and check either the fields or the kind of exception thrown. The last suite
 * runs the same record through the byte-array and stream overloads, and expects identical bytes
 * from both.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "game/persistence/GameState.h"
#include "game/persistence/PersistenceError.h"
#include "game/persistence/Serializer.h"
#include "PersistenceFixture.h"

namespace {

using game::GameState;
using game::Serializer;
using testing_persistence::PersistenceTest;

// Returns a view without copying, so the string must outlive the span. A temporary passed through
// Parse lasts until the whole expression ends, which is long enough.
std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// An empty result means the document was read but held no record, as with a nil root; a document
// that can't be read throws instead. Tests therefore assert the optional before they dereference
// it.
std::optional<GameState> Parse(const std::string& text) { return Serializer::FromXml<GameState>(AsBytes(text)); }

// The root declares the xsi prefix, so a body may use xsi:nil without declaring it. A different
// root name produces a document for another record type.
std::string Doc(const std::string& body, const std::string& root = "GameState") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root +
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">" +
           body + "</" + root + ">\n";
}

// Shows the two ways an unset value is written: the optional strings InstallationId and
// CloudSaveFingerprint leave no element at all, while the coins and the date leave one marked
// xsi:nil. Empty lists still write their self-closing element.
TEST(Serializer, FreshStateIsTheExactDocument) {
    EXPECT_EQ(Serializer::ToXml(GameState{}),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<GameState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <Coins xsi:nil=\"true\" />\n"
              "  <Premium>false</Premium>\n"
              "  <Tracks />\n"
              "  <Cars />\n"
              "  <RewardedVideosWatchedDate xsi:nil=\"true\" />\n"
              "  <RewardedVideosWatchedTotal>0</RewardedVideosWatchedTotal>\n"
              "  <ReviewAttempted>false</ReviewAttempted>\n"
              "</GameState>\n");
}

TEST(Serializer, FullStateIsTheExactDocument) {
    GameState state;
    // The less-than sign and the ampersand would break the markup if written raw, so the expected
    // text has them as entities.
    state.InstallationId = "a<b&c";
    state.Coins = -5;
    state.Premium = true;
    state.Tracks.push_back({std::string("t1"), 12, 3});
    // A track without an Id writes no Id element, yet its zero numbers are written out.
    state.Tracks.push_back({std::nullopt, 0, 0});
    // An empty string inside a list must keep its place as a self-closing element; dropping it
    // would shorten the list on the next read.
    state.Cars = {"car1", ""};
    game::DateTime date;
    date.OffsetMinutes = 60;
    // Instant holds UTC and the offset is kept beside it. Midnight on 1 March at +01:00 is 23:00
    // UTC on 28 February, hence the hour taken off; writing adds the 60 minutes back.
    date.Instant = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} - std::chrono::hours(1);
    state.RewardedVideosWatchedDate = date;
    state.RewardedVideosWatchedTotal = 2;
    state.CloudSaveFingerprint = "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=";
    state.ReviewAttempted = true;
    EXPECT_EQ(Serializer::ToXml(state),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<GameState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <InstallationId>a&lt;b&amp;c</InstallationId>\n"
              "  <Coins>-5</Coins>\n"
              "  <Premium>true</Premium>\n"
              "  <Tracks>\n"
              "    <Track>\n"
              "      <Id>t1</Id>\n"
              "      <Score>12</Score>\n"
              "      <Games>3</Games>\n"
              "    </Track>\n"
              "    <Track>\n"
              "      <Score>0</Score>\n"
              "      <Games>0</Games>\n"
              "    </Track>\n"
              "  </Tracks>\n"
              "  <Cars>\n"
              "    <string>car1</string>\n"
              "    <string />\n"
              "  </Cars>\n"
              "  <RewardedVideosWatchedDate>2026-03-01T00:00:00+01:00</RewardedVideosWatchedDate>\n"
              "  <RewardedVideosWatchedTotal>2</RewardedVideosWatchedTotal>\n"
              "  <CloudSaveFingerprint>qZk+NkcGgWq6PiVxeFDCbJzQ2J0=</CloudSaveFingerprint>\n"
              "  <ReviewAttempted>true</ReviewAttempted>\n"
              "</GameState>\n");
    // Reading back must restore the unset Id as unset and the empty car name as empty, because the
    // comparison covers the whole record.
    EXPECT_EQ(Parse(Serializer::ToXml(state)), state);
}

TEST(Serializer, StringsSurviveExactly) {
    GameState state;
    // Each text is one that XML handling can easily alter: blanks that look like indentation, a
    // carriage return that a parser turns into a plain newline unless it was written as a
    // character reference, non-ASCII letters, the CDATA end mark and quotes.
    for (const std::string text : {"  ", " lead and trail ", "line\r\nend", "tab\there", "ünïcödé ✓", "]]>", "\"'"}) {
        state.InstallationId = text;
        const auto back = Parse(Serializer::ToXml(state));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->InstallationId, text);
    }
}

TEST(Serializer, ReaderAcceptsByteOrderMarkUnknownElementsAndMissingFields) {
    // Future, Extra and NotATrack are names the reader doesn't know, placed at the root, inside a
    // track and inside the list. All three must be skipped without disturbing their neighbours.
    const std::string body =
        "<Coins>7</Coins><Future><Nested>1</Nested></Future>"
        "<Tracks><Track><Id>a</Id><Score>1</Score><Extra/></Track><NotATrack/></Tracks>";
    const auto plain = Parse(Doc(body));
    // The three bytes in front are the UTF-8 byte order mark.
    const auto withBom = Parse("\xEF\xBB\xBF" + Doc(body));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(withBom);
    EXPECT_EQ(*plain, *withBom);
    EXPECT_EQ(plain->Coins, 7);
    // NotATrack must not add an entry, not even a blank one, so the list holds the single real
    // track.
    ASSERT_EQ(plain->Tracks.size(), 1u);
    EXPECT_EQ(plain->Tracks[0].Games, 0);  // missing: fresh value
    EXPECT_FALSE(plain->InstallationId);
    EXPECT_FALSE(plain->ReviewAttempted);   // a later-added field missing from an old file
    EXPECT_TRUE(plain->Cars.empty());
}

// Kept on purpose (docs/save-format.md): a save damaged only around its root
// still holds the whole record. The first root and the first element count;
// a DTD's own entities are never expanded.
TEST(Serializer, ReaderKeepsTheRecordOfADocumentThatIsNotWellFormedAroundItsRoot) {
    struct Case {
        const char* what;
        std::string text;
        std::int32_t coins;
    };
    // The two coin amounts differ wherever something appears twice, so the result tells which one
    // was read: 5 for the first, 6 or 7 for the later one.
    const Case cases[] = {
        {"text before the root", "junk " + Doc("<Coins>5</Coins>"), 5},
        {"text after the root", Doc("<Coins>5</Coins>") + " junk", 5},
        {"a second root", Doc("<Coins>5</Coins>") + Doc("<Coins>7</Coins>"), 5},
        {"an element twice", Doc("<Coins>5</Coins><Coins>6</Coins>"), 5},
    };
    for (const auto& c : cases) {
        const auto state = Parse(c.text);
        ASSERT_TRUE(state) << c.what;
        EXPECT_EQ(state->Coins, c.coins) << c.what;
    }
    // The reference must come back as its literal four characters. The DOCTYPE also stands before
    // the XML declaration that Doc writes, so this input is malformed ahead of its root as well.
    const auto entity = Parse("<!DOCTYPE GameState [<!ENTITY e \"expanded\">]>" + Doc("<InstallationId>&e;</InstallationId>"));
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->InstallationId, "&e;");
}

TEST(Serializer, NilAndAbsentValues) {
    // Nil is the written form of "no value", so it reads back as an empty optional and not as zero
    // or an error. An empty element without the attribute is an error, as the table of bad
    // documents shows.
    const auto state = Parse(Doc("<Coins xsi:nil=\"true\" /><RewardedVideosWatchedDate xsi:nil=\"true\"/>"));
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->Coins);
    EXPECT_FALSE(state->RewardedVideosWatchedDate);
    // A nil document is no record at all.
    EXPECT_FALSE(Parse("<GameState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\" />"));
}

TEST(Serializer, ValuesFollowXmlSchemaLexicalForms) {
    // XML Schema allows blanks around a number, a leading plus sign, and 1 or 0 for a boolean. The
    // writer produces none of these, but the reader has to take them.
    const auto state = Parse(Doc("<Coins> +42 </Coins><Premium>1</Premium><ReviewAttempted>0</ReviewAttempted>"));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->Coins, 42);
    EXPECT_TRUE(state->Premium);
    EXPECT_FALSE(state->ReviewAttempted);
}

TEST(Serializer, BadDocumentsAreErrorsOfTheirKind) {
    struct Case {
        const char* name;
        std::string text;
        // True when the document is readable XML but its root names another record, which has an
        // exception type of its own. Every other row expects XmlError.
        bool invalidCast;
    };
    // The overflow row is one above the largest 32-bit value, 2147483647, so it must be refused
    // and not wrap to a negative amount. The bad date has a valid shape, but February has no 30th
    // day.
    const Case cases[] = {
        {"empty", "", false},
        {"not xml", "hello", false},
        {"unclosed", "<GameState><Coins>1</Coins>", false},
        {"other record", Doc("<Coins>1</Coins>", "SavedState"), true},
        {"coins not a number", Doc("<Coins>ten</Coins>"), false},
        {"coins overflow", Doc("<Coins>2147483648</Coins>"), false},
        {"coins empty", Doc("<Coins />"), false},
        {"bool word", Doc("<Premium>yes</Premium>"), false},
        {"score fraction", Doc("<Tracks><Track><Score>1.5</Score></Track></Tracks>"), false},
        {"bad date", Doc("<RewardedVideosWatchedDate>2026-02-30T00:00:00Z</RewardedVideosWatchedDate>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Parse(c.text);
            // ADD_FAILURE only records the failure and doesn't throw, so the loop goes on to the
            // next row. An exception of a third type would leave the loop and fail the test.
            ADD_FAILURE() << "no error";
        } catch (const game::InvalidCastError&) {
            EXPECT_TRUE(c.invalidCast);
        } catch (const game::XmlError&) {
            EXPECT_FALSE(c.invalidCast);
        }
    }
}

TEST(DateTimeXml, RoundTripForms) {
    struct Case {
        const char* text;
        const char* written;  // nullptr: as read
    };
    // Z and +00:00 mean the same offset but must each come back as read. Fractions hold at most
    // seven digits and are cut, not rounded: .123456789 becomes .1234567, where rounding would
    // give .1234568. Trailing zeros are dropped, so .5000000 becomes .5.
    const Case cases[] = {
        {"2026-03-01T00:00:00+01:00", nullptr},
        {"2026-03-01T23:59:59-05:30", nullptr},
        {"2026-03-01T10:00:00Z", nullptr},
        {"2026-03-01T10:00:00.1234567+00:00", nullptr},
        {"2026-03-01T10:00:00.5000000+02:00", "2026-03-01T10:00:00.5+02:00"},
        {"2026-03-01T10:00:00.123456789+02:00", "2026-03-01T10:00:00.1234567+02:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = game::DateTime::FromXml(c.text);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->ToXml(), c.written ? c.written : c.text);
    }
    // In UTC this is 01:30 on 2 March, so a date taken from the instant alone would be a day late.
    const auto late = game::DateTime::FromXml("2026-03-01T23:30:00-02:00");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->LocalDate(), std::chrono::year{2026} / 3 / 1);  // its own wall date, not UTC's
}

TEST(DateTimeXml, RejectsMalformedValues) {
    // Each text has one flaw: nothing at all, no time, a one-digit month, month 13, hour 24, a
    // one-digit offset hour, an offset past the 14 hours XML Schema permits, a point without
    // digits, and text after the end.
    for (const char* text : {"", "2026-03-01", "2026-3-01T00:00:00Z", "2026-13-01T00:00:00Z", "2026-03-01T24:00:00Z",
                             "2026-03-01T00:00:00+1:00", "2026-03-01T00:00:00+15:00", "2026-03-01T00:00:00.Z",
                             "2026-03-01T00:00:00Zjunk"}) {
        EXPECT_FALSE(game::DateTime::FromXml(text)) << text;
    }
}

class SerializerEncrypted : public PersistenceTest {};

// Both overloads must agree byte for byte, because data written through one may be read through
// the other. The test crosses them by reading the same content from a stream and from an array.
TEST_F(SerializerEncrypted, StreamsAndArraysAgree) {
    const GameState state = StateWithCoins(321);
    const auto bytes = Serializer::Serialize(state, true);
    std::ostringstream out;
    Serializer::Serialize(out, state, true);
    EXPECT_EQ(out.str(), std::string(bytes.begin(), bytes.end()));
    // Encrypted output fills whole 16-byte blocks, whatever the length of the XML inside.
    EXPECT_EQ(bytes.size() % 16, 0u);

    std::istringstream in(out.str());
    EXPECT_EQ(Serializer::Deserialize<GameState>(in, true), state);
    EXPECT_EQ(Serializer::Deserialize<GameState>(bytes, true), state);
    // The same record always makes the same bytes (fixed IV), so digests compare.
    EXPECT_EQ(game::Crypto::HashData(Serializer::Serialize(state, true)), game::Crypto::HashData(bytes));

    // With the flag off, the bytes are exactly the XML text, with no header or padding added.
    const auto plain = Serializer::Serialize(state, false);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), Serializer::ToXml(state));
}

}  // namespace

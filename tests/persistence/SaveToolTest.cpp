// The support tool, run as players and support would run it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "game/persistence/Serializer.h"
#include "PersistenceFixture.h"

namespace {

using testing_persistence::ReadBytes;
using testing_persistence::WriteBytes;

// Runs the built laneloop-save program through the shell, with its output caught in files in the
// test's directory. The tests are skipped when the program has not been built.
class SaveTool : public testing_persistence::PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        tool_ = std::filesystem::path(LANELOOP_BINARY_DIR) / "tools" / "laneloop-save";
        if (!std::filesystem::exists(tool_)) GTEST_SKIP() << "laneloop-save is not built";
    }

    // Outcome of one run. The -1 means that there was no normal exit, so it cannot be mistaken for
    // a real exit code.
    struct Result {
        int exit = -1;
        std::string out;
        std::string err;
    };
    // Runs the tool with the test key; `env` is prepended to the command line.
    Result Run(const std::string& args, const std::string& env = "") {
        const auto out = dir_ / "stdout";
        const auto err = dir_ / "stderr";
        // The env command applies assignments from left to right, so a LANELOOP_AES_SECRET_KEY
        // passed in `env` replaces the test key before it. `args` goes to the shell as it is:
        // paths need Quoted(), and a redirection such as "encode < file" works.
        const std::string command = "env LANELOOP_CONTENT_DIR='" LANELOOP_TEST_CONTENT_DIR
                                    "' LANELOOP_AES_SECRET_KEY='" +
                                    std::string(testing_persistence::TestKey) + "' " + env + " '" + tool_.string() +
                                    "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        // std::system returns a wait status, not an exit code, so the code has to be extracted
        // from it.
        const int status = std::system(command.c_str());
        Result r;
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto o = ReadBytes(out);
        const auto e = ReadBytes(err);
        r.out.assign(o.begin(), o.end());
        r.err.assign(e.begin(), e.end());
        return r;
    }
    // Keeps a path with spaces together as one shell word.
    std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

    std::filesystem::path tool_;
};

// Decoding must give exactly the XML of the serializer, and encoding that XML must give back the
// save byte for byte. This relies on the same state and key producing the same bytes each time.
TEST_F(SaveTool, DecodeEncodeRoundTripIsTheGamesOwnBytes) {
    const auto save = dir_ / "sysmem64.bll";
    WriteState(save, StateWithCoins(77));
    const Result decoded = Run("decode " + Quoted(save));
    ASSERT_EQ(decoded.exit, 0) << decoded.err;
    EXPECT_EQ(decoded.out, game::Serializer::ToXml(StateWithCoins(77)));

    const auto xml = dir_ / "state.xml";
    WriteBytes(xml, {decoded.out.begin(), decoded.out.end()});
    const Result encoded = Run("encode " + Quoted(xml));
    ASSERT_EQ(encoded.exit, 0) << encoded.err;
    EXPECT_EQ(std::vector<std::uint8_t>(encoded.out.begin(), encoded.out.end()), ReadBytes(save));

    // Without a file argument, encode reads standard input and must produce the same output.
    const Result fromStdin = Run("encode < " + Quoted(xml));
    EXPECT_EQ(fromStdin.out, encoded.out);
}

TEST_F(SaveTool, EncodeRefusesWhatIsNotAGameState) {
    const auto xml = dir_ / "other.xml";
    // Well-formed XML with the wrong root element. Nothing may reach standard output, because a
    // player who redirects it would end up with a bad save file.
    const std::string other = "<SavedState><Coins>1</Coins></SavedState>";
    WriteBytes(xml, {other.begin(), other.end()});
    const Result r = Run("encode " + Quoted(xml));
    EXPECT_NE(r.exit, 0);
    EXPECT_TRUE(r.out.empty()) << "something was written";
    EXPECT_NE(r.err.find("not a GameState"), std::string::npos) << r.err;
}

TEST_F(SaveTool, CheckReportsEachStatus) {
    const auto good = dir_ / "good.bll";
    WriteState(good, StateWithCoins(1));
    auto bytes = ReadBytes(good);
    const auto cut = dir_ / "cut.bll";
    WriteBytes(cut, {bytes.begin(), bytes.end() - 5});

    Result r = Run("check " + Quoted(good));
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out, "Valid\n");
    r = Run("check " + Quoted(dir_ / "missing.bll"));
    EXPECT_NE(r.exit, 0);
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(r.out.rfind("NotFound", 0), 0u) << r.out;
    r = Run("check " + Quoted(cut));
    EXPECT_NE(r.exit, 0);
    EXPECT_EQ(r.out.rfind("Corrupted: ", 0), 0u) << r.out;
    // Another key makes every file Corrupted, never Valid.
    r = Run("check " + Quoted(good), "LANELOOP_AES_SECRET_KEY=another-key-5678");
    EXPECT_EQ(r.out.rfind("Corrupted: ", 0), 0u) << r.out;
}

TEST_F(SaveTool, RefusesABadKeyAndBadUsage) {
    const auto good = dir_ / "good.bll";
    WriteState(good, StateWithCoins(1));
    // "tooshort" has 8 characters where 16 are needed. The message must state the rule without
    // repeating the key, since error output is easily copied into a support request.
    Result r = Run("decode " + Quoted(good), "LANELOOP_AES_SECRET_KEY=tooshort");
    EXPECT_NE(r.exit, 0);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("16 ASCII characters"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("tooshort"), std::string::npos) << "the key was echoed";

    // No command, an unknown one, a missing file name and one name too many. The key is valid
    // here, so only the usage can be at fault.
    for (const std::string args : {"", "frobnicate", "decode", "check a b", "encode a b"}) {
        r = Run(args);
        EXPECT_NE(r.exit, 0) << args;
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << args;
    }
}

// The game refuses to start on a broken configuration; so does the tool, so no
// save is read or written with a key nobody meant.
TEST_F(SaveTool, RefusesABrokenOrMissingConfiguration) {
    // The save and the XML are both good, so the configuration is the only reason for a refusal.
    const auto good = dir_ / "good.bll";
    WriteState(good, StateWithCoins(1));
    const auto xml = dir_ / "state.xml";
    const std::string text = game::Serializer::ToXml(StateWithCoins(5));
    WriteBytes(xml, {text.begin(), text.end()});
    const auto broken = dir_ / "broken.json";
    const std::string notJson = "{\"AesSecretKey\": ";
    WriteBytes(broken, {notJson.begin(), notJson.end()});
    struct Case {
        std::string config;
        const char* says;
    };
    // A directory used to abort with an uncaught stream error, a FIFO to hang.
    const auto folder = dir_ / "folder.json";
    std::filesystem::create_directory(folder);
    const auto fifo = dir_ / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Case configs[] = {
        {(dir_ / "missing.json").string(), "Deployment configuration not found"},
        {broken.string(), "Deployment configuration is not a JSON object"},
        {folder.string(), "is a directory, not a regular file"},
        {fifo.string(), "is a FIFO, not a regular file"},
    };
    for (const auto& c : configs) {
        for (const std::string& command : {"check " + Quoted(good), "decode " + Quoted(good), "encode " + Quoted(xml)}) {
            // Run still passes a valid key in the environment, so this also shows that having a
            // key does not excuse a broken configuration.
            const Result r = Run(command, "LANELOOP_CONFIG='" + c.config + "'");
            // The code must be exactly 2 here, where the other tests accept any code but 0.
            EXPECT_EQ(r.exit, 2) << command << " with " << c.config;
            EXPECT_TRUE(r.out.empty()) << command << " wrote: " << r.out;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << command << ": " << r.err;
        }
    }
}

}  // namespace

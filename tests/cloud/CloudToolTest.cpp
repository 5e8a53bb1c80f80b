// laneloop-cloud run as a program against a cloud folder.
#include <gtest/gtest.h>

#include <fstream>

#include "CloudFixture.h"
#include "game/cloud/SavedState.h"
#include "tests/support/Process.h"

namespace {

using namespace cloudtest;

// Runs the built command-line program as a separate process and judges it by its exit code and its
// output. Settings reach it through environment variables, and cloud contents are prepared as
// plain files in the test's folder. The tests are skipped when the program has not been built.
class CloudTool : public CloudTest {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        tool = testsupport::ToolPath("cloud");
        if (!std::filesystem::exists(tool)) GTEST_SKIP() << "laneloop-cloud is not built";
    }
    testsupport::ProcessResult Run(const std::vector<std::string>& args, const std::string& service) {
        return testsupport::RunProgram(tool, args,
                                       {"LANELOOP_CLOUD_SERVICE=" + service, std::string("LANELOOP_AES_SECRET_KEY=") + TestKey,
                                        "LANELOOP_CLOUD_PLAYER_NAME=Ann"});
    }
    // Writes the slot file directly, without going through a store. The stream closes on return,
    // so the bytes are on disk before the program starts.
    void PutSlot(const game::Bytes& bytes) {
        std::ofstream out(folder / SlotName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string tool;
};

// The envelope has writer A, payload "a2" and one parent, B with the hash of "b1". That gives the
// expected "Parents: 1" and a payload of 2 bytes. The +01:00 in the time must come back as
// written, not converted to UTC.
TEST_F(CloudTool, StatusAndShowTellWriterTimeAndLineage) {
    game::ParentCollection parents;
    parents.Add(std::string("B"), H("b1"));
    PutSlot(game::SavedState::Serialize(std::string("A"), B("a2"), &parents,
                                        *game::DateTime::FromXml("2026-03-01T12:30:00+01:00")));
    const auto status = Run({"status"}, "folder:" + folder.string());
    EXPECT_EQ(status.exitCode, 0) << status.output;
    // Each line is searched for on its own, so the program may print more or change the order.
    for (const std::string& line : std::vector<std::string>{"Signed in: yes, as Ann", "Writer: A",
                                                            "Saved locally at: 2026-03-01T12:30:00+01:00",
                                                            "Parents: 1", "B " + H("b1")}) {
        EXPECT_NE(status.output.find(line), std::string::npos) << line << "\n" << status.output;
    }
    const auto show = Run({"show"}, "folder:" + folder.string());
    EXPECT_NE(show.output.find("Payload: 2 bytes"), std::string::npos) << show.output;
    EXPECT_NE(show.output.find("Payload hash: " + H("a2")), std::string::npos) << show.output;
}

TEST_F(CloudTool, ReportsWhatItCannotReadAndExitsNonZero) {
    const auto offline = Run({"status"}, "folder:" + (folder / "missing").string());
    EXPECT_EQ(offline.exitCode, 1);
    EXPECT_NE(offline.output.find("Signed in: no"), std::string::npos) << offline.output;

    const auto garbageFile = folder / "copy";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(garbageFile) << "not an envelope";
    const auto corrupted = Run({"show", "--file", garbageFile.string()}, "");
    EXPECT_EQ(corrupted.exitCode, 1);
    EXPECT_NE(corrupted.output.find("corrupted"), std::string::npos) << corrupted.output;

    EXPECT_EQ(Run({"fingerprint", "bm90IGEgZmluZ2VycHJpbnQ="}, "").exitCode, 1);
    // An unknown command exits with 2, while input that cannot be read exits with 1, so a script
    // can tell the two apart.
    EXPECT_EQ(Run({"frobnicate"}, "").exitCode, 2);
}

TEST_F(CloudTool, FingerprintDecodesTextOrAFileHoldingIt) {
    game::ParentCollection parents;
    parents.Add(std::string("B"), H("b1"));
    // Takes the real path: serialize an envelope, read it back as a SavedState, then make the
    // fingerprint from that. The program must recover the writer and the payload hash from the
    // text alone.
    const std::string text =
        game::Fingerprint::Create(game::SavedState::Create(game::SavedState::Serialize(std::string("A"), B("a2"), &parents)));
    const auto fromText = Run({"fingerprint", text}, "");
    EXPECT_EQ(fromText.exitCode, 0) << fromText.output;
    EXPECT_NE(fromText.output.find("Writer: A"), std::string::npos);
    EXPECT_NE(fromText.output.find("Payload hash: " + H("a2")), std::string::npos);
    const auto file = folder / "fingerprint.txt";
    // The file ends with a line break that the argument did not have, yet both outputs must be
    // identical.
    std::ofstream(file) << text << "\n";
    const auto fromFile = Run({"fingerprint", file.string()}, "");
    EXPECT_EQ(fromFile.output, fromText.output);
}

}  // namespace

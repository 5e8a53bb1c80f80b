// The WebDAV credentials file is used only when no one else can read it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "CloudFixture.h"
#include "platform/gamesservice/CredentialsFile.h"

namespace {

using namespace cloudtest;

// Writes small credentials files with chosen contents and modes and checks what
// ReadCredentialsFile accepts and which reason it gives. Each case must fail or pass on its own,
// so the file is made afresh every time.
class CredentialsFile : public CloudTest {};

TEST_F(CredentialsFile, OwnerOnlyFileWithUserAndPasswordLines) {
    struct Case {
        const char* name;
        const char* content;
        mode_t mode;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"owner only", "ann\ns3cret\n", 0600, true},
        {"windows line ends", "ann\r\ns3cret\r\n", 0400, true},
        {"group can read", "ann\ns3cret\n", 0640, false},
        {"anyone can read", "ann\ns3cret\n", 0644, false},
        {"no password line", "ann\n", 0600, false},
        {"empty", "", 0600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / "credentials";
        // Removed first because a file left at mode 0400 by an earlier case could not be reopened
        // for writing by an ordinary user.
        std::filesystem::remove(path);
        std::ofstream(path) << c.content;
        // Set explicitly, since the mode of a newly created file depends on the umask.
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        platform::Credentials credentials;
        std::string error;
        EXPECT_EQ(platform::ReadCredentialsFile(path, credentials, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(credentials.User, "ann");
            EXPECT_EQ(credentials.Password, "s3cret");
        } else {
            EXPECT_EQ(error.find("s3cret"), std::string::npos) << "the reason never quotes the file";
        }
    }
    platform::Credentials none;
    std::string error;
    EXPECT_FALSE(platform::ReadCredentialsFile(folder / "missing", none, error));
}

// A FIFO or a directory in its place is refused at once (a FIFO used to hold the loader in open()).
TEST_F(CredentialsFile, NonRegularFilesAreRefusedWithoutBlocking) {
    const auto fifo = folder / "fifo";
    // Mode 0600 would pass the permission check, so the refusal has to come from the file's type.
    // Opening a FIFO for reading normally waits for a writer, which is why the type matters before
    // any read.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto directory = folder / "directory";
    std::filesystem::create_directory(directory);
    ::chmod(directory.c_str(), 0700);
    for (const auto& path : {fifo, directory}) {
        platform::Credentials credentials;
        std::string error;
        EXPECT_FALSE(platform::ReadCredentialsFile(path, credentials, error)) << path;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

}  // namespace

/*
 * Checks how SafeFile reads and replaces files when the path holds something unexpected, such as a
 * FIFO, a device, a directory or a symbolic link. The fixture lays out one of each kind in a
 * temporary directory. Reads are judged by status, bytes and message; writes by what is on disk
 * afterwards, including a file outside the target that a planted link points to and that must stay
 * unchanged.
 */
#include "engine/core/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;
using engine::FileRead;
using engine::Links;
using engine::SafeFile;

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole file through any link. A file that cannot be opened gives an empty string, so
// the tests compare with text that is not empty.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("laneloop-safefile");
        // Five bytes long, which the bounds of 5 and 4 in the read cases depend on.
        Write(dir / "plain", "hello");
        ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
        fs::create_directory(dir / "folder");
        fs::create_symlink(dir / "plain", dir / "link");
    }
    void TearDown() override {
        // With an error code remove_all reports failure without throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// Every kind of odd file ends with a status and a message naming it; none
// blocks (the FIFO has no writer) and none is read past its bound.
TEST_F(SafeFileTest, OddFilesAreRefusedWithoutBlocking) {
    struct Case {
        const char* name;
        fs::path path;
        std::size_t bound;
        Links links;
        FileRead::Status status;
        const char* says;
    };
    // The bound is inclusive: "hello" passes with 5 and is too large with 4. The FIFO, the
    // directory and the device are read with Links::Follow, so their refusal comes from the kind
    // of file and not from the link rule.
    const Case cases[] = {
        {"regular", dir / "plain", 64, Links::Refuse, FileRead::Status::Ok, ""},
        {"exactly at the bound", dir / "plain", 5, Links::Refuse, FileRead::Status::Ok, ""},
        {"one byte over", dir / "plain", 4, Links::Refuse, FileRead::Status::TooLarge, "too large"},
        {"missing", dir / "none", 64, Links::Refuse, FileRead::Status::Missing, "No file"},
        {"fifo", dir / "fifo", 64, Links::Follow, FileRead::Status::NotRegular, "a FIFO"},
        {"directory", dir / "folder", 64, Links::Follow, FileRead::Status::NotRegular, "a directory"},
        {"device", "/dev/zero", 1 << 20, Links::Follow, FileRead::Status::NotRegular, "character device"},
        {"link refused", dir / "link", 64, Links::Refuse, FileRead::Status::NotRegular, "symbolic link"},
        {"link followed", dir / "link", 64, Links::Follow, FileRead::Status::Ok, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = SafeFile::Read(c.path, c.bound, c.links);
        EXPECT_EQ(read.Result, c.status);
        if (c.status == FileRead::Status::Ok) {
            EXPECT_EQ(read.Bytes, "hello");
            EXPECT_TRUE(read.Error.empty());
        } else {
            // A refused read must not hand over a partial result, not even for the file that is
            // one byte too long.
            EXPECT_TRUE(read.Bytes.empty());
            EXPECT_NE(read.Error.find(c.says), std::string::npos) << read.Error;
            EXPECT_NE(read.Error.find(c.path.string()), std::string::npos) << read.Error;
        }
    }
}

// A temp file is created anew: a planted link is removed, never written through.
TEST_F(SafeFileTest, CreateFreshNeverWritesThroughALink) {
    const fs::path outside = dir / "outside";
    Write(outside, "keep");
    const fs::path temp = dir / "cache.tmp";
    fs::create_symlink(outside, temp);
    std::string error;
    {
        engine::UniqueFd fd = SafeFile::CreateFresh(temp, error);
        ASSERT_TRUE(fd.Valid()) << error;
        ASSERT_TRUE(SafeFile::WriteAll(fd.Get(), std::string_view("new"), temp, error)) << error;
    }
    // Had the link been followed, "new" would have landed in this file.
    EXPECT_EQ(Slurp(outside), "keep");
    EXPECT_FALSE(fs::is_symlink(temp));
    EXPECT_EQ(Slurp(temp), "new");
    struct stat info {};
    ASSERT_EQ(::stat(temp.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SafeFileTest, ReplaceSwapsInTheNewBytesAndLeavesNoTemp) {
    const fs::path target = dir / "sub" / "cache.json";
    const fs::path outside = dir / "outside";
    Write(outside, "keep");
    fs::create_directories(target.parent_path());
    // Replace uses the target's name plus ".tmp" for its temporary file, so the link is planted
    // exactly where that file will be created.
    fs::create_symlink(outside, fs::path(target.string() + ".tmp"));
    std::string error;
    ASSERT_TRUE(SafeFile::Replace(target, std::string_view("{}"), error)) << error;
    EXPECT_EQ(Slurp(target), "{}");
    EXPECT_EQ(Slurp(outside), "keep");
    // symlink_status looks at the entry itself, so even a link pointing nowhere would count as
    // left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(target.string() + ".tmp"))));
}

TEST_F(SafeFileTest, ReplaceReportsAFolderItCannotWriteIn) {
    const fs::path blocked = dir / "plain" / "below-a-file.json";  // parent is a file
    std::string error;
    EXPECT_FALSE(SafeFile::Replace(blocked, std::string_view("{}"), error));
    // The message names the temporary file, not the target, because creating it is the step that
    // fails.
    EXPECT_NE(error.find("below-a-file.json.tmp"), std::string::npos) << error;
}

}  // namespace

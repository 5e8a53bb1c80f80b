// Kept sounds: what is saved reads back the same; a damaged, foreign or
// mismatched file reads as nothing (the sound is then made again).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Paths.h"
#include "game/audio/SoundBank.h"
#include "game/audio/SoundCache.h"
#include "tests/support/Process.h"

namespace {

using game::SoundCache;

class SoundCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("laneloop-cache");
        engine::Paths::SetCacheDir(dir);
    }
    void TearDown() override {
        engine::Paths::SetCacheDir({});
        std::filesystem::remove_all(dir);
    }
    // The first file in the cache folder, or an empty path if there is none. It suits tests that
    // save under a single name and rate; among several files the order is unspecified.
    [[nodiscard]] std::filesystem::path OnlyFile() const {
        for (const auto& e : std::filesystem::directory_iterator(SoundCache::Folder())) return e.path();
        return {};
    }
    std::string dir;
};

TEST_F(SoundCacheTest, ASavedSoundReadsBackTheSameUnderItsVersionedFolder) {
    const auto clip = game::SoundBank::MakeEffect("point", 22050);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(SoundCache::Save("point", 22050, *clip));
    // The version is part of the folder's name, so raising SynthVersion leaves sounds saved under
    // the old number unread.
    EXPECT_EQ(SoundCache::Folder().filename(), "sounds-v" + std::to_string(game::SoundBank::SynthVersion));
    const auto back = SoundCache::Load("point", 22050);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Samples(), clip->Samples());
    EXPECT_EQ(back->Channels(), clip->Channels());
    EXPECT_EQ(back->SampleRate(), 22050);
    EXPECT_EQ(SoundCache::Load("point", 44100), nullptr) << "another rate is another sound";
    EXPECT_EQ(SoundCache::Load("crash", 22050), nullptr);
}

TEST_F(SoundCacheTest, ASixteenBitTuneIsKeptAsSixteenBit) {
    std::vector<std::int16_t> samples(4000);
    // Runs through negative and positive values and wraps round: index 0 gives -30000, 1696 gives
    // 32752, and 1697 would be 32789 and becomes -32747.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 37 - 30000);
    const auto clip = engine::AudioClip::FromSamples16(samples, 1, 8000, "tune");
    ASSERT_TRUE(SoundCache::Save("tune", 8000, *clip));
    // 4000 samples at two bytes plus 64 for everything else make 8064; as floats the samples alone
    // would take 16000.
    EXPECT_LT(std::filesystem::file_size(OnlyFile()), samples.size() * 2 + 64) << "two bytes a sample";
    const auto back = SoundCache::Load("tune", 8000);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Samples16(), samples);
    EXPECT_TRUE(back->Samples().empty());
}

TEST_F(SoundCacheTest, DamagedFilesReadAsNothing) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since none of the lambdas below captures anything.
        void (*damage)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"cut short", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) - 7); }},
        {"not ours", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << "RIFF....WAVEfmt "; }},
        {"empty", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc); }},
        // The fingerprint (bytes 24..31) of what the sound was made from: kept from an older tune.
        {"made from other notes", [](const std::filesystem::path& p) {
             // Opened for reading and writing together, which keeps the rest of the file; opening
             // for output alone would empty it.
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             char c = 0;
             f.seekg(24);
             f.get(c);
             // The read moved the position past byte 24, and a file stream must be positioned
             // again between reading and writing. Flipping all bits gives a different byte
             // whatever was there.
             f.seekp(24);
             f.put(static_cast<char>(~c));
         }},
        // The sample width (bytes 32..35): neither 16 nor 32 bits.
        {"unknown sample format", [](const std::filesystem::path& p) {
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             // One byte changes and the file keeps its length, so the load has to be refused over
             // the format and not over missing data.
             f.seekp(32);
             f.put(static_cast<char>(24));
         }},
    };
    const std::shared_ptr<engine::AudioClip> kept[] = {
        engine::AudioClip::FromSamples(std::vector<float>(1000, 0.25f), 1, 8000, "tone"),
        engine::AudioClip::FromSamples16(std::vector<std::int16_t>(1000, 8000), 1, 8000, "tone")};
    for (const auto& clip : kept) {
        for (const Case& c : cases) {
            // Saved anew each round, because the case before left the file damaged. The same name
            // and rate keep it the only file in the folder.
            ASSERT_TRUE(SoundCache::Save("tone", 8000, *clip));
            c.damage(OnlyFile());
            EXPECT_EQ(SoundCache::Load("tone", 8000), nullptr) << c.what << ", " << (clip->Samples16().empty() ? "float" : "16-bit");
        }
    }
}

TEST_F(SoundCacheTest, ADamagedFileIsMadeAgainAndKept) {
    int made = 0;
    const auto make = [&made] {
        ++made;
        return engine::AudioClip::FromSamples16(std::vector<std::int16_t>(1000, 1234), 1, 8000, "tune");
    };
    ASSERT_NE(SoundCache::LoadOrMake("tune", 8000, make), nullptr);
    EXPECT_EQ(made, 1);
    // 1000 samples of two bytes need 2000, so 100 bytes cannot hold them.
    std::filesystem::resize_file(OnlyFile(), 100);
    const auto again = SoundCache::LoadOrMake("tune", 8000, make);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(made, 2) << "the damaged file is not used";
    EXPECT_EQ(again->Samples16(), std::vector<std::int16_t>(1000, 1234));
    // The count stays at 2 only if the call before also saved what it had made.
    const auto kept = SoundCache::LoadOrMake("tune", 8000, make);
    EXPECT_EQ(made, 2) << "the rebuilt file is read";
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Samples16(), again->Samples16());
}

}  // namespace

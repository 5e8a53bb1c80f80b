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
    EXPECT_EQ(SoundCache::Folder().filename(), "sounds-v" + std::to_string(game::SoundBank::SynthVersion));
    const auto back = SoundCache::Load("point", 22050);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Samples(), clip->Samples());
    EXPECT_EQ(back->Channels(), clip->Channels());
    EXPECT_EQ(back->SampleRate(), 22050);
    EXPECT_EQ(SoundCache::Load("point", 44100), nullptr) << "another rate is another sound";
    EXPECT_EQ(SoundCache::Load("crash", 22050), nullptr);
}

TEST_F(SoundCacheTest, DamagedFilesReadAsNothing) {
    const auto clip = engine::AudioClip::FromSamples(std::vector<float>(1000, 0.25f), 1, 8000, "tone");
    struct Case {
        const char* what;
        void (*damage)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"cut short", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) - 7); }},
        {"not ours", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << "RIFF....WAVEfmt "; }},
        {"empty", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc); }},
        // The fingerprint (bytes 24..31) of what the sound was made from: kept from an older tune.
        {"made from other notes", [](const std::filesystem::path& p) {
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             char c = 0;
             f.seekg(24);
             f.get(c);
             f.seekp(24);
             f.put(static_cast<char>(~c));
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SoundCache::Save("tone", 8000, *clip));
        c.damage(OnlyFile());
        EXPECT_EQ(SoundCache::Load("tone", 8000), nullptr) << c.what;
    }
}

}  // namespace

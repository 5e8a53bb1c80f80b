// Which folder the default cloud service uses: the player's shared one for
// the default data folder (a new installation adopts the player's progress),
// a private one inside a chosen data folder (demos, benchmarks and second
// profiles never write into the player's slot).
#include <gtest/gtest.h>

#include "CloudFixture.h"
#include "engine/core/Paths.h"
#include "game/cloud/LaneloopCloudGameServicesClient.h"
#include "platform/gamesservice/GamesService.h"
#include "platform/gamesservice/GamesServiceSetup.h"
#include "tests/support/ScopedEnv.h"

namespace {

using testsupport::ScopedEnv;

class CloudFolderChoice : public cloudtest::CloudTest {
protected:
    void TearDown() override {
        engine::Paths::SetDataDir({});
        CloudTest::TearDown();
    }
    // The service the game would start, with no cloud setting at all.
    static std::string DefaultService() {
        game::DeploymentSettings settings;
        settings.CloudService.clear();
        return game::LaneloopCloudGameServicesClient::Init(settings)->Describe();
    }
};

TEST_F(CloudFolderChoice, AChosenDataFolderKeepsItsOwnSlotTheDefaultOneSharesThePlayers) {
    const ScopedEnv home("XDG_DATA_HOME", folder.c_str());
    {
        const ScopedEnv unset("LANELOOP_DATA_DIR", nullptr);
        engine::Paths::SetDataDir({});
        EXPECT_EQ(DefaultService(), "folder:" + platform::DefaultCloudFolder().string());
        engine::Paths::SetDataDir(folder / "demo");  // --data-dir
        EXPECT_EQ(DefaultService(), "folder:" + (folder / "demo" / "cloud").string());
    }
    engine::Paths::SetDataDir({});
    const ScopedEnv chosen("LANELOOP_DATA_DIR", (folder / "profile2").c_str());
    EXPECT_EQ(DefaultService(), "folder:" + (folder / "profile2" / "cloud").string());
}

}  // namespace

// A new installation in the real executable, with the keyboard on the age
// slider, then the menu's rewarded video: the house spot runs to its end, pays,
// and "Show me" lands the carousel on the track it promoted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/Process.h"

namespace {

using nlohmann::json;

// The game gets dir/data, which nothing fills beforehand, so the run meets the age gate and the
// consent popup. The script and the dumps lie beside it in dir.
class HouseAdRun : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::MakeTempDir("laneloop-housead"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The element whose path ends with suffix, from a dump; null when absent.
    json Element(const std::string& dump, const std::string& suffix) {
        std::ifstream in(dir + "/" + dump);
        // With the last argument false, a missing or broken dump gives a discarded value instead
        // of an exception. That is no object, so it ends as null below.
        const json ui = json::parse(in, nullptr, false);
        if (!ui.is_object()) return nullptr;
        for (const auto& e : ui["elements"]) {
            const std::string path = e.value("path", "");
            // The sizes are compared first because the unsigned subtraction would wrap for a path
            // shorter than suffix. For HouseAd/Name, 12 characters, a path of 19 is compared from
            // position 7. The first match in dump order is returned.
            if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) return e;
        }
        return nullptr;
    }
    std::string dir;
};

TEST_F(HouseAdRun, ArrowKeysSetTheAgeAndTheSpotsShowMeLandsOnItsTrack) {
    const std::string script = dir + "/steps.txt";
    // Each dump is taken while its subject is on screen: the age before continueButton, the spot
    // before showMeButton, the menu after the return. The arrow keys follow the slide because they
    // step from the value it set.
    std::ofstream(script) << "wait AgeGatePopup/ageSlider 20\n"
                             "slide AgeGatePopup/ageSlider 30\n"
                             "key right\n"
                             "key right\n"
                             "key left\n"
                             "wait-time 0.3\n"
                             "dump-ui " + dir + "/age.json\n"
                             "tap AgeGatePopup/continueButton\n"
                             "wait ConsentPopup/agreeToAllToggle 10\n"
                             "tap ConsentPopup/agreeToAllToggle\n"
                             "tap ConsentPopup/continueButton\n"
                             "wait-scene MainMenu 30\n"
                             "wait-time 4\n"
                             "tap getCoinsButton\n"
                             "wait-time 1\n"
                             "tap GetCoinsPopup/watchButton\n"
                             "wait showMeButton 30\n"
                             "dump-ui " + dir + "/spot.json\n"
                             "tap showMeButton\n"
                             "wait-time 2\n"
                             "wait-scene MainMenu\n"
                             "wait-time 1.5\n"
                             "dump-ui " + dir + "/menu.json\n";
    // The seed is fixed, and the ad settings ask for no delay, a full fill rate and no failures,
    // so the outcome does not hang on chance.
    const auto r = testsupport::RunProgram(testsupport::GamePath(),
                                           {"--headless", "--size", "540x960", "--seed", "4", "--data-dir", dir + "/data",
                                            "--script", script},
                                           {"LANELOOP_AD_LATENCY_MS=0", "LANELOOP_AD_FILL_RATE=1", "LANELOOP_AD_FAILURE_RATE=0",
                                            "LANELOOP_ADS_SDK=house"},
                                           120);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Element("age.json", "AgeBubble/ageText").value("text", ""), "31") << "30, two steps right, one left";

    // Element returns null when nothing matches, and value() throws on null, so the object is
    // checked before it is read.
    const json name = Element("spot.json", "HouseAd/Name");
    ASSERT_TRUE(name.is_object());
    // The promoted track is read from the spot itself, so the test does not depend on which one
    // was chosen. Lower-casing turns the shown name into the slide's id, as Pretzel into pretzel,
    // which holds only while the two differ in case alone.
    std::string id = name.value("text", "");
    // Taking unsigned char matters, since tolower is undefined for negative values, which bytes
    // outside ASCII can have as plain char.
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const json slide = Element("menu.json", "TracksCarousel/" + id);
    ASSERT_TRUE(slide.is_object()) << id;
    // The left edge plus half the width. The frame is 540 wide, so a centred slide has its middle
    // at 270: a left edge of 70 and a width of 400 give exactly that.
    const double centre = slide["rect"][0].get<double>() + slide["rect"][2].get<double>() / 2.0;
    EXPECT_NEAR(centre, 270.0, 20.0) << "the carousel opens on " << id;
    // No race is run, so the amount is the 100 coins of a fresh profile plus 75 for the spot.
    EXPECT_EQ(Element("menu.json", "TopBar/Coins/Amount").value("text", ""), "175") << "the spot ran to its end and paid";
}

}  // namespace

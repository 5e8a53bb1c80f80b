// Finding interface elements by path, as scripted runs and tests do.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"

namespace {

using engine::UiQuery;

// Elements are looked up by a pattern of path segments, first on plain strings and then on
// elements laid out in a world. The world tests build elements, step a frame so that the layout is
// current, and take a list of what is visible. Find searches that list, either for anything
// visible or only for what can take a tap. The last test turns the same list into JSON and reads
// it back.
TEST(UiQueryPath, TheLastSegmentIsTheElementAndEarlierOnesSomeOfItsParents) {
    struct Case {
        const char* path;
        const char* pattern;
        bool match;
    };
    // Segments compare without regard to case and may skip levels, but keep their order:
    // "Canvas/Window/payButton" passes over the popup, Face and EnoughGroup. An empty pattern
    // matches nothing, and a slash at the end adds no segment.
    const Case cases[] = {
        {"Canvas/UnlockTrackPopup/Window/Face/EnoughGroup/payButton", "UnlockTrackPopup/payButton", true},
        {"Canvas/UnlockTrackPopup/Window/Face/EnoughGroup/payButton", "unlocktrackpopup/PAYBUTTON", true},
        {"Canvas/UnlockTrackPopup/Window/Face/EnoughGroup/payButton", "payButton", true},
        {"Canvas/UnlockTrackPopup/Window/Face/EnoughGroup/payButton", "Canvas/Window/payButton", true},
        {"Canvas/UnlockTrackPopup/Window/Face/EnoughGroup/payButton", "Window/UnlockTrackPopup/payButton", false},  // order
        {"Canvas/UnlockTrackPopup/Window/Face/EnoughGroup/payButton", "UnlockCarPopup/payButton", false},
        {"Canvas/UnlockTrackPopup/Window/Face/EnoughGroup/payButton", "pay", false},  // whole segments only
        {"Canvas/UnlockTrackPopup", "UnlockTrackPopup/payButton", false},
        {"Canvas/pretzel/Face/playButton", "pretzel/playButton", true},
        {"Canvas/pretzel/Face/playButton", "", false},
        {"Canvas/pretzel", "Canvas/pretzel/", true},
    };
    for (const Case& c : cases) EXPECT_EQ(UiQuery::PathMatches(c.path, c.pattern), c.match) << c.path << " ~ " << c.pattern;
}

class UiQueryTest : public uitest::UiTest {
protected:
    engine::Button& MakeButton(const char* name, engine::GameObject* parent, float x, float y) {
        auto& go = Element(name, parent, x, y, 200, 100);
        go.AddComponent<engine::Image>();
        return go.AddComponent<engine::Button>();
    }
    // Takes a new list on each call and keeps it in the fixture, so that the element found
    // outlives the call. Treat the pointer as good only until the next Find, which replaces the
    // list.
    const engine::UiElement* Find(const char* pattern, bool interactable) {
        elements = UiQuery::Visible(world);
        return UiQuery::Find(elements, pattern, interactable);
    }
    std::vector<engine::UiElement> elements;
};

TEST_F(UiQueryTest, HiddenFadedAndOffScreenElementsAreNotVisible) {
    auto& shown = Element("Shown", nullptr, 300, 300, 200, 100);
    auto& inactive = Element("Inactive", nullptr, 300, 500, 200, 100);
    inactive.SetActive(false);
    auto& faded = Element("Faded", nullptr, 300, 700, 200, 100);
    faded.AddComponent<engine::CanvasGroup>().SetAlpha(0.0f);
    // Centred on the top-left corner of Faded, at (200, 650), so it is well on screen and only its
    // parent's alpha hides it.
    Element("Child", &faded, 0, 0, 50, 50);
    Element("Away", nullptr, 3000, 300, 200, 100);
    Step();
    EXPECT_NE(Find("Shown", false), nullptr);
    EXPECT_EQ(Find("Inactive", false), nullptr);
    EXPECT_EQ(Find("Faded", false), nullptr);
    EXPECT_EQ(Find("Faded/Child", false), nullptr);
    EXPECT_EQ(Find("Away", false), nullptr);
    (void)shown;
}

TEST_F(UiQueryTest, ACoveredOrInertButtonIsVisibleButNotInteractable) {
    MakeButton("Free", nullptr, 300, 300);
    MakeButton("Covered", nullptr, 700, 300);
    MakeButton("Inert", nullptr, 300, 600).SetInteractable(false);
    // Made last, so it lies on top. It spans 500 to 900 by 150 to 450, which hides the whole of
    // Covered and leaves Free and Inert clear.
    auto& cover = Element("Cover", nullptr, 700, 300, 400, 300);
    cover.AddComponent<engine::Image>();
    Step();
    ASSERT_NE(Find("Free", true), nullptr);
    EXPECT_NE(Find("Covered", false), nullptr);
    EXPECT_EQ(Find("Covered", true), nullptr);
    EXPECT_EQ(Find("Inert", true), nullptr);
    // Asked for again because the calls in between have replaced the list.
    const auto* free = Find("Free", true);
    EXPECT_FLOAT_EQ(free->rect.Center().x, 300.0f);
    EXPECT_FLOAT_EQ(free->rect.Center().y, 300.0f);
}

TEST_F(UiQueryTest, AMaskClipsWhatShowsOfItsChildren) {
    auto& mask = Element("Mask", nullptr, 500, 500, 200, 200);
    mask.AddComponent<engine::RectMask>();
    // The mask spans 400 to 600 both ways, so this child is centred at (500, 500) and lies wholly
    // within it.
    Element("Inside", &mask, 100, 100, 100, 100);
    Element("Outside", &mask, 900, 100, 100, 100);
    Step();
    EXPECT_NE(Find("Mask/Inside", false), nullptr);
    EXPECT_EQ(Find("Mask/Outside", false), nullptr);
}

TEST_F(UiQueryTest, TheDumpListsPathRectangleTextAndInteractability) {
    MakeButton("Go", nullptr, 300, 300);
    auto& label = Element("Label", nullptr, 600, 900, 300, 80);
    // The literal is split before the e, which is a hex digit and would otherwise be read as part
    // of the \x9F escape.
    label.AddComponent<engine::Text>().SetText("Gr\xC3\xBC\xC3\x9F" "e");
    Step();
    const auto doc = nlohmann::json::parse(UiQuery::ToJson(UiQuery::Visible(world)));
    // Without these flags a dump that lacks either element would pass, since the checks inside the
    // loop would not run.
    bool sawButton = false, sawLabel = false;
    for (const auto& e : doc.at("elements")) {
        if (e.at("path") == "Canvas/Go") {
            sawButton = true;
            EXPECT_TRUE(e.at("interactable").get<bool>());
            // Left, top, width, height: the centre (300, 300) less half of 200 x 100 gives (200,
            // 250).
            EXPECT_EQ(e.at("rect"), nlohmann::json::array({200, 250, 200, 100}));
        }
        if (e.at("path") == "Canvas/Label") {
            sawLabel = true;
            EXPECT_EQ(e.at("text"), "Grüße");
            EXPECT_FALSE(e.at("interactable").get<bool>());
        }
    }
    EXPECT_TRUE(sawButton);
    EXPECT_TRUE(sawLabel);
}

}  // namespace

// The cloud button, the cloud popup and the conflicts popup over a real
// manager and the folder service.
#include <gtest/gtest.h>

#include <ctime>

#include "CloudSaveFixture.h"
#include "engine/anim/Animator.h"
#include "engine/locale/Culture.h"
#include "engine/locale/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cloud/CloudSyncButton.h"
#include "game/cloud/CloudSyncPopup.h"
#include "game/cloud/CloudViews.h"
#include "game/cloud/ConflictItem.h"
#include "game/cloud/ConflictsPopup.h"
#include "game/ui/MessagesManager.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/WaitingPopup.h"
#include "game/ui/menus/MenuScreens.h"
#include "game/ui/menus/MenuWidgets.h"

namespace {

using namespace cloudtest;
using game::DataManager;

// Drives the cloud screens as a player would and checks what they show. SetUp builds the button
// and both popups while no manager exists; starting an installation in a test brings up a manager,
// which ManagerStarted hands to the screens. The manager and the sign-in answer later, so a test
// acts, lets Run or Frames carry the answers and animations through, and then reads widgets by
// object name. Diverge prepares two installations whose saves conflict. The date texts at the end
// are checked by calling the formatting functions directly, with no screens built.
class CloudScreens : public CloudSaveTest {
protected:
    // The order matters: the button takes the Popup components of both popups, so the popups have
    // to exist before it, and all three need the shell canvas. No manager is set here, which lets
    // a test look at the button before cloud save runs.
    void SetUp() override {
        CloudSaveTest::SetUp();
        game::PopupTemplates::Register();
        auto& messages = engine::GameObject::Create("Messages");
        messagesManager = &messages.AddComponent<game::MessagesManager>();
        canvas = &game::MenuWidgets::ShellCanvas("Backdrop");
        auto& row = engine::GameObject::Create("Row");
        row.AddComponent<engine::RectTransform>();
        row.transform().SetParent(&canvas->transform());
        cloudSync = &game::CloudViews::CloudSyncPopupView(*canvas);
        conflicts = &game::CloudViews::ConflictsPopupView(*canvas);
        button = &game::CloudViews::CloudButton(row, *cloudSync->gameObject().GetComponent<game::Popup>(),
                                                 *conflicts->gameObject().GetComponent<game::Popup>());
        Frames(2);
    }
    // Points the screens built in SetUp at the manager passed in. One test may start several
    // managers in turn, as Diverge does with A, B, A, B, while the screens stay the same objects,
    // so they have to be given the current one.
    void ManagerStarted(game::CloudSaveManager& started) override {
        started.SetMessages(messagesManager);
        const game::CloudScreenManagers managers{&started, messagesManager};
        cloudSync->SetManagers(managers);
        conflicts->SetManagers(managers);
        button->SetManagers(managers);
    }
    // Steps the world by a fixed 1/60 s, independent of the real clock: Frames(30) is half a
    // second of animation, Frames(40) about 0.67 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    // Frames until the cloud's answers are in and the popups' animations ended.
    void Run() {
        // The first Settle lets pending answers arrive, the frames play the animations those
        // answers start, and the second Settle picks up anything requested during the frames.
        Settle();
        Frames(40);
        Settle();
    }
    [[nodiscard]] float ButtonAlpha() const {
        return button->gameObject().GetComponent<engine::CanvasGroup>()->Alpha();
    }
    // Reads the animator's parameter and not a drawn state, so no animation has to finish first.
    // Only the first animator under the button counts, and a button without one reads as not
    // marked.
    [[nodiscard]] bool MarkVisible() const {
        auto animators = button->gameObject().GetComponentsInChildren<engine::Animator>(true);
        return !animators.empty() && animators.front()->GetBool(game::CloudSyncButton::VisibleParameter);
    }
    [[nodiscard]] std::vector<game::ConflictItem*> Rows() const {
        std::vector<game::ConflictItem*> rows;
        for (auto* item : conflicts->gameObject().GetComponentsInChildren<game::ConflictItem>()) {
            // An object marked as destroyed can still be found under the popup, so such rows are
            // left out and the count covers the live ones.
            if (!item->gameObject().IsDestroyed()) rows.push_back(item);
        }
        return rows;
    }
    // Passing true includes inactive objects, which lets a test find a group that is switched off
    // and check its ActiveSelf. The first match wins, objects without a RectTransform are not
    // seen, and the result is null when nothing matches.
    static engine::GameObject* Find(engine::GameObject& root, const std::string& name) {
        for (auto* t : root.GetComponentsInChildren<engine::RectTransform>(true)) {
            if (t->gameObject().Name() == name) return &t->gameObject();
        }
        return nullptr;
    }
    static std::string TextOf(const engine::GameObject& root, const std::string& name) {
        for (auto* t : root.GetComponentsInChildren<engine::Text>()) {
            // A label matches by its own name or by its parent's, so a text nested one level
            // inside a named object is found by that object's name. The parent is dereferenced
            // when the own name differs, so such a text needs a parent.
            if (t->gameObject().Name() == name || t->gameObject().transform().Parent()->gameObject().Name() == name) return t->GetText();
        }
        // Differs from an empty string, so a label that is not there can be told from one that is
        // there but blank.
        return "<none>";
    }
    // Whether some text on screen reads `text`.
    [[nodiscard]] static bool Shows(const std::string& text) {
        // Looks under the messages' first canvas and nowhere else, and compares whole texts.
        // Without a canvas the answer is false.
        for (engine::GameObject* root : {game::MessagesManager::FirstCanvas()}) {
            if (root == nullptr) continue;
            for (auto* t : root->GetComponentsInChildren<engine::Text>()) {
                if (t->GetText() == text) return true;
            }
        }
        return false;
    }
    // A and B agreed, then both played: B waits for a choice (B: 700 coins, 3 tracks; cloud: 600, 2).
    void Diverge() {
        Start("A");
        Buy(500, "pretzel", 10, "mule");
        ASSERT_EQ(Told([&](auto cb) { manager->Save(cb); }), Result::Success);
        Start("B");
        // B's new progress goes through DataManager alone, with no manager->Save, so the cloud
        // does not hold it when A saves 600 coins next. "fork" is the track B has beyond the
        // cloud's two.
        DataManager::SetCoins(700);
        DataManager::AddTrack("fork");
        DataManager::SaveData();
        Start("A");
        DataManager::SetCoins(600);
        ASSERT_EQ(Told([&](auto cb) { manager->Save(cb); }), Result::Success);
        Start("B");
        button->UpdateStatus();  // a fresh manager: the button asks again
        ASSERT_EQ(manager->Status(), Status::Resolution);
    }

    // The objects belong to the world and these pointers merely refer to them. Once a test has
    // destroyed a popup's object, its pointer must not be used again.
    game::MessagesManager* messagesManager = nullptr;
    engine::GameObject* canvas = nullptr;
    game::CloudSyncPopup* cloudSync = nullptr;
    game::ConflictsPopup* conflicts = nullptr;
    game::CloudSyncButton* button = nullptr;
};

TEST_F(CloudScreens, TheButtonShowsWhetherCloudSaveWorksAndWhetherAChoiceWaits) {
    EXPECT_FLOAT_EQ(ButtonAlpha(), 0.5f);  // no manager running yet
    EXPECT_FALSE(MarkVisible());
    Start("A");
    EXPECT_FLOAT_EQ(ButtonAlpha(), 1.0f);  // the sign-in raised the status change
    EXPECT_FALSE(MarkVisible());
    ASSERT_EQ(Told([&](auto cb) { manager->SignOut(cb); }), Result::Success);
    EXPECT_FLOAT_EQ(ButtonAlpha(), 0.5f);
    // Switched off: the tap opens the cloud popup on its switched-off side.
    button->Click();
    Frames(30);
    EXPECT_TRUE(cloudSync->gameObject().GetComponent<game::Popup>()->IsShown());
}

TEST_F(CloudScreens, TheCloudPopupSwitchesCloudSaveOnAndShowsTheAccountAndTheLastSync) {
    Start("A");
    // Start signs in by itself, so signing out first is what puts the popup on its switched-off
    // side.
    ASSERT_EQ(Told([&](auto cb) { manager->SignOut(cb); }), Result::Success);
    auto* popup = cloudSync->gameObject().GetComponent<game::Popup>();
    popup->Show();
    Frames(30);
    auto find = [&](const char* name) { return Find(cloudSync->gameObject(), name); };
    ASSERT_TRUE(find("DisabledGroup") && find("EnabledGroup"));
    EXPECT_TRUE(find("DisabledGroup")->ActiveSelf());
    EXPECT_FALSE(find("EnabledGroup")->ActiveSelf());
    // The service name sits inside a sentence in the intro, hence the search; the platform label
    // holds the name alone and is compared whole.
    EXPECT_NE(TextOf(cloudSync->gameObject(), "Intro").find("CLOUD FOLDER"), std::string::npos);
    EXPECT_EQ(TextOf(cloudSync->gameObject(), "Platform"), "CLOUD FOLDER");

    cloudSync->EnableSync();
    Run();
    EXPECT_FALSE(find("DisabledGroup")->ActiveSelf());
    EXPECT_TRUE(find("EnabledGroup")->ActiveSelf());
    EXPECT_EQ(TextOf(cloudSync->gameObject(), "Username"), "ANN");
    EXPECT_TRUE(find("LastSyncedGroup")->ActiveSelf());  // the sign-in's sync
    EXPECT_NE(TextOf(cloudSync->gameObject(), "LastSynced"), "");
}

// The game's language is set apart from the system's (--lang): the popup speaks it throughout.
TEST_F(CloudScreens, ThePopupNamesTheServiceAndTheLastSyncInTheGamesLanguage) {
    const std::string before = engine::Localization::Language();
    engine::Localization::SetLanguage("de");
    Start("A");
    Run();
    ASSERT_TRUE(manager->LastDataSync());
    cloudSync->gameObject().GetComponent<game::Popup>()->Show();
    Frames(30);
    // Both texts are copied while German is still set, because the language is global and is put
    // back before they are checked.
    const std::string platform = TextOf(cloudSync->gameObject(), "Platform");
    const std::string last = TextOf(cloudSync->gameObject(), "LastSynced");
    engine::Localization::SetLanguage(before);
    EXPECT_EQ(platform, "CLOUD-ORDNER");
    EXPECT_NE(last, "");
    EXPECT_EQ(last.find("AGO"), std::string::npos) << last;
}

// Switched on in a run that has not synced yet: the line waits for the
// sign-in's own sync, which changes no status.
TEST_F(CloudScreens, TheLastSyncLineAppearsAsSoonAsTheFirstSyncHasRun) {
    Start("A");
    ASSERT_EQ(Told([&](auto cb) { manager->SignOut(cb); }), Result::Success);
    Start("A");  // the next launch, cloud save declined
    // The second Start made a new manager with no sync behind it. That makes the line seen later
    // the work of the sync that EnableSync sets off.
    ASSERT_FALSE(manager->LastDataSync());
    auto* popup = cloudSync->gameObject().GetComponent<game::Popup>();
    popup->Show();
    Frames(30);
    cloudSync->EnableSync();
    Run();
    ASSERT_TRUE(manager->LastDataSync());
    auto* group = Find(cloudSync->gameObject(), "LastSyncedGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->ActiveSelf()) << "shown without reopening the popup";
    EXPECT_NE(TextOf(cloudSync->gameObject(), "LastSynced"), "");
}

TEST_F(CloudScreens, ThePopupGoneBeforeTheSignInAnswersIsLeftAlone) {
    Start("A");
    ASSERT_EQ(Told([&](auto cb) { manager->SignOut(cb); }), Result::Success);
    cloudSync->EnableSync();
    // The sign-in is still under way when the popup is destroyed, and the frame after it lets the
    // destruction take effect before the answer arrives. The sign-in must still complete for the
    // manager, without its answer touching the popup.
    engine::GameObject::Destroy(cloudSync->gameObject());
    Frames(1);
    Run();
    EXPECT_TRUE(manager->IsActive());
}

TEST_F(CloudScreens, SwitchingOnTellsWhyItFailed) {
    // Moving the folder away before Start makes the first sign-in fail too, so EnableSync begins
    // from an inactive manager and meets the same failure.
    std::filesystem::rename(folder, root / "away");  // offline
    Start("A");
    ASSERT_FALSE(manager->IsActive());
    cloudSync->gameObject().GetComponent<game::Popup>()->Show();
    Frames(30);
    cloudSync->EnableSync();
    Run();
    EXPECT_TRUE(Shows(engine::Localization::Text("cloud.failure.unreachable")));
    // The specific reason takes the place of the general sign-in message. Both texts come from the
    // localization table, so the check does not depend on the wording.
    EXPECT_FALSE(Shows(engine::Localization::Text("cloudSync.signInFailed")));
}

TEST_F(CloudScreens, TheConflictsPopupListsBothVersionsAndKeepingOneSettlesIt) {
    Diverge();
    EXPECT_TRUE(MarkVisible());
    button->Click();  // loads the versions, then opens the popup
    // Checked before any frame is stepped: the waiting popup has to be up as soon as the tap
    // starts loading the versions.
    ASSERT_NE(game::MessagesManager::Instance()->CurrentWaitingPopup(), nullptr);
    Run();
    EXPECT_TRUE(conflicts->gameObject().GetComponent<game::Popup>()->IsShown());
    EXPECT_FALSE(manager->SyncOnResume());  // no automatic sync while the player chooses

    const auto rows = Rows();
    // Row 0 is this device's version and row 1 the cloud's. The numbers come from Diverge: B's 700
    // coins and 3 tracks against A's 600 and 2.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Index(), 0);
    EXPECT_EQ(TextOf(rows[0]->gameObject(), "Date"), engine::Localization::Text("conflicts.thisDevice"));
    EXPECT_EQ(TextOf(rows[0]->gameObject(), "Coins"), "700");
    EXPECT_EQ(TextOf(rows[0]->gameObject(), "Tracks"), "3");
    EXPECT_EQ(TextOf(rows[0]->gameObject(), "Cars"), "2");
    EXPECT_EQ(rows[1]->Index(), 1);
    EXPECT_EQ(TextOf(rows[1]->gameObject(), "Coins"), "600");
    EXPECT_EQ(TextOf(rows[1]->gameObject(), "Tracks"), "2");
    EXPECT_NE(TextOf(rows[1]->gameObject(), "Date"), "N/A");
    // What often tells versions apart: their favourite cars.
    EXPECT_NE(TextOf(rows[0]->gameObject(), "Favourites").find("mule"), std::string::npos);
    // Two rows: the box as laid out.
    EXPECT_FLOAT_EQ(Find(conflicts->gameObject(), "ConflictsBox")->GetComponent<engine::RectTransform>()->SizeDelta().y,
                    610.0f);

    // Keep this device's (written to the cloud, so it takes a moment); a tap on
    // the other row meanwhile is ignored.
    rows[0]->Select();
    EXPECT_TRUE(conflicts->ChoicePending());
    // Were this second tap obeyed, the cloud's version could win. The 700 coins and the "fork"
    // track checked below show that the first choice stood.
    rows[1]->Select();
    Run();
    EXPECT_FALSE(conflicts->ChoicePending());
    EXPECT_EQ(manager->Status(), Status::Default);
    EXPECT_EQ(DataManager::Coins(), 700);
    EXPECT_TRUE(DataManager::TrackExists("fork"));
    EXPECT_FALSE(MarkVisible());
    EXPECT_FALSE(conflicts->gameObject().GetComponent<game::Popup>()->IsShown());
    EXPECT_TRUE(manager->SyncOnResume());
}

TEST_F(CloudScreens, AVersionThatCannotBeReadIsListedWithTheCorruptLookAndNoDateShowsNA) {
    auto& other = Install("X");
    ASSERT_EQ(other.SignIn(), game::Auth::ResultCode::Success);
    // The save itself succeeds; it is the game data inside that cannot be read. The conflict
    // therefore still reaches the player, and the damage shows in the row.
    ASSERT_EQ(other.Save(game::Snapshot(B("not a payload"), std::nullopt)).Code, game::OperationResult::ResultCode::Success);
    // The false leaves initialization to the test, so the coins can be changed before Initialize
    // compares this device with the cloud.
    Start("B", false);
    DataManager::SetCoins(500);  // not a new installation: the player chooses
    manager->Initialize();
    Settle();
    ASSERT_EQ(manager->Status(), Status::Resolution);
    conflicts->gameObject().GetComponent<game::Popup>()->Show();
    Run();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(Find(rows[0]->gameObject(), "Good")->ActiveSelf());
    EXPECT_FALSE(Find(rows[0]->gameObject(), "Corrupt")->ActiveSelf());
    EXPECT_FALSE(Find(rows[1]->gameObject(), "Good")->ActiveSelf());
    EXPECT_TRUE(Find(rows[1]->gameObject(), "Corrupt")->ActiveSelf());
    rows[1]->SetInfo(1, std::nullopt);
    EXPECT_EQ(TextOf(rows[1]->gameObject(), "Date"), "N/A");
}

// One row for LastSyncedText: whether the system language is English, the culture to format with,
// and the age of the sync in days. The pattern is the date format expected for that age.
struct DateCase {
    const char* name;
    bool english;
    const char* language;
    int daysBefore;
    const char* pattern;  // nullptr: the "ago" text
};

class LastSynced : public ::testing::TestWithParam<DateCase> {};

TEST_P(LastSynced, TheLineFollowsTheSystemLanguageAndTheDay) {
    const auto& c = GetParam();
    const auto now = game::DateTime::Now();
    // Two extra minutes keep the time in the past even for zero days, so the English case has a
    // real interval to put into words. The cast brings the instant to the system clock's own
    // precision.
    const auto when = std::chrono::time_point_cast<std::chrono::system_clock::duration>(now.Instant) -
                      std::chrono::hours(24 * c.daysBefore) - std::chrono::minutes(2);
    const auto last = game::DateTime::FromSystem(when);
    const auto& culture = engine::Culture::ForLanguage(c.language);
    const std::string text = game::CloudSyncPopup::LastSyncedText(last, now, c.english, culture);
    if (c.pattern == nullptr) {
        EXPECT_NE(text.find("AGO"), std::string::npos) << text;
    } else {
        // Two minutes before midnight the day differs: only assert the pattern where the day is certain.
        const bool sameDay = game::DateTime::FromSystem(when).LocalDate() == now.LocalDate();
        // For example, at 00:01 the sync falls at 23:59 the day before, so the pattern for today
        // would no longer apply.
        if (c.daysBefore == 0 && !sameDay) GTEST_SKIP() << "too close to midnight";
        EXPECT_EQ(text, engine::Culture::ToUpper(culture.FormatDate(when, c.pattern)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LastSynced,
                         ::testing::Values(DateCase{"English", true, "en", 0, nullptr},
                                           DateCase{"GermanToday", false, "de", 0, "HH:mm"},
                                           DateCase{"GermanEarlier", false, "de", 3, "dd MMM HH:mm"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ConflictDates, ACloudVersionsDateUsesTheGamesLanguage) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from zero, so a month of 2 is March.
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 9;
    tm.tm_min = 7;
    // A negative value lets mktime work out daylight saving itself. The fields are read as local
    // time, so the expected 9:07 holds in whatever time zone the test runs.
    tm.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    const auto date = game::DateTime::FromSystem(when);
    // Upper-casing has to reach beyond ASCII for the umlaut, and the day is padded to two digits
    // while the hour is not.
    EXPECT_EQ(game::ConflictsPopup::VersionDate(date, engine::Culture::ForLanguage("de")), "05 MÄRZ 2026 9:07");
    EXPECT_EQ(game::ConflictsPopup::VersionDate(date, engine::Culture::ForLanguage("en")), "05 MAR 2026 9:07");
}

}  // namespace

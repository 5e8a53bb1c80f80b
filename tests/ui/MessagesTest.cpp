// Messages become popups: one per message, each closing itself with its own
// callback; the one waiting popup, reused, finished or stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/core/Dev.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/WaitingPopup.h"
#include "tests/ui/PopupsFixture.h"

namespace {

using game::Message;
using game::MessagePopup;
using game::WaitingPopup;
using popuptest::PopupsTest;

// Puts a messages manager through messages and waits, moves the world on with Step or Settle, and
// then looks at what became of the popups. A popup is held as engine::Ref across the frames that
// may destroy it, since the Ref turns false while the raw pointer would dangle. GoogleTest builds
// the fixture anew for each test, so no popup or manager carries over between them.
class MessagesTest : public PopupsTest {
protected:
    // A reference member has to be bound here; the base fixture is built first, so the world and
    // canvas already exist.
    MessagesTest() : manager(MakeManager()) {}
    game::MessagesManager& manager;
};

TEST_F(MessagesTest, EveryMessageOpensItsOwnPopupThatClosesWithItsOwnCallback) {
    int firstClosed = 0;
    int secondClosed = 0;
    MessagePopup* first = manager.ShowMessage(Message("common.ok"), [&] { ++firstClosed; });
    MessagePopup* second = manager.ShowMessage(Message("common.cancel"), [&] { ++secondClosed; });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->gameObject().transform().Parent(), &canvasObject->transform());
    EXPECT_EQ(first->GetText(), "OK");
    EXPECT_EQ(second->GetText(), "Cancel");
    Settle();

    // The later one is on top: a tap on OK closes it, not the first.
    engine::Ref<MessagePopup> a(first);
    // Both Refs must be taken while the popups live: after the tap and Settle, second points at a
    // destroyed object.
    engine::Ref<MessagePopup> b(second);
    Tap(*second->gameObject().FindChild("OkButton"));
    Settle();
    EXPECT_EQ(secondClosed, 1);
    EXPECT_EQ(firstClosed, 0);
    EXPECT_FALSE(b) << "destroyed once closed";
    ASSERT_TRUE(a);

    a->Close();
    a->Close();  // a second tap before the closing ends changes nothing
    Settle();
    // One and not two: the second Close came while the first was still running, and the callback
    // ran once.
    EXPECT_EQ(firstClosed, 1);
    EXPECT_EQ(secondClosed, 1);
    EXPECT_FALSE(a);
}

TEST_F(MessagesTest, MessageNotSetLogsAndShowsNothing) {
    std::vector<std::string> errors;
    game::Dev::SetSinkForTests([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    // A default Message still gives a popup back, with empty text; the single logged error is what
    // tells the caller.
    MessagePopup* popup = manager.ShowMessage(Message());
    // The sink captures the local errors vector by reference, so it is taken out before the test
    // returns.
    game::Dev::SetSinkForTests(nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetText(), "");
    EXPECT_EQ(errors, std::vector<std::string>{"Message not set"});
}

TEST_F(MessagesTest, ShowingWaitingTwiceReusesThePopupWithTheNewTextAndCancel) {
    int firstCancel = 0;
    int secondCancel = 0;
    WaitingPopup* w1 = manager.ShowWaiting(Message("common.loading"), [&] { ++firstCancel; });
    // No frame has passed since the first call. The pointer stays the same while text and cancel
    // action are replaced, so the tap below raises only secondCancel.
    WaitingPopup* w2 = manager.ShowWaiting(Message("common.retry"), [&] { ++secondCancel; });
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(w2->WaitingText(), "Retry");
    EXPECT_TRUE(w2->Waiting());
    Settle();
    Tap(*w2->CloseButton());
    EXPECT_EQ(firstCancel, 0);
    EXPECT_EQ(secondCancel, 1);
    engine::Ref<WaitingPopup> ref(w2);
    Settle();
    EXPECT_FALSE(ref) << "a cancelled wait closes and goes";
    // The manager handles the destroyed popup as none.
    EXPECT_EQ(manager.CurrentWaitingPopup(), nullptr);
    // With the wait gone, both calls have to leave the destroyed popup alone.
    manager.FinishWaiting(Message("common.ok"));
    manager.StopWaiting();
}

TEST_F(MessagesTest, CloseButtonShowsOnlyWithACancelAction) {
    WaitingPopup* w = manager.ShowWaiting(Message("common.loading"));
    EXPECT_FALSE(w->CloseButton()->ActiveSelf());
    // The return value can be ignored because the waiting popup is reused: w is still the one
    // shown, and its button follows the latest call.
    manager.ShowWaiting(Message("common.loading"), [] {});
    EXPECT_TRUE(w->CloseButton()->ActiveSelf()) << "the new wait can be cancelled";
    manager.ShowWaiting(Message("common.loading"));
    EXPECT_FALSE(w->CloseButton()->ActiveSelf());
}

TEST_F(MessagesTest, FinishedWaitShowsItsResultUntilThePlayerClosesIt) {
    WaitingPopup* w = manager.ShowWaiting(Message("common.loading"));
    Settle();
    manager.FinishWaiting(Message("common.ok"));
    EXPECT_FALSE(w->Waiting());
    EXPECT_TRUE(w->ShowsResult());
    EXPECT_EQ(w->ResultText(), "OK");
    EXPECT_EQ(manager.CurrentWaitingPopup(), nullptr) << "forgotten: the next wait gets a new popup";
    WaitingPopup* next = manager.ShowWaiting(Message("common.loading"));
    EXPECT_NE(next, w);
    engine::Ref<WaitingPopup> finished(w);
    engine::Ref<WaitingPopup> stopped(next);
    // StopWaiting destroys the popup within the call, so it runs inside a frame. Only next goes;
    // the manager let go of w at FinishWaiting.
    InFrame([&] { manager.StopWaiting(); });
    EXPECT_FALSE(stopped) << "stopped at once, no animation";
    ASSERT_TRUE(finished);
    EXPECT_TRUE(w->GetPopup()->GetPanel()->IsVisible());
    w->Close();
    Settle();
    EXPECT_FALSE(finished);
}

TEST_F(MessagesTest, FinishAndStopWithoutAWaitDoNothing) {
    manager.FinishWaiting(Message("common.ok"));
    manager.StopWaiting();
    Step();
    EXPECT_EQ(manager.CurrentWaitingPopup(), nullptr);
}

TEST_F(MessagesTest, WaitShownAgainWhileItsCancelIsClosingItStays) {
    WaitingPopup* w = manager.ShowWaiting(Message("common.loading"), [] {});
    Settle();
    w->ForceClose();
    // Two frames in, the closing has begun but not ended, so ShowWaiting finds a popup on its way
    // out and must call off both its hiding and its destruction.
    Step(2);
    WaitingPopup* again = manager.ShowWaiting(Message("common.retry"));
    EXPECT_EQ(again, w);
    engine::Ref<WaitingPopup> ref(w);
    Settle();
    ASSERT_TRUE(ref);
    EXPECT_TRUE(w->GetPopup()->GetPanel()->IsVisible());
    EXPECT_EQ(State(*w->GetPopup()), "Open");
}

TEST_F(MessagesTest, SecondManagerRemovesItself) {
    game::MessagesManager& other = MakeManager();
    // Taken before the step, because other dangles once the second manager's object is gone.
    engine::Ref<engine::GameObject> otherObject(&other.gameObject());
    Step();
    EXPECT_FALSE(otherObject);
    EXPECT_EQ(game::MessagesManager::Instance(), &manager);
}

}  // namespace

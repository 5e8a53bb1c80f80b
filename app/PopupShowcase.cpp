/*
 * Builds the showcase scene in code: a services object, a canvas with two cards and a colour grid,
 * and two popups that start from a button on the first card. Button clicks lead either to
 * MessageQueue, which feeds MessagesManager one message at a time, or to SlowOperation, which
 * shows a waiting popup and ends it from a routine. A cancelled wait reports back through the same
 * queue, so those two components share one object. Click handlers hold engine::Ref handles and
 * test them before use. In headless runs Tour plays the user, finding its targets by object name,
 * so names given while building are also its addresses.
 */
#include "app/PopupShowcase.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/Translate.h"
#include "game/ui/ContentToggle.h"
#include "game/ui/ControlAnimations.h"
#include "game/ui/FlexibleGridLayoutGroup.h"
#include "game/ui/Message.h"
#include "game/ui/MessagesManager.h"
#include "game/ui/MusicSwitch.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/ScreenSafeArea.h"
#include "game/ui/SoundsSwitch.h"
#include "game/ui/Switch.h"
#include "game/ui/UIButton.h"
#include "game/ui/Widgets.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using game::Message;
using game::Palette;
using game::Widgets;

using game::T;

// Messages wait their turn: the next one opens when the previous one closed.
class MessageQueue : public engine::Component {
public:
    void Enqueue(Message m) { queue.push_back(std::move(m)); }
    // Polled every frame and opens at most one message per call. With no MessagesManager the queue
    // is left as it is and tried again on the next frame, so nothing is dropped.
    void Update() override {
        auto* messages = game::MessagesManager::Instance();
        if (showing || queue.empty() || messages == nullptr) return;
        Message next = std::move(queue.front());
        queue.pop_front();
        // Set before ShowMessage, so that the closing callback is always the later write. The
        // other order could leave the flag stuck at true if the callback ran at once, and the
        // queue would never move on.
        showing = true;
        // The callback may run after this component is gone, so it captures a Ref and checks it
        // rather than capturing this.
        engine::Ref<MessageQueue> self(this);
        messages->ShowMessage(next, [self] {
            if (MessageQueue* q = self.Get()) q->showing = false;
        });
    }

private:
    std::deque<Message> queue;
    bool showing = false;
};

// The main menu's part: music starts with the screen.
class MusicStart : public engine::Component {
public:
    void Start() override {
        if (auto* audio = game::AudioManager::Instance()) audio->Initialize(true);
    }
};

// Stands in for a slow operation (a cloud sync): a wait that ends with a result, or is cancelled.
class SlowOperation : public engine::Component {
public:
    // Shows the waiting popup and starts the routine that will end it. A second press while one is
    // running is ignored, so there is one routine and one handle to stop.
    void Run() {
        auto* messages = game::MessagesManager::Instance();
        if (messages == nullptr || running) return;
        running = true;
        engine::Ref<SlowOperation> self(this);
        messages->ShowWaiting(Message("gallery.connecting"), [self] {
            if (SlowOperation* op = self.Get()) op->Cancelled();
        });
        work = StartRoutine(Work());
    }

private:
    engine::Routine Work() {
        co_await engine::WaitForSecondsRealtime(2.5f);
        // Cleared before the result is shown, so a new Run is accepted from here on, even if no
        // MessagesManager is left to show the result.
        running = false;
        // The result goes straight to MessagesManager to end the wait; it does not pass through
        // MessageQueue.
        if (auto* messages = game::MessagesManager::Instance()) messages->FinishWaiting(Message("gallery.connected"));
    }
    void Cancelled() {
        // Without this the routine would wake after the cancel, finish a wait that is already over
        // and clear the flag of a newer Run.
        StopRoutine(work);
        running = false;
        // Needs a MessageQueue on the same object. The notice is queued, not shown directly, so it
        // waits behind messages already in line.
        if (auto* queue = gameObject().GetComponent<MessageQueue>()) queue->Enqueue(Message("gallery.cancelled"));
    }

    // Kept only so that Cancelled can stop the routine started by the latest Run.
    engine::RoutineHandle work;
    bool running = false;
};

// Headless runs tap through the gallery on a fixed timeline (seconds):
//  1.0 music off   1.6 music on   2.0 messages (3 queued)   3.2/4.4/5.6 OK
//  6.5 wait -> result at 9.0      9.8 OK                    10.5 stacked popup
// 11.5 open another 13.0 close second 14.0 close first      14.6 expand colours
class Tour : public engine::Component {
public:
    void Start() override { StartRoutine(Run()); }

private:
    // Sends a press and release at the centre of the named object's screen rectangle, so the tap
    // takes the same event path as a finger. A missing event system, object or RectTransform makes
    // it do nothing, and the tour carries on.
    static void Tap(const char* name) {
        auto* events = engine::EventSystem::Current();
        GameObject* target = engine::World::Get().Find(name);
        if (events == nullptr || target == nullptr) return;
        auto* rt = target->GetComponent<engine::RectTransform>();
        if (rt == nullptr) return;
        const Vec2 p = rt->ScreenRect().Center();
        events->PointerDown(42, p);
        events->PointerUp(42, p);
    }
    // Turns a point on the timeline into a wait from the previous point: with clock at 1.0, asking
    // for 1.6 waits 0.6 s and leaves clock at 1.6. Times must therefore ascend. The clock holds
    // planned time, not measured time, so a late wake-up shifts every later tap.
    static engine::detail::WaitAwaiter Until(double& clock, double at) {
        const double wait = at - clock;
        clock = at;
        return engine::WaitForSecondsRealtime(static_cast<float>(wait));
    }
    engine::Routine Run() {
        double t = 0.0;
        co_await Until(t, 1.0);
        Tap("MusicSwitch");
        co_await Until(t, 1.6);
        Tap("MusicSwitch");
        co_await Until(t, 2.0);
        Tap("MessagesButton");
        // One OK for each of the three messages queued by MessagesButton. The 1.2 s steps leave
        // time for one to close and for the queue to open the next.
        for (double at : {3.2, 4.4, 5.6}) {
            co_await Until(t, at);
            Tap("OkButton");
        }
        co_await Until(t, 6.5);
        Tap("WaitButton");
        // Must stay later than 6.5 plus the 2.5 s wait in SlowOperation::Work, so that OK meets
        // the result and not the waiting popup.
        co_await Until(t, 9.8);
        Tap("OkButton");
        co_await Until(t, 10.5);
        Tap("StackedButton");
        co_await Until(t, 11.5);
        Tap("OpenAnotherButton");
        co_await Until(t, 13.0);
        Tap("CloseSecondButton");
        co_await Until(t, 14.0);
        Tap("CloseFirstButton");
        co_await Until(t, 14.6);
        Tap("MoreHeader");
    }
};

// Returns the inner face, not the card itself, so callers parent their content to the face. The
// top argument is a positive distance down from the parent's top edge, hence the minus sign.
GameObject& Section(GameObject* parent, const char* name, float top, float height, const std::string& title) {
    auto& card = GameObject::Create(name, parent);
    card.AddComponent<engine::RectTransform>().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top}, {960.0f, height});
    auto& face = Widgets::Card(card, 44.0f);
    auto& label = GameObject::Create("Title", &face);
    label.AddComponent<engine::RectTransform>().Place({0.0f, 1.0f}, {0.0f, 1.0f}, {56.0f, -36.0f}, {700.0f, 70.0f});
    Widgets::Label(label, title, 52.0f, true, Palette::Ink).SetAlignment(engine::Text::HAlign::Left);
    return face;
}

// Builds a label on the left and a switch on the right, both centred on y, which is measured from
// the parent's top edge and so is negative. The label's object gets a suffix, leaving the bare
// name to the switch itself, which is the one Tour taps.
game::Switch& SwitchRow(GameObject* parent, const char* name, float y, const std::string& label) {
    auto& text = GameObject::Create(std::string(name) + "Label", parent);
    text.AddComponent<engine::RectTransform>().Place({0.0f, 1.0f}, {0.0f, 0.5f}, {56.0f, y}, {600.0f, 80.0f});
    Widgets::Label(text, label, 46.0f, false, Palette::SoftInk).SetAlignment(engine::Text::HAlign::Left);

    auto& go = GameObject::Create(name, parent);
    go.AddComponent<engine::RectTransform>().Place({1.0f, 1.0f}, {1.0f, 0.5f}, {-56.0f, y}, {170.0f, 92.0f});
    // The radius is half the 92 height, which gives fully round ends; the knob's 38 is likewise
    // half of 76 and makes a circle.
    Widgets::RoundedImage(go, Palette::QuietDark, 46.0f);
    auto& knob = Widgets::Placed("Knob", &go, {0.5f, 0.5f}, {-game::ControlAnimations::KnobTravel, 0.0f}, {76.0f, 76.0f});
    // The knob lets touches through, so they land on the switch beneath it.
    Widgets::RoundedImage(knob, Palette::White, 38.0f).SetRaycastTarget(false);
    go.AddComponent<engine::Animator>().SetController(game::ControlAnimations::Switch());
    return go.AddComponent<game::Switch>();
}

// Builds both popups up front and wires the buttons that open and close them. Call it after
// StackedButton has been created, because that button is looked up by name and used directly.
void StackedPopups(GameObject* canvas) {
    auto first = game::PopupTemplates::BuildShell("FirstPopup", canvas, {860.0f, 700.0f});
    auto second = game::PopupTemplates::BuildShell("SecondPopup", canvas, {780.0f, 600.0f});

    // Adds a wrapped, centred text block; y is the offset of its middle from the face's centre,
    // with up positive. In the 700-tall first popup the title at 230 with height 90 covers 185 to
    // 275, and the body at 70 with height 200 ends at 170, just below it.
    auto text = [](GameObject* face, const char* name, float y, float h, const std::string& s, float size, bool bold,
                   Color c) {
        auto& go = Widgets::Placed(name, face, {0.5f, 0.5f}, {0.0f, y}, {720.0f, h});
        Widgets::Label(go, s, size, bold, c).SetWrap(true);
    };
    text(first.face, "Title", 230.0f, 90.0f, T("gallery.first"), 62.0f, true, Palette::Ink);
    text(first.face, "Text", 70.0f, 200.0f, T("gallery.firstBody"), 44.0f, false, Palette::SoftInk);
    auto open = Widgets::RoundButton("OpenAnotherButton", first.face, {0.5f, 0.5f}, {0.0f, -120.0f}, {520.0f, 130.0f},
                                     T("gallery.openAnother"), Palette::Secondary, Palette::SecondaryDark);
    auto closeFirst = Widgets::RoundButton("CloseFirstButton", first.face, {0.5f, 0.5f}, {0.0f, -265.0f},
                                           {520.0f, 110.0f}, T("common.close"), Palette::Quiet, Palette::QuietDark,
                                           Palette::Ink);

    text(second.face, "Title", 185.0f, 90.0f, T("gallery.second"), 62.0f, true, Palette::Ink);
    text(second.face, "Text", 30.0f, 200.0f, T("gallery.secondBody"), 44.0f, false, Palette::SoftInk);
    auto closeSecond = Widgets::RoundButton("CloseSecondButton", second.face, {0.5f, 0.5f}, {0.0f, -190.0f},
                                            {480.0f, 130.0f}, T("common.close"), Palette::Primary, Palette::PrimaryDark);

    engine::Ref<game::Popup> a(first.popup);
    engine::Ref<game::Popup> b(second.popup);
    open.button->OnClick().Add([a, b] {
        // The second popup is given the first one as the popup it opens from, so both must still
        // exist.
        if (a && b) b->Show(*a.Get());
    });
    closeFirst.button->OnClick().Add([a] {
        if (a) a->Hide();
    });
    closeSecond.button->OnClick().Add([b] {
        if (b) b->Hide();
    });
    auto& stacked = *engine::World::Get().Find("StackedButton");
    stacked.GetComponent<engine::Button>()->OnClick().Add([a] {
        if (a) a->Show();
    });
}

// Builds a header that works as a button and a panel of colour swatches below it, then joins them
// with a ContentToggle.
void ColourGrid(GameObject* parent, float top) {
    auto& header = GameObject::Create("MoreHeader", parent);
    header.AddComponent<engine::RectTransform>().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top}, {960.0f, 130.0f});
    auto& face = Widgets::Card(header, 44.0f);
    auto& label = GameObject::Create("Label", &face);
    label.AddComponent<engine::RectTransform>().Place({0.0f, 0.5f}, {0.0f, 0.5f}, {56.0f, 0.0f}, {700.0f, 70.0f});
    Widgets::Label(label, T("gallery.more"), 52.0f, true, Palette::Ink).SetAlignment(engine::Text::HAlign::Left);
    auto& arrow = Widgets::Placed("Arrow", &face, {1.0f, 0.5f}, {-80.0f, 0.0f}, {70.0f, 70.0f});
    Widgets::Label(arrow, "\u25B6", 48.0f, true, Palette::Secondary);
    auto& arrowAnimator = arrow.AddComponent<engine::Animator>();
    arrowAnimator.SetController(game::ControlAnimations::Arrow());
    header.AddComponent<engine::Button>().SetTargetGraphic(face.GetComponent<engine::Image>());
    header.AddComponent<game::UIButton>().SetDisableSound(false);

    // Collapses upwards into the header.
    auto& content = GameObject::Create("MoreContent", parent);
    // The panel starts 150 below the header's top; the header is 130 tall, so 20 stays free
    // between them.
    content.AddComponent<engine::RectTransform>().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -(top + 150.0f)},
                                                      {960.0f, 330.0f});
    Widgets::RoundedImage(content, Color::Hex(0xFFFFFF, 235), 44.0f);
    content.AddComponent<engine::RectMask>();
    auto& grid = GameObject::Create("Grid", &content);
    // The grid keeps its own height and hangs from the panel's top edge, so a shorter panel clips
    // the cells through the mask instead of squeezing them.
    grid.AddComponent<engine::RectTransform>().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {960.0f, 330.0f});
    auto& layout = grid.AddComponent<game::FlexibleGridLayoutGroup>();
    layout.SetColumnCount(4);
    layout.SetPadding({24.0f, 24.0f, 24.0f, 24.0f});
    // Eight colours in four columns make two rows: 2 x 141 plus 24 of padding above and below is
    // 330, the panel's height. Adding a third row means changing the heights too.
    layout.SetCellSize({100.0f, 141.0f});
    const Color chips[] = {Color::Hex(0xFF5A5F), Color::Hex(0xFFB020), Color::Hex(0x2EC27E), Color::Hex(0x4A86E8),
                           Color::Hex(0x9B5DE5), Color::Hex(0x00BBF9), Color::Hex(0xF15BB5), Color::Hex(0x3D405B)};
    for (const Color& c : chips) {
        auto& cell = GameObject::Create("Cell", &grid);
        // Left without a placement because the layout group arranges the cells. The swatch inside
        // is inset by 12 on each side, which puts 24 between neighbouring colours.
        cell.AddComponent<engine::RectTransform>();
        auto& swatch = Widgets::Stretched("Swatch", &cell);
        swatch.GetComponent<engine::RectTransform>()->SetOffsets({12.0f, 12.0f}, {-12.0f, -12.0f});
        Widgets::RoundedImage(swatch, c, 28.0f).SetRaycastTarget(false);
    }

    auto& toggle = header.AddComponent<game::ContentToggle>();
    toggle.SetTargetContent(&content);
    toggle.SetArrowAnimator(&arrowAnimator);
    // Starts closed, after the content and arrow have been handed over, so a single tap on the
    // header opens it.
    toggle.SetActive(false);
    engine::Ref<game::ContentToggle> ref(&toggle);
    header.GetComponent<engine::Button>()->OnClick().Add([ref] {
        if (ref) ref->Click();
    });
}

}  // namespace

void BuildPopupShowcaseScene() {
    // MessageQueue and SlowOperation must both sit on this object, since a cancelled operation
    // looks for the queue among its own object's components.
    auto& services = GameObject::Create("Services");
    services.AddComponent<game::AudioManager>();
    services.AddComponent<game::MessagesManager>();
    auto& queue = services.AddComponent<MessageQueue>();
    auto& operation = services.AddComponent<SlowOperation>();
    services.AddComponent<MusicStart>();

    auto& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto& backdrop = Widgets::Stretched("Backdrop", &canvasObject);
    backdrop.AddComponent<engine::Image>().SetGradient(Color::Hex(0x3B6FD8), Color::Hex(0x22B6C8));

    // Title, cards and grid go inside the safe area, while the backdrop and the popups are
    // children of the canvas itself.
    auto& safe = Widgets::Stretched("SafeArea", &canvasObject);
    safe.AddComponent<game::ScreenSafeArea>();

    auto& title = GameObject::Create("Title", &safe);
    title.AddComponent<engine::RectTransform>().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -110.0f}, {960.0f, 130.0f});
    Widgets::Label(title, T("gallery.title"), 112.0f, true, Palette::White);
    auto& subtitle = GameObject::Create("Subtitle", &safe);
    subtitle.AddComponent<engine::RectTransform>().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -245.0f}, {960.0f, 70.0f});
    Widgets::Label(subtitle, T("gallery.subtitle"), 48.0f, false, Color::Hex(0xFFFFFF, 220));

    // The sections are stacked by hand: this card covers 380 to 710, the settings card 760 to
    // 1120, and the grid's header starts at 1170. Changing one height means moving everything
    // below it.
    auto* popups = &Section(&safe, "PopupsCard", 380.0f, 330.0f, T("gallery.popups"));
    // Below the centre to clear the title: in a 330-tall card the 130-tall buttons cover -135 to
    // -5. Being 270 wide and 300 apart, they have gaps of 30.
    const float buttonsY = -70.0f;
    auto messages = Widgets::RoundButton("MessagesButton", popups, {0.5f, 0.5f}, {-300.0f, buttonsY}, {270.0f, 130.0f},
                                         T("gallery.messages"), Palette::Secondary, Palette::SecondaryDark);
    auto wait = Widgets::RoundButton("WaitButton", popups, {0.5f, 0.5f}, {0.0f, buttonsY}, {270.0f, 130.0f},
                                     T("gallery.waiting"), Palette::Primary, Palette::PrimaryDark);
    // The returned button is not kept; StackedPopups finds it by this name to attach its click.
    Widgets::RoundButton("StackedButton", popups, {0.5f, 0.5f}, {300.0f, buttonsY}, {270.0f, 130.0f},
                         T("gallery.stacked"), Palette::Accent, Color::Hex(0xC98500));
    engine::Ref<MessageQueue> q(&queue);
    messages.button->OnClick().Add([q] {
        if (!q) return;
        // Each press appends three more messages behind any still waiting.
        for (const char* key : {"gallery.message1", "gallery.message2", "gallery.message3"}) q->Enqueue(Message(key));
    });
    engine::Ref<SlowOperation> op(&operation);
    wait.button->OnClick().Add([op] {
        if (op) op->Run();
    });

    auto* settings = &Section(&safe, "SettingsCard", 760.0f, 360.0f, T("gallery.settings"));
    SwitchRow(settings, "MusicSwitch", -170.0f, T("settings.music")).gameObject().AddComponent<game::MusicSwitch>();
    SwitchRow(settings, "SoundsSwitch", -280.0f, T("settings.sounds")).gameObject().AddComponent<game::SoundsSwitch>();

    ColourGrid(&safe, 1170.0f);

    StackedPopups(&canvasObject);

    auto* application = engine::Application::Current();
    // The tour is added only in headless runs, so it does not tap over a real user's input.
    if (application != nullptr && application->Headless()) services.AddComponent<Tour>();
}

}  // namespace app

/*
 * Reads a text script of input actions and plays it against a running world. Parse turns each line
 * into a ScriptAction: lines starting with 'frame' or 'time' are timed, the others are steps. The
 * player injects timed input at the end of the frame before it is due, because the input system
 * gathers its events at the start of a frame. Steps run in order, at most one per frame, and some
 * wait for the interface or a scene. Screenshots and quitting are left to FrameDrawn, which hands
 * them, with any failure, to the caller once the frame is drawn.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiQuery.h"

namespace engine {
namespace {

using Kind = ScriptAction::Kind;

// The whole word must be a number: '12x', an empty word and a value too large for long are all
// refused.
bool ParseLong(const std::string& s, long& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
    // from_chars for floating point is not in every standard library here.
    std::istringstream in(s);
    // The global locale could expect a decimal comma; the classic one reads '1.5' the same
    // everywhere.
    in.imbue(std::locale::classic());
    in >> out;
    // Reaching the end of the text proves that nothing follows the number, so '1.5x' fails.
    return !in.fail() && in.eof() && std::isfinite(out);
}

// '120' is 120 pixels, while '50%' is stored as the share 0.5 and scaled later by Point. A lone
// '%' leaves an empty number and fails.
bool ParseCoord(const std::string& s, ScriptAction::Coord& c) {
    std::string number = s;
    c.share = !s.empty() && s.back() == '%';
    if (c.share) number.pop_back();
    double v = 0;
    if (!ParseDouble(number, v)) return false;
    // Far off any screen is refused: beyond these the point stops being a
    // number the input system can place (a float, then whole pixels).
    constexpr double MaxPixels = 1.0e6;
    constexpr double MaxShare = 100.0;  // 10000%
    if (std::fabs(c.share ? v / 100.0 : v) > (c.share ? MaxShare : MaxPixels)) return false;
    c.value = static_cast<float>(c.share ? v / 100.0 : v);
    return true;
}

// The two flags make Parse read a finger id and a point; other operands are read by kind in Parse
// itself, so a new verb with its own operand needs a branch there.
struct Verb {
    const char* name;
    Kind kind;
    bool finger;  // takes a finger id first
    bool point;   // takes x and y
};

constexpr Verb kVerbs[] = {
    {"touch-down", Kind::TouchDown, true, true},    {"touch-move", Kind::TouchMove, true, true},
    {"touch-up", Kind::TouchUp, true, true},        {"touch-cancel", Kind::TouchCancel, true, false},
    {"mouse-down", Kind::MouseDown, false, true},   {"mouse-up", Kind::MouseUp, false, true},
    {"mouse-move", Kind::MouseMove, false, true},   {"key", Kind::Key, false, false},
    {"window", Kind::Window, false, false},
    {"screenshot", Kind::Screenshot, false, false}, {"quit", Kind::Quit, false, false},
    {"tap", Kind::Tap, false, false},               {"wait", Kind::Wait, false, false},
    {"slide", Kind::Slide, false, false},           {"wait-scene", Kind::WaitScene, false, false},
    {"dump-ui", Kind::DumpUi, false, false},        {"wait-time", Kind::WaitTime, false, false},
};

// Stream formatting keeps messages short: 2.5 prints as '2.5', where std::to_string would give
// '2.500000'.
std::string Seconds(double s) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << s;
    return out.str();
}

// Relies on the order of the Kind enum: Tap and whatever is declared after it may only be steps.
// Where a new kind is placed there decides whether it can be timed.
bool StepOnly(Kind k) { return k >= Kind::Tap; }

// Negative, so it cannot equal one of SDL's window event ids.
constexpr int CloseWindow = -1;

struct WindowVerb {
    const char* name;
    int event;
};

constexpr WindowVerb kWindowVerbs[] = {
    {"close", CloseWindow},
    {"minimize", SDL_WINDOWEVENT_MINIMIZED},
    {"restore", SDL_WINDOWEVENT_RESTORED},
    {"focus-lost", SDL_WINDOWEVENT_FOCUS_LOST},
    {"focus-gained", SDL_WINDOWEVENT_FOCUS_GAINED},
};

// Goes through SDL's queue, so the frame loop sees it as it sees the desktop's own.
void PushWindowEvent(int event) {
    SDL_Event e{};
    // Closing is sent as SDL's request to quit the application, not as an event of one window.
    if (event == CloseWindow) {
        e.type = SDL_QUIT;
    } else {
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(event);
    }
    SDL_PushEvent(&e);
}

// Script text echoed to a terminal: control characters shown as \xNN, never sent raw.
std::string Printable(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; the cast leaves UTF-8 text intact. Escape, 0x1B, becomes the four characters
        // \x1B.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    // A blank text has no first character to start from, and substr would throw on npos.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

// Scales shares by the size given at the moment of use: 0.5 of a width of 1280 is 640.
Vec2 ScriptAction::Point(int w, int h) const {
    return {x.share ? x.value * static_cast<float>(w) : x.value, y.share ? y.value * static_cast<float>(h) : y.value};
}

// Stops at the first bad line and returns nothing but the error, so a script is taken whole or not
// at all. Blank and comment lines are skipped but still counted, which keeps the reported numbers
// those of the text.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        auto fail = [&](const std::string& why) {
            // Reasons quote words of the script, hence the escaping.
            error = "line " + std::to_string(lineNo) + ": " + Printable(why);
            return std::nullopt;
        };
        // Checked before anything of the line is echoed back.
        if (raw.size() > MaxLineLength) {
            return fail("longer than " + std::to_string(MaxLineLength) + " characters");
        }
        // A '#' starts a comment wherever it stands, and words split at white space without
        // quoting, so paths and names in a script can hold neither.
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty()) continue;
        ScriptAction a;
        a.line = lineNo;
        a.source = Trimmed(raw);
        std::size_t next = 0;
        if (w[0] == "frame" || w[0] == "time") {
            // Three words at least, which also guarantees that w[next] exists when the verb is
            // looked up.
            if (w.size() < 3) return fail("expected 'frame N' or 'time S' and an action");
            if (w[0] == "frame") {
                if (!ParseLong(w[1], a.frame) || a.frame < 1) return fail("bad frame '" + w[1] + "'");
            } else {
                a.byTime = true;
                if (!ParseDouble(w[1], a.time) || a.time < 0) return fail("bad time '" + w[1] + "'");
            }
            next = 2;
        } else {
            a.step = true;
        }
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs) {
            if (w[next] == v.name) verb = &v;
        }
        if (verb == nullptr) return fail("unknown action '" + w[next] + "'");
        if (!a.step && StepOnly(verb->kind)) return fail("'" + w[next] + "' is a step: write it without 'frame' or 'time'");
        ++next;
        a.kind = verb->kind;
        if (verb->finger) {
            long id = 0;
            if (next >= w.size() || !ParseLong(w[next], id) || id < 0 || id > 1000) return fail("expected a finger id");
            a.id = static_cast<int>(id);
            ++next;
        }
        if (verb->point) {
            if (next + 1 >= w.size() || !ParseCoord(w[next], a.x) || !ParseCoord(w[next + 1], a.y)) {
                return fail("expected x and y (pixels, or percentages like 50%)");
            }
            next += 2;
            // The button is optional; 'left' leaves the id as it was, and right and middle use the
            // numbers 1 and 2 that HandleEvent gives them.
            if ((a.kind == Kind::MouseDown || a.kind == Kind::MouseUp) && next < w.size()) {
                if (w[next] == "right") {
                    a.id = 1;
                } else if (w[next] == "middle") {
                    a.id = 2;
                } else if (w[next] != "left") {
                    return fail("unknown mouse button '" + w[next] + "'");
                }
                ++next;
            }
        }
        if (a.kind == Kind::Key) {
            if (next >= w.size()) return fail("expected a key name");
            a.key = SDL_GetKeyFromName(w[next].c_str());
            if (a.key == SDLK_UNKNOWN) return fail("unknown key '" + w[next] + "'");
            ++next;
        }
        if (a.kind == Kind::Window) {
            if (next >= w.size()) return fail("expected close, minimize, restore, focus-lost or focus-gained");
            const WindowVerb* found = nullptr;
            for (const WindowVerb& v : kWindowVerbs) {
                if (w[next] == v.name) found = &v;
            }
            if (found == nullptr) return fail("unknown window event '" + w[next] + "'");
            a.windowEvent = found->event;
            ++next;
        }
        if (a.kind == Kind::Screenshot || a.kind == Kind::DumpUi) {
            if (next >= w.size()) return fail("expected a file name");
            a.path = w[next++];
        }
        if (a.kind == Kind::Tap || a.kind == Kind::Wait || a.kind == Kind::Slide) {
            if (next >= w.size()) return fail("expected an element path");
            a.path = w[next++];
        }
        if (a.kind == Kind::WaitScene) {
            if (next >= w.size()) return fail("expected a scene name");
            a.path = w[next++];
        }
        // The limit is optional here; left out, the action keeps its default. WaitTime below
        // requires one.
        if ((a.kind == Kind::Wait || a.kind == Kind::WaitScene) && next < w.size()) {
            if (!ParseDouble(w[next], a.seconds) || a.seconds < 0) return fail("bad seconds '" + w[next] + "'");
            ++next;
        }
        if (a.kind == Kind::WaitTime) {
            if (next >= w.size() || !ParseDouble(w[next], a.seconds) || a.seconds < 0) return fail("expected seconds");
            ++next;
        }
        if (a.kind == Kind::Slide) {
            double v = 0;
            // A value such as 1e300 is finite as a double but not as the float the slider takes.
            if (next >= w.size() || !ParseDouble(w[next], v) || !std::isfinite(static_cast<float>(v))) {
                return fail("expected a slider value");
            }
            a.value = static_cast<float>(v);
            ++next;
        }
        // Leftover words are an error, so 'touch-up 1 10 20 30' is refused instead of losing the
        // 30.
        if (next != w.size()) return fail("unexpected '" + w[next] + "'");
        script.actions_.push_back(std::move(a));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    const FileRead read = SafeFile::Read(path, MaxFileBytes, Links::Follow);
    if (!read.Ok()) {
        error = "cannot read the script: " + Printable(read.Error);
        return std::nullopt;
    }
    auto script = Parse(read.Bytes, error);
    if (!script) error = Printable(path) + ": " + error;
    return script;
}

// Counts a timed quit as well as a quit step, since both are still in one list here.
bool InputScript::HasQuit() const {
    for (const auto& a : actions_) {
        if (a.kind == Kind::Quit) return true;
    }
    return false;
}

InputScriptPlayer::InputScriptPlayer(InputScript script, InputSystem& input) : input_(input) {
    // Each list keeps the script's order. done_ runs parallel to the timed list only; steps are
    // tracked by step_.
    for (const auto& a : script.Actions()) (a.step ? steps_ : actions_).push_back(a);
    done_.assign(actions_.size(), false);
}

// Injects what is due in the first frame, so it belongs before the world's first Step: by the time
// systems get BeginFrame, the input system may have emptied its queue.
void InputScriptPlayer::Prime(const World& world) {
    primed_ = true;
    Inject(world.Clock().frameCount + 1, world.Clock().unscaledTime);
}

void InputScriptPlayer::BeginFrame(World& world) {
    // Unprimed, the input system has already gathered this frame: late beats lost.
    if (!primed_) Prime(world);
}

void InputScriptPlayer::AfterLateUpdate(World& world) {
    const auto& clock = world.Clock();
    // The next frame's time is estimated from this frame's length: at 1.00 s with frames of 0.02
    // s, an action for 1.02 s goes in now and is seen in the coming frame.
    Inject(clock.frameCount + 1, clock.unscaledTime + static_cast<double>(clock.unscaledDeltaTime));
    // No step runs after a failure, nor while a screenshot or quit step waits for FrameDrawn.
    if (failure_.empty() && !afterDraw_ && step_ < steps_.size()) RunStep(world);
}

void InputScriptPlayer::InjectInput(const ScriptAction& a) {
    // Percentages are resolved against the screen size at injection, so they follow a resize.
    const Vec2 p = a.Point(Screen::Width(), Screen::Height());
    switch (a.kind) {
        case Kind::TouchDown: input_.InjectFingerDown(a.id, p); break;
        case Kind::TouchMove: input_.InjectFingerMove(a.id, p); break;
        case Kind::TouchUp: input_.InjectFingerUp(a.id, p); break;
        case Kind::TouchCancel: input_.InjectFingerCancel(a.id); break;
        case Kind::MouseDown: input_.InjectMouseDown(a.id, p); break;
        case Kind::MouseUp: input_.InjectMouseUp(a.id, p); break;
        case Kind::MouseMove: input_.InjectMouseMove(p); break;
        case Kind::Key: input_.InjectKeyDown(a.key); break;
        case Kind::Window: PushWindowEvent(a.windowEvent); break;
        default: break;
    }
}

// All per-step state is reset together; a leftover tapUp_ would make the next tap count as done
// without pressing anything.
void InputScriptPlayer::NextStep() {
    ++step_;
    stepStarted_ = false;
    tapDown_ = false;
    tapUp_ = false;
}

// Needs step_ to point at a step. It does not advance, so the script stays on the failed step and
// Finished stays false.
void InputScriptPlayer::Fail(World& world, const std::string& why) {
    const ScriptAction& a = steps_[step_];
    std::string visible;
    std::string others;
    int shown = 0;
    for (const auto& e : UiQuery::Visible(world)) {
        if (!e.interactable) continue;
        // Counts every interactable element but lists only the first 40: with 43, the text ends in
        // '(3 more)'.
        if (shown++ < 40) visible += "\n  " + e.path;
    }
    if (shown > 40) visible += "\n  (" + std::to_string(shown - 40) + " more)";
    failure_ = "script line " + std::to_string(a.line) + " (" + Printable(a.source) + "): " + Printable(why) + "; scene '" +
               SceneManager::ActiveSceneName() + "'; interactable elements:" + (visible.empty() ? " none" : visible);
}

// A headless run's frames can take far less than their game time, while what a
// step waits for (a server, a worker) takes real time: a step gives up only once
// both clocks are past its limit, resting a little between frames meanwhile.
bool InputScriptPlayer::WaitedLongerThan(double gameSeconds, double seconds) {
    // The pause applies only once game time is past the limit. With a limit of 10 s reached after
    // 0.2 s of real time, each further frame rests 1 ms until 10 real seconds have gone by.
    if (gameSeconds < seconds) return false;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - stepStartWall_;
    if (wall.count() >= seconds) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
}

// Called once per frame. Returning without NextStep or Fail means the same step is tried again in
// the next frame.
void InputScriptPlayer::RunStep(World& world) {
    const ScriptAction& a = steps_[step_];
    const double now = world.Clock().unscaledTime;
    if (!stepStarted_) {
        // The clocks start at the step's first try, so time spent in earlier steps does not count
        // against its limit.
        stepStarted_ = true;
        stepStart_ = now;
        stepStartWall_ = std::chrono::steady_clock::now();
    }
    const double waited = now - stepStart_;
    switch (a.kind) {
        case Kind::Tap: {
            // The press went in last frame: the release follows; the step is done once the game saw it.
            if (tapUp_) {
                NextStep();
                return;
            }
            if (tapDown_) {
                // Released where it was pressed, even if the element has moved since. Press,
                // release and completion take three calls, so a tap spans at least three frames.
                input_.InjectFingerUp(ScriptFinger, tapPoint_);
                tapUp_ = true;
                return;
            }
            const auto elements = UiQuery::Visible(world);
            if (const UiElement* e = UiQuery::Find(elements, a.path, true)) {
                tapPoint_ = e->rect.Center();
                input_.InjectFingerDown(ScriptFinger, tapPoint_);
                tapDown_ = true;
            } else if (WaitedLongerThan(waited, TapGraceSeconds)) {
                // The second, looser search only picks the message: it tells a disabled element
                // from a missing one.
                Fail(world, UiQuery::Find(elements, a.path, false) != nullptr ? "'" + a.path + "' is visible but not interactable"
                                                                              : "no visible element matches '" + a.path + "'");
            }
            return;
        }
        case Kind::Wait:
            // Being visible is enough here; the element need not be interactable.
            if (UiQuery::Find(UiQuery::Visible(world), a.path, false) != nullptr) {
                NextStep();
            } else if (WaitedLongerThan(waited, a.seconds)) {
                Fail(world, "'" + a.path + "' did not show within " + Seconds(a.seconds) + " s");
            }
            return;
        case Kind::WaitScene:
            // Looks at the active scene's name, not at a load, so the step ends at once if that
            // scene is already running.
            if (UiQuery::PathMatches(SceneManager::ActiveSceneName(), a.path)) {
                NextStep();
            } else if (WaitedLongerThan(waited, a.seconds)) {
                Fail(world, "scene '" + a.path + "' did not start within " + Seconds(a.seconds) + " s");
            }
            return;
        case Kind::Slide: {
            const auto elements = UiQuery::Visible(world);
            const UiElement* e = UiQuery::Find(elements, a.path, false);
            Slider* slider = e != nullptr ? e->object->GetComponent<Slider>() : nullptr;
            // Unlike a tap, this does not wait: the slider must be there and usable at the first
            // try, so put a 'wait' before it if it appears late.
            if (slider == nullptr || !slider->IsInteractable()) {
                Fail(world, e == nullptr ? "no visible element matches '" + a.path + "'" : "'" + a.path + "' is not a live slider");
                return;
            }
            // Sets the value directly, without a simulated drag.
            slider->SetValue(a.value);
            NextStep();
            return;
        }
        case Kind::DumpUi: {
            std::ofstream out(a.path, std::ios::binary);
            out << UiQuery::ToJson(UiQuery::Visible(world));
            // A file that could not be opened leaves the stream failed too, so this one test
            // covers both opening and writing.
            if (!out) {
                Fail(world, "cannot write '" + a.path + "'");
                return;
            }
            NextStep();
            return;
        }
        case Kind::WaitTime:
            // Only game time counts, unlike the waits above that also need real time to pass.
            if (waited >= a.seconds) NextStep();
            return;
        case Kind::Screenshot:
        // step_ stays where it is, because FrameDrawn still reads this step's kind and path.
        case Kind::Quit: afterDraw_ = true; return;
        default:
            // Input written without 'frame' or 'time': it takes effect in the next frame, and the
            // following step runs no sooner than that.
            InjectInput(a);
            NextStep();
            return;
    }
}

void InputScriptPlayer::Inject(long nextFrame, double nextTime) {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const ScriptAction& a = actions_[i];
        if (done_[i] || !a.IsInput()) continue;
        // Overdue actions still fire, in script order and not sorted by time; done_ keeps each to
        // a single run. The small slack absorbs rounding in the summed time.
        const bool due = a.byTime ? a.time <= nextTime + 1e-9 : a.frame <= nextFrame;
        if (!due) continue;
        done_[i] = true;
        InjectInput(a);
    }
}

// Frame and time are those of the frame just drawn, whereas Inject works with the coming one. A
// failure is reported again on each call, since nothing clears it.
InputScriptPlayer::AfterFrame InputScriptPlayer::FrameDrawn(long frame, double time) {
    AfterFrame out;
    out.failure = failure_;
    if (afterDraw_) {
        const ScriptAction& a = steps_[step_];
        if (a.kind == Kind::Screenshot) out.screenshots.push_back(a.path);
        if (a.kind == Kind::Quit) out.quit = true;
        afterDraw_ = false;
        NextStep();
    }
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const ScriptAction& a = actions_[i];
        // Timed input is left to Inject; what remains here are screenshots and quits.
        if (done_[i] || a.IsInput()) continue;
        const bool due = a.byTime ? a.time <= time + 1e-9 : a.frame <= frame;
        if (!due) continue;
        done_[i] = true;
        if (a.kind == Kind::Screenshot) out.screenshots.push_back(a.path);
        if (a.kind == Kind::Quit) out.quit = true;
    }
    return out;
}

// True once all steps are over and every timed action has fired. A failed script never gets there,
// so the caller has to look at the failure as well.
bool InputScriptPlayer::Finished() const {
    if (step_ < steps_.size()) return false;
    for (bool d : done_) {
        if (!d) return false;
    }
    return true;
}

}  // namespace engine

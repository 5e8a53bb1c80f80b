#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

using Kind = ScriptAction::Kind;

bool ParseLong(const std::string& s, long& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
    // from_chars for floating point is not in every standard library here.
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    in >> out;
    return !in.fail() && in.eof() && std::isfinite(out);
}

bool ParseCoord(const std::string& s, ScriptAction::Coord& c) {
    std::string number = s;
    c.share = !s.empty() && s.back() == '%';
    if (c.share) number.pop_back();
    double v = 0;
    if (!ParseDouble(number, v)) return false;
    c.value = static_cast<float>(c.share ? v / 100.0 : v);
    return true;
}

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
    {"screenshot", Kind::Screenshot, false, false}, {"quit", Kind::Quit, false, false},
};

}  // namespace

Vec2 ScriptAction::Point(int w, int h) const {
    return {x.share ? x.value * static_cast<float>(w) : x.value, y.share ? y.value * static_cast<float>(h) : y.value};
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        if (w.size() < 3) return fail("expected 'frame N' or 'time S' and an action");
        ScriptAction a;
        a.line = lineNo;
        if (w[0] == "frame") {
            if (!ParseLong(w[1], a.frame) || a.frame < 1) return fail("bad frame '" + w[1] + "'");
        } else if (w[0] == "time") {
            a.byTime = true;
            if (!ParseDouble(w[1], a.time) || a.time < 0) return fail("bad time '" + w[1] + "'");
        } else {
            return fail("expected 'frame' or 'time', not '" + w[0] + "'");
        }
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs) {
            if (w[2] == v.name) verb = &v;
        }
        if (verb == nullptr) return fail("unknown action '" + w[2] + "'");
        a.kind = verb->kind;
        std::size_t next = 3;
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
        if (a.kind == Kind::Screenshot) {
            if (next >= w.size()) return fail("expected a file name");
            a.path = w[next++];
        }
        if (next != w.size()) return fail("unexpected '" + w[next] + "'");
        script.actions_.push_back(std::move(a));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read the script '" + path + "'";
        return std::nullopt;
    }
    std::ostringstream text;
    text << f.rdbuf();
    auto script = Parse(text.str(), error);
    if (!script) error = path + ": " + error;
    return script;
}

bool InputScript::HasQuit() const {
    for (const auto& a : actions_) {
        if (a.kind == Kind::Quit) return true;
    }
    return false;
}

InputScriptPlayer::InputScriptPlayer(InputScript script, InputSystem& input)
    : actions_(script.Actions()), done_(actions_.size(), false), input_(input) {}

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
    Inject(clock.frameCount + 1, clock.unscaledTime + static_cast<double>(clock.unscaledDeltaTime));
}

void InputScriptPlayer::Inject(long nextFrame, double nextTime) {
    const int w = Screen::Width();
    const int h = Screen::Height();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const ScriptAction& a = actions_[i];
        if (done_[i] || !a.IsInput()) continue;
        const bool due = a.byTime ? a.time <= nextTime + 1e-9 : a.frame <= nextFrame;
        if (!due) continue;
        done_[i] = true;
        const Vec2 p = a.Point(w, h);
        switch (a.kind) {
            case Kind::TouchDown: input_.InjectFingerDown(a.id, p); break;
            case Kind::TouchMove: input_.InjectFingerMove(a.id, p); break;
            case Kind::TouchUp: input_.InjectFingerUp(a.id, p); break;
            case Kind::TouchCancel: input_.InjectFingerCancel(a.id); break;
            case Kind::MouseDown: input_.InjectMouseDown(a.id, p); break;
            case Kind::MouseUp: input_.InjectMouseUp(a.id, p); break;
            case Kind::MouseMove: input_.InjectMouseMove(p); break;
            case Kind::Key: input_.InjectKeyDown(a.key); break;
            default: break;
        }
    }
}

InputScriptPlayer::AfterFrame InputScriptPlayer::FrameDrawn(long frame, double time) {
    AfterFrame out;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const ScriptAction& a = actions_[i];
        if (done_[i] || a.IsInput()) continue;
        const bool due = a.byTime ? a.time <= time + 1e-9 : a.frame <= frame;
        if (!due) continue;
        done_[i] = true;
        if (a.kind == Kind::Screenshot) out.screenshots.push_back(a.path);
        if (a.kind == Kind::Quit) out.quit = true;
    }
    return out;
}

bool InputScriptPlayer::Finished() const {
    for (bool d : done_) {
        if (!d) return false;
    }
    return true;
}

}  // namespace engine

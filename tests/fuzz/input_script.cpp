// Input scripts (--script): a read script holds only actions the player can
// play: frames from 1, times and waits finite and not negative, finger ids in
// range, and points that stay finite on any screen.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSandbox.h"
#include "engine/input/InputScript.h"

namespace {

void Require(bool holds, const char* what, const engine::ScriptAction& a) {
    if (!holds) {
        std::fprintf(stderr, "input_script: line %d (%s): %s\n", a.line, a.source.c_str(), what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& sandbox = fuzzing::Sandbox::Get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = engine::InputScript::Parse(text, error);
    if (!script) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& a : script->Actions()) {
        Require(a.line >= 1 && !a.source.empty(), "line", a);
        if (a.step) {
            Require(!a.byTime && a.frame == 0, "a step with a frame", a);
        } else if (a.byTime) {
            Require(std::isfinite(a.time) && a.time >= 0.0, "time", a);
        } else {
            Require(a.frame >= 1, "frame", a);
        }
        Require(std::isfinite(a.seconds) && a.seconds >= 0.0, "seconds", a);
        Require(std::isfinite(a.value), "slider value", a);
        Require(a.id >= 0 && a.id <= 1000, "finger id", a);
        if (a.IsInput()) {
            for (const auto [w, h] : {std::pair{1080, 1920}, std::pair{1, 1}, std::pair{8192, 8192}}) {
                const engine::Vec2 p = a.Point(w, h);
                Require(std::isfinite(p.x) && std::isfinite(p.y), "point not finite", a);
            }
        }
    }
    (void)script->HasQuit();
    sandbox.Check();
    return 0;
}

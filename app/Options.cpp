/*
 * Turns the argument list into an Options value or one error text, and builds the help texts.
 * ParseOptions handles plain flags itself and sends options with a value through a table of
 * setters, which use the strict number parsers to reject bad input. The first error ends parsing,
 * so the options are then only partly filled and the caller has to look at the error first.
 */
#include "app/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace app {
namespace {

// Accepts the text only if the number uses all of it: "12" passes, while "12px" stops at 'p' and
// fails. from_chars also refuses leading spaces and a plus sign, reports overflow as an error, and
// takes no minus sign for unsigned types such as the seed. After a failure out may already have
// changed, as with "12px", which leaves 12 in it.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first lower-case x. "1080x1920" gives 1080 and 1920, but "10x20x30" fails because
// "20x30" is not a whole number. The limits are checked last, so w and h can hold rejected values
// when this returns false.
bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    return w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

// What each option takes, for the message about a bad value.
const std::map<std::string, std::string>& Allowed() {
    // The keys must match those of the setter table in ParseOptions. An option without an entry
    // here still works, but its error message has no hint.
    static const std::map<std::string, std::string> allowed = {
        {"--size", "WIDTHxHEIGHT, each from 16 to 8192 pixels"},
        {"--frames", "a whole number from 1 up"},
        {"--dt", "seconds, more than 0 and at most 1"},
        {"--fps", "a whole number from 30 to 240"},
        {"--seed", "a whole number from 0 to 4294967295"},
        {"--data-dir", "a folder"},
        {"--screenshot", "a file name"},
        {"--scene", "a scene name"},
        {"--track", "a track id"},
        {"--script", "a file name"},
        {"--lang", "a language code"},
    };
    return allowed;
}

}  // namespace

std::string UsageText() {
    return "Usage: laneloop [options]\n"
           "\n"
           "  --headless            run without a window or audio device\n"
           "  --size WxH            window or frame size in pixels (default 1080x1920)\n"
           "  --frames N            stop after N frames\n"
           "  --dt SECONDS          fixed frame step (default: real time; headless 1/60)\n"
           "  --fps N               fixed target frame rate, 30 to 240 (default: 60, 120 while\n"
           "                        the race tutorial or a car offer is shown)\n"
           "  --seed N              seed for the random generator\n"
           "  --data-dir DIR        saves, preferences and logs go to DIR\n"
           "  --screenshot FILE     write the last frame as a PNG\n"
           "  --scene NAME          start in scene NAME (Splash, Loader, MainMenu, Game; default Splash)\n"
           "  --track ID            race on track ID at once (the Game scene)\n"
           "  --script FILE         scripted input: timed presses, keys, screenshots, quit, and\n"
           "                        steps (tap, wait, slide, wait-scene, dump-ui); a step that\n"
           "                        cannot be done ends the run with exit code 3\n"
           "  --autoplay            let a driver hold the cars to avoid crashes\n"
           "  --no-tutorial         race at once without the lesson (demos; the player's\n"
           "                        tutorial is still shown to them later)\n"
           "  --lang CODE           force the language (en, de)\n"
           "  --version             show the version and build\n"
           "  --help                show this text\n"
           "\n"
           "Content is read from LANELOOP_CONTENT_DIR if set, else from the installed\n"
           "share/laneloop beside the executable, else from the build's source tree.\n";
}

namespace {
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    // The space goes before an item, and only once there is text, so {"en", "de"} gives "en de"
    // with no space at either end.
    for (const auto& i : items) text += (text.empty() ? "" : " ") + i;
    return text;
}
std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::string HelpText(const std::vector<std::string>& tracks, const std::vector<std::string>& scenes,
                     const std::vector<std::string>& languages) {
    return UsageText() +
           "\n"
           "Tracks:    " + Joined(tracks) + "\n"
           "Scenes:    " + Joined(scenes) + " (any case)\n"
           "Languages: " + Joined(languages) + "\n"
           "Scripts:   one action a line after 'frame N' or 'time S' (touch-down ID X Y,\n"
           "           mouse-down X Y, key NAME, screenshot FILE, quit, ...), X and Y in\n"
           "           pixels or percent; the whole syntax is in docs/script.md\n";
}

// Returns the spelling from the list, not the one typed, so "GALLERY" becomes "gallery" and can be
// used for an exact lookup. If two names differ only in case, the first in the list wins.
std::string MatchScene(const std::string& name, const std::vector<std::string>& scenes) {
    for (const auto& s : scenes) {
        if (Lower(s) == Lower(name)) return s;
    }
    return {};
}

// Reads from left to right, so a repeated option overwrites its earlier value. Help does not end
// the loop: a bad option after it still produces an error.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;

    using Setter = std::function<bool(const std::string&)>;
    // Each setter stores its value and returns false to reject it. They capture the result by
    // reference, so this table must not outlive the call.
    const std::map<std::string, Setter> withValue = {
        {"--size", [&](const std::string& v) { o.sizeGiven = true; return ParseSize(v, o.width, o.height); }},
        {"--frames", [&](const std::string& v) {
             long n = 0;
             if (!ParseNumber(v, n) || n < 1) return false;
             o.frames = n;
             return true;
         }},
        {"--dt", [&](const std::string& v) {
             // stod throws on text that is no number or is out of range, and the catch turns that
             // into a rejection. It also stops quietly at trailing text, so "0.02s" is caught by
             // comparing the 4 characters used with the size of 5. The isfinite test is needed for
             // "nan", which would pass both range comparisons.
             try {
                 std::size_t used = 0;
                 const double d = std::stod(v, &used);
                 if (used != v.size() || !std::isfinite(d) || d <= 0.0 || d > 1.0) return false;
                 o.dt = d;
                 return true;
             } catch (...) {
                 return false;
             }
         }},
        {"--fps", [&](const std::string& v) {
             o.fpsGiven = true;
             return ParseNumber(v, o.fps) && o.fps >= 30 && o.fps <= 240;
         }},
        {"--seed", [&](const std::string& v) { o.seedGiven = true; return ParseNumber(v, o.seed); }},
        {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
        {"--screenshot", [&](const std::string& v) { o.screenshot = v; return !v.empty(); }},
        {"--scene", [&](const std::string& v) { o.scene = v; return !v.empty(); }},
        {"--track", [&](const std::string& v) { o.track = v; return !v.empty(); }},
        {"--script", [&](const std::string& v) { o.script = v; return !v.empty(); }},
        {"--lang", [&](const std::string& v) { o.language = v; return !v.empty(); }},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b". An empty value, as
        // in "--scene=", still counts as given and is left for the setter to refuse.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--version") {
            o.version = true;
            continue;
        }
        if (arg == "--headless") {
            o.headless = true;
            continue;
        }
        if (arg == "--autoplay") {
            o.autoplay = true;
            continue;
        }
        if (arg == "--no-tutorial") {
            o.noTutorial = true;
            continue;
        }
        const auto it = withValue.find(arg);
        if (it == withValue.end()) {
            // Quotes the argument as typed, including any part after '=' that was cut from arg.
            result.error = "unknown option '" + args[i] + "'";
            return result;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                result.error = "option " + arg + " needs a value";
                return result;
            }
            // Moves the loop index past the value so that it is not read as an option next. The
            // value is taken whatever it looks like, even with leading dashes.
            value = args[++i];
        }
        if (!it->second(value)) {
            result.error = "bad value '" + value + "' for " + arg;
            if (const auto allowed = Allowed().find(arg); allowed != Allowed().end()) result.error += ": " + allowed->second;
            return result;
        }
    }
    return result;
}

}  // namespace app

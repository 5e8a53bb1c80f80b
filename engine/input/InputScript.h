#pragma once
// Scripted input for tests and the headless game: timed presses at screen
// points, mouse presses, keys, screenshot requests and quit.
//
// One action per line; '#' starts a comment:
//     frame 30 touch-down 1 540 960     finger 1 goes down at pixel (540, 960)
//     frame 31 touch-move 1 50% 40%     coordinates may be shares of the screen
//     frame 40 touch-up 1 540 960
//     frame 41 touch-cancel 2
//     time 1.5 mouse-down 540 960       mouse button 0 (add "right" for button 1)
//     time 1.6 mouse-up 540 960
//     frame 45 mouse-move 10 10
//     frame 50 key space                SDL key names
//     frame 55 window minimize          what the desktop does to the window:
//                                       close, minimize, restore, focus-lost, focus-gained
//     frame 60 screenshot out/shot.png  written after that frame is drawn
//     frame 90 quit
// "frame N" is the Nth frame (from 1): the game sees an input in that frame.
// "time S" is the first frame at or after S seconds of real time.
//
// Lines without "frame" or "time" are steps, played one after another as a
// user would: each starts in the frame after the previous one finished.
// Besides the actions above they may be
//     tap PATH                  taps the centre of the visible, interactable element
//     wait PATH [SECONDS]       until such an element is visible (default 10 s)
//     slide PATH VALUE          sets a slider to VALUE in its own range
//     wait-scene NAME [SECONDS] until the scene NAME is active (default 10 s)
//     dump-ui FILE              writes the visible interface as JSON
//     wait-time SECONDS         lets the game run (an animation ends) before the next step
// PATH names an element and, before it, some of its parents, ignoring case
// (see UiQuery). Waits count unscaled time. A step that cannot be done ends
// the run: the player reports it as a failure naming the step.
#include <SDL.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class InputSystem;

struct ScriptAction {
    enum class Kind {
        TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove, Key, Window, Screenshot, Quit,
        Tap, Wait, Slide, WaitScene, DumpUi, WaitTime
    };
    struct Coord {
        float value = 0.0f;
        bool share = false;  // written as a percentage of the screen
    };
    Kind kind = Kind::Quit;
    bool byTime = false;
    long frame = 0;
    double time = 0.0;
    int id = 0;  // finger id or mouse button
    Coord x;
    Coord y;
    SDL_Keycode key = SDLK_UNKNOWN;
    int windowEvent = 0;  // SDL_WINDOWEVENT_*, or -1 for closing the window
    std::string path;    // file, element pattern or scene name
    double seconds = 10.0;  // timeout of a wait
    float value = 0.0f;     // slider value
    bool step = false;      // played in sequence, not at a frame or time
    int line = 0;
    std::string source;     // the line as written, for messages

    [[nodiscard]] bool IsInput() const { return kind < Kind::Screenshot; }
    // The point in pixels on a screen of this size.
    [[nodiscard]] Vec2 Point(int screenWidth, int screenHeight) const;
};

class InputScript {
public:
    // A script is a few hundred short lines; anything far beyond is not one.
    static constexpr std::size_t MaxFileBytes = std::size_t{1} << 20;
    static constexpr std::size_t MaxLineLength = 4096;
    // Null and a message naming the line when the text is not a valid script;
    // control characters in the message are shown escaped. Load refuses
    // anything but a regular file of at most MaxFileBytes.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    [[nodiscard]] const std::vector<ScriptAction>& Actions() const { return actions_; }
    [[nodiscard]] bool HasQuit() const;

private:
    std::vector<ScriptAction> actions_;
};

// Plays a script into the input system, frame by frame. Add it after the
// input system; call FrameDrawn after each frame is drawn.
class InputScriptPlayer : public System {
public:
    InputScriptPlayer(InputScript script, InputSystem& input);

    // Puts in the inputs of the first frame; call before the first frame.
    // (Without it they arrive one frame late.)
    void Prime(const World& world);
    void BeginFrame(World& world) override;
    // Inputs of the next frame go in at the end of this one.
    void AfterLateUpdate(World& world) override;

    struct AfterFrame {
        std::vector<std::string> screenshots;
        bool quit = false;
        std::string failure;  // a step that could not be done, and what was visible
    };
    // What the script asks for once frame `frame` (real time `time`) is drawn.
    [[nodiscard]] AfterFrame FrameDrawn(long frame, double time);
    // Every action has been played.
    [[nodiscard]] bool Finished() const;

    // The finger that taps press with.
    static constexpr int ScriptFinger = 900;
    // Seconds a tap waits for its element to come in (a screen that is still opening).
    static constexpr double TapGraceSeconds = 1.0;

private:
    void Inject(long nextFrame, double nextTime);
    void RunStep(World& world);
    void Fail(World& world, const std::string& why);
    void NextStep();
    void InjectInput(const ScriptAction& a);
    [[nodiscard]] bool WaitedLongerThan(double gameSeconds, double seconds);

    std::vector<ScriptAction> actions_;
    std::vector<bool> done_;
    std::vector<ScriptAction> steps_;
    std::size_t step_ = 0;
    bool stepStarted_ = false;
    double stepStart_ = 0.0;
    std::chrono::steady_clock::time_point stepStartWall_{};
    bool tapDown_ = false;
    bool tapUp_ = false;
    Vec2 tapPoint_{};
    bool afterDraw_ = false;  // the current step (screenshot, quit) finishes once the frame is drawn
    std::string failure_;
    InputSystem& input_;
    bool primed_ = false;
};

}  // namespace engine

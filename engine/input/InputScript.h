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
//     frame 60 screenshot out/shot.png  written after that frame is drawn
//     frame 90 quit
// "frame N" is the Nth frame (from 1): the game sees an input in that frame.
// "time S" is the first frame at or after S seconds of real time.
#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class InputSystem;

struct ScriptAction {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove, Key, Screenshot, Quit };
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
    std::string path;
    int line = 0;

    [[nodiscard]] bool IsInput() const { return kind != Kind::Screenshot && kind != Kind::Quit; }
    // The point in pixels on a screen of this size.
    [[nodiscard]] Vec2 Point(int screenWidth, int screenHeight) const;
};

class InputScript {
public:
    // Null and a message naming the line when the text is not a valid script.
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
    };
    // What the script asks for once frame `frame` (real time `time`) is drawn.
    [[nodiscard]] AfterFrame FrameDrawn(long frame, double time);
    // Every action has been played.
    [[nodiscard]] bool Finished() const;

private:
    void Inject(long nextFrame, double nextTime);

    std::vector<ScriptAction> actions_;
    std::vector<bool> done_;
    InputSystem& input_;
    bool primed_ = false;
};

}  // namespace engine

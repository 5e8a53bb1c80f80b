#pragma once
// The frame's input: touches (finger id, phase, position in drawing pixels,
// y down), the mouse and keys. Touches and the mouse are separate paths: a
// mouse event that SDL made from a touch is ignored, so one press never
// counts twice. Presses that begin and end within one frame are reported
// over two frames (down, then up), so none is lost.
#include <SDL.h>

#include <functional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class Display;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;
};

class InputSystem : public System {
public:
    // pixelScale converts window coordinates of mouse events to drawing pixels.
    explicit InputSystem(Display* display = nullptr) : display_(display) {
        // Room for many fingers at once, so pressing and lifting allocates nothing.
        queue_.reserve(32);
        deferred_.reserve(32);
        frameEvents_.reserve(64);
        fingers_.reserve(16);
        touches_.reserve(16);
    }

    void HandleEvent(const SDL_Event& event);
    void BeginFrame(World& world) override;

    // Injection for scripts and tests: takes effect in the next frame.
    void InjectFingerDown(int fingerId, Vec2 pixel);
    void InjectFingerMove(int fingerId, Vec2 pixel);
    void InjectFingerUp(int fingerId, Vec2 pixel);
    void InjectFingerCancel(int fingerId);
    void InjectMouseDown(int button, Vec2 pixel);
    void InjectMouseUp(int button, Vec2 pixel);
    void InjectMouseMove(Vec2 pixel);
    void InjectKeyDown(SDL_Keycode key);
    // Wheel notches, y > 0 away from the player (scroll up).
    void InjectWheel(Vec2 notches);

    [[nodiscard]] std::span<const Touch> Touches() const { return touches_; }
    [[nodiscard]] bool MouseButton(int b) const { return b >= 0 && b < kButtons && mouseHeld_[b]; }
    [[nodiscard]] bool MouseButtonDown(int b) const { return b >= 0 && b < kButtons && mouseDown_[b]; }
    [[nodiscard]] bool MouseButtonUp(int b) const { return b >= 0 && b < kButtons && mouseUp_[b]; }
    [[nodiscard]] Vec2 MousePosition() const { return mousePosition_; }
    [[nodiscard]] bool KeyDown(SDL_Keycode key) const;
    // This frame's wheel turns in notches (0 when the wheel did not move).
    [[nodiscard]] Vec2 Wheel() const { return wheel_; }

    // The interface answers whether a pointer at this pixel is over one of its elements.
    void SetPointerOverUiTest(std::function<bool(Vec2)> test) { overUi_ = std::move(test); }
    [[nodiscard]] bool PointerOverUi(Vec2 pixel) const { return overUi_ && overUi_(pixel); }

private:
    static constexpr int kButtons = 3;
    enum class RawKind { FingerDown, FingerMove, FingerUp, FingerCancel, MouseDown, MouseUp, MouseMove, Key };
    struct Raw {
        RawKind kind;
        int id;  // finger id, mouse button or key
        Vec2 pixel;
    };
    struct Finger {
        int id;
        Vec2 position;
        Vec2 previous;
        TouchPhase phase;
        bool moved;
    };

    [[nodiscard]] Vec2 WindowToPixel(float x, float y) const;
    [[nodiscard]] Vec2 NormalizedToPixel(float x, float y) const;
    int FingerSlot(SDL_FingerID id);

    Display* display_;
    std::vector<Raw> queue_;
    std::vector<Raw> deferred_;  // ups that arrived in the frame of their down
    std::vector<Raw> frameEvents_;  // this frame's events (scratch of BeginFrame)
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::vector<std::pair<SDL_FingerID, int>> fingerIds_;
    int nextFingerId_ = 0;
    bool mouseHeld_[kButtons] = {};
    bool mouseDown_[kButtons] = {};
    bool mouseUp_[kButtons] = {};
    Vec2 mousePosition_;
    Vec2 wheelPending_;
    Vec2 wheel_;
    std::vector<SDL_Keycode> keysDown_;
    std::function<bool(Vec2)> overUi_;
};

// Class-level access to the running world's input, as game code reads it.
class Input {
public:
    [[nodiscard]] static int TouchCount();
    [[nodiscard]] static Touch GetTouch(int index);
    [[nodiscard]] static std::span<const Touch> Touches();
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    [[nodiscard]] static Vec2 MousePosition();
    [[nodiscard]] static bool GetKeyDown(SDL_Keycode key);
    [[nodiscard]] static Vec2 MouseWheel();
    // Whether the pointer (the mouse, or the finger with this id) is over an interface element.
    [[nodiscard]] static bool IsPointerOverUi(int fingerId = -1);
    [[nodiscard]] static InputSystem* System();
};

}  // namespace engine

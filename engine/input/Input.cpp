/*
 * Turns SDL events and injected ones into input state that holds still for one frame. HandleEvent
 * and the Inject methods only append to a queue or add to the pending wheel; BeginFrame drains
 * both once per frame and rebuilds touches, buttons, keys and wheel from them. Events must
 * therefore arrive before BeginFrame to count in that frame. An up that meets its own down in the
 * same frame is carried over to the next one. The static Input functions read the result through
 * the running world and give neutral answers when there is no input system.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Display.h"

namespace engine {

// Mouse events come in window units, which differ from drawing pixels on high-density displays.
// With a window 800 wide and a drawing 1600 wide, x = 100 becomes 200. Without a window, or with a
// size of zero that would divide by zero, the point passes through unscaled.
Vec2 InputSystem::WindowToPixel(float x, float y) const {
    if (display_ == nullptr || display_->Window() == nullptr) return {x, y};
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(display_->Window(), &ww, &wh);
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * static_cast<float>(display_->PixelWidth()) / static_cast<float>(ww),
            y * static_cast<float>(display_->PixelHeight()) / static_cast<float>(wh)};
}

// SDL gives finger positions as shares of the window, so 0.5 on a drawing 1600 wide becomes 800.
Vec2 InputSystem::NormalizedToPixel(float x, float y) const {
    if (display_ == nullptr) return {x, y};
    return {x * static_cast<float>(display_->PixelWidth()), y * static_cast<float>(display_->PixelHeight())};
}

// Gives each SDL finger a small number of our own on first sight. HandleEvent drops the pair at
// the finger's up and the counter only rises, so a new press gets a new number even while the old
// touch is still being reported as ended.
int InputSystem::FingerSlot(SDL_FingerID id) {
    for (const auto& [sdl, ours] : fingerIds_) {
        if (sdl == id) return ours;
    }
    const int ours = nextFingerId_++;
    fingerIds_.emplace_back(id, ours);
    return ours;
}

void InputSystem::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = FingerSlot(e.tfinger.fingerId);
            const Vec2 p = NormalizedToPixel(e.tfinger.x, e.tfinger.y);
            const RawKind kind = e.type == SDL_FINGERDOWN ? RawKind::FingerDown
                                 : e.type == SDL_FINGERUP ? RawKind::FingerUp
                                                          : RawKind::FingerMove;
            queue_.push_back({kind, id, p});
            if (e.type == SDL_FINGERUP) {
                // Only after FingerSlot has resolved the id above; erased earlier, the up would
                // get a fresh number and match no touch.
                std::erase_if(fingerIds_, [&](const auto& pair) { return pair.first == e.tfinger.fingerId; });
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // already seen as a finger
            // Left is 0, right is 1 and any other button is 2, so the index stays below kButtons.
            const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            queue_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? RawKind::MouseDown : RawKind::MouseUp, button,
                              WindowToPixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            queue_.push_back({RawKind::MouseMove, 0,
                              WindowToPixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL negates the values of a flipped wheel; negating them again gives one direction
            // on every setup.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // Summed, because several wheel events can arrive between two frames.
            wheelPending_ += Vec2{e.wheel.preciseX, e.wheel.preciseY} * flip;
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so a held key counts as one press.
            if (e.key.repeat == 0) queue_.push_back({RawKind::Key, static_cast<int>(e.key.keysym.sym), {}});
            break;
        default: break;
    }
}

// Injected events join the same queue as real ones and obey the same rules in BeginFrame. Finger
// ids are used as given, without passing through FingerSlot.
void InputSystem::InjectFingerDown(int fingerId, Vec2 pixel) { queue_.push_back({RawKind::FingerDown, fingerId, pixel}); }
void InputSystem::InjectFingerMove(int fingerId, Vec2 pixel) { queue_.push_back({RawKind::FingerMove, fingerId, pixel}); }
void InputSystem::InjectFingerUp(int fingerId, Vec2 pixel) { queue_.push_back({RawKind::FingerUp, fingerId, pixel}); }
void InputSystem::InjectFingerCancel(int fingerId) { queue_.push_back({RawKind::FingerCancel, fingerId, {}}); }
void InputSystem::InjectMouseDown(int button, Vec2 pixel) { queue_.push_back({RawKind::MouseDown, button, pixel}); }
void InputSystem::InjectMouseUp(int button, Vec2 pixel) { queue_.push_back({RawKind::MouseUp, button, pixel}); }
void InputSystem::InjectMouseMove(Vec2 pixel) { queue_.push_back({RawKind::MouseMove, 0, pixel}); }
void InputSystem::InjectKeyDown(SDL_Keycode key) { queue_.push_back({RawKind::Key, static_cast<int>(key), {}}); }
void InputSystem::InjectWheel(Vec2 notches) { wheelPending_ += notches; }

// True only in the frame that took in the press, since BeginFrame empties the list each time.
bool InputSystem::KeyDown(SDL_Keycode key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void InputSystem::BeginFrame(World& /*world*/) {
    // Last frame's ended touches go; the rest become stationary until they move.
    std::erase_if(fingers_, [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
    for (auto& f : fingers_) {
        f.phase = TouchPhase::Stationary;
        // The frame's delta is measured from here, however many moves follow.
        f.previous = f.position;
        f.moved = false;
    }
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    keysDown_.clear();
    wheel_ = wheelPending_;
    wheelPending_ = {};

    // Kept between frames so that a press allocates nothing once the lists have grown.
    std::vector<Raw>& events = frameEvents_;
    // Carried-over ups go before the new events, so a mouse click that ended last frame is
    // released before a new press of the same button is looked at.
    events.assign(deferred_.begin(), deferred_.end());
    // Emptied before the loop, which may put ups in it for the next frame.
    deferred_.clear();
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();

    for (const Raw& r : events) {
        // For mouse and key events the id is a button or a key code, so a match here means
        // nothing; only the finger cases use it.
        auto finger = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == r.id; });
        switch (r.kind) {
            case RawKind::FingerDown:
                // A second down for an id still in the list is ignored, which keeps ids unique.
                if (finger == fingers_.end()) fingers_.push_back({r.id, r.pixel, r.pixel, TouchPhase::Began, false});
                break;
            case RawKind::FingerMove:
                if (finger != fingers_.end() && finger->phase != TouchPhase::Ended) {
                    finger->position = r.pixel;
                    // A touch that began this frame stays Began even if it moves. Down at x = 10
                    // and a move to 15 in one frame give Began at 15 with a delta of 5.
                    if (finger->phase == TouchPhase::Stationary) finger->phase = TouchPhase::Moved;
                }
                break;
            case RawKind::FingerUp:
            case RawKind::FingerCancel:
                if (finger == fingers_.end()) break;
                if (finger->phase == TouchPhase::Began) {
                    deferred_.push_back(r);  // began this frame: it ends in the next
                } else {
                    // A cancel carries no position, so the touch keeps its last one.
                    if (r.kind == RawKind::FingerUp) finger->position = r.pixel;
                    finger->phase = r.kind == RawKind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
                }
                break;
            case RawKind::MouseDown:
                if (r.id >= 0 && r.id < kButtons) {
                    mousePosition_ = r.pixel;
                    // A repeated down while the button is held moves the pointer but is no new
                    // press.
                    if (!mouseHeld_[r.id]) {
                        mouseHeld_[r.id] = true;
                        mouseDown_[r.id] = true;
                    }
                }
                break;
            case RawKind::MouseUp:
                if (r.id >= 0 && r.id < kButtons && mouseHeld_[r.id]) {
                    // As with touches, the release waits a frame, so game code sees the button
                    // held at least once.
                    if (mouseDown_[r.id]) {
                        deferred_.push_back(r);
                    } else {
                        mousePosition_ = r.pixel;
                        mouseHeld_[r.id] = false;
                        mouseUp_[r.id] = true;
                    }
                }
                break;
            case RawKind::MouseMove: mousePosition_ = r.pixel; break;
            case RawKind::Key: keysDown_.push_back(static_cast<SDL_Keycode>(r.id)); break;
        }
    }

    // Rebuilt in place each frame, so a span from Touches() must not be kept beyond the frame.
    touches_.clear();
    for (const auto& f : fingers_) touches_.push_back({f.id, f.phase, f.position, f.position - f.previous});
}

// ---- class-level access ----------------------------------------------------

InputSystem* Input::System() {
    // Looked up on each call, so the answer follows whichever world is current.
    World* w = World::Current();
    return w != nullptr ? w->GetSystem<InputSystem>() : nullptr;
}

int Input::TouchCount() {
    auto* s = System();
    return s != nullptr ? static_cast<int>(s->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    auto* s = System();
    // The default touch has finger id 0 and phase Began, so it looks like a real one; check the
    // index against TouchCount first.
    if (s == nullptr || index < 0 || index >= static_cast<int>(s->Touches().size())) return {};
    return s->Touches()[static_cast<std::size_t>(index)];
}

std::span<const Touch> Input::Touches() {
    auto* s = System();
    return s != nullptr ? s->Touches() : std::span<const Touch>{};
}

bool Input::GetMouseButton(int button) {
    auto* s = System();
    return s != nullptr && s->MouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    auto* s = System();
    return s != nullptr && s->MouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    auto* s = System();
    return s != nullptr && s->MouseButtonUp(button);
}

Vec2 Input::MousePosition() {
    auto* s = System();
    return s != nullptr ? s->MousePosition() : Vec2{};
}

bool Input::GetKeyDown(SDL_Keycode key) {
    auto* s = System();
    return s != nullptr && s->KeyDown(key);
}

Vec2 Input::MouseWheel() {
    auto* s = System();
    return s != nullptr ? s->Wheel() : Vec2{};
}

bool Input::IsPointerOverUi(int fingerId) {
    auto* s = System();
    if (s == nullptr) return false;
    // A negative id means the mouse. A finger must be among this frame's touches, which still
    // include one that has just ended; an unknown id gives false.
    if (fingerId < 0) return s->PointerOverUi(s->MousePosition());
    for (const auto& t : s->Touches()) {
        if (t.fingerId == fingerId) return s->PointerOverUi(t.position);
    }
    return false;
}

}  // namespace engine

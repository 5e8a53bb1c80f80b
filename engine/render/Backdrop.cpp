#include "engine/render/Backdrop.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/render/Damage.h"
#include "engine/render/DrawCalls.h"
#include "engine/render/ScreenPixels.h"

namespace engine {
namespace {

struct State {
    bool enabled = true;
    bool inFrame = false;
    bool hereThisFrame = false;
    // The kept picture and the fingerprint of what drew it.
    bool kept = false;
    std::uint64_t keptPrint = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // Last frame's fingerprint: a picture is kept once two frames agree.
    bool lastValid = false;
    bool lastWhole = false;  // that print was of a whole frame, not of what lies behind a popup
    std::uint64_t lastPrint = 0;
    // Where last frame drew over the kept picture.
    std::vector<SDL_Rect> drawnOver;
    std::uint64_t framesKept = 0;
    std::uint64_t stillFrames = 0;
};

// Never destroyed: a display kept in a static may be released after the end of main.
std::map<SDL_Renderer*, std::unique_ptr<State>>& States() {
    static auto* states = new std::map<SDL_Renderer*, std::unique_ptr<State>>();
    return *states;
}

State& For(SDL_Renderer* r) {
    auto& slot = States()[r];
    if (!slot) slot = std::make_unique<State>();
    return *slot;
}

void Forget(State& st) {
    st.kept = false;
    st.lastValid = false;
    std::vector<std::uint32_t>().swap(st.pixels);  // no popup: its 8 MB are not held
}

}  // namespace

void Backdrop::BeginFrame(SDL_Renderer* r) {
    if (r == nullptr) return;
    State& st = For(r);
    st.inFrame = true;
    st.hereThisFrame = false;
    DrawCalls::Mode mode = DrawCalls::Mode::Direct;
    SDL_Surface* s = st.enabled ? ScreenPixels::Surface(r) : nullptr;
    if (s != nullptr && st.kept && s->w == st.width && s->h == st.height) {
        mode = DrawCalls::Mode::HoldBack;
        // Nothing is drawn until the backdrop point: the screen still shows last
        // frame, the kept picture with the popup's own drawing over it.
        Damage::For(r).DrainSinceBackdrop({0, 0, s->w, s->h}, st.drawnOver);
    } else if (s != nullptr) {
        // Fingerprinting costs next to nothing: a popup's first frame can keep what lies behind it.
        mode = DrawCalls::Mode::Fingerprint;
    } else {
        st.kept = false;
    }
    DrawCalls::SetMode(r, mode);
}

namespace {

// Everything drawn so far this frame is the picture; whole: the frame is over
// and had no popup, so the picture is all of it.
void Settle(SDL_Renderer* r, State& st, bool whole) {
    st.hereThisFrame = true;
    const DrawCalls::Mode mode = DrawCalls::ModeOf(r);
    if (mode == DrawCalls::Mode::Direct) {
        st.kept = false;
        st.lastValid = false;
        return;
    }
    const std::uint64_t print = DrawCalls::Fingerprint(r);
    SDL_Surface* s = ScreenPixels::Surface(r);
    Damage& damage = Damage::For(r);
    if (mode == DrawCalls::Mode::HoldBack && st.kept && print == st.keptPrint && s != nullptr) {
        DrawCalls::DropHeld(r);
        // Put back before the popup draws again (the screen was just reached);
        // its dim, when it covers just that, blends on the way.
        (void)DrawCalls::PutBeforeNext(r, st.pixels.data(), st.width, st.drawnOver);
        // The still image of the world is no longer what the screen shows.
        damage.MarkAll();
        damage.BackdropKept();
        ++(whole ? st.stillFrames : st.framesKept);
        st.lastPrint = print;
        st.lastValid = true;
        st.lastWhole = whole;
        return;
    }
    DrawCalls::MakeHeld(r);
    st.kept = false;
    // Kept when two frames agree, or at once when a popup has just opened (over
    // a scene that is most likely still); wrong guesses cost one copy. A whole
    // frame is kept only once two whole frames agree: a moving scene never is.
    const bool agree = st.lastValid && st.lastWhole == whole && print == st.lastPrint;
    const bool popupOpened = !whole && (!st.lastValid || st.lastWhole);
    if (s != nullptr && (agree || popupOpened)) {
        st.pixels.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
        if (ScreenPixels::Take(r, st.pixels.data(), s->w, {0, 0}, {0, 0, s->w, s->h})) {
            st.kept = true;
            st.keptPrint = print;
            st.width = s->w;
            st.height = s->h;
            damage.BackdropKept();
        }
    }
    st.lastPrint = print;
    st.lastValid = true;
    st.lastWhole = whole;
}

}  // namespace

void Backdrop::Here(SDL_Renderer* r) {
    if (r == nullptr) return;
    State& st = For(r);
    if (!st.inFrame || st.hereThisFrame) return;
    Settle(r, st, false);
}

void Backdrop::EndFrame(SDL_Renderer* r) {
    if (r == nullptr) return;
    State& st = For(r);
    // Without a popup the whole frame is the picture: one that draws what the
    // last one drew draws nothing, the screen already shows it.
    if (st.inFrame && !st.hereThisFrame) Settle(r, st, true);
    // What is still held (the picture changed) is drawn now.
    DrawCalls::SetMode(r, DrawCalls::Mode::Direct);
    if (!st.hereThisFrame) Forget(st);
    st.inFrame = false;
}

void Backdrop::SetEnabled(SDL_Renderer* r, bool on) {
    State& st = For(r);
    st.enabled = on;
    if (!on) Forget(st);
}

std::uint64_t Backdrop::FramesKept(SDL_Renderer* r) { return For(r).framesKept; }

std::uint64_t Backdrop::StillFrames(SDL_Renderer* r) { return For(r).stillFrames; }

void Backdrop::Release(SDL_Renderer* r) {
    States().erase(r);
    DrawCalls::Release(r);
}

}  // namespace engine

#include "engine/render/Backdrop.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/render/ChangedCalls.h"
#include "engine/render/Damage.h"
#include "engine/render/DrawCalls.h"
#include "engine/render/PresentArea.h"
#include "engine/render/ScreenPixels.h"
#include "engine/render/TileGrid.h"

namespace engine {
namespace {

// Changes are drawn in squares this big: small enough for a car, few enough to go over quickly.
constexpr int kAreaTile = 16;

struct State {
    bool enabled = true;
    bool inFrame = false;
    bool popupThisFrame = false;
    bool wholeThrough = false;  // the popup is drawn as part of a whole frame: nothing behind it is kept
    // The kept picture behind a popup and the fingerprint of what drew it.
    bool kept = false;
    std::uint64_t keptPrint = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // Last backdrop's fingerprint: a picture is kept once two frames agree.
    bool lastValid = false;
    bool lastWhole = false;  // that print was of a whole frame, not of what lies behind a popup
    std::uint64_t lastPrint = 0;
    // Where the popup drew over the kept picture.
    std::vector<SDL_Rect> drawnOver;
    // The calls the screen shows: a whole frame's, or a popup's over the kept picture.
    bool shownValid = false;
    bool shownOverPicture = false;
    int shownWidth = 0;
    int shownHeight = 0;
    std::vector<CallPrint> shown;
    std::uint64_t shownPrint = 0;  // their fingerprint
    TileGrid changed{kAreaTile};
    std::vector<SDL_Rect> areas;
    std::uint64_t framesKept = 0;
    std::uint64_t stillFrames = 0;
    std::uint64_t partFrames = 0;
    std::uint64_t partPixels = 0;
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

// The kept picture's room stays: taking 8 MB anew, page by page, would cost the next popup's first frame milliseconds.
void Forget(State& st) {
    st.kept = false;
    st.lastValid = false;
}

bool ShownIs(const State& st, bool overPicture, const SDL_Surface* s) {
    return st.shownValid && st.shownOverPicture == overPicture && s != nullptr && s->w == st.shownWidth && s->h == st.shownHeight;
}

// The screen now shows what this frame's calls drew (over the kept picture or not).
void Remember(SDL_Renderer* r, State& st, bool overPicture) {
    const SDL_Surface* s = ScreenPixels::Surface(r);
    const std::uint64_t print = DrawCalls::Fingerprint(r);
    if (!st.shownValid || print != st.shownPrint) {
        const std::span<const CallPrint> prints = DrawCalls::Prints(r);
        st.shown.assign(prints.begin(), prints.end());
        st.shownPrint = print;
    }
    st.shownValid = s != nullptr;
    st.shownOverPicture = overPicture;
    st.shownWidth = s != nullptr ? s->w : 0;
    st.shownHeight = s != nullptr ? s->h : 0;
}

enum class Drawn { Nothing, Part, Whole };

// The held calls compared with the ones the screen shows: made only where they differ.
Drawn DrawChanges(SDL_Renderer* r, State& st, const SDL_Surface* s) {
    if (DrawCalls::Fingerprint(r) == st.shownPrint) {
        // The same calls as the screen shows (the usual still frame): no need to compare them one by one.
        DrawCalls::DropHeld(r);
        return Drawn::Nothing;
    }
    if (st.changed.Width() != s->w || st.changed.Height() != s->h) st.changed.Resize(s->w, s->h);
    st.changed.Clear();
    MarkChangedCalls(st.shown, DrawCalls::Prints(r), st.changed);
    if (st.changed.MarkedTiles() == 0) {
        DrawCalls::DropHeld(r);
        return Drawn::Nothing;
    }
    DrawCalls::WidenToWholeCalls(r, st.changed);
    // Past three quarters of the screen, drawing it all costs about the same and walks the calls once.
    if (4 * st.changed.MarkedTiles() > 3 * st.changed.Tiles()) {
        DrawCalls::MakeHeld(r);
        return Drawn::Whole;
    }
    st.changed.Collect({0, 0, s->w, s->h}, st.areas);
    DrawCalls::MakeHeldWithin(r, st.areas);
    ++st.partFrames;
    for (const SDL_Rect& a : st.areas) st.partPixels += static_cast<std::uint64_t>(a.w) * static_cast<std::uint64_t>(a.h);
    return Drawn::Part;
}

bool PutBack(SDL_Renderer* r, State& st) {
    bool restored = true;
    for (const SDL_Rect& area : st.drawnOver) restored = restored && ScreenPixels::Put(r, st.pixels.data(), st.width, {0, 0}, area);
    PresentArea::Add(r, st.drawnOver);
    return restored;
}

// The backdrop point: everything drawn so far this frame lies behind the popup.
void SettleBackdrop(SDL_Renderer* r, State& st) {
    const DrawCalls::Mode mode = DrawCalls::ModeOf(r);
    if (mode == DrawCalls::Mode::Direct) {
        st.kept = false;
        st.lastValid = false;
        st.shownValid = false;
        return;
    }
    const std::uint64_t print = DrawCalls::Fingerprint(r);
    SDL_Surface* s = ScreenPixels::Surface(r);
    Damage& damage = Damage::For(r);
    if (mode == DrawCalls::Mode::HoldBack && st.kept && print == st.keptPrint && s != nullptr) {
        ++st.framesKept;
        st.lastPrint = print;
        st.lastValid = true;
        st.lastWhole = false;
        if (ShownIs(st, true, s)) {
            // The screen shows the kept picture with last frame's popup over it:
            // the popup's calls are held too and drawn only where they change.
            DrawCalls::DropHeld(r);
            damage.MarkAll();  // the still image of the world is no longer what the screen shows
            damage.BackdropKept();
            DrawCalls::SetMode(r, DrawCalls::Mode::HoldBack);
            DrawCalls::HoldOver(r, st.pixels.data(), st.width, st.drawnOver);
            return;
        }
        if (PutBack(r, st)) {
            DrawCalls::DropHeld(r);
            damage.MarkAll();
            damage.BackdropKept();
            DrawCalls::SetMode(r, DrawCalls::Mode::Fingerprint);
            return;
        }
        --st.framesKept;
        st.kept = false;  // the pixels cannot be reached: draw this frame after all
    }
    // Kept when two frames agree, or at once when a popup has just opened (over
    // a scene that is most likely still); wrong guesses cost one copy.
    const bool agree = st.lastValid && !st.lastWhole && print == st.lastPrint;
    const bool popupOpened = !st.lastValid || st.lastWhole;
    st.lastPrint = print;
    st.lastValid = true;
    st.lastWhole = false;
    if (!agree && !popupOpened && s != nullptr) {
        // The scene behind goes on changing (a race after the crash): nothing to
        // keep, the popup is part of a whole frame compared with the last one.
        st.kept = false;
        st.wholeThrough = true;
        return;
    }
    if (mode == DrawCalls::Mode::HoldBack && !st.kept && ShownIs(st, false, s)) {
        // A popup opens over a scene the screen shows whole.
        DrawChanges(r, st, s);
    } else {
        DrawCalls::MakeHeld(r);
    }
    st.kept = false;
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
    st.shownValid = false;
    // What the popup draws over the new picture is remembered for the next frame.
    if (st.kept) DrawCalls::SetMode(r, DrawCalls::Mode::Fingerprint);
}

// The end of a frame whose popup drew over the backdrop.
void SettlePopup(SDL_Renderer* r, State& st) {
    const DrawCalls::Mode mode = DrawCalls::ModeOf(r);
    SDL_Surface* s = ScreenPixels::Surface(r);
    if (st.wholeThrough && mode != DrawCalls::Mode::Direct) {
        if (mode == DrawCalls::Mode::HoldBack && ShownIs(st, false, s)) {
            DrawChanges(r, st, s);
        } else {
            DrawCalls::MakeHeld(r);
        }
        Remember(r, st, false);
        return;
    }
    if (mode == DrawCalls::Mode::Direct || s == nullptr || !st.kept) {
        st.shownValid = false;
        return;
    }
    // Held: over the kept picture, compared with last frame's popup (else fingerprinted and drawn).
    if (mode == DrawCalls::Mode::HoldBack) DrawChanges(r, st, s);
    Remember(r, st, true);
}

// The end of a frame without a popup: the whole frame is the picture.
void SettleWhole(SDL_Renderer* r, State& st) {
    const DrawCalls::Mode mode = DrawCalls::ModeOf(r);
    if (mode == DrawCalls::Mode::Direct) {
        st.shownValid = false;
        return;
    }
    SDL_Surface* s = ScreenPixels::Surface(r);
    if (mode == DrawCalls::Mode::HoldBack && st.kept && s != nullptr && DrawCalls::Fingerprint(r) == st.keptPrint && PutBack(r, st)) {
        // The popup closed over the scene it was kept from.
        DrawCalls::DropHeld(r);
        Damage::For(r).MarkAll();
        ++st.stillFrames;
    } else if (mode == DrawCalls::Mode::HoldBack && ShownIs(st, false, s)) {
        if (DrawChanges(r, st, s) == Drawn::Nothing) ++st.stillFrames;
    } else {
        DrawCalls::MakeHeld(r);
    }
    Remember(r, st, false);
    st.lastValid = true;
    st.lastWhole = true;
}

}  // namespace

void Backdrop::BeginFrame(SDL_Renderer* r) {
    if (r == nullptr) return;
    State& st = For(r);
    st.inFrame = true;
    st.popupThisFrame = false;
    st.wholeThrough = false;
    DrawCalls::Mode mode = DrawCalls::Mode::Direct;
    SDL_Surface* s = st.enabled ? ScreenPixels::Surface(r) : nullptr;
    if (s != nullptr && st.kept && s->w == st.width && s->h == st.height) {
        mode = DrawCalls::Mode::HoldBack;
        // Nothing is drawn until the backdrop point: the screen still shows last
        // frame, the kept picture with the popup's own drawing over it.
        Damage::For(r).DrainSinceBackdrop({0, 0, s->w, s->h}, st.drawnOver);
    } else if (ShownIs(st, false, s)) {
        // The screen shows last frame whole: held, and drawn where this one differs.
        st.kept = false;
        mode = DrawCalls::Mode::HoldBack;
    } else if (s != nullptr) {
        // Fingerprinting costs next to nothing: the next frame compares with this one.
        st.kept = false;
        mode = DrawCalls::Mode::Fingerprint;
    } else {
        st.kept = false;
        st.shownValid = false;
    }
    DrawCalls::SetMode(r, mode);
}

void Backdrop::Here(SDL_Renderer* r) {
    if (r == nullptr) return;
    State& st = For(r);
    if (!st.inFrame || st.popupThisFrame) return;
    st.popupThisFrame = true;
    SettleBackdrop(r, st);
}

void Backdrop::EndFrame(SDL_Renderer* r) {
    if (r == nullptr) return;
    State& st = For(r);
    if (!st.inFrame) return;
    if (st.popupThisFrame) {
        SettlePopup(r, st);
    } else {
        SettleWhole(r, st);
    }
    // What is still held is drawn now.
    DrawCalls::SetMode(r, DrawCalls::Mode::Direct);
    if (!st.popupThisFrame) {
        Forget(st);
        st.lastValid = true;
        st.lastWhole = true;
    }
    st.inFrame = false;
}

void Backdrop::ScreenLost(SDL_Renderer* r) {
    State& st = For(r);
    Forget(st);
    st.shownValid = false;
}

void Backdrop::SetEnabled(SDL_Renderer* r, bool on) {
    State& st = For(r);
    st.enabled = on;
    if (!on) {
        Forget(st);
        std::vector<std::uint32_t>().swap(st.pixels);
        st.shownValid = false;
    }
}

std::uint64_t Backdrop::FramesKept(SDL_Renderer* r) { return For(r).framesKept; }

std::uint64_t Backdrop::StillFrames(SDL_Renderer* r) { return For(r).stillFrames; }

std::uint64_t Backdrop::PartFrames(SDL_Renderer* r) { return For(r).partFrames; }

std::uint64_t Backdrop::PartPixels(SDL_Renderer* r) { return For(r).partPixels; }

void Backdrop::Release(SDL_Renderer* r) {
    States().erase(r);
    DrawCalls::Release(r);
}

}  // namespace engine

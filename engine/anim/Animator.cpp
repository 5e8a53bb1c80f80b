/*
 * Runs a state machine over shared, read-only controller data and writes the current state's
 * values into scene objects. Entering a state resets its clock and looks up the target of each
 * track once; the target lists run parallel to the state's track lists and are indexed together.
 * Advance then moves the clock, fires events, writes the pose and follows transitions, in that
 * order. Events and behaviours are outside code that may switch the state or destroy the object,
 * so the state and IsLive are checked again after such calls.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Direct children by name, one level per path segment.
GameObject* FindByPath(GameObject& root, const std::string& path) {
    // An empty path skips the loop and yields the root itself. A segment without a match ends the
    // walk with null.
    GameObject* at = &root;
    std::size_t start = 0;
    while (at != nullptr && start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = nullptr;
        for (const Transform* child : at->transform().Children()) {
            // Destroyed children are passed over, so a replacement of the same name can be found
            // while the old object is still listed.
            if (child->gameObject().Name() == part && !child->gameObject().IsDestroyed()) {
                next = &child->gameObject();
                break;
            }
        }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

// A property whose component is missing is silently skipped, except position, which falls back to
// the local transform. Single-axis cases read the other axis back, so an X and a Y track on one
// object don't overwrite each other.
void ApplyFloat(GameObject& go, AnimProperty property, float v) {
    Transform& t = go.transform();
    auto* rt = go.GetComponent<RectTransform>();
    switch (property) {
        case AnimProperty::Alpha:
            if (auto* g = go.GetComponent<CanvasGroup>()) g->SetAlpha(v);
            break;
        case AnimProperty::Scale: t.SetLocalScale(v); break;
        case AnimProperty::ScaleX: t.SetLocalScale({v, t.LocalScale().y}); break;
        case AnimProperty::ScaleY: t.SetLocalScale({t.LocalScale().x, v}); break;
        case AnimProperty::PositionX:
            if (rt != nullptr) {
                rt->SetAnchoredPosition({v, rt->AnchoredPosition().y});
            } else {
                t.SetLocalPosition({v, t.LocalPosition().y});
            }
            break;
        case AnimProperty::PositionY:
            if (rt != nullptr) {
                rt->SetAnchoredPosition({rt->AnchoredPosition().x, v});
            } else {
                t.SetLocalPosition({t.LocalPosition().x, v});
            }
            break;
        case AnimProperty::Rotation: t.SetLocalRotation(v); break;
        case AnimProperty::Width:
            if (rt != nullptr) rt->SetSizeDelta({v, rt->SizeDelta().y});
            break;
        case AnimProperty::Height:
            if (rt != nullptr) rt->SetSizeDelta({rt->SizeDelta().x, v});
            break;
    }
}

// Keys must be in ascending time. Times outside them take the nearest end colour. With keys at 0
// and 2 seconds, t = 0.5 blends a quarter of the way. Two keys at the same time make a hard step,
// because the strict comparison moves on to the later one.
Color ColorAt(const std::vector<ColorKey>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            return Color::Lerp(keys[i - 1].color, keys[i].color, span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

}  // namespace

void Animator::Awake() { AnimatorSystem::Of(gameObject().world()); }

// A null controller is allowed: Restart then leaves no parameters and state -1, and the animator
// idles.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Restart();
}

void Animator::OnEnable() { Restart(); }

// Goes through Enter rather than SwitchTo, so state behaviours are not called for a restart.
void Animator::Restart() {
    params_.clear();
    state_ = -1;
    if (!controller_) return;
    for (const auto& p : controller_->Parameters()) {
        params_.push_back({p.name, p.type == AnimatorController::ParamType::Trigger, p.defaultValue});
    }
    if (controller_->StateCount() == 0) return;
    Enter(controller_->DefaultState());
    // The first pose shows at once, before the first frame is drawn.
    if (gameObject().ActiveInHierarchy()) ApplyPose();
}

// Null means nothing is playing, which the callers treat as a reason to do nothing. The range test
// comes first because State throws on a bad index.
const AnimatorState* Animator::Current() const {
    if (!controller_ || state_ < 0 || state_ >= controller_->StateCount()) return nullptr;
    return &controller_->State(state_);
}

const std::string& Animator::CurrentStateName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    const AnimatorState* s = Current();
    return s != nullptr ? s->name : none;
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = Current();
    if (s == nullptr) return 0.0f;
    // A state without duration counts as complete, which also avoids dividing by zero.
    if (s->duration <= 0.0f) return 1.0f;
    return time_ / s->duration;
}

// The list is not cleared by Restart, so a name is logged once in the animator's lifetime. Callers
// prefix paths and states, keeping them apart from parameters of the same name.
void Animator::WarnUnknown(const std::string& name) const {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.push_back(name);
    Log::Warning("Animator on " + gameObject().Name() + ": no parameter " + name);
}

Animator::Param* Animator::FindParam(const std::string& name) {
    for (auto& p : params_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const Animator::Param* Animator::FindParam(const std::string& name) const {
    for (const auto& p : params_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

bool Animator::HasParameter(const std::string& name) const { return FindParam(name) != nullptr; }

void Animator::SetBool(const std::string& name, bool value) {
    Param* p = FindParam(name);
    // A trigger is refused here just as a bool is refused by SetTrigger; both are reported as
    // unknown.
    if (p == nullptr || p->trigger) {
        WarnUnknown(name);
        return;
    }
    p->value = value;
}

bool Animator::GetBool(const std::string& name) const {
    const Param* p = FindParam(name);
    return p != nullptr && p->value;
}

void Animator::SetTrigger(const std::string& name) {
    Param* p = FindParam(name);
    if (p == nullptr || !p->trigger) {
        WarnUnknown(name);
        return;
    }
    // Stays set until a transition that names it is taken, ResetTrigger is called or the animator
    // restarts.
    p->value = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = FindParam(name); p != nullptr && p->trigger) p->value = false;
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0.0f;
    // Bind reads the current state, so state_ must be set before it runs.
    endReached_ = false;
    Bind();
}

// Lookups happen only on entry: an object created or renamed later is not picked up until a state
// is entered again.
void Animator::Bind() {
    floatTargets_.clear();
    colorTargets_.clear();
    activeTargets_.clear();
    const AnimatorState* s = Current();
    if (s == nullptr) return;
    auto resolve = [&](const std::string& path) -> GameObject* {
        GameObject* go = FindByPath(gameObject(), path);
        if (go == nullptr) WarnUnknown("path " + path);
        return go;
    };
    // Failed lookups are stored as null too; leaving them out would shift the later targets onto
    // the wrong tracks.
    for (const auto& t : s->floats) floatTargets_.emplace_back(resolve(t.path));
    for (const auto& t : s->colors) colorTargets_.emplace_back(resolve(t.path));
    for (const auto& t : s->actives) activeTargets_.emplace_back(resolve(t.path));
}

void Animator::ApplyPose() {
    const AnimatorState* s = Current();
    if (s == nullptr) return;
    float t = time_;
    if (s->loop) {
        // AddState allows looping only with a positive duration, so the divisor is not zero. With
        // duration 1, time 2.5 shows the pose at 0.5.
        t = std::fmod(time_, s->duration);
    } else {
        t = std::min(time_, s->duration);
    }
    for (std::size_t i = 0; i < s->floats.size(); ++i) {
        if (GameObject* go = floatTargets_[i].Get()) ApplyFloat(*go, s->floats[i].property, s->floats[i].curve.Evaluate(t));
    }
    for (std::size_t i = 0; i < s->colors.size(); ++i) {
        if (GameObject* go = colorTargets_[i].Get()) {
            if (auto* g = go->GetComponent<Graphic>()) g->SetColor(ColorAt(s->colors[i].keys, t));
        }
    }
    for (std::size_t i = 0; i < s->actives.size(); ++i) {
        GameObject* go = activeTargets_[i].Get();
        const auto& keys = s->actives[i].keys;
        if (go == nullptr || keys.empty()) continue;
        // Before its first key is reached, the track already has that key's value.
        bool value = keys.front().active;
        for (const auto& k : keys) {
            if (k.time <= t) value = k.active;
        }
        // Called only on a change, so an object that is already in the right state is left alone.
        if (go->ActiveSelf() != value) go->SetActive(value);
    }
}

void Animator::FireEvents(float from, float to, bool includeEnd) {
    const AnimatorState* s = Current();
    if (s == nullptr || s->events.empty()) return;
    const int state = state_;
    // Copied: the state stays valid (controllers are shared, immutable), but
    // a call may switch states; then the rest of this pass is not ours.
    for (const AnimationEvent& e : s->events) {
        // The range includes its start but not its end, so adjoining steps don't fire an event
        // twice: for an event at 0.5, the step 0.4 to 0.5 misses it and 0.5 to 0.6 fires it.
        // includeEnd closes the range for the last step.
        const bool hit = e.time >= from && (e.time < to || (includeEnd && e.time <= to));
        if (!hit || !e.call) continue;
        e.call(*this);
        if (state_ != state || !IsLive()) return;
    }
}

// Returns the index of the first transition that may be taken, or -1. It changes no trigger;
// Advance consumes them once the choice is made.
int Animator::PickTransition() {
    const AnimatorState* s = Current();
    if (s == nullptr) return -1;
    const auto& transitions = controller_->Transitions();
    // Transitions from any state come first, then the current state's, in the order added.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& tr = transitions[i];
            if (pass == 0 ? tr.from != -1 : tr.from != state_) continue;
            // Without this, an any-state transition whose bool stays true would enter its own
            // target again and again.
            if (tr.from == -1 && tr.to == state_) continue;
            if (tr.hasExitTime) {
                // With duration 2 and exitTime 0.75 the state must have played 1.5 seconds; the
                // small tolerance absorbs rounding in the summed frame times. A state without
                // duration has no fraction to measure and waits for endReached_, which Enter
                // clears, so one hop can't run straight on through the next.
                const float needed = tr.exitTime * s->duration;
                if (s->duration > 0.0f ? time_ < needed - 1e-6f : !endReached_) continue;
            }
            // All conditions must hold, and an empty list passes. An unknown parameter blocks the
            // transition. For triggers the condition's value is ignored.
            bool ok = true;
            for (const auto& c : tr.conditions) {
                const Param* p = FindParam(c.parameter);
                if (p == nullptr) {
                    WarnUnknown(c.parameter);
                    ok = false;
                } else if (p->trigger ? !p->value : p->value != c.value) {
                    ok = false;
                }
                if (!ok) break;
            }
            if (ok) return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::SwitchTo(int state) {
    if (const AnimatorState* old = Current()) {
        // The copy keeps the behaviours alive and the loop valid even if a callback replaces the
        // controller. Exit callbacks still see the old state as current.
        const auto behaviours = old->behaviours;
        for (const auto& b : behaviours) {
            if (b) b->OnStateExit(*this);
        }
    }
    Enter(state);
    if (!IsLive()) return;
    if (const AnimatorState* now = Current()) {
        const auto behaviours = now->behaviours;
        for (const auto& b : behaviours) {
            if (b) b->OnStateEnter(*this);
        }
    }
}

void Animator::Play(const std::string& name) {
    if (!controller_) return;
    const int i = controller_->FindState(name);
    if (i < 0) {
        WarnUnknown("state " + name);
        return;
    }
    // Playing the current state again is a full exit and entry, starting from time 0.
    SwitchTo(i);
    if (IsLive()) ApplyPose();
}

void Animator::Advance(float dt) {
    const AnimatorState* s = Current();
    if (s == nullptr || !IsLive()) return;
    // The clock never runs backwards, and a NaN would otherwise stick in time_ for good. Such a
    // step still applies the pose and checks transitions.
    if (dt < 0.0f || std::isnan(dt)) dt = 0.0f;
    float from = time_;
    time_ += dt;
    if (s->loop) {
        // Each pass fires its events once; a long step may cover several passes.
        while (time_ >= s->duration * (std::floor(from / s->duration) + 1.0f)) {
            // With duration 1, a step from 0.8 to 2.3 fires the ranges 0.8 to 1 and 0 to 1 here,
            // then 0 to 0.3 after the loop. time_ itself keeps counting across passes.
            const float passStart = std::floor(from / s->duration) * s->duration;
            FireEvents(from - passStart, s->duration, false);
            if (Current() != s || !IsLive()) return;
            from = passStart + s->duration;
        }
        const float passStart = std::floor(from / s->duration) * s->duration;
        FireEvents(from - passStart, time_ - passStart, false);
    } else if (!endReached_) {
        // On the step that reaches the end, the range includes it, so an event placed exactly at
        // the duration fires.
        const bool reaches = time_ >= s->duration;
        FireEvents(from, std::min(time_, s->duration), reaches);
        if (reaches) endReached_ = true;
    }
    if (Current() != s || !IsLive()) return;
    ApplyPose();
    // The limit keeps transitions that lead in a circle from hanging the frame; whatever is left
    // waits for the next Advance.
    for (int hops = 0; hops < 4 && IsLive(); ++hops) {
        const int t = PickTransition();
        if (t < 0) break;
        const AnimatorTransition& tr = controller_->Transitions()[static_cast<std::size_t>(t)];
        // Consumed before the switch, so a behaviour that sets the same trigger again during it
        // keeps its new request, and the next hop can't reuse the old one.
        for (const auto& c : tr.conditions) {
            if (Param* p = FindParam(c.parameter); p != nullptr && p->trigger) p->value = false;
        }
        SwitchTo(tr.to);
        if (IsLive()) ApplyPose();
    }
}

}  // namespace engine

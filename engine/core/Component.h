#pragma once
// A behaviour attached to a GameObject. The world calls its lifecycle in the
// usual order: Awake when its object is first active, OnEnable/OnDisable as it
// goes live or not, Start once before its first Update, Update and LateUpdate
// every frame while live, OnDestroy once at the end.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct Collision2D;
class Collider2D;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform& transform() const;

    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Awake has run, the component is enabled and its object is active in the hierarchy.
    [[nodiscard]] bool IsLive() const;

    // Starts a routine owned by this component; it runs at once up to its first wait.
    // Refused (empty handle) while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Bits a floor above gives its own kinds of component, so that a walk over
    // every component of a tree tells them apart without a cast each frame.
    [[nodiscard]] std::uint32_t KindBits() const { return kindBits_; }

    // Lifecycle, called by the world.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The app is about to quit (window closed, a quit signal, the run's end):
    // the last moment to keep anything. Objects still exist.
    virtual void OnApplicationQuit() {}

    // Physics contacts, delivered after the frame's physics step.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

protected:
    void AddKindBits(std::uint32_t bits) { kindBits_ |= bits; }

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;        // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;   // Destroy requested
    bool startQueued_ = false;
    std::size_t registryIndex_ = 0;
    std::uint32_t kindBits_ = 0;
};

}  // namespace engine

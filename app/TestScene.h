#pragma once
// The engine playground: cars driven round crossing loops with trails, a
// gate that counts the cars entering it, flashes where cars collide, and a
// finger (or the mouse) held on a car stops it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace app {

// Drives its object round a closed path at a steady speed unless held.
class PlaygroundCar : public engine::Component {
public:
    PlaygroundCar(std::vector<engine::Vec2> loop, float speed, float start);

    [[nodiscard]] bool Held() const { return !holders_.empty(); }
    void Hold(int pointer);
    void Release(int pointer);
    [[nodiscard]] int Collisions() const { return collisions_; }
    [[nodiscard]] const std::vector<engine::Vec2>& Loop() const { return loop_; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void Place();

    std::vector<engine::Vec2> loop_;
    std::vector<int> holders_;
    float speed_;
    float distance_;
    float length_ = 0.0f;
    float flash_ = 0.0f;
    int collisions_ = 0;
};

// A trigger area that lights up and keeps count as cars enter it.
class PlaygroundGate : public engine::Component {
public:
    [[nodiscard]] int Entries() const { return entries_; }
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Update() override;

private:
    int entries_ = 0;
    float glow_ = 0.0f;
};

void BuildTestScene();

}  // namespace app

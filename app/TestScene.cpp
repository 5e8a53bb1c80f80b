/*
 * Builds a small scene that puts drawing, physics, triggers and input to work together.
 * BuildTestScene creates the objects, and from then on their components run from engine callbacks.
 * Presser turns pointers into holds on cars, and each car turns the distance it has travelled into
 * a position on its loop. Collision and trigger callbacks set short timers, which Update counts
 * down and shows as colours.
 */
#include "app/TestScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh2D.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kBody[] = {Color::Hex(0xFF5A5F), Color::Hex(0xFFE66D), Color::Hex(0x4ECDC4)};

class Backdrop : public engine::Renderer {
public:
    void Draw(engine::RenderContext& ctx) override {
        ctx.painter.FillRectGradient(ctx.view.pixelRect, Color::Hex(0x2B3A67), Color::Hex(0x0F1423));
    }
};

// A ring that grows and fades where two cars touched.
class Burst : public engine::Renderer {
public:
    void Update() override {
        age_ += engine::Time::DeltaTime();
        // The same half second divides the age in Draw, so change both together.
        if (age_ > 0.5f) GameObject::Destroy(gameObject());
    }
    void Draw(engine::RenderContext& ctx) override {
        const float t = std::clamp(age_ / 0.5f, 0.0f, 1.0f);
        // The outer radius grows from 0.15 to 0.75 world units before scaling to pixels: at 0.25
        // s, t is 0.5, the radius 0.45 units and the alpha 0.5.
        const float r = (0.15f + 0.6f * t) * ctx.view.pixelsPerUnit;
        ctx.painter.FillRing(ctx.view.WorldToPixel(transform().Position()), r * 0.7f, r,
                             Color::Hex(0xFFFFFF).WithAlpha(1.0f - t));
    }

private:
    float age_ = 0.0f;
};

// Fingers and the mouse press the cars under them.
class Presser : public engine::Component {
public:
    void Update() override {
        for (const engine::Touch& t : engine::Input::Touches()) {
            if (t.phase == engine::TouchPhase::Began) Press(t.fingerId, t.position);
            if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) Lift(t.fingerId);
        }
        if (engine::Input::GetMouseButtonDown(0)) Press(kMouse, engine::Input::MousePosition());
        if (engine::Input::GetMouseButtonUp(0)) Lift(kMouse);
    }

private:
    // The mouse shares the cars' holder lists with the fingers, so it needs an id that no finger
    // uses.
    static constexpr int kMouse = -1;
    void Press(int pointer, Vec2 screen) {
        const engine::Camera* cam = engine::Camera::Main();
        if (cam == nullptr) return;
        for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll(cam->ScreenToWorldPoint(screen))) {
            // The tap area is a child, so the car is looked up through the parents. Body and tap
            // area can both lie under the point; Hold ignores the repeat.
            if (auto* car = c->gameObject().GetComponentInParent<PlaygroundCar>()) car->Hold(pointer);
        }
    }
    // Asks every car rather than those under the pointer, because a finger may have slid off the
    // car it stopped.
    static void Lift(int pointer) {
        for (GameObject* root : engine::World::Get().RootObjects()) {
            for (PlaygroundCar* car : root->GetComponentsInChildren<PlaygroundCar>()) car->Release(pointer);
        }
    }
};

// Steps evenly in angle, not in length: of 120 points, number 30 is a quarter turn. The first
// point is not repeated at the end, since PlaygroundCar closes the path itself.
std::vector<Vec2> Ellipse(Vec2 c, Vec2 r, int points, float turn) {
    std::vector<Vec2> out;
    for (int i = 0; i < points; ++i) {
        const float a = 2.0f * engine::Pi * static_cast<float>(i) / static_cast<float>(points);
        out.push_back(c + Vec2{r.x * std::cos(a), r.y * std::sin(a)}.Rotated(turn));
    }
    return out;
}

// The nose points along +y, which Place relies on when it turns the car.
std::shared_ptr<engine::Mesh2D> CarShape(Color body) {
    auto m = std::make_shared<engine::Mesh2D>();
    m->SetDetail(120.0f);
    m->AddRoundedRect({-0.3f, -0.52f, 0.6f, 1.04f}, 0.15f, Color::Hex(0x000000, 70));
    m->AddRoundedRect({-0.25f, -0.45f, 0.5f, 0.9f}, 0.12f, body);
    m->AddRoundedRect({-0.19f, 0.08f, 0.38f, 0.2f}, 0.06f, Color::Hex(0x1C2430));
    return m;
}

void MakeCar(const std::vector<Vec2>& loop, float speed, float start, Color colour) {
    GameObject& car = GameObject::Create("Car");
    car.AddComponent<PlaygroundCar>(loop, speed, start);
    auto& trail = car.AddComponent<engine::TrailRenderer>();
    trail.SetTime(0.6f);
    trail.SetWidth(0.35f, 0.05f);
    // Alpha here runs from 0 to 255, while Burst passes a float from 0 to 1; the casts select the
    // byte form.
    trail.SetColors(colour.WithAlpha(static_cast<std::uint8_t>(150)), colour.WithAlpha(static_cast<std::uint8_t>(0)));
    auto& sprite = car.AddComponent<engine::SpriteRenderer>();
    sprite.SetShape(CarShape(colour));
    sprite.SetSortingOrder(10);
    car.AddComponent<engine::Rigidbody2D>();
    // Matches the body rectangle in CarShape.
    car.AddComponent<engine::BoxCollider2D>(Vec2{0.5f, 0.9f});
    // A larger tap area on a child, as the game's cars have.
    GameObject& tap = GameObject::Create("Tap", &car);
    // Reaches 0.25 units beyond the body on each side.
    tap.AddComponent<engine::BoxCollider2D>(Vec2{1.0f, 1.4f}).SetIsTrigger(true);
}

}  // namespace

PlaygroundCar::PlaygroundCar(std::vector<Vec2> loop, float speed, float start)
    : loop_(std::move(loop)), speed_(speed), distance_(start) {
    // The modulo adds the closing segment from the last point back to the first.
    for (std::size_t i = 0; i < loop_.size(); ++i) length_ += Vec2::Distance(loop_[i], loop_[(i + 1) % loop_.size()]);
}

// Each pointer is listed once, and the car stays stopped until the last one lifts: with two
// fingers down, lifting one changes nothing.
void PlaygroundCar::Hold(int pointer) {
    if (std::find(holders_.begin(), holders_.end(), pointer) == holders_.end()) holders_.push_back(pointer);
}

void PlaygroundCar::Release(int pointer) { std::erase(holders_, pointer); }

void PlaygroundCar::Start() { Place(); }

void PlaygroundCar::Update() {
    // Wraps at the end of a lap: on a loop of length 20, 19.9 + 0.2 becomes 0.1. fmod keeps the
    // sign, so this relies on a positive speed.
    if (!Held()) distance_ = std::fmod(distance_ + speed_ * engine::Time::DeltaTime(), length_);
    flash_ = std::max(0.0f, flash_ - engine::Time::DeltaTime());
    if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) {
        // A collision flash takes precedence over the held grey.
        sprite->SetColor(flash_ > 0.0f ? Color::Hex(0xFF8080) : (Held() ? Color::Hex(0x909090) : Color{}));
    }
    Place();
}

void PlaygroundCar::Place() {
    if (loop_.size() < 2 || length_ <= 0.0f) return;
    float d = distance_;
    // Walks the segments, taking off each length until the rest fits: with segments of 2, a
    // distance of 5 ends halfway along the third. The last segment takes whatever rounding leaves
    // over, clamped to its end.
    for (std::size_t i = 0; i < loop_.size(); ++i) {
        const Vec2 a = loop_[i];
        const Vec2 b = loop_[(i + 1) % loop_.size()];
        const float seg = Vec2::Distance(a, b);
        if (d <= seg || i + 1 == loop_.size()) {
            transform().SetPosition(Vec2::Lerp(a, b, seg > 0.0f ? std::min(d / seg, 1.0f) : 0.0f));
            const Vec2 dir = b - a;
            // atan2 measures from +x but the car is drawn facing +y: driving right gives 0 - 90 =
            // -90 degrees.
            transform().SetRotation(std::atan2(dir.y, dir.x) * engine::Rad2Deg - 90.0f);
            return;
        }
        d -= seg;
    }
}

void PlaygroundCar::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject().GetComponentInParent<PlaygroundCar>() == nullptr) return;
    ++collisions_;
    flash_ = 0.3f;
    // Without a contact point the hit still counts and flashes, but there is nowhere to put a
    // ring.
    if (collision.ContactCount() > 0) {
        GameObject& burst = GameObject::Create("Burst");
        burst.transform().SetPosition(collision.GetContact(0).point);
        burst.AddComponent<Burst>().SetSortingLayer(engine::SortingLayers::Effects);
    }
}

void PlaygroundGate::OnTriggerEnter2D(engine::Collider2D& other) {
    // Car bodies count; tap areas are triggers too and do not.
    if (other.IsTrigger() || other.gameObject().GetComponent<PlaygroundCar>() == nullptr) return;
    ++entries_;
    // Another entry during the glow restarts it at the full 0.4 seconds.
    glow_ = 0.4f;
}

void PlaygroundGate::Update() {
    glow_ = std::max(0.0f, glow_ - engine::Time::DeltaTime());
    if (auto* shape = gameObject().GetComponent<engine::ShapeRenderer>()) {
        shape->SetTint(glow_ > 0.0f ? Color::Hex(0xFFFFFF) : Color::Hex(0x8090B0));
    }
}

void BuildTestScene() {
    GameObject& camObject = GameObject::Create("Main Camera");
    auto& cam = camObject.AddComponent<engine::Camera>();
    cam.SetOrthographicSize(8.0f);
    cam.SetAspectRange(0.5f, 0.5625f);  // portrait 9:16 design, letter-boxed elsewhere
    // The Backdrop paints the whole view instead.
    cam.SetClearsBackground(false);
    cam.SetBarColor(Color::Hex(0x05070B));

    auto& bg = GameObject::Create("Backdrop").AddComponent<Backdrop>();
    bg.SetSortingLayer(engine::SortingLayers::Background);
    bg.SetStatic(true);

    // The upper loop spans y 0.3 to 4.7 and the lower one -4.7 to -0.3. The tall loop crosses
    // both, which brings its car into the others' way.
    const std::vector<std::vector<Vec2>> loops = {
        Ellipse({0, 2.5f}, {3.2f, 2.2f}, 120, 0.0f),
        Ellipse({0, -2.5f}, {3.2f, 2.2f}, 120, 0.0f),
        Ellipse({0, 0}, {1.6f, 5.8f}, 160, 0.0f),
    };
    for (const auto& loop : loops) {
        auto& lane = GameObject::Create("Lane").AddComponent<engine::ShapeRenderer>();
        lane.EditMesh().SetDetail(120.0f);
        lane.EditMesh().AddPolyline(loop, 0.7f, Color::Hex(0x3C4A66), true);
        lane.SetStatic(true);
    }

    GameObject& gate = GameObject::Create("Gate");
    // The top of the upper loop: 2.5 + 2.2 = 4.7.
    gate.transform().SetPosition({0, 4.7f});
    gate.AddComponent<engine::BoxCollider2D>(Vec2{1.6f, 0.3f}).SetIsTrigger(true);
    auto& gateShape = gate.AddComponent<engine::ShapeRenderer>();
    // The same 1.6 by 0.3 rectangle as the trigger, so what is seen is what detects.
    gateShape.EditMesh().AddRect({-0.8f, -0.15f, 1.6f, 0.3f}, Color::Hex(0xFFFFFF, 200));
    gateShape.SetSortingOrder(5);
    gate.AddComponent<PlaygroundGate>();

    MakeCar(loops[0], 3.0f, 0.0f, kBody[0]);
    MakeCar(loops[1], 3.4f, 4.0f, kBody[1]);
    MakeCar(loops[2], 4.0f, 2.0f, kBody[2]);

    // One Presser serves all the cars.
    GameObject::Create("Input").AddComponent<Presser>();
}

}  // namespace app

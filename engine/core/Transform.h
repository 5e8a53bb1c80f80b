/*
 * Keeps an object's local placement and its links in the tree, and derives world values from them
 * on demand. LocalMatrix turns the local values into an Affine2, LocalToWorld chains those
 * matrices up to the root, and WorldToLocal inverts the result. The local setters go through
 * Moved, which bumps the layout version only for transforms marked by CountForLayout. The links
 * between transforms are plain pointers that own nothing, so they must be cut before an object is
 * freed.
 */
#pragma once
// Position, z rotation (degrees, counter-clockwise) and scale of an object,
// relative to its parent. World values are computed through the parents.
#include <vector>

#include "engine/core/LayoutVersion.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// 2D affine matrix: [a c tx; b d ty].
struct Affine2 {
    // The identity by default. (a, b) is where the local x axis goes, (c, d) the local y axis.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, so offsets and directions turn and scale but do not shift.
    [[nodiscard]] Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    [[nodiscard]] Affine2 operator*(const Affine2& o) const;
    [[nodiscard]] Affine2 Inverse() const;
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s);
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return owner_; }

    [[nodiscard]] Transform* Parent() const { return parent_; }
    // Keeps the local values unless worldPositionStays is set.
    void SetParent(Transform* parent, bool worldPositionStays = false);
    [[nodiscard]] const std::vector<Transform*>& Children() const { return children_; }
    [[nodiscard]] int ChildCount() const { return static_cast<int>(children_.size()); }
    // Throws std::out_of_range for a bad index; a negative one becomes a huge unsigned value and
    // fails the same test.
    [[nodiscard]] Transform* Child(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // -1 is out of range, which SetSiblingIndex takes as the end.
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    [[nodiscard]] Transform& Root();

    [[nodiscard]] Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p) {
        // Writing the same value again returns here, so it cannot bump the layout version.
        if (p == localPosition_) return;
        localPosition_ = p;
        Moved();
    }
    [[nodiscard]] float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        if (degrees == localRotation_) return;
        localRotation_ = degrees;
        Moved();
    }
    [[nodiscard]] Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) {
        if (s == localScale_) return;
        localScale_ = s;
        Moved();
    }
    void SetLocalScale(float s) { SetLocalScale(Vec2{s, s}); }

    // An interface element's transform: its changes count for the layout.
    void CountForLayout() { countsForLayout_ = true; }

    [[nodiscard]] Affine2 LocalMatrix() const { return Affine2::TRS(localPosition_, localRotation_, localScale_); }
    [[nodiscard]] Affine2 LocalToWorld() const;
    // Inverted anew on each call. A zero scale anywhere up the chain yields the identity.
    [[nodiscard]] Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }

    [[nodiscard]] Vec2 Position() const;
    void SetPosition(Vec2 world);
    [[nodiscard]] float Rotation() const;  // world z rotation in degrees
    void SetRotation(float worldDegrees);
    // Multiplies the local scales axis by axis and ignores rotation, so it is inexact where a
    // rotated child sits under an unevenly scaled parent.
    [[nodiscard]] Vec2 LossyScale() const;
    // The local x axis in world space, unit length.
    [[nodiscard]] Vec2 Right() const { return Vec2{1, 0}.Rotated(Rotation()); }
    // Follows the rotation alone: a negative scale does not flip it.
    [[nodiscard]] Vec2 Up() const { return Vec2{0, 1}.Rotated(Rotation()); }

    [[nodiscard]] Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    [[nodiscard]] Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
    [[nodiscard]] Vec2 TransformVector(Vec2 local) const { return LocalToWorld().ApplyVector(local); }

private:
    // World unlinks transforms itself when it destroys objects.
    friend class GameObject;
    friend class World;
    void Detach();
    void Moved() const {
        if (countsForLayout_) LayoutVersion::Bump();
    }

    GameObject& owner_;
    Transform* parent_ = nullptr;
    // In sibling order, the order SiblingIndex counts in.
    std::vector<Transform*> children_;
    Vec2 localPosition_{};
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
    // Off by default, so moving objects outside the interface leaves the layout version alone.
    bool countsForLayout_ = false;
};

}  // namespace engine

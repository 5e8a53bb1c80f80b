/*
 * Does the matrix arithmetic and keeps the tree of transforms. World values are worked out on each
 * call by walking up the parents, so nothing is cached or can go stale, and the cost grows with
 * depth. The world setters go the other way, turning a world value into a local one through the
 * parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// The right operand applies first: parent * child takes a child's point into the parent's space,
// then onward.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
    const float det = a * d - b * c;
    // A scale of 0 on either axis makes det 0, which has no inverse; the identity is returned
    // instead of dividing by it.
    if (std::fabs(det) < 1e-12f) return {};
    const float inv = 1.0f / det;
    Affine2 r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the shift in the inverted axes: a plain move by (3, 0) inverts to (-3, 0).
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2 Affine2::TRS(Vec2 t, float degrees, Vec2 s) {
    const float rad = degrees * Deg2Rad;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    // Scales, then rotates, then moves. With 90 degrees and scale (2, 1), local (1, 0) lands at
    // about (0, 2) from t.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    LayoutVersion::Bump();
    // Read before Detach, because these values still depend on the old parent.
    const Vec2 worldPos = Position();
    const float worldRot = Rotation();
    const Vec2 worldScale = LossyScale();
    Detach();
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec2 ps = parent_ != nullptr ? parent_->LossyScale() : Vec2{1, 1};
        // A world scale of 2 under a parent scale of 4 gives local 0.5. A parent scale of 0 cannot
        // be divided out, so the world value is taken as it is.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
    }
    owner_.OnParentChanged();
}

void Transform::Detach() {
    if (parent_ == nullptr) return;
    LayoutVersion::Bump();
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

int Transform::SiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    LayoutVersion::Bump();
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts places after the removal: moving A to 1 in A, B, C gives B, A, C. Anything
    // out of range means last.
    if (index < 0 || index > static_cast<int>(s.size())) index = static_cast<int>(s.size());
    s.insert(s.begin() + index, this);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

Affine2 Transform::LocalToWorld() const {
    Affine2 m = LocalMatrix();
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vec2 Transform::Position() const {
    if (parent_ == nullptr) return localPosition_;
    return parent_->LocalToWorld().Apply(localPosition_);
}

void Transform::SetPosition(Vec2 world) {
    localPosition_ = parent_ == nullptr ? world : parent_->WorldToLocal().Apply(world);
}

float Transform::Rotation() const {
    float r = localRotation_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation_ = worldDegrees - (parent_ != nullptr ? parent_->Rotation() : 0.0f);
}

Vec2 Transform::LossyScale() const {
    Vec2 s = localScale_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y};
    return s;
}

}  // namespace engine

#pragma once
// A rectangle centred on the object (plus the offset).
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1.0f, 1.0f});

    [[nodiscard]] Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);

    [[nodiscard]] const std::vector<std::vector<Vec2>>& ConvexParts() const override;

private:
    Vec2 size_;
    mutable std::vector<std::vector<Vec2>> parts_;
    mutable std::uint32_t builtFor_ = ~0u;
};

}  // namespace engine

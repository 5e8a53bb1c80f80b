#pragma once
// Places the active children of its element (their RectTransforms are
// driven: anchored at the group's top-left corner with the size the group
// gives them). The canvas runs groups during its layout pass, parents first;
// Rebuild() lays the canvas out at once, so sizes and positions can be read
// right after a change.
#include "engine/core/Component.h"
#include "engine/core/LayoutVersion.h"
#include "engine/core/Math.h"
#include "engine/ui/UiKinds.h"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    LayoutGroup() { AddKindBits(UiKinds::LayoutGroup); }
    [[nodiscard]] const Padding& GetPadding() const { return padding_; }
    void SetPadding(Padding p) {
        padding_ = p;
        LayoutVersion::Bump();
    }
    // The group's own size follows its content along its main axis.
    void SetFitContent(bool fit) { LayoutVersion::Set(fitContent_, fit); }
    [[nodiscard]] bool FitContent() const { return fitContent_; }

    void Rebuild();

    // Layout pass: resizes the group's own element when it fits its content
    // (true when it did), then places the children.
    virtual bool FitSelf(RectTransform& self) = 0;
    virtual void ArrangeChildren(RectTransform& self) = 0;

protected:
    // Puts a child's rectangle at (x, y) from the group's top-left corner (y down), with this size.
    static void PlaceChild(RectTransform& child, const RectTransform& self, float x, float y, Vec2 size);

private:
    Padding padding_;
    bool fitContent_ = false;
};

}  // namespace engine

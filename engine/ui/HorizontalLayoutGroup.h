#pragma once
// Children side by side, left to right, each at its own width; spacing
// between them. With child height control they fill the inner height; with
// content fitting the group's width becomes the children's total.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    [[nodiscard]] float Spacing() const { return spacing_; }
    void SetSpacing(float s) { LayoutVersion::Set(spacing_, s); }
    void SetControlChildHeight(bool v) { LayoutVersion::Set(controlHeight_, v); }
    // Centres the row inside the group when it is narrower.
    void SetCenterRow(bool v) { LayoutVersion::Set(center_, v); }

    [[nodiscard]] float PreferredWidth() const;

    bool FitSelf(RectTransform& self) override;
    void ArrangeChildren(RectTransform& self) override;

private:
    float spacing_ = 0.0f;
    bool controlHeight_ = false;
    bool center_ = false;
};

}  // namespace engine

#pragma once
// Told by a Panel on the same object when it is shown or hidden.
namespace game {

class IDisplayable {
public:
    virtual ~IDisplayable() = default;
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
};

}  // namespace game

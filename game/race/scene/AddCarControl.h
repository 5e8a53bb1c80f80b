#pragma once
// The practice tracks' add-car control as the race controller drives it; the
// display's ManualReleaser implements it.
namespace game {

class IAddCarControl {
public:
    virtual ~IAddCarControl() = default;
    // Shown on practice tracks only.
    virtual void Visible(bool visible) = 0;
    // Takes a press while a next car may be added.
    virtual void Interactable(bool value) = 0;
    // The number of the car about to enter.
    virtual void UpdateCounter(int cars) = 0;
    // The points this many cars scored: glows from the practice threshold on.
    virtual void PromptRelease(int numberOfCars, int totalPoints) = 0;
};

}  // namespace game

#pragma once
// What the floors below the cloud save ask of it: its start among the
// services, a save after the game state changed (a purchase, the garage's
// favourites), the sync when the app comes back, and whether a save is
// still under way when the game quits. The cloud save manager
// implements it; the game manager holds the live one.
namespace game {

class ICloudSaveRequests {
public:
    virtual ~ICloudSaveRequests() = default;
    virtual void StartCloudSave() = 0;
    virtual void RequestCloudSave() = 0;
    virtual void EnableSyncOnResume() = 0;
    // A save was handed on and has not answered yet (a quit waits a bounded time for it).
    [[nodiscard]] virtual bool SaveUnderWay() const = 0;
};

}  // namespace game

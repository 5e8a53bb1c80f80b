#pragma once
// Joins the cloud save manager to the calls the lower floors hold for it:
// the services' start, purchases, leaving the garage with changed
// favourites and the main menu's sync on resume.
namespace game {

struct CloudSaveHooks {
    static void Install();
};

}  // namespace game

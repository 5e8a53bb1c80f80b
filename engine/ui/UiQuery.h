#pragma once
// What a player can see of the interface, by object path: for scripted runs
// (tap, wait, dump-ui) and tests that drive screens by name.
//
// A path joins the object names from the root down with "/". A pattern such
// as "UnlockTrackPopup/payButton" names the elements called payButton that
// lie somewhere inside an UnlockTrackPopup: the last segment is the element,
// the ones before are some of its parents, in order. Letter case is ignored.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class World;

struct UiElement {
    GameObject* object = nullptr;
    std::string path;
    Rect rect;         // on screen, pixels, y down (clipped to the screen)
    std::string text;  // of the element's own Text, if any
    bool interactable = false;  // a live control or tap target, not covered at its centre
};

class UiQuery {
public:
    // Visible elements of every live canvas, in drawing order (back to front).
    [[nodiscard]] static std::vector<UiElement> Visible(World& world);
    [[nodiscard]] static std::string PathOf(const GameObject& object);
    [[nodiscard]] static bool PathMatches(std::string_view path, std::string_view pattern);
    // The frontmost visible match (interactable only, when asked); null when none.
    [[nodiscard]] static const UiElement* Find(const std::vector<UiElement>& elements, std::string_view pattern,
                                               bool interactableOnly);
    // {"elements":[{"path":…,"rect":[x,y,w,h],"text":…,"interactable":…}, …]}
    [[nodiscard]] static std::string ToJson(const std::vector<UiElement>& elements);
};

}  // namespace engine

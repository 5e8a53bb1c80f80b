/*
 * Takes a picture of the interface as a flat list and answers questions on it. Visible lays the
 * canvases out, then Visit walks each object tree from parent to child, narrowing the clip as it
 * goes and adding what is left on screen. Find searches that list by path and ToJson writes it
 * out. The list holds bare object pointers and does not follow later changes, so it has to be
 * taken again after the interface changes.
 */
#include "engine/ui/UiQuery.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A hit on a child, such as a button's label, counts as the element; no hit at all gives false.
bool IsInside(const GameObject* hit, const GameObject& element) {
    for (const Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr; t = t->Parent()) {
        if (&t->gameObject() == &element) return true;
    }
    return false;
}

bool TakesTaps(const GameObject& object) {
    // A Selectable decides alone: a disabled one takes no taps even though it may also be a click
    // handler, as Toggle is.
    if (const auto* s = object.GetComponent<Selectable>()) return s->IsInteractable();
    return object.GetComponent<IPointerClickHandler>() != nullptr;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // The size check comes first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Empty parts are dropped, so "/a//b/" gives a and b. The views point into path, which has to
// outlive them.
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) out.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

// clip is a copy, so a mask narrows it for the objects below and not for siblings.
void Visit(GameObject& object, Rect clip, const EventSystem& events, std::vector<UiElement>& out) {
    if (!object.ActiveInHierarchy()) return;
    auto* rt = object.GetComponent<RectTransform>();
    if (rt != nullptr && GroupStateOf(object).alpha <= 0.001f) return;  // nothing below shows either
    if (rt != nullptr) {
        const Rect screenRect = rt->ScreenRect();
        const Rect shown = Intersect(screenRect, clip);
        if (shown.w > 0.5f && shown.h > 0.5f) {
            UiElement e;
            e.object = &object;
            e.path = UiQuery::PathOf(object);
            e.rect = shown;
            if (const auto* text = object.GetComponent<Text>()) e.text = text->GetText();
            if (TakesTaps(object) && GroupStateOf(object).blocksRaycasts) {
                // Asks what a pointer at the centre of the shown part would hit; a popup lying
                // over it makes this false.
                e.interactable = IsInside(events.Raycast(shown.Center()), object);
            }
            out.push_back(std::move(e));
        }
        // Comes after the object's own entry, so a mask limits its children and not itself.
        if (object.GetComponent<RectMask>() != nullptr) clip = Intersect(clip, screenRect);
    }
    for (Transform* child : object.transform().Children()) Visit(child->gameObject(), clip, events, out);
}

}  // namespace

std::string UiQuery::PathOf(const GameObject& object) {
    std::vector<const std::string*> names;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) names.push_back(&t->gameObject().Name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

bool UiQuery::PathMatches(std::string_view path, std::string_view pattern) {
    const auto have = Segments(path);
    const auto want = Segments(pattern);
    if (want.empty() || want.size() > have.size()) return false;
    // The last segment names the element itself; the ones before name some of its parents, in order.
    if (!EqualIgnoringCase(have.back(), want.back())) return false;
    std::size_t h = have.size() - 1;
    // Walks from the element towards the root, taking the nearest parent that fits, which leaves
    // the most parents for the remaining names. For Root/Popup/Panel/payButton and
    // Popup/payButton, h starts at 3, passes Panel and stops at Popup, so it matches.
    for (std::size_t w = want.size() - 1; w-- > 0;) {
        while (h > 0 && !EqualIgnoringCase(have[h - 1], want[w])) --h;
        if (h == 0) return false;
        --h;
    }
    return true;
}

std::vector<UiElement> UiQuery::Visible(World& world) {
    std::vector<UiElement> out;
    auto& ui = UiSystem::Of(world);
    ui.LayoutAll();
    const Rect screen{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    auto canvases = ui.CanvasesFrontToBack();
    std::reverse(canvases.begin(), canvases.end());
    for (Canvas* canvas : canvases) Visit(canvas->gameObject(), screen, ui.Events(), out);
    return out;
}

// The list runs back to front, so the search starts at its end. The result points into elements
// and is valid only while that vector is unchanged.
const UiElement* UiQuery::Find(const std::vector<UiElement>& elements, std::string_view pattern, bool interactableOnly) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (interactableOnly && !it->interactable) continue;
        if (PathMatches(it->path, pattern)) return &*it;
    }
    return nullptr;
}

std::string UiQuery::ToJson(const std::vector<UiElement>& elements) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : elements) {
        nlohmann::json item{{"path", e.path},
                            {"rect", {std::lround(e.rect.x), std::lround(e.rect.y), std::lround(e.rect.w), std::lround(e.rect.h)}},
                            {"interactable", e.interactable}};
        if (!e.text.empty()) item["text"] = e.text;
        list.push_back(std::move(item));
    }
    // Invalid UTF-8 in a name or text is replaced; the default handler would throw.
    return nlohmann::json{{"elements", std::move(list)}}.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace engine

/*
 * Builds a rating star from two layered pictures: the empty star sits on the root, the filled one
 * on a child stretched over it. Switching the rating toggles only that child, so hiding it
 * uncovers the empty star underneath.
 */
#include "game/progress/Star.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/CataloguePictures.h"
#include "game/progress/PictureImage.h"

namespace game {

void Star::Filled(bool value) {
    // A star whose body was not assigned, as Create does last, ignores the call.
    if (engine::GameObject* b = body.Get()) b->SetActive(value);
}

Star& Star::Create(engine::GameObject* parent, float size) {
    engine::GameObject& root = engine::GameObject::Create("Star", parent);
    root.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {size, size});
    auto& empty = root.AddComponent<PictureImage>();
    empty.SetPicture(EmptyStarPicture());
    empty.SetRaycastTarget(false);

    engine::GameObject& fill = engine::GameObject::Create("Body", &root);
    fill.AddComponent<engine::RectTransform>().Stretch();
    auto& filled = fill.AddComponent<PictureImage>();
    filled.SetPicture(FilledStarPicture());
    filled.SetRaycastTarget(false);

    Star& star = root.AddComponent<Star>();
    star.body = &fill;
    return star;
}

}  // namespace game

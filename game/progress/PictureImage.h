#pragma once
// An interface image that shows a Picture: it makes its texture from the
// picture when first drawn and frees it when destroyed or given another picture.
#include "engine/ui/Image.h"
#include "game/progress/Picture.h"

namespace game {

class PictureImage : public engine::Image {
public:
    ~PictureImage() override;

    [[nodiscard]] const PicturePtr& GetPicture() const { return picture_; }
    void SetPicture(PicturePtr picture);
    // The picture's size in pixels becomes the element's size.
    void SetPictureNativeSize();

    void Draw(const engine::GraphicDraw& draw) override;
    void OnDestroy() override;

private:
    void Release();

    PicturePtr picture_;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace game

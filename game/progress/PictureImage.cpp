/*
 * Ties a texture to the image that shows it. Draw makes the texture when there is none or the
 * renderer has changed, since an SDL texture belongs to one renderer. Release undoes this for a
 * new picture, a new renderer and the end of the image, and may run repeatedly.
 */
#include "game/progress/PictureImage.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextureImages.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace game {

PictureImage::~PictureImage() { Release(); }

void PictureImage::OnDestroy() { Release(); }

void PictureImage::Release() {
    // The sprite and the TextureImages entry go before the texture, so neither is left pointing at
    // a destroyed one.
    SetSprite(nullptr);
    if (texture_ != nullptr) {
        engine::TextureImages::Forget(texture_);
        SDL_DestroyTexture(texture_);
    }
    texture_ = nullptr;
    renderer_ = nullptr;
}

void PictureImage::SetPicture(PicturePtr picture) {
    if (picture == picture_) return;
    Release();
    picture_ = std::move(picture);
}

void PictureImage::SetPictureNativeSize() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (rt == nullptr || !picture_) return;
    rt->SetAnchor(rt->AnchorMin());
    rt->SetSizeDelta({static_cast<float>(picture_->Width()), static_cast<float>(picture_->Height())});
}

void PictureImage::Draw(const engine::GraphicDraw& draw) {
    // A texture that could not be made stays null, so the next Draw tries again.
    if (picture_ && (texture_ == nullptr || renderer_ != draw.painter.Sdl())) {
        Release();
        texture_ = picture_->MakeTexture(draw.painter.Sdl());
        renderer_ = draw.painter.Sdl();
        // Copies blend from the picture's own pixels on the software screen.
        if (texture_ != nullptr) engine::TextureImages::Keep(texture_, picture_->Surface(), picture_);
        SetSprite(texture_);
    }
    Image::Draw(draw);
}

}  // namespace game

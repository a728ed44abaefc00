/*
 * Compares, at each LateUpdate, the texture the player can offer with the one last applied, and
 * touches the image only when they differ.
 */
#include "sdk/ads/video_texture_image.h"

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/video/video_player.h"

namespace ZandorSDKSlim {

void VideoTextureImage::Awake() {
  if (engine::Image* image = Target.Get()) {
    // A picture set beforehand wins over the image's own sprite, while the colour is read from the
    // image in both cases.
    if (!StillPicture) StillPicture = image->GetSprite();
    m_StillColor = image->Color();
  }
}

void VideoTextureImage::LateUpdate() {
  engine::Image* image = Target.Get();
  if (!image) return;
  const engine::VideoPlayer* player = Player.Get();
  // A player that failed shows the still picture, whatever frame it showed before.
  std::shared_ptr<engine::Texture> texture =
      player && !player->HasError() && player->FramesShown() > 0 ? player->TargetTexture() : nullptr;
  // Both are null until the first frame, so the image stays untouched.
  if (texture == m_Shown) return;
  m_Shown = texture;
  if (texture) {
    auto sprite = engine::Sprite::FromTexture(std::shared_ptr<const engine::Texture>(texture));
    sprite->PremultipliedTexture = false;
    image->SetSprite(std::move(sprite));
    image->SetColor(glm::vec4(1.0f));
  } else {
    image->SetSprite(StillPicture);
    image->SetColor(m_StillColor);
  }
}

}  // namespace ZandorSDKSlim

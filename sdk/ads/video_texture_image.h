#pragma once
// Shows a video player's frames in an interface image: the image takes the player's texture
// once it has one (and again when a clip of another size brings a new one), drawn as it is (in
// white); until then, and when the clip cannot be played, the image keeps its still picture in
// its own colour (a clear image lets a picture behind it show).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/sprite.h"

#include <memory>

namespace engine {
class Image;
class Texture;
class VideoPlayer;
}  // namespace engine

namespace ZandorSDKSlim {

class VideoTextureImage : public engine::Component {
 public:
  engine::Ref<engine::VideoPlayer> Player;
  engine::Ref<engine::Image> Target;
  // What the image shows without a frame; the image's sprite at creation when unset.
  engine::SpritePtr StillPicture;

  // The image shows a decoded frame (not the still picture).
  bool ShowsVideo() const { return m_Shown != nullptr; }

  void Awake() override;
  void LateUpdate() override;

 private:
  std::shared_ptr<engine::Texture> m_Shown;
  glm::vec4 m_StillColor{1.0f};
};

}  // namespace ZandorSDKSlim

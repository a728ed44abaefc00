#pragma once
// The shop's thumbnail studio: each item's real 3D model is drawn once into a texture of its
// own by a camera of its own, away from the arena; the texture is what the item's slot shows.
// Models and cameras go once their picture is drawn; Redraw takes a new picture of an item
// whose look changed. In a world that draws nothing no model is built at all.
//
//   ItemThumbnailCamera::Instance()->SpriteFor(item);   // the sprite a slot shows
#include "sdk/shop/item_data.h"

#include "sdk/core/singleton.h"

#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
}

namespace ZandorSDKSlim::Shop {

// Where a camera stands to frame an item of one type (the model's root at the origin).
struct ThumbnailFraming {
  glm::vec3 CameraPosition{0.f, 1.2f, 4.f};
  glm::vec3 LookAt{0.f, 0.9f, 0.f};
  float FieldOfView = 32.f;  // degrees
  glm::vec3 ModelEulerAngles{0.f, 0.f, 0.f};  // the model turned to show its best side
};

class ItemThumbnailCamera : public Singleton<ItemThumbnailCamera> {
 public:
  // Builds the item's model under the given parent (the game's model builders).
  using ModelBuilder = std::function<engine::GameObject*(const ItemData& i_Item, engine::Transform* i_Parent)>;

  ModelBuilder m_ModelBuilder;
  ThumbnailFraming SkinFraming;
  ThumbnailFraming WeaponFraming;
  int TextureSize = 256;  // unit: pixels
  // The render layer of the models and their cameras (seen by no other camera).
  int Layer = 30;
  // Where the studio stands, far from anything the game draws; shots are spaced along +X.
  glm::vec3 StudioOrigin{0.f, -2000.f, 0.f};
  float ShotSpacing = 40.f;  // unit: m

  // The picture of an item: drawn in this frame's render when it has none yet. Null when no
  // model builder is set.
  engine::SpritePtr SpriteFor(const ItemData& i_Item);
  // A new picture of the item at the next render (its look changed).
  void Redraw(const ItemData& i_Item);
  // Pictures of every item of the list that has none yet.
  void Prepare(const std::vector<const ItemData*>& i_Items);

  // Shots waiting for their first drawn frame.
  size_t PendingShots() const { return m_Shots.size(); }
  const std::shared_ptr<engine::RenderTexture>* TextureOf(const ItemData& i_Item) const;

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Picture {
    std::shared_ptr<engine::RenderTexture> Texture;
    engine::SpritePtr Sprite;
  };
  struct Shot {
    std::shared_ptr<engine::RenderTexture> Texture;
    engine::Ref<engine::GameObject> Root;  // the camera and the model
    uint64_t RenderedBefore = 0;
  };
  bool DrawsPictures() const;
  void Shoot(const ItemData& i_Item, Picture& io_Picture);

  std::map<std::string, Picture> m_Pictures;  // by item identifier
  std::vector<Shot> m_Shots;
  int m_NextSlot = 0;
};

}  // namespace ZandorSDKSlim::Shop

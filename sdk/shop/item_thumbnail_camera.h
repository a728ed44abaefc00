#pragma once
// The shop's thumbnail studio: each item's real 3D model is drawn once into a texture of its
// own by a camera of its own, away from the arena; the texture is what the item's slot shows.
// Models and cameras go once their picture is drawn; Redraw takes a new picture of an item
// whose look changed. A picture also remembers the colours of the materials its model was
// drawn with: when one of them has been recoloured since (the level's theme recolours the
// free skin), the next SpriteFor draws it again. In a world that draws nothing no model is
// built at all.
//
//   ItemThumbnailCamera::Instance()->SpriteFor(item);   // the sprite a slot shows
#include "sdk/shop/item_data.h"

#include "sdk/core/singleton.h"

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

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

  // Whether the item's picture shows materials whose colours have changed since it was taken.
  bool IsStale(const ItemData& i_Item) const;

  // Shots waiting for their first drawn frame.
  size_t PendingShots() const { return m_Shots.size(); }
  // Pictures taken so far, redraws included.
  int ShotsTaken() const { return m_ShotsTaken; }
  const std::shared_ptr<engine::RenderTexture>* TextureOf(const ItemData& i_Item) const;

  // Draws the shots waiting now, each by its own camera alone, and clears them away (pictures
  // wanted before the next frame, e.g. behind a loading screen). Otherwise the frame's render
  // draws them, with the models posed by their first update, and they go the frame after.
  void DrawPendingShots();

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // A material as the picture shows it.
  struct MaterialLook {
    std::weak_ptr<engine::Material> Material;
    glm::vec4 Color{1.f};
    glm::vec3 EmissionColor{0.f};
    bool Changed() const;
  };
  struct Picture {
    std::shared_ptr<engine::RenderTexture> Texture;
    engine::SpritePtr Sprite;
    std::vector<MaterialLook> Looks;
  };
  struct Shot {
    std::shared_ptr<engine::RenderTexture> Texture;
    engine::Ref<engine::GameObject> Root;  // the camera and the model
    engine::Ref<engine::Camera> Camera;
    uint64_t RenderedBefore = 0;
  };
  bool DrawsPictures() const;
  void ClearDrawnShots();
  void Shoot(const ItemData& i_Item, Picture& io_Picture);

  std::map<std::string, Picture> m_Pictures;  // by item identifier
  std::vector<Shot> m_Shots;
  int m_NextSlot = 0;
  int m_ShotsTaken = 0;
};

}  // namespace ZandorSDKSlim::Shop

/*
 * Turns items into sprites by photographing their models on a remote stage. SpriteFor looks up the
 * picture by item identifier and calls Shoot when it is new or stale; Shoot builds a model and a
 * camera and queues them as a pending shot. The sprite is handed out at once, and its texture gets
 * its content when the camera renders. A shot counts as drawn once the texture's RenderedFrames
 * differs from the value stored with it, and ClearDrawnShots then destroys its objects.
 */
#include "sdk/shop/item_thumbnail_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace ZandorSDKSlim::Shop {

namespace {
// The rotation whose forward (+Z) looks along i_Direction with world up kept up.
glm::quat LookRotation(const glm::vec3& i_Direction) {
  // The direction must not be zero, as it is normalised; a framing's LookAt therefore has to
  // differ from its CameraPosition.
  const glm::vec3 f = glm::normalize(i_Direction);
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  // Within about 0.8 degrees of vertical the cross product with world up nearly vanishes, so +Z
  // stands in as the up vector.
  if (std::abs(glm::dot(f, up)) > 0.9999f) up = {0.0f, 0.0f, 1.0f};
  const glm::vec3 r = glm::normalize(glm::cross(up, f));
  return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}

void SetLayerRecursively(engine::Transform& i_Root, int i_Layer) {
  i_Root.GetGameObject().SetLayer(i_Layer);
  for (size_t i = 0; i < i_Root.ChildCount(); ++i) SetLayerRecursively(*i_Root.GetChild(i), i_Layer);
}
}  // namespace

bool ItemThumbnailCamera::DrawsPictures() const {
  engine::RenderSystem* render = GetGameObject().GetWorld().GetSystem<engine::RenderSystem>();
  return render && !render->Backend().IsNull();
}

engine::SpritePtr ItemThumbnailCamera::SpriteFor(const ItemData& i_Item) {
  if (!m_ModelBuilder) return nullptr;
  // The entry is made even in a world that draws nothing. Its Looks then stay empty, so it does
  // not turn stale and later calls return the same sprite.
  auto [it, added] = m_Pictures.try_emplace(i_Item.Identifier());
  Picture& picture = it->second;
  if (added) {
    picture.Texture = engine::RenderTexture::Create(TextureSize, TextureSize, 4);
    picture.Texture->Name = "Thumbnail " + it->first;
    picture.Sprite = engine::Sprite::FromTexture(picture.Texture);
    Shoot(i_Item, picture);
  } else if (IsStale(i_Item)) {
    Shoot(i_Item, picture);
  }
  return picture.Sprite;
}

// A material that no longer exists counts as unchanged, so its picture is kept.
bool ItemThumbnailCamera::MaterialLook::Changed() const {
  const std::shared_ptr<engine::Material> material = Material.lock();
  return material && (material->Color != Color || material->EmissionColor != EmissionColor);
}

bool ItemThumbnailCamera::IsStale(const ItemData& i_Item) const {
  const auto it = m_Pictures.find(i_Item.Identifier());
  if (it == m_Pictures.end()) return false;
  return std::any_of(it->second.Looks.begin(), it->second.Looks.end(),
                     [](const MaterialLook& i_Look) { return i_Look.Changed(); });
}

const std::shared_ptr<engine::RenderTexture>* ItemThumbnailCamera::TextureOf(const ItemData& i_Item) const {
  const auto it = m_Pictures.find(i_Item.Identifier());
  return it == m_Pictures.end() ? nullptr : &it->second.Texture;
}

void ItemThumbnailCamera::Redraw(const ItemData& i_Item) {
  const auto it = m_Pictures.find(i_Item.Identifier());
  // An item without a picture needs no redraw: its first SpriteFor takes the shot.
  if (it == m_Pictures.end()) return;
  Shoot(i_Item, it->second);
}

// Goes through SpriteFor, so stale pictures are taken again as well; null entries are skipped.
void ItemThumbnailCamera::Prepare(const std::vector<const ItemData*>& i_Items) {
  for (const ItemData* item : i_Items)
    if (item) SpriteFor(*item);
}

void ItemThumbnailCamera::Shoot(const ItemData& i_Item, Picture& io_Picture) {
  if (!DrawsPictures()) return;
  // A shot of the same picture still waiting is replaced, not drawn as well.
  std::erase_if(m_Shots, [&](Shot& i_Shot) {
    // The texture identifies the picture, since each one keeps its own texture through redraws.
    if (i_Shot.Texture != io_Picture.Texture) return false;
    if (engine::GameObject* root = i_Shot.Root.Get()) engine::GameObject::Destroy(root);
    return true;
  });
  const ThumbnailFraming& framing = i_Item.ItemType == eItemType::Weapon ? WeaponFraming : SkinFraming;
  // Shots cycle through 64 places: with the default spacing slot 1 stands at x = 40 and slot 63 at
  // x = 2520, and the 65th shot is back at x = 0.
  const glm::vec3 origin = StudioOrigin + glm::vec3(ShotSpacing * static_cast<float>(m_NextSlot++ % 64), 0.f, 0.f);

  engine::World& world = GetGameObject().GetWorld();
  // Model, camera and layers are all set up inside this batch. An early return added below must
  // still reach EndActivationBatch.
  world.BeginActivationBatch();
  engine::GameObject* root = engine::GameObject::Create("ThumbnailShot " + i_Item.Identifier(), &GetTransform());
  root->GetTransform().SetPosition(origin);
  engine::GameObject* model = m_ModelBuilder(i_Item, &root->GetTransform());
  // The builder may return null; the shot is then still queued, with an empty stage.
  if (model) model->GetTransform().SetLocalEulerAngles(framing.ModelEulerAngles);
  // Rebuilt for each shot: colours left from the last one would keep the picture stale and have it
  // drawn again at every SpriteFor.
  io_Picture.Looks.clear();
  std::vector<engine::MeshRenderer*> renderers;
  root->GetComponentsInChildren(renderers, true);
  for (const engine::MeshRenderer* renderer : renderers) {
    for (const std::shared_ptr<engine::Material>& material : renderer->SharedMaterials()) {
      if (!material) continue;
      // Renderers can share a material; it is recorded once.
      const bool known = std::any_of(io_Picture.Looks.begin(), io_Picture.Looks.end(), [&](const MaterialLook& i_Look) {
        return i_Look.Material.lock() == material;
      });
      if (!known) io_Picture.Looks.push_back({material, material->Color, material->EmissionColor});
    }
  }

  engine::GameObject* cameraObject = engine::GameObject::Create("Camera", &root->GetTransform());
  cameraObject->GetTransform().SetLocalPosition(framing.CameraPosition);
  // Cameras look along +Z: turn +Z toward the point to frame.
  cameraObject->GetTransform().SetLocalRotation(LookRotation(framing.LookAt - framing.CameraPosition));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->TargetTexture = io_Picture.Texture;
  camera->ClearFlags = engine::eCameraClearFlags::SolidColor;
  // Alpha 0 leaves the area around the model transparent, so the slot's rarity background shows
  // through.
  camera->BackgroundColor = {0.f, 0.f, 0.f, 0.f};
  camera->FieldOfView = framing.FieldOfView;
  camera->NearClipPlane = 0.1f;
  // Half the spacing, 20 m by default, so the view ends before the neighbouring shot 40 m away.
  camera->FarClipPlane = ShotSpacing * 0.5f;
  // The mask keeps the shift within 32 bits; layer 30 gives the single bit 1 << 30.
  camera->CullingMask = 1u << (Layer & 31);
  // The sun's shadows on a lone model this small do not show (the pictures are the same to the
  // eye), while their pass and the taps on every sample cost most of a shot's drawing.
  camera->Shadows = false;
  // Runs after the model and camera are attached, because it reaches just the children present at
  // that moment.
  SetLayerRecursively(root->GetTransform(), Layer);
  world.EndActivationBatch();
  // The counter is stored as it stands: if a redrawn texture has 5 rendered frames, the shot waits
  // until the count is no longer 5.
  m_Shots.push_back({io_Picture.Texture, root, camera, io_Picture.Texture->RenderedFrames});
  ++m_ShotsTaken;
}

void ItemThumbnailCamera::LateUpdate() { ClearDrawnShots(); }

void ItemThumbnailCamera::DrawPendingShots() {
  // Only the shots' own cameras, now: a picture needs neither the screen's cameras nor a frame.
  std::vector<engine::Camera*> cameras;
  for (Shot& shot : m_Shots) {
    engine::Camera* camera = shot.Camera.Get();
    // Leaves out shots that are already drawn, have lost their objects or have an inactive camera.
    if (shot.Root.Get() && camera && camera->IsActiveAndEnabled() && shot.Texture->RenderedFrames == shot.RenderedBefore)
      cameras.push_back(camera);
  }
  engine::World& world = GetGameObject().GetWorld();
  if (engine::RenderSystem* render = world.GetSystem<engine::RenderSystem>()) render->RenderCameras(world, cameras);
  // Without a render system nothing was drawn, and the waiting shots stay queued.
  ClearDrawnShots();
}

void ItemThumbnailCamera::ClearDrawnShots() {
  // A shot whose picture has been drawn since it was set up goes, camera and model.
  std::erase_if(m_Shots, [](Shot& i_Shot) {
    engine::GameObject* root = i_Shot.Root.Get();
    // A shot whose root is already gone is dropped even if it was not drawn, as nothing is left to
    // render it.
    if (root && i_Shot.Texture->RenderedFrames == i_Shot.RenderedBefore) return false;
    if (root) engine::GameObject::Destroy(root);
    return true;
  });
}

void ItemThumbnailCamera::OnDestroy() {
  // Drops the records alone; the shot roots are children of this object's transform.
  m_Shots.clear();
  Singleton::OnDestroy();
}

}  // namespace ZandorSDKSlim::Shop

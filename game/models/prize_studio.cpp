/*
 * Films small 3D scenes into textures and returns them as sprites: still prize pictures, a turning
 * stand of skins and vehicles, and a shower of coins. Each scene takes the next spot in a row far
 * below the arena and has its own camera and render texture. A still switches its spot off once a
 * frame is drawn, while the stand and shower cameras start off and follow the LiveCamera that is
 * given them. With drawing turned off the sprites are still returned, but the stills and the stand
 * build no scene.
 */
#include "game/models/prize_studio.h"

#include "game/models/bike_builder.h"
#include "game/models/deferred_item_model.h"
#include "game/models/model_kit.h"
#include "game/models/skin_builder.h"
#include "game/models/spinner.h"

#include "sdk/shop/item_selector.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace prize_studio {
namespace {

namespace Shop = ZandorSDKSlim::Shop;
using ZandorSDKSlim::Assets::SlotMachine::eSlotMachinePrizeType;
using ZandorSDKSlim::Assets::SlotMachine::PrizeData;

// Far below the arena and its camera's reach; shots stand 60 m apart.
constexpr glm::vec3 k_Origin{0.f, -3000.f, 0.f};
// Twice the cameras' 30 m far plane, so a neighbouring spot stays out of the shot.
constexpr float k_SpotSpacing = 60.f;
constexpr int k_PictureTexture = 256;  // unit: pixels
constexpr int k_LiveTexture = 512;

const glm::vec4 k_Gold = models::Hex(0xFFC83A);
const glm::vec4 k_GoldDeep = models::Hex(0xE09A10);

std::shared_ptr<engine::Material> GoldMaterial() {
  return models::SharedMaterial(models::MaterialLook{k_Gold, 0.8f, 0.6f, glm::vec3(0.45f, 0.30f, 0.02f)});
}

std::shared_ptr<engine::Mesh> CoinMesh() {
  return models::SharedMesh("prize_coin", [] { return engine::MakeCylinder(0.42f, 0.09f, 28); });
}

// A stack of i_Count coins at i_At, each a little off the one below.
void CoinStack(engine::Transform& i_Parent, const glm::vec3& i_At, int i_Count) {
  for (int i = 0; i < i_Count; ++i) {
    // Fixed by the index, so a stack looks the same each time: coin 0 has no offset, coin 1 about
    // 0.026. The rise of 0.1 leaves a gap of 0.01 between coins 0.09 thick.
    const float wobble = std::sin(static_cast<float>(i) * 2.3f) * 0.035f;
    models::AddPart("Coin", i_Parent, CoinMesh(), GoldMaterial(), i_At + glm::vec3(wobble, 0.1f * i, -wobble),
                    {0.f, i * 17.f, 0.f});
  }
}

// The tallest stack has the lowest Z: PrizePicture turns coin models by 180 degrees, which puts
// that stack farthest from the camera and the loose coin nearest.
void BuildCoinStacks(engine::Transform& i_Parent) {
  CoinStack(i_Parent, {-0.5f, 0.f, 0.15f}, 5);
  CoinStack(i_Parent, {0.45f, 0.f, 0.2f}, 7);
  CoinStack(i_Parent, {0.f, 0.f, -0.35f}, 10);
  models::AddPart("Loose", i_Parent, CoinMesh(), GoldMaterial(), {0.1f, 0.25f, 0.6f}, {70.f, 0.f, 20.f});
}

void BuildCoinBag(engine::Transform& i_Parent) {
  const auto sack = models::SharedMaterial(models::Hex(0xB9783F), 0.2f);
  const auto rope = models::SharedMaterial(models::Hex(0x6B3E1C), 0.2f);
  models::AddPart("Sack", i_Parent, models::SharedMesh("prize_sack", [] { return engine::MakeSphere(0.7f, 24, 16); }),
                  sack, {0.f, 0.62f, 0.f}, {}, {1.f, 0.92f, 1.f});
  models::AddPart("Neck", i_Parent, models::SharedMesh("prize_neck", [] { return engine::MakeCylinder(0.22f, 0.35f, 16); }),
                  sack, {0.f, 1.35f, 0.f});
  models::AddPart("Rope", i_Parent, models::SharedMesh("prize_rope", [] { return models::MakeTorus(0.24f, 0.06f); }), rope,
                  {0.f, 1.28f, 0.f});
  // The mark on its front.
  models::AddPart("Mark", i_Parent, CoinMesh(), GoldMaterial(), {0.f, 0.7f, -0.66f}, {90.f, 0.f, 0.f}, {0.8f, 1.f, 0.8f});
  CoinStack(i_Parent, {-0.75f, 0.f, -0.45f}, 3);
  CoinStack(i_Parent, {0.8f, 0.f, -0.3f}, 2);
}

void BuildChest(engine::Transform& i_Parent) {
  const auto wood = models::SharedMaterial(models::Hex(0x8A4B22), 0.3f);
  const auto band = models::SharedMaterial(models::MaterialLook{k_GoldDeep, 0.7f, 0.8f});
  const auto box = models::SharedMesh("prize_chest", [] { return engine::MakeBox({1.6f, 0.8f, 1.0f}); });
  models::AddPart("Body", i_Parent, box, wood, {0.f, 0.4f, 0.f});
  // Larger than the body by 0.06 in width and depth, so the band stands out 0.03 on each side and
  // its faces do not flicker against the wood.
  models::AddPart("Band", i_Parent, models::SharedMesh("prize_band", [] { return engine::MakeBox({1.66f, 0.14f, 1.06f}); }),
                  band, {0.f, 0.74f, 0.f});
  models::AddPart("Lock", i_Parent, models::SharedMesh("prize_lock", [] { return engine::MakeBox({0.22f, 0.28f, 0.08f}); }),
                  band, {0.f, 0.55f, -0.53f});
  // Gold heaped above the rim.
  const auto heap = models::SharedMesh("prize_heap", [] { return engine::MakeSphere(0.5f, 20, 12); });
  // Scaled to half extents of 0.75, 0.275 and 0.45, the heap stays within the 1.6 by 1.0 body, and
  // its top at 1.095 shows above the body's 0.8.
  models::AddPart("Heap", i_Parent, heap, GoldMaterial(), {0.f, 0.82f, 0.f}, {}, {1.5f, 0.55f, 0.9f});
  models::AddPart("CoinA", i_Parent, CoinMesh(), GoldMaterial(), {-0.35f, 1.05f, -0.2f}, {60.f, 20.f, 0.f});
  models::AddPart("CoinB", i_Parent, CoinMesh(), GoldMaterial(), {0.4f, 1.0f, -0.25f}, {-50.f, 0.f, 30.f});
}

void BuildSeven(engine::Transform& i_Parent) {
  const auto red = models::SharedMaterial(models::MaterialLook{models::Hex(0xE8283A), 0.6f, 0.1f});
  const auto bar = models::SharedMesh("prize_seven_bar", [] { return engine::MakeBox({1.3f, 0.34f, 0.34f}); });
  const auto stem = models::SharedMesh("prize_seven_stem", [] { return engine::MakeBox({0.36f, 1.55f, 0.34f}); });
  models::AddPart("Top", i_Parent, bar, red, {0.f, 1.55f, 0.f});
  models::AddPart("Stem", i_Parent, stem, red, {0.12f, 0.75f, 0.f}, {0.f, 0.f, -24.f});
  CoinStack(i_Parent, {-0.55f, 0.f, -0.4f}, 3);
}

// The catalogue's most precious item of a type (the last of its list), or null.
const Shop::ItemData* Showpiece(Shop::eItemType i_Type) {
  Shop::ShopData* data = Shop::ShopManager::ShopsData();
  if (!data) return nullptr;
  const std::vector<Shop::ItemData*> items = data->ShopItems.GetItemList(i_Type);
  return items.empty() ? nullptr : items.back();
}

// Looks at a model: its height, and the height of what the camera aims at. unit: m.
struct Framing {
  glm::vec3 Camera;
  float Pitch;
  float FieldOfView;
};

// Position and pitch work together: for a skin the view line drops 3.4 * tan(10 degrees) = 0.6 on
// its way and meets the model's axis at 0.9; for a weapon it drops 2.34 and meets it at 0.26.
// Changing one value moves that point.
Framing FramingFor(eSlotMachinePrizeType i_Type) {
  switch (i_Type) {
    case eSlotMachinePrizeType::Skin: return {{0.f, 1.5f, -3.4f}, 10.f, 30.f};
    case eSlotMachinePrizeType::Weapon: return {{0.f, 2.6f, -4.8f}, 26.f, 34.f};
    case eSlotMachinePrizeType::Coin: break;
  }
  return {{0.f, 2.2f, -4.4f}, 18.f, 32.f};
}

// A picture that never changes is filmed once: its spot goes dark after the first frame drawn.
class FilmOnce : public engine::Component {
 public:
  std::shared_ptr<engine::RenderTexture> Texture;
  void LateUpdate() override {
    // The component sits on the spot itself, so switching its object off covers the model and the
    // camera together. The texture keeps the picture.
    if (Texture && Texture->RenderedFrames > 0) GetGameObject().SetActive(false);
  }
};

}  // namespace

// Turns the camera on along with this component. Clearing the other selector keeps a skin and a
// vehicle from standing on the pedestal together; both refs are tested, so either may be empty.
void LiveCamera::OnEnable() {
  if (engine::GameObject* camera = CameraObject.Get()) camera->SetActive(true);
  if (Shop::ItemSelector* other = Hide.Get()) other->SelectItem(-1);
}

void LiveCamera::OnDisable() {
  if (engine::GameObject* camera = CameraObject.Get()) camera->SetActive(false);
}

Studio::Studio(engine::Transform* i_Parent, bool i_Draws) : m_Draws(i_Draws) {
  engine::GameObject* root = engine::GameObject::Create("SlotMachineStudio", i_Parent);
  // A world position, so the studio lands at k_Origin wherever i_Parent stands at that moment.
  root->GetTransform().SetPosition(k_Origin);
  m_Root = &root->GetTransform();
}

// The counter is not wound back when a spot is switched off, so places are not reused: with
// m_Spots at 2 the new spot stands at x = 120.
engine::Transform& Studio::NextSpot(const char* i_Name) {
  engine::GameObject* spot = engine::GameObject::Create(i_Name, m_Root.Get());
  spot->GetTransform().SetLocalPosition({k_SpotSpacing * static_cast<float>(m_Spots++), 0.f, 0.f});
  return spot->GetTransform();
}

// Returns the camera switched on; callers with a live picture switch it off themselves. The clip
// planes expect the scene to lie between 0.2 and 30 m away.
engine::GameObject* Studio::AddCamera(engine::Transform& i_Spot, const std::shared_ptr<engine::RenderTexture>& i_Target,
                                      const glm::vec3& i_Position, float i_Pitch, float i_FieldOfView) {
  engine::GameObject* object = engine::GameObject::Create("Camera", &i_Spot);
  object->GetTransform().SetLocalPosition(i_Position);
  object->GetTransform().SetLocalEulerAngles({i_Pitch, 0.f, 0.f});
  auto* camera = object->AddComponent<engine::Camera>();
  camera->TargetTexture = i_Target;
  camera->ClearFlags = engine::eCameraClearFlags::SolidColor;
  // Alpha 0 leaves the picture transparent wherever no model is drawn.
  camera->BackgroundColor = {0.f, 0.f, 0.f, 0.f};
  camera->FieldOfView = i_FieldOfView;
  camera->NearClipPlane = 0.2f;
  camera->FarClipPlane = 30.f;
  camera->Depth = -10.f;
  return object;
}

engine::SpritePtr Studio::PrizePicture(const PrizeData& i_Prize, float i_Size) {
  auto texture = engine::RenderTexture::Create(k_PictureTexture, k_PictureTexture);
  auto sprite = engine::Sprite::FromTexture(texture);
  sprite->NativeSize = glm::vec2(i_Size);
  // Returning here still gives a sprite of the requested size, so a layout does not depend on
  // whether anything is drawn.
  if (!m_Draws) return sprite;

  engine::Transform& spot = NextSpot(("Prize " + i_Prize.Name).c_str());
  engine::GameObject* model = engine::GameObject::Create("Model", &spot);
  engine::Transform& t = model->GetTransform();
  // Turned to show its best side to a camera standing on its -Z side.
  t.SetLocalEulerAngles({0.f, 200.f, 0.f});
  // Stays null without a catalogue or an item of the type; the spot is then filmed empty.
  const Shop::ItemData* item = nullptr;
  switch (i_Prize.PrizeType) {
    case eSlotMachinePrizeType::Skin:
      item = Showpiece(Shop::eItemType::Skin);
      if (item) BuildSkinModel(static_cast<const Shop::Skin&>(*item), &t);
      break;
    case eSlotMachinePrizeType::Weapon:
      item = Showpiece(Shop::eItemType::Weapon);
      t.SetLocalEulerAngles({0.f, 215.f, 0.f});
      if (item) BuildBikeModel(static_cast<const Shop::Weapon&>(*item), &t);
      break;
    case eSlotMachinePrizeType::Coin:
      t.SetLocalEulerAngles({0.f, 180.f, 0.f});
      // The name picks the shape, case-sensitively and in this order: "Bag of Sevens" would give
      // the bag, and a name with none of the three words gives the stacks.
      if (i_Prize.Name.find("Bag") != std::string::npos) BuildCoinBag(t);
      else if (i_Prize.Name.find("Chest") != std::string::npos) BuildChest(t);
      else if (i_Prize.Name.find("Seven") != std::string::npos) BuildSeven(t);
      else BuildCoinStacks(t);
      break;
  }
  const Framing framing = FramingFor(i_Prize.PrizeType);
  AddCamera(spot, texture, framing.Camera, framing.Pitch, framing.FieldOfView);
  // Must be the texture the camera above draws into, since FilmOnce waits for its frame count to
  // leave zero.
  spot.GetGameObject().AddComponent<FilmOnce>()->Texture = texture;
  return sprite;
}

// Builds one selector per item type under a common turntable. Without drawing only the picture is
// filled in, so callers must expect the selectors and the camera to be left at their defaults.
Stand Studio::BuildStand() {
  Stand stand;
  auto texture = engine::RenderTexture::Create(k_LiveTexture, k_LiveTexture);
  stand.Picture = engine::Sprite::FromTexture(texture);
  if (!m_Draws) return stand;
  engine::Transform& spot = NextSpot("Stand");
  const auto top = models::SharedMaterial(models::MaterialLook{models::Hex(0xFFD34D), 0.7f, 0.6f});
  const auto side = models::SharedMaterial(models::Hex(0x6C3FD1), 0.4f);
  models::AddPart("Pedestal", spot, models::SharedMesh("prize_pedestal", [] { return engine::MakeCylinder(1.3f, 0.5f, 40); }),
                  side, {0.f, -0.25f, 0.f});
  models::AddPart("PedestalTop", spot, models::SharedMesh("prize_pedestal_top", [] { return engine::MakeCylinder(1.35f, 0.08f, 40); }),
                  top, {0.f, 0.02f, 0.f});
  // The models turn on the pedestal.
  engine::GameObject* turntable = engine::GameObject::Create("Turntable", &spot);
  // One full turn takes 360 / 40 = 9 seconds. Both holders hang below this object, so a single
  // spinner turns skins and vehicles alike.
  turntable->AddComponent<Spinner>()->DegreesPerSecond = 40.f;

  std::vector<Shop::Skin> skins;
  std::vector<Shop::Weapon> weapons;
  if (Shop::ShopData* data = Shop::ShopManager::ShopsData()) {
    skins = data->ShopItems.SkinList;
    weapons = data->ShopItems.WeaponList;
  }
  engine::GameObject* skinHolder = engine::GameObject::Create("Skins", &turntable->GetTransform());
  auto* skinSelector = skinHolder->AddComponent<Shop::ItemSelector>();
  skinSelector->SetItemType(Shop::eItemType::Skin);
  std::vector<engine::Ref<Shop::ItemModel>> skinModels;
  for (const Shop::Skin& skin : skins)
    skinModels.emplace_back(BuildDeferredSkinModel(skin, &skinHolder->GetTransform())->GetComponent<Shop::ItemModel>());
  skinSelector->SetItemList(std::move(skinModels));
  // -1 is no index into the list, so the stand starts with no skin picked; the vehicles do
  // likewise.
  skinSelector->SelectItem(-1);
  engine::GameObject* bikeHolder = engine::GameObject::Create("Vehicles", &turntable->GetTransform());
  auto* bikeSelector = bikeHolder->AddComponent<Shop::ItemSelector>();
  bikeSelector->SetItemType(Shop::eItemType::Weapon);
  std::vector<engine::Ref<Shop::ItemModel>> bikeModels;
  for (const Shop::Weapon& weapon : weapons)
    bikeModels.emplace_back(BuildDeferredBikeModel(weapon, &bikeHolder->GetTransform())->GetComponent<Shop::ItemModel>());
  bikeSelector->SetItemList(std::move(bikeModels));
  bikeSelector->SelectItem(-1);
  stand.Skins = skinSelector;
  stand.Bikes = bikeSelector;
  engine::GameObject* camera = AddCamera(spot, texture, {0.f, 2.4f, -5.6f}, 14.f, 34.f);
  // Off until a LiveCamera holding it is enabled, which saves drawing the stand while nobody looks
  // at it.
  camera->SetActive(false);
  stand.CameraObject = camera;
  return stand;
}

// Unlike the stand, this makes its spot, parent and coin maker even without drawing, so coins
// still fall as physics bodies; only the mesh and the camera are left out.
CoinShower Studio::BuildCoinShower() {
  CoinShower shower;
  auto texture = engine::RenderTexture::Create(k_LiveTexture, k_LiveTexture);
  shower.Picture = engine::Sprite::FromTexture(texture);
  engine::Transform& spot = NextSpot("CoinShower");
  engine::GameObject* parent = engine::GameObject::Create("Coins", &spot);
  // Above the picture: 9 m from the camera the view reaches 9 * tan(20 degrees) = 3.3 m over its
  // centre, so coins starting at 4.5 enter from the top edge.
  parent->GetTransform().SetLocalPosition({0.f, 4.5f, 0.f});
  shower.Parent = &parent->GetTransform();
  // Copied so that the lambda does not capture this and can still be called after the Studio is
  // gone.
  const bool draws = m_Draws;
  shower.Coin = [draws](engine::Transform* i_Parent) {
    engine::GameObject* coin = engine::GameObject::Create("Coin3D", i_Parent);
    if (draws) coin->AddComponent<engine::MeshRenderer>(CoinMesh(), GoldMaterial());
    // Keep in step with the numbers in CoinMesh: 0.84 is twice its 0.42, and 0.09 is its
    // thickness.
    coin->AddComponent<engine::BoxCollider>()->SetSize({0.84f, 0.09f, 0.84f});
    auto* body = coin->AddComponent<engine::Rigidbody>();
    body->SetMass(0.05f);
    // Falls like a coin in air, slow enough to be watched, and tumbles.
    body->SetDrag(1.2f);
    body->SetAngularVelocity({3.f, 1.f, 2.f});
    return coin;
  };
  if (m_Draws) {
    engine::GameObject* camera = AddCamera(spot, texture, {0.f, 0.f, -9.f}, 0.f, 40.f);
    camera->SetActive(false);
    shower.CameraObject = camera;
  }
  return shower;
}

}  // namespace prize_studio

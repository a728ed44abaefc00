/*
 * Builds the skin and saw shops in code: a canvas per item type, a 3D stand whose camera renders
 * into a texture shown on that canvas, and one studio for thumbnails. BuildShopScreens creates
 * everything inside an activation batch, then adds the manager and the component that blanks the
 * arena's camera. The layout rests on the constants below, from which the grid, the tabs and the
 * stand derive their positions. Widgets are wired by writing into the shop components' fields, and
 * taps reach those components through checked references. The canvases and stands are left
 * inactive.
 */
#include "game/ui/shop_screens.h"

#include "game/ui/safe_area.h"
#include "game/ui/ui_kit.h"
#include "game/ui/ui_manager.h"

#include "game/models/bike_builder.h"
#include "game/models/model_kit.h"
#include "game/models/skin_builder.h"

#include "sdk/shop/display_item_3d.h"
#include "sdk/shop/item_selector.h"
#include "sdk/shop/item_thumbnail.h"
#include "sdk/shop/item_thumbnail_camera.h"
#include "sdk/shop/money_display.h"
#include "sdk/shop/rarity_tab.h"
#include "sdk/shop/shop_buttons.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/shop/shop_screen.h"
#include "sdk/ui/extended_button.h"
#include "sdk/ui/simple_rotator.h"
#include "sdk/ui/tweenable_money_bill.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <cmath>
#include <string>

namespace {

using namespace ui_kit;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::Text;
using engine::Transform;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using ZandorSDKSlim::UI::ExtendedButton;
namespace Shop = ZandorSDKSlim::Shop;

// ---- Layout (canvas units on the 1080 × 1920 reference) ---------------------------------------
constexpr int k_SortingOrder = 40;  // above the top bar: the screen has its own money display
// BuildGrid centres the columns on the middle one of three, so this count and the 1.f in its slot
// position belong together.
constexpr int k_GridColumns = 3;
constexpr int k_GridRows = 2;
constexpr float k_SlotSize = 300.f;
constexpr float k_SlotGap = 30.f;
constexpr float k_ButtonRowY = 170.f;  // from the bottom
constexpr float k_GridBottom = 300.f;
constexpr float k_TabsHeight = 112.f;
// The stand begins 12 units below the header. This is its place without a safe-area band; the
// follower adds the band on top.
constexpr float k_StandTop = k_SafeTop + k_TopBarHeight + 12.f;  // from the top
constexpr int k_StandTexture = 768;  // pixels, square

// ---- The 3D side ------------------------------------------------------------------------------
// The stands and the thumbnail studio stand far below the arena, each on a render layer no
// other camera draws.
constexpr int k_StandLayer = 28;
// Layers are bit positions in a 32-bit culling mask, so they must stay below 32. The stands and
// the thumbnails use different ones so that neither camera picks up the other's models.
constexpr int k_ThumbnailLayer = 30;
constexpr vec3 k_StandOrigin{0.f, -1000.f, 0.f};
// Multiplied by the item type's number to place the stands side by side. It is well beyond the
// stand camera's far plane of 40, so one stand never shows behind another.
constexpr float k_StandSpacing = 100.f;

// Builds a rotation whose z axis points along i_Direction, with x as the right and y as the up
// vector. For (0, 0, 1) the right is (1, 0, 0) and the up (0, 1, 0), which is no rotation at all.
// The direction must be neither zero nor vertical, since a normalisation would then divide by
// zero.
glm::quat LookRotation(const vec3& i_Direction) {
  const vec3 f = glm::normalize(i_Direction);
  const vec3 r = glm::normalize(glm::cross(vec3(0.f, 1.f, 0.f), f));
  return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}

// The braces fill ThumbnailFraming by position, here and in WeaponFraming. Reordering fields of
// the same type would still compile and change the pictures.
Shop::ThumbnailFraming SkinFraming() {
  return {{0.f, 1.3f, 5.1f}, {0.f, 1.05f, 0.f}, 28.f, {0.f, 18.f, 0.f}};
}
Shop::ThumbnailFraming WeaponFraming() {
  return {{3.1f, 2.6f, 3.9f}, {0.f, 0.35f, 0.45f}, 33.f, {0.f, 0.f, 0.f}};
}

// Shared by the stands, which ask for the deferred variant, and the thumbnail studio, which asks
// for the immediate one.
GameObject* BuildItemModel(const Shop::ItemData& i_Item, Transform* i_Parent, bool i_Deferred) {
  if (i_Item.ItemType == Shop::eItemType::Weapon) {
    const auto& weapon = static_cast<const Shop::Weapon&>(i_Item);
    return i_Deferred ? BuildDeferredBikeModel(weapon, i_Parent) : BuildBikeModel(weapon, i_Parent);
  }
  // Whatever is not a Weapon is cast to Skin unchecked, so a third item type would need its own
  // branch before this line.
  const auto& skin = static_cast<const Shop::Skin&>(i_Item);
  return i_Deferred ? BuildDeferredSkinModel(skin, i_Parent) : BuildSkinModel(skin, i_Parent);
}

// The stand of one shop: a podium under an item selector of every model of the type, and a
// camera drawing them into i_Target. Inactive until the screen opens.
Shop::DisplayItem3D* BuildStand(Shop::eItemType i_Type, Transform* i_Parent, Transform* i_Screen,
                                std::shared_ptr<engine::RenderTexture> i_Target) {
  const float index = static_cast<float>(static_cast<int>(i_Type));
  GameObject* studio = GameObject::Create(std::string(Shop::ToString(i_Type)) + "Stand", i_Parent);
  studio->GetTransform().SetPosition(k_StandOrigin + vec3(k_StandSpacing * index, 0.f, 0.f));
  studio->SetLayer(k_StandLayer);

  GameObject* podium = GameObject::Create("Podium", &studio->GetTransform());
  // Both stands ask for the mesh under the same key, so a different shape needs a different key.
  podium->AddComponent<engine::MeshRenderer>(
      models::SharedMesh("ShopPodium", [] { return engine::MakeCylinder(1.25f, 0.24f, 48); }),
      models::SharedMaterial(models::Hex(0x3A4A8C), 0.55f));
  // The cylinder is 0.24 high about its centre. Lowering it by 0.12 puts its top at y = 0, the
  // height the models stand on.
  podium->GetTransform().SetLocalPosition({0.f, -0.12f, 0.f});
  podium->SetLayer(k_StandLayer);
  GameObject* rim = GameObject::Create("Rim", &studio->GetTransform());
  rim->AddComponent<engine::MeshRenderer>(
      models::SharedMesh("ShopPodiumRim", [] { return engine::MakeCylinder(1.36f, 0.1f, 48); }),
      models::SharedMaterial(models::Hex(0xF2C12E), 0.7f));
  // The rim's 0.1 height centred at -0.29 spans -0.34 to -0.24, so it touches the underside of the
  // podium and shows as a wider golden edge.
  rim->GetTransform().SetLocalPosition({0.f, -0.29f, 0.f});
  rim->SetLayer(k_StandLayer);

  GameObject* turntable = GameObject::Create("Models", &studio->GetTransform());
  turntable->SetLayer(k_StandLayer);
  auto* selector = turntable->AddComponent<Shop::ItemSelector>();
  selector->SetItemType(i_Type);
  std::vector<engine::Ref<Shop::ItemModel>> models;
  // Without shop data the loop is skipped and the selector receives an empty list.
  if (Shop::ShopData* data = Shop::ShopManager::ShopsData()) {
    for (Shop::ItemData* item : data->ShopItems.GetItemList(i_Type)) {
      GameObject* model = BuildItemModel(*item, &turntable->GetTransform(), true);
      // A model that could not be built still takes up a place as null. This keeps the positions
      // in the list equal to those of the item list.
      models.push_back(model ? model->GetComponent<Shop::ItemModel>() : nullptr);
    }
  }
  selector->SetItemList(std::move(models));
  if (i_Type == Shop::eItemType::Weapon) {
    // Vehicles turn slowly on the podium; skins dance.
    auto* spin = turntable->AddComponent<ZandorSDKSlim::Animation::SimpleRotatorV2>();
    spin->Speed = 35.f;
    spin->RotationVector = {0.f, 1.f, 0.f};
    turntable->GetTransform().SetLocalEulerAngles({0.f, 30.f, 0.f});
  }

  const bool weapon = i_Type == Shop::eItemType::Weapon;
  // Eye and target are local to the studio, which is not rotated, so their difference can serve as
  // a local direction. The weapon camera stands higher and further back than the one for skins.
  const vec3 eye = weapon ? vec3(0.f, 3.2f, 7.6f) : vec3(0.f, 1.6f, 5.8f);
  const vec3 look = weapon ? vec3(0.f, 0.35f, 0.f) : vec3(0.f, 0.85f, 0.f);
  GameObject* cameraObject = GameObject::Create("StandCamera", &studio->GetTransform());
  cameraObject->GetTransform().SetLocalPosition(eye);
  cameraObject->GetTransform().SetLocalRotation(LookRotation(look - eye));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  // The caller keeps its own share of the texture for the picture on the canvas; this one is no
  // longer needed here and is handed on.
  camera->TargetTexture = std::move(i_Target);
  camera->ClearFlags = engine::eCameraClearFlags::SolidColor;
  // The clear colour has zero alpha, so the backdrop and the glow of the shop canvas show around
  // the model.
  camera->BackgroundColor = {0.f, 0.f, 0.f, 0.f};
  camera->FieldOfView = 30.f;
  camera->NearClipPlane = 0.2f;
  camera->FarClipPlane = 40.f;
  camera->CullingMask = 1u << k_StandLayer;
  studio->SetActive(false);

  // The component goes on the screen's object because the studio has just been switched off, and a
  // component on it would be inactive too.
  auto* stand = i_Screen->GetGameObject().AddComponent<Shop::DisplayItem3D>();
  stand->m_ItemSelector = selector;
  stand->m_Studio = studio;
  return stand;
}

// A shop screen covers the whole phone: while one is open the arena's camera draws nothing but
// its sky, so the stand and the thumbnails have the frame to themselves.
class ArenaHiddenByShop : public engine::Component {
 public:
  void OnEnable() override {
    m_Changed = engine::ScopedConnection(Shop::ShopManager::ShopOpendOrClosed, [this] { Follow(); });
  }
  void OnDisable() override {
    // Disconnecting comes first so that no later notice can hide the camera again after its mask
    // has been given back.
    m_Changed.Disconnect();
    Restore();
  }

 private:
  // Looks at the screens' actual state instead of counting openings and closings, so repeated or
  // reordered notices cannot upset the result. Without a manager no shop counts as open.
  static bool AnyShopOpen() {
    if (Shop::ShopManager::IsInstanceNull()) return false;
    for (const auto& [type, screen] : Shop::ShopManager::Instance()->ShopList)
      if (screen && screen->GetGameObject().ActiveInHierarchy()) return true;
    return false;
  }
  void Follow() {
    if (!AnyShopOpen()) {
      Restore();
      return;
    }
    engine::Camera* arena = engine::Camera::Main();
    // If this camera is already hidden, going on would store its mask of 0 as the one to restore,
    // and the arena would stay blank. Without a main camera there is nothing to hide.
    if (!arena || m_Hidden.Get() == arena) return;
    // Only one camera and one mask are remembered. If the main camera changed while a shop was
    // open, the former one gets its mask back before the new one takes its place.
    Restore();
    m_Hidden = arena;
    m_Mask = arena->CullingMask;
    arena->CullingMask = 0;
  }
  // May be called at any time: clearing m_Hidden turns a second call into a no-op, and a camera
  // that is gone is skipped.
  void Restore() {
    if (engine::Camera* arena = m_Hidden.Get()) arena->CullingMask = m_Mask;
    m_Hidden = nullptr;
  }

  engine::ScopedConnection m_Changed;
  engine::Ref<engine::Camera> m_Hidden;
  // Read only while m_Hidden is set, and Follow sets the two together, so the starting value is
  // never applied.
  uint32_t m_Mask = ~0u;
};

// ---- Widgets ----------------------------------------------------------------------------------

// A video badge: a little screen with a play mark (a three-pointed star whose points round
// into a triangle, turned to point right).
RectTransform* VideoIcon(RectTransform* i_Rect) {
  Paint(i_Rect, Rounded(14.f, Palette::White, {0.86f, 0.90f, 1.f, 1.f}));
  // The part is 0.54 of the width and 0.68 of the height. In a 64 × 52 badge that is about 34.6 ×
  // 35.4, near enough to a square that the quarter turn keeps it inside the badge.
  RectTransform* play = Part("Play", i_Rect, {0.26f, 0.16f}, {0.80f, 0.84f});
  play->SetLocalEulerAngles({0.f, 0.f, -90.f});
  Paint(play, Sprite::Star(3, 0.5f), Palette::RedBottom);
  return i_Rect;
}

// The label text of a kit button, to write prices into.
Text* ButtonText(ExtendedButton* i_Button) { return i_Button->GetComponentInChildren<Text>(true); }

void OnClick(engine::Button& i_Button, std::function<void()> i_Action) { i_Button.OnClick.Add(std::move(i_Action)); }

void Caption(ExtendedButton* i_Button, const std::string& i_Text) {
  // Takes the button's first child to be its body and a RectTransform, so this is for buttons made
  // by MakeButton. The caption hangs on the body's top edge, about half above and half below it.
  RectTransform* body = static_cast<RectTransform*>(i_Button->GetTransform().GetChild(0));
  Label(Rect("Caption", body, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 2.f}, {-40.f, 50.f}), i_Text, 38.f,
        Palette::White, engine::eTextAnchor::MiddleCenter, 4.f);
}

// The header: close button, title, money display (which also carries the flying bills' layer).
Shop::MoneyDisplay* BuildHeader(Transform* i_Screen, Shop::Shop& i_Shop, const std::string& i_Title) {
  RectTransform* bar = Rect("Header", i_Screen, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -k_SafeTop},
                            {-2.f * k_SideMargin, k_TopBarHeight});
  // Called after the bar is placed, because the position at this moment becomes its rest position.
  // The close button and the title are children of the bar and move along with it.
  KeepBelowSafeTop(*bar);
  RectTransform* close = Rect("Close", bar, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {124.f, 124.f});
  RectTransform* body = Fill("Body", close);
  auto disc = Disc(Palette::RedTop, Palette::RedBottom, true);
  disc->BorderWidth = 5.f;
  disc->FillInside = true;
  disc->BorderColor = {1.f, 1.f, 1.f, 0.85f};
  Image* face = Paint(body, disc, Palette::White, true);
  for (const float angle : {45.f, -45.f}) {
    RectTransform* stroke = Centered("Cross", body, {0.f, 0.f}, {20.f, 70.f});
    stroke->SetLocalEulerAngles({0.f, 0.f, angle});
    Paint(stroke, Sprite::RoundedRect(10.f), Palette::White);
  }
  auto* button = close->GetGameObject().AddComponent<ExtendedButton>();
  button->SetTargetGraphic(face);
  AddPressFeel(*button, *body);
  AddClickSound(*button);
  // The handler lives as long as the button, so it holds a checked reference and not the i_Shop it
  // was given.
  engine::Ref<Shop::Shop> shop(&i_Shop);
  OnClick(*button, [shop] {
    if (Shop::Shop* s = shop.Get()) s->CloseShop();
  });

  Label(Centered("Title", bar, {-40.f, 0.f}, {420.f, 110.f}), i_Title, 88.f, Palette::Gold,
        engine::eTextAnchor::MiddleCenter, 8.f);

  // The display spans the screen so its first child, the bills' layer, draws over everything.
  RectTransform* root = Fill("MoneyDisplay", i_Screen);
  // Created before the pill so that it is the first child. Nothing else here uses the pointer,
  // since the layer is found by its place.
  RectTransform* bills = Fill("Bills", root);
  (void)bills;
  RectTransform* pill = CounterPill("MoneyPill", root, {1.f, 1.f}, {-k_SideMargin, -(k_SafeTop + 10.f)}, {320.f, 112.f});
  // The pivot moves to the top right corner, which makes the offset above count from the pill's
  // own corner. It has to be settled before the follower records the position.
  pill->SetPivot({1.f, 1.f});
  KeepBelowSafeTop(*pill);
  RectTransform* coin = Coin(Rect("Coin", pill, {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {58.f, 0.f}, {92.f, 92.f}));
  // The text spans 110 to 294 of the 320-unit pill: 26 are kept free on the right, and the coin,
  // centred at 58 and 92 wide, ends at 104 on the left.
  RectTransform* textRect = Rect("MoneyText", pill, {0.f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {-26.f, 0.f}, {-136.f, -16.f});
  auto* display = root->GetGameObject().AddComponent<Shop::MoneyDisplay>();
  display->m_MoneyIcon = coin;
  display->m_MoneyText = Label(textRect, "0", 62.f, Palette::White, engine::eTextAnchor::MiddleCenter, 5.f);
  // The template is a function and not a prepared object: each call builds a new bill with its own
  // flight settings under the parent it is given.
  display->m_MoneyBillTemplate = [](Transform* i_Parent) {
    RectTransform* bill = Centered("MoneyBill", i_Parent, {0.f, 0.f}, {84.f, 84.f});
    Coin(bill);
    auto* flight = bill->GetGameObject().AddComponent<ZandorSDKSlim::UI::TweenableMoneyBill>();
    flight->m_TweenSettings.hight = 140.f;
    flight->m_TweenSettings.DurrationA = 0.25f;
    flight->m_TweenSettings.DurrationB = 0.45f;
    return &bill->GetGameObject();
  };
  return display;
}

void BuildTabs(Transform* i_Screen) {
  // Stacks upwards from the grid: 300 for its bottom, 630 for two rows and a gap, 28 of space and
  // half the tab height give 1014 for the centre, so the tabs end at 1070.
  const float y = k_GridBottom + k_GridRows * k_SlotSize + (k_GridRows - 1) * k_SlotGap + 28.f + k_TabsHeight * 0.5f;
  RectTransform* row = Rect("Tabs", i_Screen, {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, y}, {960.f, k_TabsHeight});
  const Shop::eItemRarity rarities[] = {Shop::eItemRarity::Common, Shop::eItemRarity::Rare, Shop::eItemRarity::Epic};
  for (int i = 0; i < 3; ++i) {
    const std::string name = std::string(Shop::ToString(rarities[i])) + "Tab";
    // Subtracting 1 puts the three tabs at -322, 0 and 322. At 306 wide they leave gaps of 16 and
    // span 950 of the row's 960 units.
    RectTransform* tabRect = Centered(name.c_str(), row, {(static_cast<float>(i) - 1.f) * 322.f, 0.f}, {306.f, k_TabsHeight});
    auto sprite = Sprite::RoundedRect(k_TabsHeight * 0.42f);
    sprite->HasShadow = true;
    sprite->ShadowColor = {0.f, 0.f, 0.05f, 0.35f};
    sprite->ShadowOffset = {0.f, -8.f};
    sprite->ShadowSoftness = 14.f;
    Image* background = Paint(tabRect, sprite, Palette::White, true);
    auto* button = tabRect->GetGameObject().AddComponent<ExtendedButton>();
    button->SetTargetGraphic(background);
    AddClickSound(*button);
    auto* tab = tabRect->GetGameObject().AddComponent<Shop::RarityTab>();
    tab->TabRarity = rarities[i];
    tab->m_RarityBackground = background;
    Text* label = Label(Fill("Label", tabRect, 12.f), std::string(Shop::ToString(rarities[i])), 56.f);
    label->SetOutlineWidth(0.f);
    tab->m_RarityText = label;
    RectTransform* badge = Rect("Badge", tabRect, {1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-16.f, -10.f}, {56.f, 56.f});
    auto dot = Disc(Palette::RedTop, Palette::RedBottom, true);
    dot->BorderWidth = 4.f;
    dot->FillInside = true;
    dot->BorderColor = Palette::White;
    Paint(badge, dot);
    Label(Fill("Mark", badge, 6.f), "!", 40.f);
    // The tab holds the badge's whole object, so the dot and its mark can be shown or hidden
    // together.
    tab->m_NotificationIcon = &badge->GetGameObject();
    engine::Ref<Shop::RarityTab> ref(tab);
    OnClick(*button, [ref] {
      if (Shop::RarityTab* t = ref.Get()) t->SelectThisTab();
    });
  }
}

void BuildGrid(Transform* i_Screen) {
  const float height = k_GridRows * k_SlotSize + (k_GridRows - 1) * k_SlotGap;
  const float width = k_GridColumns * k_SlotSize + (k_GridColumns - 1) * k_SlotGap;
  RectTransform* grid = Rect("Grid", i_Screen, {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, k_GridBottom}, {width, height});
  for (int i = 0; i < k_GridRows * k_GridColumns; ++i) {
    const int column = i % k_GridColumns;
    const int line = i / k_GridColumns;
    const vec2 centre{(static_cast<float>(column) - 1.f) * (k_SlotSize + k_SlotGap),
                      height * 0.5f - k_SlotSize * 0.5f - static_cast<float>(line) * (k_SlotSize + k_SlotGap)};
    const std::string name = "Slot" + std::to_string(i);
    RectTransform* slotRect = Centered(name.c_str(), grid, centre, {k_SlotSize, k_SlotSize});
    auto tile = Sprite::RoundedRect(40.f);
    tile->HasShadow = true;
    tile->ShadowColor = {0.f, 0.f, 0.05f, 0.35f};
    tile->ShadowOffset = {0.f, -10.f};
    tile->ShadowSoftness = 16.f;
    Image* background = Paint(slotRect, tile, Palette::White, true);
    auto* button = slotRect->GetGameObject().AddComponent<ExtendedButton>();
    button->SetTargetGraphic(background);
    AddClickSound(*button);
    auto* slot = slotRect->GetGameObject().AddComponent<Shop::ItemThumbnail>();
    slot->m_BackgroundImage = background;
    // The picture has no sprite yet; the slot component holds the image to put one in. Preserving
    // the aspect keeps that sprite from being stretched to the square.
    Image* picture = Paint(Fill("Picture", slotRect, 8.f), nullptr, Palette::White);
    picture->SetPreserveAspect(true);
    slot->m_ItemSprite = picture;

    // Ad progress: a band along the bottom with a video mark and "1/3".
    RectTransform* ads = Rect("AdProgress", slotRect, {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 84.f});
    slot->m_ItemNotOwnedImage = Paint(ads, Rounded(40.f, Palette::White, Palette::White), Palette::White);
    VideoIcon(Rect("Video", ads, {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {58.f, 0.f}, {64.f, 52.f}));
    slot->m_WatchedAdsText = Label(Rect("Count", ads, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {40.f, 0.f}, {-110.f, -8.f}),
                                   "0/0", 50.f, Palette::White, engine::eTextAnchor::MiddleCenter, 4.f);
    slot->m_ItemAdWatched = &ads->GetGameObject();

    // Hidden (random-only, or above the player's level): a cover with a question mark.
    RectTransform* cover = Fill("Locked", slotRect);
    // Added after the picture and the ad band so that it lies over both. The level label below
    // comes later still and stays readable on top of the cover.
    slot->m_ItemLockedImage = Paint(cover, Sprite::RoundedRect(40.f), Palette::White);
    Label(Centered("Mystery", cover, {0.f, 26.f}, {200.f, 200.f}), "?", 170.f, {1.f, 1.f, 1.f, 0.55f});
    RectTransform* level = Rect("LevelLock", slotRect, {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 14.f}, {-40.f, 70.f});
    Paint(level, Sprite::RoundedRect(35.f), Palette::Pill);
    slot->m_RequiredLevelText = Label(Fill("Text", level, 6.f), "LVL 0", 46.f, Palette::Gold,
                                      engine::eTextAnchor::MiddleCenter, 4.f);
    slot->m_ItemLockedLevel = &level->GetGameObject();

    // The selection frame: a thick ring around the tile.
    auto frame = Sprite::RoundedRect(46.f, 12.f);
    // The negative inset makes the frame 8 units larger than the tile on each side. Two
    // neighbouring frames would still be 14 apart in the 30-unit gap.
    RectTransform* frameRect = Fill("SelectionFrame", slotRect, -8.f);
    slot->m_ItemSelectedImage = Paint(frameRect, frame, Palette::White);

    engine::Ref<Shop::ItemThumbnail> ref(slot);
    OnClick(*button, [ref] {
      if (Shop::ItemThumbnail* s = ref.Get()) s->SelectItem();
    });
  }
}

// Several buttons share a place: the two video offers on the right, and the two unlock buttons and
// the owned notice in the middle. Each is handed to ShopButtons through a field of its own, and
// they are laid out for one set to show at a time.
void BuildButtonRow(Transform* i_Screen) {
  RectTransform* row = Rect("ShopButtons", i_Screen, {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, k_ButtonRowY},
                            {1000.f, 180.f});
  auto* buttons = row->GetGameObject().AddComponent<Shop::ShopButtons>();
  // Two buttons of 470 centred at -250 and 250 leave 30 between them and end at 485, inside the
  // row's half width of 500.
  const vec2 size{470.f, 170.f};
  auto coinIcon = [](RectTransform* i_Icon) { Coin(Fill("Coin", i_Icon)); };
  auto videoIcon = [](RectTransform* i_Icon) { VideoIcon(Part("Video", i_Icon, {0.f, 0.1f}, {1.f, 0.9f})); };

  ExtendedButton* moneyRandom = MakeButton("MoneyRandomButton", row, {-250.f, 0.f}, size, "600",
                                           {Palette::GreenTop, Palette::GreenBottom, 70.f}, coinIcon);
  Caption(moneyRandom, "RANDOM");
  buttons->m_Money_Random_Button = moneyRandom;
  // The price is written into the button's own label. ButtonText finds one Text below the button,
  // and Caption has just added another, so the kit's label has to come first in the hierarchy.
  buttons->m_Money_RandomPrice = ButtonText(moneyRandom);

  ExtendedButton* adRandom = MakeButton("AdRandomButton", row, {250.f, 0.f}, size, "FREE",
                                        {Palette::BlueTop, Palette::BlueBottom, 70.f}, videoIcon);
  Caption(adRandom, "RANDOM");
  buttons->m_AD_RandomItem_Button = adRandom;

  ExtendedButton* adMoney = MakeButton("AdMoneyButton", row, {250.f, 0.f}, size, "+200",
                                       {Palette::BlueTop, Palette::BlueBottom, 70.f}, videoIcon);
  Caption(adMoney, "COINS");
  buttons->m_AD_MoneyReward_Button = adMoney;
  buttons->m_AD_RewardAmountText = ButtonText(adMoney);

  ExtendedButton* moneyUnlock = MakeButton("MoneyUnlockButton", row, {0.f, 0.f}, {620.f, 170.f}, "0",
                                           {Palette::GreenTop, Palette::GreenBottom, 74.f}, coinIcon);
  Caption(moneyUnlock, "UNLOCK");
  buttons->m_Money_Unlock_Button = moneyUnlock;
  buttons->m_Money_UnlockPrice = ButtonText(moneyUnlock);

  ExtendedButton* adUnlock = MakeButton("AdUnlockButton", row, {0.f, 0.f}, {620.f, 170.f}, "WATCH",
                                        {Palette::OrangeTop, Palette::OrangeBottom, 74.f}, videoIcon);
  Caption(adUnlock, "UNLOCK");
  buttons->m_AD_Unlock_Button = adUnlock;

  RectTransform* owned = CounterPill("AlreadyOwned", row, {0.5f, 0.5f}, {0.f, 0.f}, {700.f, 120.f});
  Label(Fill("Text", owned, 14.f), "ALL UNLOCKED HERE!", 52.f, Palette::Gold);
  buttons->m_AlreadyOwned = &owned->GetGameObject();

  // The five handlers each copy this one reference and check it when tapped.
  engine::Ref<Shop::ShopButtons> ref(buttons);
  OnClick(*moneyRandom, [ref] { if (auto* b = ref.Get()) b->On_Money_Random(); });
  OnClick(*adRandom, [ref] { if (auto* b = ref.Get()) b->On_AD_Random(); });
  OnClick(*adMoney, [ref] { if (auto* b = ref.Get()) b->On_AD_MoneyReward(); });
  OnClick(*moneyUnlock, [ref] { if (auto* b = ref.Get()) b->On_Money_Unlock(); });
  OnClick(*adUnlock, [ref] { if (auto* b = ref.Get()) b->On_AD_Unlock(); });
}

GameObject* BuildScreen(Shop::eItemType i_Type, Transform* i_Parent, Transform* i_StandParent) {
  const bool skins = i_Type == Shop::eItemType::Skin;
  GameObject* canvas = MakeCanvas(skins ? "SkinShopCanvas" : "BikeShopCanvas", i_Parent, k_SortingOrder);
  Transform* layer = &canvas->GetTransform();
  auto* shop = canvas->AddComponent<Shop::Shop>();
  shop->ShopType = i_Type;

  // The backdrop takes every touch the screen's own widgets do not.
  RectTransform* backdrop = Fill("Backdrop", layer);
  Paint(backdrop, Rounded(0.f, {0.18f, 0.24f, 0.52f, 1.f}, {0.05f, 0.06f, 0.20f, 1.f}), Palette::White, true);
  RectTransform* glow = Rect("Glow", layer, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  glow->SetOffsetMin({40.f, k_GridBottom + 820.f});
  glow->SetOffsetMax({-40.f, -k_StandTop + 40.f});
  // Comes after SetOffsetMax, because in this mode the top offset is what gets recorded. The top
  // edge gives way to the band while the bottom edge stays where it is.
  KeepBelowSafeTop(*glow, SafeTopFollower::eMode::ShrinkTop);
  Paint(glow, Sprite::Circle(), {0.55f, 0.70f, 1.f, 0.16f});

  // The stand's picture fills what the header and the tabs leave.
  auto standTexture = engine::RenderTexture::Create(k_StandTexture, k_StandTexture);
  standTexture->Name = skins ? "SkinStand" : "BikeStand";
  RectTransform* standRect = Rect("Stand", layer, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  // The bottom offset is 300 + 600 + 30 + 112 + 40 = 1082, which is 12 above the top of the tabs
  // at 1070. A change to the tab position in BuildTabs has to be carried over here.
  standRect->SetOffsetMin({20.f, k_GridBottom + k_GridRows * k_SlotSize + k_SlotGap + k_TabsHeight + 40.f});
  standRect->SetOffsetMax({-20.f, -k_StandTop});
  KeepBelowSafeTop(*standRect, SafeTopFollower::eMode::ShrinkTop);
  Image* standPicture = Paint(standRect, Sprite::FromTexture(standTexture), Palette::White);
  standPicture->SetPreserveAspect(true);
  // Camera and picture share the one texture: the stand draws into it, and the image above shows
  // it.
  shop->m_DisplayItem3D = BuildStand(i_Type, i_StandParent, layer, standTexture);

  BuildTabs(layer);
  BuildGrid(layer);
  BuildButtonRow(layer);
  // The header is built last so that its money display, which spans the screen, lies over the
  // tabs, the grid and the buttons.
  BuildHeader(layer, *shop, skins ? "SKINS" : "SAWS");
  canvas->SetActive(false);
  return canvas;
}

}  // namespace

engine::GameObject* BuildShopScreens(engine::Transform* i_Parent) {
  engine::World& world = engine::World::Current();
  world.BeginActivationBatch();
  GameObject* root = GameObject::Create("ShopManager", i_Parent);
  // The stands get a parent outside the canvases, so that neither canvas scaling nor a closed
  // screen acts on the 3D models through the hierarchy.
  GameObject* stands = GameObject::Create("ShopStands", &root->GetTransform());

  auto* thumbnails = GameObject::Create("ThumbnailStudio", &root->GetTransform())->AddComponent<Shop::ItemThumbnailCamera>();
  thumbnails->m_ModelBuilder = [](const Shop::ItemData& i_Item, Transform* i_ModelParent) {
    // Passing false asks for the complete model at once, unlike on the stands.
    return BuildItemModel(i_Item, i_ModelParent, false);
  };
  thumbnails->SkinFraming = SkinFraming();
  thumbnails->WeaponFraming = WeaponFraming();
  thumbnails->Layer = k_ThumbnailLayer;

  BuildScreen(Shop::eItemType::Skin, &root->GetTransform(), &stands->GetTransform());
  BuildScreen(Shop::eItemType::Weapon, &root->GetTransform(), &stands->GetTransform());
  // The manager is added when both screens already exist below the root. ArenaHiddenByShop sits
  // beside it because the root stays active while the shop canvases open and close, which it has
  // to notice.
  root->AddComponent<Shop::ShopManager>();
  root->AddComponent<ArenaHiddenByShop>();
  world.EndActivationBatch();
  return root;
}

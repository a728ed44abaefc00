/*
 * Assembles a complete rider under an inactive root and returns its PlayerController. Physics
 * comes first, then the controller, whose references are filled in as the probe, effects and item
 * selectors are made. The skins and vehicles come from the shop catalogue as deferred models, one
 * per item. Activating the root is the last step, so the components wake with their references
 * already set.
 */
#include "game/models/rider_builder.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/core/physics_layers.h"
#include "game/models/bike_builder.h"
#include "game/models/model_kit.h"
#include "game/models/player_marker.h"
#include "game/models/skin_builder.h"
#include "game/play/player_controller.h"
#include "sdk/shop/item_selector.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"

#include <vector>

namespace {

namespace Shop = ZandorSDKSlim::Shop;

constexpr float k_RiderMass = 60.0f;  // unit: kg

// The boost flame: a short roaring jet out of the back.
engine::GameObject* AddNitro(engine::Transform& i_Rider) {
  engine::GameObject* fx = engine::GameObject::Create("NitroFx", &i_Rider);
  fx->SetActive(false);  // shown while boosting
  // The rider faces +Z, so the negative Z puts the jet behind it.
  fx->GetTransform().SetLocalPosition({0.0f, 0.42f, -0.95f});
  fx->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // the cone opens backwards
  auto* flame = fx->AddComponent<engine::ParticleSystem>();
  flame->CullWhenNothingIsDrawn = true;
  flame->Looping = true;
  flame->Duration = 1.0f;
  flame->RateOverTime = 110.0f;
  flame->Shape = engine::eParticleShape::Cone;
  flame->ShapeAngle = 12.0f;
  flame->ShapeRadius = 0.12f;
  flame->StartSpeed = engine::FloatRange(3.5f, 5.5f);
  flame->StartLifetime = engine::FloatRange(0.15f, 0.3f);
  flame->StartSize = engine::FloatRange(0.16f, 0.28f);
  // Room to spare: 110 particles a second living at most 0.3 s make about 33 at once.
  flame->MaxParticles = 60;
  flame->StartColor = engine::ColorRange(models::Hex(0xFFE066), models::Hex(0xFFB347));
  flame->SizeOverLifetime = engine::Curve::Between(1.0f, 0.2f);
  // The last key has alpha 0, so a particle fades out while it shrinks instead of vanishing at
  // full strength.
  flame->ColorOverLifetime = engine::Gradient{{{0.0f, glm::vec4(1.0f)},
                                               {0.4f, glm::vec4(1.0f, 0.5f, 0.2f, 0.95f)},
                                               {1.0f, glm::vec4(0.95f, 0.2f, 0.1f, 0.0f)}}};
  // Blended rather than added: added light washes out to white over the bright floors.
  models::MaterialLook glow{glm::vec4(1.0f)};
  glow.Blend = engine::eBlendMode::Alpha;
  glow.Unlit = true;
  flame->SharedMaterial = models::SharedMaterial(glow);
  return fx;
}

// The slow-motion streak behind the rider; it emits only while slow motion runs.
engine::TrailRenderer* AddTrail(engine::Transform& i_Rider) {
  engine::GameObject* go = engine::GameObject::Create("TrailFx", &i_Rider);
  go->GetTransform().SetLocalPosition({0.0f, 0.35f, -0.7f});
  auto* trail = go->AddComponent<engine::TrailRenderer>();
  // Unlike the flame, this object stays active and only its emission is switched, so a streak
  // already laid can still fade out.
  trail->Emitting = false;
  // Time sets the streak's length: at 10 m/s, 0.6 s leaves about 6 m, with points at least 0.15 m
  // apart.
  trail->Time = 0.6f;
  trail->StartWidth = 0.55f;
  trail->EndWidth = 0.0f;
  trail->MinVertexDistance = 0.15f;
  trail->ColorGradient = engine::Gradient::Between({1.0f, 1.0f, 1.0f, 0.8f}, {0.55f, 0.85f, 1.0f, 0.0f});
  models::MaterialLook look{glm::vec4(1.0f)};
  look.Blend = engine::eBlendMode::Alpha;
  look.Unlit = true;
  trail->SharedMaterial = models::SharedMaterial(look);
  return trail;
}

}  // namespace

// The returned pointer refers to a component on the new root object and doesn't hand over
// ownership.
PlayerController* BuildRider(bool i_IsBot, engine::Transform* i_Parent, const glm::vec3& i_Position, float i_Heading) {
  // Runs for each rider built, so the layer setup has to bear being repeated.
  layers::ConfigureRiderLayers();
  engine::GameObject* root = engine::GameObject::Create(i_IsBot ? "Bot" : "Player", i_Parent);
  // Built while inactive: the rider wakes once it is whole.
  root->SetActive(false);
  // The tag and the marker go to the player alone; a bot differs further only in its name and the
  // controller's IsBot.
  if (!i_IsBot) {
    root->SetTag("Player");
    models::AddPlayerMarker(root->GetTransform());
  }
  root->SetLayer(layers::k_RiderLayer);
  engine::Transform& t = root->GetTransform();
  t.SetLocalPosition(i_Position);
  t.SetLocalEulerAngles({0.0f, i_Heading, 0.0f});

  auto* body = root->AddComponent<engine::Rigidbody>();
  body->SetMass(k_RiderMass);
  // Riders turn only by steering: a knock that set the body spinning would fight every turn for
  // seconds afterwards and carry the rider into the border.
  body->SetFreezeRotation(true, true, true);
  body->SetAngularDrag(0.5f);
  auto* capsule = root->AddComponent<engine::CapsuleCollider>();
  capsule->SetDirection(2);  // along the vehicle; the vehicle's capsule gives the sizes
  capsule->SetRadius(0.45f);
  capsule->SetHeight(1.7f);
  // The centre's height equals the radius, so the capsule's underside lies at y = 0, level with
  // the root.
  capsule->SetCenter({0.0f, 0.45f, 0.0f});

  auto* controller = root->AddComponent<PlayerController>();
  controller->IsBot = i_IsBot;
  controller->PlayerRB = body;
  controller->MainCollider = capsule;
  engine::GameObject* probe = engine::GameObject::Create("RaycastPoint", &t);
  // Ahead of the capsule, whose front end is less than 1 m from the centre, so the ground is
  // probed before the rider reaches it.
  probe->GetTransform().SetLocalPosition({0.0f, 0.2f, 1.6f});
  controller->RaycastPoint = &probe->GetTransform();
  controller->NitroFx = AddNitro(t);
  controller->TrailFx = AddTrail(t);

  // The catalogue's items (a lone default of each type without a catalogue, so a rider always rides).
  std::vector<Shop::Skin> skins;
  std::vector<Shop::Weapon> weapons;
  // Without shop data both lists stay empty and the fallbacks below step in. An empty list in an
  // existing catalogue is handled the same way.
  if (Shop::ShopData* data = Shop::ShopManager::ShopsData()) {
    skins = data->ShopItems.SkinList;
    weapons = data->ShopItems.WeaponList;
  }
  if (skins.empty()) skins.emplace_back();
  if (weapons.empty()) weapons.emplace_back();

  engine::GameObject* skinHolder = engine::GameObject::Create("Skins", &t);
  // Lowers the holder by the scaled hips height, so the hips rather than the feet land on
  // k_MountPosition. With a hips height of 1.0 and a scale of 0.5, say, the holder would sit 0.5
  // below the mount. Changing the scale alone therefore keeps the rider on the seat.
  skinHolder->GetTransform().SetLocalPosition(k_MountPosition - glm::vec3(0.0f, k_SkinHipsHeight * k_MountScale, 0.0f));
  skinHolder->GetTransform().SetLocalScale(glm::vec3(k_MountScale));
  auto* skinSelector = skinHolder->AddComponent<Shop::ItemSelector>();
  skinSelector->SetItemType(Shop::eItemType::Skin);
  // Filled in catalogue order, so a position in this list is also the skin's position in the
  // catalogue.
  std::vector<engine::Ref<Shop::ItemModel>> skinModels;
  for (const Shop::Skin& skin : skins)
    skinModels.emplace_back(BuildDeferredSkinModel(skin, &skinHolder->GetTransform())->GetComponent<Shop::ItemModel>());
  skinSelector->SetItemList(std::move(skinModels));
  controller->SelectedSkin = skinSelector;

  // Stays at the root's origin and unscaled, unlike the skin holder: the mount offset applies to
  // the figure only.
  engine::GameObject* bikeHolder = engine::GameObject::Create("Vehicles", &t);
  auto* bikeSelector = bikeHolder->AddComponent<Shop::ItemSelector>();
  bikeSelector->SetItemType(Shop::eItemType::Weapon);
  std::vector<engine::Ref<Shop::ItemModel>> bikeModels;
  for (const Shop::Weapon& weapon : weapons)
    bikeModels.emplace_back(BuildDeferredBikeModel(weapon, &bikeHolder->GetTransform())->GetComponent<Shop::ItemModel>());
  bikeSelector->SetItemList(std::move(bikeModels));
  controller->BikeSelector = bikeSelector;

  // Has to stay last: waking earlier would start the controller before its selectors exist.
  root->SetActive(true);
  return controller;
}

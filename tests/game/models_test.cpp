/*
 * Builds skins, vehicles, riders, props, arenas and environments through their builder functions
 * and checks the resulting object trees, physics state and meshes. The fixture supplies a world,
 * the shop catalogue and one root object to build under; tests step the world before reading state
 * that is settled in a frame, such as a rider's chosen vehicle. The configuration, the player
 * preferences and the shared materials are reached through global accessors, so tests that write
 * to them work on the same objects the builders use. Tests of pure geometry need no world and
 * check the mesh data directly.
 */
#include "sdk/core/game_config.h"
#include "game/core/level.h"
#include "game/arena/level_template.h"
// The model builders: the parts the game relies on are there and wired (a vehicle's fields, its
// core tagged "Bike" with a mesh, the saw's trigger, a skin's kinematic ragdoll), props carry
// their health, a rider builds for every catalogue skin and weapon and builds only what it
// shows, and the environments keep clear of the arena.
#include "game/core/physics_layers.h"
#include "tests/game/arena_fixture.h"

#include "engine/anim/stick_figure_rig.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/arena/arena_builder.h"
#include "game/arena/pit_builder.h"
#include "game/core/game_assets.h"
#include "game/models/bike_builder.h"
#include "game/models/deferred_item_model.h"
#include "game/models/environment_builder.h"
#include "game/models/model_kit.h"
#include "game/models/model_templates.h"
#include "game/models/prop_builder.h"
#include "game/models/rider_animator.h"
#include "game/models/rider_builder.h"
#include "game/models/skin_builder.h"
#include "game/play/health_bar_fill.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"

#include <gtest/gtest.h>
#include <glm/gtx/norm.hpp>

#include <cmath>
#include <limits>
#include <set>

namespace game_testing {
namespace {

namespace Shop = ZandorSDKSlim::Shop;

// Member order matters here: Arena is declared first, so the world exists before the constructor
// body asks for the catalogue, and it is destroyed last, after m_Root has let go of the built
// objects.
class ModelsTest : public ::testing::Test {
 protected:
  // GoogleTest's fatal assertions cannot be used in a constructor, so a catalogue that fails to
  // load just leaves the pointer null, and a test has to assert on it.
  ModelsTest() {
    Shop::ShopData* data = Shop::ShopManager::ShopsData();
    if (data) Catalogue = data;
  }

  // Created on first use and then kept, so everything one test builds ends up as siblings under
  // the same object. A test that never calls this creates no root.
  engine::Transform& Root() {
    if (!m_Root) m_Root = engine::GameObject::Create("Models");
    return m_Root->GetTransform();
  }
  // This accessor and the next dereference Catalogue without a check, so they may be called only
  // when the catalogue has loaded.
  const std::vector<Shop::Skin>& Skins() const { return Catalogue->ShopItems.SkinList; }
  const std::vector<Shop::Weapon>& Weapons() const { return Catalogue->ShopItems.WeaponList; }

  ArenaWorld Arena;
  Shop::ShopData* Catalogue = nullptr;

 private:
  engine::Ref<engine::GameObject> m_Root;
};

// Returns the matches as a vector so that a test can assert on how many there are: exactly one saw
// on a vehicle, no collider in an environment, at most four renderers for its scenery.
template <class T>
std::vector<T*> Below(engine::GameObject& i_Object) {
  std::vector<T*> found;
  i_Object.GetComponentsInChildren(found, true);
  return found;
}

// ---- Skins -----------------------------------------------------------------------------------

TEST_F(ModelsTest, EverySkinIsARiggedFigureWithAKinematicRagdoll) {
  ASSERT_NE(Catalogue, nullptr) << "the shipped catalogue loads";
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(Skins().empty());
  for (const Shop::Skin& skin : Skins()) {
    SCOPED_TRACE(skin.Name);
    engine::GameObject* model = BuildSkinModel(skin, &Root());
    // The checks at the end of the loop, that the animator is on and the limb bodies are off,
    // describe the model after it has lived through a step, not as the builder returned it.
    Arena.Steps(1);
    // Every bone of the rig, by its name, each drawn.
    for (const char* name : engine::StickFigureRig::k_BoneNames) {
      engine::Transform* bone = model->GetTransform().FindDeepChild(name);
      // Fatal, because the next line dereferences the bone; the other null checks in this test
      // that use ASSERT guard later dereferences in the same way.
      ASSERT_NE(bone, nullptr) << name;
      EXPECT_NE(bone->GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true), nullptr) << name;
    }
    auto* item = model->GetComponent<Shop::ItemModel>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ID, skin.Index);
    // ItemAnimator is cast twice: here to the interface through which the parameters are set, and
    // below to the engine's animator, which can be asked whether a parameter exists.
    auto* parameters = dynamic_cast<Shop::IItemAnimatorParameters*>(item->ItemAnimator.Get());
    ASSERT_NE(parameters, nullptr) << "the selectors reach the animator through the parameter interface";
    auto* animator = dynamic_cast<engine::Animator*>(item->ItemAnimator.Get());
    for (const char* parameter : {"Driving", "Taunt", "Index"}) EXPECT_TRUE(animator->HasParameter(parameter)) << parameter;

    auto* ragdoll = dynamic_cast<RagdollController*>(item->ItemRagdoll.Get());
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(ragdoll->Animator.Get(), animator);
    ASSERT_EQ(ragdoll->BodyParts.size(), 11u) << "a body on every bone but the short neck";
    EXPECT_EQ(&ragdoll->Hips->GetGameObject(), &model->GetTransform().FindDeepChild("Hips")->GetGameObject());
    for (const auto& part : ragdoll->BodyParts) {
      ASSERT_TRUE(part);
      EXPECT_TRUE(part->IsKinematic()) << part->GetGameObject().Name();
      EXPECT_EQ(part->GetGameObject().Layer(), layers::k_LimbLayer) << "limbs never push their own rider";
      EXPECT_NE(part->GetGameObject().GetComponent<engine::Collider>(), nullptr) << part->GetGameObject().Name();
      // The hips are the root of the ragdoll and hang from no other body, so they are exempt: of
      // the eleven bodies, the other ten must each carry a joint.
      if (part != ragdoll->Hips) {
        EXPECT_NE(part->GetGameObject().GetComponent<engine::Joint>(), nullptr) << part->GetGameObject().Name();
      }
    }
    EXPECT_TRUE(animator->Enabled());
    // Being kinematic is not enough. The body and its collider must both be disabled as well,
    // which is a separate flag on each of them.
    for (const auto& part : ragdoll->BodyParts) {
      EXPECT_FALSE(part->Enabled()) << "out of the physics world while the animator drives the figure";
      EXPECT_FALSE(part->GetGameObject().GetComponent<engine::Collider>()->Enabled());
    }
  }
}

TEST_F(ModelsTest, TheFreeSkinWearsTheThemeAndTheOthersTheirOwnColours) {
  ASSERT_GE(Skins().size(), 2u);
  engine::GameObject* free = BuildSkinModel(Skins()[0], &Root());
  engine::GameObject* other = BuildSkinModel(Skins()[1], &Root());
  // One limb stands for the whole figure; it is found by its bone name, so both skins are compared
  // at the same place.
  auto limb = [](engine::GameObject* i_Model) {
    return i_Model->GetTransform().FindDeepChild("UpperLeg.L")->GetGameObject().GetComponent<engine::MeshRenderer>();
  };
  const glm::vec4 themed{0.1f, 0.2f, 0.9f, 1.0f};
  // The colour is changed only after both models are built. The free skin can show it only if its
  // renderer holds this very material and not a copy, while the other skin must keep the body
  // colour from its catalogue entry.
  ZandorSDKSlim::GameConfig::Instance()->MaterialRefrences.StickManMaterial->SetColor(themed);
  EXPECT_EQ(limb(free)->SharedMaterial()->Color, themed) << "a theme recolours the free skin's limbs";
  EXPECT_EQ(limb(other)->SharedMaterial()->Color, Skins()[1].Look.BodyColor);
}

TEST_F(ModelsTest, ARagdollSwitchedOnFallsInOnePiece) {
  engine::GameObject* floor = engine::GameObject::Create("Floor", &Root());
  // The box is 1 high and centred at -0.5, which puts its top at y = 0; the model starts one unit
  // above that.
  floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  floor->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
  engine::GameObject* model = BuildSkinModel(Skins()[0], &Root());
  model->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
  Arena.Steps(2);  // bound, posed, joints built
  auto* ragdoll = model->GetComponent<RagdollController>();
  using engine::eBone;
  auto distance = [&](eBone i_A, eBone i_B) {
    const auto& t = model->GetTransform();
    return glm::distance(t.FindDeepChild(engine::StickFigureRig::BoneName(i_A))->Position(),
                         t.FindDeepChild(engine::StickFigureRig::BoneName(i_B))->Position());
  };
  // Both lengths are measured while the figure is still posed, as the baseline for the check that
  // the joints hold after the fall. The leg is measured to the origin of the LowerLegL bone.
  const float hipsToHead = distance(eBone::Hips, eBone::Head);
  const float hipsToFoot = distance(eBone::Hips, eBone::LowerLegL);
  const float startHeight = ragdoll->Hips->Position().y;
  // Switching the ragdoll on has to change three things together: the bodies stop being kinematic,
  // bodies and colliders are enabled, and the animator goes off. An animator left running would
  // keep writing the pose over the simulated bones.
  ragdoll->Ragdoll(true);
  for (const auto& part : ragdoll->BodyParts) {
    EXPECT_FALSE(part->IsKinematic());
    EXPECT_TRUE(part->Enabled() && part->GetGameObject().GetComponent<engine::Collider>()->Enabled());
  }
  EXPECT_FALSE(ragdoll->Animator->Enabled());
  Arena.Simulate(1.5f);
  // The two height checks bracket the result. The hips must drop by more than 0.3, so a figure
  // left hanging fails, and must stay above -0.5, the middle of the floor box, so one that falls
  // through fails too.
  EXPECT_LT(ragdoll->Hips->Position().y, startHeight - 0.3f) << "it falls on the floor";
  EXPECT_GT(ragdoll->Hips->Position().y, -0.5f) << "and lands on it";
  EXPECT_NEAR(distance(eBone::Hips, eBone::Head), hipsToHead, 0.08f) << "the joints hold it together";
  EXPECT_NEAR(distance(eBone::Hips, eBone::LowerLegL), hipsToFoot, 0.08f);

  // Frozen where it lies; back under the animator (a reset), the limbs leave the physics again.
  ragdoll->DisableRagdoll();
  // DisableRagdoll and Ragdoll(false) leave different states: after the first the bodies are
  // kinematic but still enabled, after the second they are disabled.
  for (const auto& part : ragdoll->BodyParts) EXPECT_TRUE(part->IsKinematic() && part->Enabled());
  ragdoll->Ragdoll(false);
  for (const auto& part : ragdoll->BodyParts) EXPECT_FALSE(part->Enabled());
}

// ---- Vehicles --------------------------------------------------------------------------------

TEST_F(ModelsTest, EveryVehicleHasItsPartsWiredUp) {
  ASSERT_FALSE(Weapons().empty());
  for (const Shop::Weapon& weapon : Weapons()) {
    SCOPED_TRACE(weapon.Name);
    engine::GameObject* model = BuildBikeModel(weapon, &Root());
    Arena.Steps(1);
    auto* bike = model->GetComponent<Bike>();
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(model->GetComponent<Shop::ItemModel>()->ID, weapon.Index);
    EXPECT_TRUE(bike->Wheels);
    EXPECT_TRUE(bike->Collider);
    EXPECT_TRUE(bike->PlayerMountPosition);
    EXPECT_TRUE(bike->CanvasHolder);
    EXPECT_FALSE(bike->CanvasHolder->ActiveSelf()) << "the health bar shows only after a hit";
    EXPECT_TRUE(bike->HealthBar);
    EXPECT_TRUE(bike->FrontWheel);
    // The number of wheels comes from the weapon's catalogue look. The assertion is fatal because
    // wheel 0 is read further down.
    ASSERT_EQ(bike->SpikyWheels.size(), static_cast<size_t>(weapon.Look.WheelCount));
    for (const auto& wheel : bike->SpikyWheels) EXPECT_TRUE(wheel && wheel->IsChildOf(bike->Wheels->GetTransform()));
    // Wheels turn only to be seen: a world that draws nothing leaves them still.
    const glm::quat still = bike->SpikyWheels[0]->LocalRotation();
    bike->RotateWheels();
    EXPECT_EQ(bike->SpikyWheels[0]->LocalRotation(), still);
    // RotateWheels is called once with the flag as the builder left it and once with it cleared,
    // both compared with the same starting rotation, so the flag alone accounts for the
    // difference.
    bike->CullWhenNothingIsDrawn = false;
    bike->RotateWheels();
    EXPECT_NE(bike->SpikyWheels[0]->LocalRotation(), still);

    // The core: tagged "Bike", drawn (so the slicer has a mesh to cut), holding the health.
    SliceableObject* core = bike->VehiculeCore.Get();
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(core->CompareTag("Bike"));
    EXPECT_NE(core->GetComponent<engine::MeshRenderer>(), nullptr);
    // The core points back to its vehicle. On a prop the same m_Bike field is empty, which is how
    // the two kinds of sliceable differ.
    EXPECT_EQ(core->m_Bike.Get(), bike);
    EXPECT_FLOAT_EQ(core->CurrentHealthPoints, k_VehicleHealth);
    EXPECT_TRUE(core->CutMaterial);
    auto* coreCollider = core->GetComponent<engine::Collider>();
    ASSERT_NE(coreCollider, nullptr);

    // The saw: a trigger of this vehicle reaching past the capsule the rider takes.
    auto saws = Below<SlicingSaw>(*model);
    ASSERT_EQ(saws.size(), 1u);
    SlicingSaw* saw = saws[0];
    EXPECT_EQ(saw->GetBike(), bike);
    auto* trigger = saw->GetComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_EQ(saw->GetGameObject().Layer(), layers::k_SawLayer);
    ASSERT_TRUE(saw->ContactFx);
    EXPECT_FALSE(saw->ContactFx->ActiveSelf()) << "sparks only while cutting";
    EXPECT_NE(saw->ContactFx->GetComponent<engine::ParticleSystem>(), nullptr);
    engine::CapsuleCollider* capsule = bike->Collider.Get();
    // Direction 2 lays the capsule along z. The next line depends on that: only then is the front
    // end the centre's z plus half the height.
    EXPECT_EQ(capsule->Direction(), 2);
    const float capsuleFront = capsule->Center().z + capsule->Height() * 0.5f;
    // The capsule's own centre is set against the trigger's bounds here. The two can be compared
    // because the model has not been moved or turned since it was built under the root.
    EXPECT_GT(trigger->Bounds().Max().z, capsuleFront + 0.3f);
    EXPECT_GT(trigger->Bounds().Min().y, 0.05f) << "the blade clears the floor";
    // Together with the next line this is an overlap test on height: the core's bottom lies below
    // the blade's top, and the core's top above the blade's bottom. Either check alone would also
    // pass for a core wholly above or wholly below the blade.
    EXPECT_LT(coreCollider->Bounds().Min().y, trigger->Bounds().Max().y) << "a rival's saw reaches the core";
    EXPECT_GT(coreCollider->Bounds().Max().y, trigger->Bounds().Min().y);
  }
}

TEST_F(ModelsTest, TheHealthBarShrinksTowardsOneEndAndChangesColour) {
  engine::GameObject* model = BuildBikeModel(Weapons()[0], &Root());
  Arena.Steps(1);
  HealthBarFill* fill = model->GetComponent<Bike>()->HealthBar.Get();
  ASSERT_NE(fill, nullptr);
  auto* renderer = fill->GetComponent<engine::MeshRenderer>();
  // Taken before any fill amount is set, so the last check of the test proves that a new bar
  // starts out in its high material.
  const auto high = renderer->SharedMaterial();
  const engine::Transform& t = fill->GetTransform();
  // The end that must not move. At a fill of 0.4 and a width W the bar is 0.4W long and centred at
  // 0.3W, so its end is at 0.3W + 0.2W = 0.5W, the same as for a full bar.
  const float end = fill->Width * 0.5f;
  struct Case {
    float Amount, Shown;
    std::shared_ptr<engine::Material> Look;
  };
  // The first three cases pick one material each. The last two are out of range: 1.7 is held at 1,
  // and NaN counts as empty. NaN needs its own case because every ordering comparison with it is
  // false, so a plain clamp can let it through.
  for (const Case& c : {Case{0.8f, 0.8f, fill->HighMaterial}, Case{0.4f, 0.4f, fill->MidMaterial},
                        Case{0.1f, 0.1f, fill->LowMaterial}, Case{1.7f, 1.0f, fill->HighMaterial},
                        Case{std::numeric_limits<float>::quiet_NaN(), 0.0f, fill->LowMaterial}}) {
    SCOPED_TRACE(c.Amount);
    fill->SetFillAmount(c.Amount);
    EXPECT_FLOAT_EQ(fill->FillAmount(), c.Shown);
    // An empty bar is hidden by disabling its renderer, so its scale and position are not checked.
    if (c.Shown > 0.0f) {
      EXPECT_NEAR(t.LocalScale().x, c.Shown * fill->Width, 1e-5f);
      EXPECT_NEAR(t.LocalPosition().x + t.LocalScale().x * 0.5f, end, 1e-5f) << "one end stays put";
    }
    EXPECT_EQ(renderer->Enabled(), c.Shown > 0.0f);
    EXPECT_EQ(renderer->SharedMaterial(), c.Look);
  }
  EXPECT_EQ(high, fill->HighMaterial);
}

// ---- Riders ----------------------------------------------------------------------------------

TEST_F(ModelsTest, ARiderBuildsForEveryCatalogueSkinAndWeaponAndShowsTheStoredOnes) {
  // Running to the longer list's length uses every skin, with the shorter list wrapping round. The
  // weapon index steps by 7 from 3 to mix the pairs: with 10 weapons, i = 0, 1, 2 gives weapons 3,
  // 0, 7. Each weapon is reached as long as their number is not a multiple of 7.
  const size_t count = std::max(Skins().size(), Weapons().size());
  for (size_t i = 0; i < count; ++i) {
    const int skin = static_cast<int>(i % Skins().size());
    const int weapon = static_cast<int>((i * 7 + 3) % Weapons().size());
    SCOPED_TRACE(testing::Message() << "skin " << skin << ", weapon " << weapon);
    // The stored choice must be written before the step below, since the rider selects its skin
    // and vehicle in its first frame.
    engine::PlayerPrefs::SetInt("Skin", skin);
    engine::PlayerPrefs::SetInt("Weapon", weapon);
    // Riders from earlier rounds stay in the world, so each new one is placed 4 units further
    // along x to keep them from colliding.
    PlayerController* rider = BuildRider(false, &Root(), {static_cast<float>(i) * 4.0f, 0.05f, 0.0f}, 0.0f);
    ASSERT_NE(rider, nullptr);
    EXPECT_TRUE(rider->CompareTag("Player"));
    EXPECT_EQ(rider->GetGameObject().Layer(), layers::k_RiderLayer);
    EXPECT_TRUE(rider->PlayerRB && rider->MainCollider && rider->RaycastPoint && rider->NitroFx && rider->TrailFx);
    EXPECT_FALSE(rider->IsBot);
    EXPECT_FALSE(rider->PlayerRB->IsKinematic());
    // Only steering turns a rider: a knock must not leave it spinning against the steering.
    EXPECT_TRUE(rider->PlayerRB->FreezeRotationX() && rider->PlayerRB->FreezeRotationY() &&
                rider->PlayerRB->FreezeRotationZ());
    EXPECT_FALSE(rider->NitroFx->ActiveSelf());
    EXPECT_FALSE(rider->TrailFx->Emitting);
    ASSERT_TRUE(rider->SelectedSkin && rider->BikeSelector);
    // Both selectors list the full catalogue as soon as the rider is built, before any item has
    // been selected.
    EXPECT_EQ(rider->SelectedSkin->ItemList().size(), Skins().size());
    EXPECT_EQ(rider->BikeSelector->ItemList().size(), Weapons().size());

    Arena.Steps(1);  // the rider's first frame picks its looks
    EXPECT_EQ(rider->SelectedSkin->SelectedItemIndex(), skin);
    EXPECT_EQ(rider->BikeSelector->SelectedItemIndex(), weapon);
    Bike* bike = rider->SelectedBike.Get();
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->Player.Get(), rider);
    EXPECT_EQ(bike->GetComponent<Shop::ItemModel>()->ID, weapon);
    // The rider's main collider takes the size of the chosen vehicle's capsule, and that capsule
    // is then switched off, so that the two do not both stand in the same place.
    EXPECT_FLOAT_EQ(rider->MainCollider->Radius(), bike->Collider->Radius());
    EXPECT_FLOAT_EQ(rider->MainCollider->Height(), bike->Collider->Height());
    EXPECT_FALSE(bike->Collider->Enabled()) << "the vehicle's own capsule is off once copied";
    EXPECT_FLOAT_EQ(rider->MaxHealth(), k_VehicleHealth);
    auto* animator = dynamic_cast<engine::Animator*>(rider->SelectedSkin->SelectedItemAnimator.Get());
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool("Driving"));
    // Converting to vec3 drops the alpha, so only the colour of the trail is compared.
    EXPECT_EQ(glm::vec3(rider->TrailFx->ColorGradient.Evaluate(0.0f)), glm::vec3(Skins()[static_cast<size_t>(skin)].Look.TrailColor))
        << "the slow-motion trail in the skin's colour";
    EXPECT_NE(rider->SelectedSkin->Ragdoll.Get(), nullptr);
  }
}

TEST_F(ModelsTest, ALevelsBotsTakeItsHealthAndItsProfileHoldsOnlyWhileItStands) {
  // A reference to the live configuration, so the reads below see the level's values arrive and go
  // again; the delay is copied first as the value to return to.
  auto& gamePlay = ZandorSDKSlim::GameConfig::Instance()->GamePlay;
  const float configured = gamePlay.FindTargetDelay;
  LevelDescription description;
  description.BotCount = 2;
  description.BotHealth = 170.0f;
  // Bots is optional, and filling it is what gives this level a profile. The plain description
  // further down leaves it empty.
  description.Bots.emplace();
  // An offset from the configured value, not a fixed number, so the two differ whatever the
  // configuration says.
  description.Bots->FindTargetDelay = configured + 7.0f;
  description.Bots->SpeedReduction = 0.05f;
  engine::GameObject* level = BuildLevel(description, &Root());
  Arena.Steps(1);
  const auto& riders = level->GetComponent<Level>()->PlayersList;
  // One player and two bots, with the player first in the list; the loop over the bots therefore
  // starts at 1.
  ASSERT_EQ(riders.size(), 3u);
  EXPECT_FLOAT_EQ(riders[0]->MaxHealth(), k_VehicleHealth) << "the player keeps the vehicle's own health";
  for (size_t i = 1; i < riders.size(); ++i) {
    EXPECT_FLOAT_EQ(riders[i]->MaxHealth(), 170.0f);
    EXPECT_FLOAT_EQ(riders[i]->SelectedBike->VehiculeCore->CurrentHealthPoints, 170.0f);
  }
  EXPECT_FLOAT_EQ(gamePlay.FindTargetDelay, configured + 7.0f);
  EXPECT_FLOAT_EQ(gamePlay.SpeedReduction, 0.05f);

  // The step after Destroy gives the level a frame to go away before the configuration is read
  // again.
  engine::GameObject::Destroy(level);
  Arena.Steps(1);
  EXPECT_FLOAT_EQ(gamePlay.FindTargetDelay, configured) << "the next level plays with the configuration's own";

  // A level without a profile leaves the configuration's values alone.
  LevelDescription plain;
  plain.BotCount = 1;
  level = BuildLevel(plain, &Root());
  Arena.Steps(1);
  EXPECT_FLOAT_EQ(gamePlay.FindTargetDelay, configured);
  engine::GameObject::Destroy(level);
}

TEST_F(ModelsTest, ARiderBuildsOnlyTheModelsItShows) {
  PlayerController* bot = BuildRider(true, &Root(), {0.0f, 0.05f, 0.0f}, 90.0f);
  EXPECT_FALSE(bot->CompareTag("Player"));
  EXPECT_NEAR(bot->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
  // Collects the indices whose deferred model has really been built. The list itself is always
  // full length, so its size would say nothing about what was built.
  auto built = [](const Shop::ItemSelector& i_Selector) {
    std::set<int> indices;
    for (size_t i = 0; i < i_Selector.ItemList().size(); ++i)
      if (i_Selector.ItemList()[i]->GetComponent<DeferredItemModel>()->IsBuilt()) indices.insert(static_cast<int>(i));
    return indices;
  };
  // Nothing is built until the first step; after it, each selector has built exactly the item it
  // selected.
  EXPECT_TRUE(built(*bot->SelectedSkin).empty());
  EXPECT_TRUE(built(*bot->BikeSelector).empty());
  Arena.Steps(1);
  Shop::ItemSelector& bikes = *bot->BikeSelector;
  EXPECT_EQ(built(*bot->SelectedSkin), std::set<int>{bot->SelectedSkin->SelectedItemIndex()});
  EXPECT_EQ(built(bikes), std::set<int>{bikes.SelectedItemIndex()});
  ASSERT_NE(bot->SelectedBike.Get(), nullptr);

  // Showing another builds it once; showing it again builds nothing new.
  std::set<int> expected = built(bikes);
  // Wraps to 0 after the last vehicle, so the index is valid whichever one the bot has picked.
  const int next = (bikes.SelectedItemIndex() + 1) % static_cast<int>(bikes.ItemList().size());
  bikes.SelectItem(next);
  EXPECT_NE(bikes.GetSelectedItems<Bike>(), nullptr) << "built as it is shown";
  engine::GameObject& shown = bikes.ItemList()[static_cast<size_t>(next)]->GetGameObject();
  // The child count stands in for the built parts: a second build under the same item would add
  // children and change it.
  const size_t children = shown.ChildCount();
  bikes.SelectItem(0);
  bikes.SelectItem(next);
  EXPECT_EQ(shown.ChildCount(), children);
  // Index 0 belongs here too, because selecting it above built it. Being a set, it absorbs
  // repeats: starting from 0 the result is {0, 1}, while starting from 1 with three vehicles it is
  // {0, 1, 2}.
  expected.insert({next, 0});
  EXPECT_EQ(built(bikes), expected);

  // The skin selector hands a shown model's animator over at once.
  Shop::ItemSelector& skins = *bot->SelectedSkin;
  const int other = (skins.SelectedItemIndex() + 1) % static_cast<int>(skins.ItemList().size());
  // No step runs between this call and the checks, so the model has to be built and its animator
  // handed over and set to Taunt within the call itself.
  skins.SelectItem(other, true);
  auto* animator = dynamic_cast<engine::Animator*>(skins.SelectedItemAnimator.Get());
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->GetBool("Taunt"));
}

TEST_F(ModelsTest, RidersDriveOnTheirVehicleWithoutTheirLimbsInTheWay) {
  // A floor, a player's rider driving straight ahead: the kinematic limbs must not shove it.
  engine::GameObject* floor = engine::GameObject::Create("Floor", &Root());
  floor->SetTag("Ground");
  floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  floor->AddComponent<engine::BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
  PlayerController* rider = BuildRider(true, &Root(), {0.0f, 0.05f, 0.0f}, 0.0f);
  // The rider starts 0.05 above the floor and is given nothing to drive it, so it should come to
  // rest where it began. Any sideways drift beyond 0.05 means that its own parts are pushing it.
  Arena.Simulate(1.0f);  // settles on its wheels
  const glm::vec3 rest = rider->GetTransform().Position();
  EXPECT_NEAR(rest.y, 0.0f, 0.1f) << "the capsule rests on the floor";
  EXPECT_NEAR(rest.x, 0.0f, 0.05f);
  EXPECT_NEAR(rest.z, 0.0f, 0.05f) << "nothing of its own pushes it around";
  // The y of a unit up vector is the cosine of the tilt, so 1 means no lean at all.
  EXPECT_NEAR(rider->GetTransform().Up().y, 1.0f, 1e-3f) << "it stays upright";
}

// A plain TEST, because the ModelsTest constructor already asks for the catalogue. Here the path
// has to be changed before the first request for it.
TEST(ModelsWithoutCatalogueTest, ARiderStillRidesTheDefaultSkinAndVehicle) {
  ArenaWorld arena;
  arena.Config().Shop.DataPath = "shop/no_such_catalogue.json";
  ASSERT_EQ(Shop::ShopManager::ShopsData(), nullptr);
  engine::GameObject* root = engine::GameObject::Create("Models");
  PlayerController* bot = BuildRider(true, &root->GetTransform(), {0.0f, 0.05f, 0.0f}, 0.0f);
  // With no catalogue to list, each selector still gets one entry, which is what lets the step
  // below select a vehicle and a ragdoll.
  EXPECT_EQ(bot->SelectedSkin->ItemList().size(), 1u);
  EXPECT_EQ(bot->BikeSelector->ItemList().size(), 1u);
  arena.Steps(1);
  ASSERT_NE(bot->SelectedBike.Get(), nullptr);
  EXPECT_NE(bot->SelectedSkin->Ragdoll.Get(), nullptr);
}

// ---- Props -----------------------------------------------------------------------------------

TEST_F(ModelsTest, EveryPropIsASliceableWithItsHealth) {
  struct Case {
    ePropType Type;
    float Scale, Health;
  };
  // Scales other than 1 are paired with unrelated healths, so the test also shows that the health
  // is taken as given and does not grow with the size.
  for (const Case& c : {Case{ePropType::Crate, 1.0f, 60.0f}, Case{ePropType::Barrel, 1.3f, 80.0f},
                        Case{ePropType::Pillar, 0.8f, 150.0f}, Case{ePropType::Tree, 1.5f, 40.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    engine::GameObject* holder = BuildProp(c.Type, c.Scale, c.Health, &Root());
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->ChildCount(), 1u) << "the pieces of a cut land beside the prop under its own holder";
    engine::GameObject* prop = holder->ChildObject(0);
    EXPECT_TRUE(prop->CompareTag("Sliceable"));
    auto* sliceable = prop->GetComponent<SliceableObject>();
    ASSERT_NE(sliceable, nullptr);
    EXPECT_FLOAT_EQ(sliceable->HealthPoints, c.Health);
    EXPECT_TRUE(sliceable->CutMaterial);
    EXPECT_FALSE(sliceable->m_Bike);
    auto* renderer = prop->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The cut face must differ in colour from the outside, or a slice would hardly show.
    EXPECT_NE(renderer->SharedMaterial()->Color, sliceable->CutMaterial->Color);
    auto* body = prop->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsKinematic());
    auto* collider = prop->GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->IsTrigger());
    EXPECT_NEAR(prop->GetTransform().LocalScale().x, c.Scale, 1e-6f);
    Arena.Steps(1);
    // HealthPoints is the value given at build time, while CurrentHealthPoints is the running one;
    // it must equal the full amount after the first step.
    EXPECT_FLOAT_EQ(sliceable->CurrentHealthPoints, c.Health);
    const engine::Bounds bounds = collider->Bounds();
    // Checked at scales from 0.8 to 1.5, so a prop has to grow from its base; one scaled about its
    // middle would sink or float.
    EXPECT_NEAR(bounds.Min().y, 0.0f, 0.02f) << "it stands on the floor";
    EXPECT_GT(bounds.Max().y, 0.8f) << "tall enough for a saw to find";
  }
}

// Zero, negative and NaN scales all fall back to 1. NaN is listed because a test such as scale <=
// 0 is false for it.
TEST_F(ModelsTest, APropOfNonsenseScaleStaysStandardSize) {
  for (float scale : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
    engine::GameObject* holder = BuildProp(ePropType::Crate, scale, 50.0f, &Root());
    EXPECT_FLOAT_EQ(holder->ChildObject(0)->GetTransform().LocalScale().x, 1.0f) << scale;
  }
}

// ---- Environments ----------------------------------------------------------------------------

TEST_F(ModelsTest, EveryEnvironmentSurroundsTheArenaAndKeepsOutOfIt) {
  ASSERT_EQ(EnvironmentNames().size(), 4u);
  for (std::string_view name : EnvironmentNames()) {
    SCOPED_TRACE(std::string(name));
    engine::GameObject* environment = BuildEnvironment(name, &Root());
    ASSERT_NE(environment, nullptr);
    EXPECT_TRUE(Below<engine::Collider>(*environment).empty()) << "scenery only: nothing to bump into";
    size_t vertices = 0;
    for (engine::MeshRenderer* renderer : Below<engine::MeshRenderer>(*environment)) {
      const engine::MeshData& mesh = renderer->SharedMesh()->Data();
      EXPECT_EQ(mesh.Validate(), "");
      // Mesh positions are local to their renderer and have to be brought into world space before
      // they can be compared with the arena.
      const glm::mat4 toWorld = renderer->GetTransform().LocalToWorldMatrix();
      for (const glm::vec3& p : mesh.Positions) {
        const glm::vec3 w = glm::vec3(toWorld * glm::vec4(p, 1.0f));
        // Height sorts the vertices: those more than 0.01 above the ground's top count as scenery
        // and must lie outside a square reaching 12 from the centre. A point at (13, 2) passes, as
        // its larger coordinate is 13, while (11, 11) fails. The rest must be at -0.6 or lower.
        if (w.y > k_EnvironmentGroundTop + 0.01f) {
          ASSERT_GE(std::max(std::abs(w.x), std::abs(w.z)), 12.0f) << "scenery inside the arena at " << w.x << ", " << w.z;
        } else {
          ASSERT_LE(w.y, -0.6f) << "the ground stays under the arena's floor";
        }
      }
      vertices += mesh.VertexCount();
    }
    EXPECT_GT(vertices, 2000u) << "something to look at";
    EXPECT_LE(Below<engine::MeshRenderer>(*environment).size(), 4u) << "a few draws, not one per tree";
  }
  // An unknown name gives null, not some default environment.
  EXPECT_EQ(BuildEnvironment("Moon", &Root()), nullptr);
}

TEST_F(ModelsTest, TheArenaFloorIsSolidExceptOverItsHolesInAFewBoxes) {
  ArenaDescription arena;
  arena.HalfSize = 10.0f;
  arena.TileSize = 2.0f;
  // Each hole is a pair of opposite corners lying on tile edges: the first covers 2 x 2 tiles, the
  // second 1 x 4, in a floor of 10 x 10.
  arena.Holes = {{{-6.0f, -6.0f}, {-2.0f, -2.0f}}, {{4.0f, 0.0f}, {6.0f, 8.0f}}};
  engine::GameObject* built = BuildArena(arena, {}, &Root());
  Arena.Steps(1);
  size_t floorBoxes = 0;
  for (engine::BoxCollider* box : Below<engine::BoxCollider>(*built))
    if (box->GetGameObject().CompareTag("Ground")) ++floorBoxes;
  // Seven is what merging gives here. Going up in z, the floor is whole from -10 to -6, split in
  // two to -2, whole to 0, split in two to 8 and whole to 10: 1 + 2 + 1 + 2 + 1.
  EXPECT_LE(floorBoxes, 7u) << "runs merged across rows, not one box per row or tile";
  // Straight down over every tile centre: the floor, or through a hole to the catch floor.
  for (float x = -9.0f; x < 10.0f; x += 2.0f)
    for (float z = -9.0f; z < 10.0f; z += 2.0f) {
      // The centres run from -9 to 9 in steps of 2, ten each way, so 100 rays test every tile and
      // a gap or overlap left by the merging would show.
      engine::RaycastHit hit;
      ASSERT_TRUE(engine::Physics::Raycast({x, 2.0f, z}, {0.0f, -1.0f, 0.0f}, 20.0f, hit)) << x << ", " << z;
      EXPECT_EQ(hit.GetGameObject()->Tag(), arena.IsHole({x, z}) ? "Out" : "Ground") << x << ", " << z;
      if (!arena.IsHole({x, z})) {
        EXPECT_NEAR(hit.Point.y, k_ArenaFloorTop, 1e-3f) << "one flat top";
      }
    }
  // Built under the same root as the first arena, which is still there. Only this one's children
  // are counted, and the rays have already been cast.
  engine::GameObject* plain = BuildArena(ArenaDescription{}, {}, &Root());
  Arena.Steps(1);
  floorBoxes = 0;
  for (engine::BoxCollider* box : Below<engine::BoxCollider>(*plain))
    if (box->GetGameObject().CompareTag("Ground")) ++floorBoxes;
  EXPECT_EQ(floorBoxes, 1u) << "a floor without holes is one box";
}

TEST_F(ModelsTest, APitIsADarkWellUnderItsTilesWithAStripedRimOnTheFloorAround) {
  ArenaDescription arena;
  arena.HalfSize = 10.0f;
  arena.TileSize = 2.0f;
  // A 2 x 2-tile hole and a one-tile hole against the border.
  arena.Holes = {{{-6.0f, -6.0f}, {-2.0f, -2.0f}}, {{8.0f, 0.0f}, {10.0f, 2.0f}}};
  const PitMeshes pits = MakePitMeshes(arena);
  EXPECT_EQ(pits.Well.Validate(), "");
  EXPECT_EQ(pits.Rim.Validate(), "");
  ASSERT_FALSE(pits.Well.IsEmpty());
  // The order of the two submeshes is fixed, because the renderer's materials are matched to them
  // by index.
  ASSERT_EQ(pits.Rim.SubMeshes.size(), 2u);
  EXPECT_FALSE(pits.Rim.SubMeshes[0].empty()) << "the warning colour";
  EXPECT_FALSE(pits.Rim.SubMeshes[1].empty()) << "the dark bars across it";
  // Wall vertices lie right on a hole's edge, where IsHole could go either way, so each is nudged
  // 0.01 towards a hole's centre, (-4, -4) or (9, 1). For x = -6 the sign is -1, giving -5.99,
  // just inside. Being in either hole is enough.
  for (size_t i = 0; i < pits.Well.Positions.size(); ++i) {
    const glm::vec3 p = pits.Well.Positions[i];
    // Inside a hole (a hair in from its edge), and above the surroundings' ground, which would
    // otherwise show through the bottom.
    const glm::vec2 inward = glm::vec2(p.x, p.z) - glm::sign(glm::vec2(p.x, p.z) - glm::vec2(-4.0f, -4.0f)) * 0.01f;
    const glm::vec2 inwardSmall = glm::vec2(p.x, p.z) - glm::sign(glm::vec2(p.x, p.z) - glm::vec2(9.0f, 1.0f)) * 0.01f;
    EXPECT_TRUE(arena.IsHole(inward) || arena.IsHole(inwardSmall)) << p.x << ", " << p.z;
    EXPECT_GT(p.y, k_EnvironmentGroundTop) << "the bottom lies above the ground outside";
    EXPECT_LT(p.y, k_ArenaFloorTop + 0.01f) << "below the rim";
  }
  // Every rim point is just above solid floor (overhanging the well's edge by a few centimetres
  // at most), never out over the well.
  for (const glm::vec3& p : pits.Rim.Positions) {
    // The rim needs a little height, since two surfaces at the same level flicker when drawn; the
    // upper limit keeps it lying flat on the floor.
    EXPECT_GT(p.y, k_ArenaFloorTop + 0.006f);
    EXPECT_LT(p.y, k_ArenaFloorTop + 0.05f);
    // True only if all four diagonal neighbours 0.05 away are in a hole, which allows a small
    // overhang. At x = -5.97 beside the big hole's edge, one probe lands at -6.02, outside, and
    // the point passes; at -5.9 all four are inside and it fails.
    const bool overHole = arena.IsHole({p.x + 0.05f, p.z + 0.05f}) && arena.IsHole({p.x - 0.05f, p.z - 0.05f}) &&
                          arena.IsHole({p.x + 0.05f, p.z - 0.05f}) && arena.IsHole({p.x - 0.05f, p.z + 0.05f});
    EXPECT_FALSE(overHole) << p.x << ", " << p.z;
  }
  const engine::MeshBounds rim = pits.Rim.Bounds();
  // The big hole has the lowest corner in both x and z, so it alone sets the rim's minimum, one
  // rim width outside -6.
  EXPECT_NEAR(rim.Min.x, -6.0f - k_PitRimWidth, 1e-4f) << "the rim frames the big hole";
  EXPECT_NEAR(rim.Min.z, -6.0f - k_PitRimWidth, 1e-4f);

  // In the arena: drawn when the pit materials are given, and a floor without holes has none.
  const GameAssets& assets = GameAssets::Get();
  engine::GameObject* built =
      BuildArena(arena, {assets.GroundA, assets.GroundB, assets.Wall, assets.Pit, assets.PitEdge}, &Root());
  engine::Transform* well = built->GetTransform().FindDeepChild("Pits");
  engine::Transform* rims = built->GetTransform().FindDeepChild("PitRims");
  ASSERT_NE(well, nullptr);
  ASSERT_NE(rims, nullptr);
  // The edge material comes first to match submesh 0, the warning colour, and the pit's own dark
  // material draws the bars of submesh 1.
  EXPECT_EQ(rims->GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMaterials(),
            (std::vector<std::shared_ptr<engine::Material>>{assets.PitEdge, assets.Pit}));
  EXPECT_TRUE(assets.Pit->Unlit) << "dark under any sun";
  engine::GameObject* plain =
      BuildArena(ArenaDescription{}, {assets.GroundA, assets.GroundB, assets.Wall, assets.Pit, assets.PitEdge}, &Root());
  EXPECT_EQ(plain->GetTransform().FindDeepChild("Pits"), nullptr);
  EXPECT_TRUE(MakePitMeshes(ArenaDescription{}).Well.IsEmpty());

  // The theme recolours them (the shared materials get their colours back after).
  const std::vector<std::shared_ptr<engine::Material>> shared{assets.GroundA, assets.GroundB, assets.StickMan, assets.Pit,
                                                              assets.PitEdge};
  // Saved in the order of the list above, since the restore loop pairs colours with materials by
  // index.
  std::vector<glm::vec4> before;
  for (const auto& material : shared) before.push_back(material->Color);
  ZandorSDKSlim::LevelThemeData theme;
  theme.PitColor = {0.1f, 0.0f, 0.1f, 1.0f};
  theme.PitEdgeColor = {0.9f, 0.2f, 0.2f, 1.0f};
  theme.ApplyTheme();
  // These checks are not fatal on purpose: a failed ASSERT would return before the colours are
  // restored and leave them changed for later tests.
  EXPECT_EQ(assets.Pit->Color, theme.PitColor);
  EXPECT_EQ(assets.PitEdge->Color, theme.PitEdgeColor);
  for (size_t i = 0; i < shared.size(); ++i) shared[i]->Color = before[i];
}

TEST_F(ModelsTest, TheEnvironmentsAreTemplatesByName) {
  RegisterModelTemplates();
  for (std::string_view name : EnvironmentNames()) {
    engine::GameObject* made = ZandorSDKSlim::TemplateLibrary::Instantiate(name, "ModelsTest", &Root());
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(made->Name(), "Environment " + std::string(name));
    // The library is used through its class and not through an object of this test, so the
    // registrations have to be taken out by hand.
    ZandorSDKSlim::TemplateLibrary::Unregister(name);
  }
}

TEST_F(ModelsTest, EnvironmentsShareTheirSceneryBetweenLevels) {
  // Both environments are alive at once, and the check compares the meshes themselves, not their
  // contents: equal geometry built twice would fail.
  engine::GameObject* first = BuildEnvironment("Desert", &Root());
  engine::GameObject* second = BuildEnvironment("Desert", &Root());
  EXPECT_EQ(first->GetTransform().FindDeepChild("Scenery")->GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMesh(),
            second->GetTransform().FindDeepChild("Scenery")->GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMesh());
}

// ---- Kit -------------------------------------------------------------------------------------

TEST(ModelKitTest, CustomShapesAreClosedAndFaceOutwards) {
  for (const engine::MeshData& mesh : {models::MakeTorus(1.0f, 0.25f), models::MakeCone(0.5f, 1.0f),
                                       models::MakeWedge({1.0f, 0.5f, 2.0f}, 0.1f)}) {
    EXPECT_EQ(mesh.Validate(), "");
    // The volume is signed, so a closed mesh whose faces are wound inwards would come out
    // negative.
    EXPECT_GT(mesh.Volume(), 0.0) << "positive volume: faces wound outwards";
  }
  // The volume of a smooth torus is 2 * pi^2 * R * r^2, here about 1.234. A faceted mesh only
  // approximates it, hence the finer 64 by 32 division and the 2% tolerance.
  const double torus = 2.0 * M_PI * M_PI * 1.0 * 0.25 * 0.25;
  EXPECT_NEAR(models::MakeTorus(1.0f, 0.25f, 64, 32).Volume(), torus, torus * 0.02);
  // A wedge has flat faces, so its volume can be checked closely: the mean height (0.5 + 0.1) / 2
  // = 0.3 times the 1 x 2 base gives 0.6.
  EXPECT_NEAR(models::MakeWedge({1.0f, 0.5f, 2.0f}, 0.1f).Volume(), 1.0 * 2.0 * (0.5 + 0.1) / 2.0, 1e-4);
}

TEST(ModelKitTest, SameLooksShareOneMaterial) {
  // Equality here means the same material object, so recolouring one changes each user of that
  // look. Both arguments count towards the match, and 0x336698 shows that a single step in one
  // colour channel is enough to get another material.
  auto a = models::SharedMaterial(models::Hex(0x336699), 0.3f);
  EXPECT_EQ(a, models::SharedMaterial(models::Hex(0x336699), 0.3f));
  EXPECT_NE(a, models::SharedMaterial(models::Hex(0x336699), 0.6f));
  EXPECT_NE(a, models::SharedMaterial(models::Hex(0x336698), 0.3f));
}

}  // namespace
}  // namespace game_testing

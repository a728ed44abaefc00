/*
 * Builds a weapon's vehicle out of primitive shapes, sized and coloured by its WeaponLook. ShapeOf
 * turns the look into chassis dimensions, the mesh helpers make named shared meshes, and
 * FillBikeModel hangs parts, colliders and scripts under the root from MakeRoot, leaving in the
 * Bike pointers to the pieces it ties together. BuildBikeModel fills the root at once, while
 * BuildDeferredBikeModel hands the filling to a DeferredItemModel. Parts directly under the root
 * are placed in the rider's frame; parts under the chassis are relative to its centre, so their
 * heights have coreY taken off.
 */
#include "game/models/bike_builder.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "game/core/physics_layers.h"
#include "game/core/tags.h"
#include "game/models/deferred_item_model.h"
#include "game/models/model_kit.h"
#include "game/models/spinner.h"
#include "game/play/bike.h"
#include "game/play/health_bar_fill.h"
#include "game/play/sliceable_object.h"
#include "game/play/slicing_saw.h"
#include "sdk/shop/item_selector.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using ZandorSDKSlim::Shop::eChassisShape;
using ZandorSDKSlim::Shop::Weapon;
using ZandorSDKSlim::Shop::WeaponLook;

// Tyre thickness. AddWheels also uses it for the sideways offset of the wheels and the length of
// the hubs, so a wider tyre still clears the chassis.
constexpr float k_WheelWidth = 0.22f;
// 540 / 360 makes one and a half turns a second.
constexpr float k_SawSpin = 540.0f;  // degrees per second of game time
constexpr glm::vec3 k_BarPosition{0.0f, 2.25f, 0.0f};
constexpr float k_BarWidth = 1.3f;
constexpr float k_BarHeight = 0.2f;
constexpr float k_CoreMass = 25.0f;  // the pieces of a cut share it

// The chassis in its own space: centred on the origin.
struct ChassisShape {
  glm::vec3 Size{0.9f, 0.42f, 1.4f};  // bounding box, unit: m
  float FrontHeight = 0.42f;          // top height at the front (wedges slope down to it)
  float Clearance = 0.2f;             // from the ground to the bottom
  // Height of the chassis centre above the ground, and so the origin of everything parented to the
  // chassis.
  float CoreY() const { return Clearance + Size.y * 0.5f; }
  float Front() const { return Size.z * 0.5f; }
  // Height of the top above the ground at z (the rider's frame).
  float TopAt(float i_Z) const {
    // Runs from 0 at the rear edge to 1 at the front, clamped so that a z beyond either end takes
    // that end's height. For the wedge at the seat's z of -0.2 it is (-0.2 + 0.75) / 1.5 = 0.367,
    // which puts the top 0.46 - 0.30 * 0.367 = 0.35 above the chassis bottom.
    const float t = std::clamp((i_Z + Size.z * 0.5f) / Size.z, 0.0f, 1.0f);
    return Clearance + glm::mix(Size.y, FrontHeight, t);
  }
};

ChassisShape ShapeOf(const WeaponLook& i_Look) {
  ChassisShape shape;
  // Bigger wheels lift the chassis: a radius of 0.4 gives a clearance of 0.24. The round pod
  // replaces this further down with a lower value, 0.2 for the same radius.
  shape.Clearance = 0.1f + 0.35f * i_Look.WheelRadius;
  switch (i_Look.ChassisShape) {
    case eChassisShape::Box: shape.Size = {0.9f, 0.42f, 1.4f}; break;
    case eChassisShape::Wedge: shape.Size = {0.9f, 0.46f, 1.5f}; break;
    case eChassisShape::Round: shape.Size = {0.8f, 0.58f, 1.5f}; break;
    case eChassisShape::Low: shape.Size = {1.1f, 0.28f, 1.55f}; break;
  }
  // Only the wedge slopes. For the other shapes front and rear are equally high, so TopAt gives
  // one height along the whole length.
  shape.FrontHeight = i_Look.ChassisShape == eChassisShape::Wedge ? 0.16f : shape.Size.y;
  if (i_Look.ChassisShape == eChassisShape::Round) shape.Clearance = 0.12f + 0.2f * i_Look.WheelRadius;
  return shape;
}

std::shared_ptr<engine::Mesh> ChassisMesh(eChassisShape i_Shape, const ChassisShape& i_Dims) {
  // The name holds the shape and the size but not FrontHeight, which ShapeOf fixes per shape. If
  // wedges ever get different front heights, that value has to go into the name as well, or
  // different meshes would carry the same one.
  return models::SharedMesh(fmt::format("Chassis {} {:.3f} {:.3f} {:.3f}", static_cast<int>(i_Shape), i_Dims.Size.x,
                                        i_Dims.Size.y, i_Dims.Size.z),
                            [=] {
                              const glm::vec3 size = i_Dims.Size;
                              switch (i_Shape) {
                                case eChassisShape::Wedge: return models::MakeWedge(size, i_Dims.FrontHeight);
                                case eChassisShape::Round: {
                                  const float r = size.y * 0.5f;
                                  engine::MeshData pod = engine::MakeCapsule(r, size.z, 20, 5);
                                  // Read right to left: the upright capsule is first laid along Z,
                                  // then stretched in X only. Its radius comes from the height, so
                                  // the stretch is width over height, 0.8 / 0.58 = 1.38 for the
                                  // round pod, and length and height stay as they are.
                                  pod.Transform(glm::scale(glm::mat4(1.0f), {size.x / size.y, 1.0f, 1.0f}) *
                                                glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1.0f, 0.0f, 0.0f}));
                                  return pod;
                                }
                                case eChassisShape::Box:
                                case eChassisShape::Low: break;
                              }
                              return engine::MakeBox(size);
                            });
}

std::shared_ptr<engine::Mesh> BoxMesh(const glm::vec3& i_Size) {
  // Sizes go into the name to three decimals, so two boxes less than a millimetre apart can end up
  // with the same name.
  return models::SharedMesh(fmt::format("Box {:.3f} {:.3f} {:.3f}", i_Size.x, i_Size.y, i_Size.z),
                            [=] { return engine::MakeBox(i_Size); });
}

// A cylinder whose axis is i_Axis (0 = X, 1 = Y, 2 = Z).
std::shared_ptr<engine::Mesh> CylinderMesh(float i_Radius, float i_Height, int i_Axis, int i_Segments = 16) {
  // The cylinder is made along Y and turned only for X or Z, so axis 1 needs no transform. Axis
  // and segment count are part of the name because both change the vertices.
  return models::SharedMesh(fmt::format("Cylinder {:.3f} {:.3f} axis {} {}", i_Radius, i_Height, i_Axis, i_Segments), [=] {
    engine::MeshData mesh = engine::MakeCylinder(i_Radius, i_Height, i_Segments, false);
    if (i_Axis == 0) mesh.Transform(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0.0f, 0.0f, 1.0f}));
    if (i_Axis == 2) mesh.Transform(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1.0f, 0.0f, 0.0f}));
    return mesh;
  });
}

std::shared_ptr<engine::Mesh> SpikyWheelMesh(float i_Radius) {
  return models::SharedMesh(fmt::format("SpikyWheel {:.3f}", i_Radius), [=] {
    engine::ToothedDiscDesc tyre;
    tyre.Radius = i_Radius;
    tyre.Thickness = k_WheelWidth;
    tyre.TeethCount = 9;
    // The teeth scale with the wheel, 0.096 deep at a radius of 0.4, while the thickness stays the
    // same for every size.
    tyre.ToothDepth = i_Radius * 0.24f;
    tyre.HoleRadius = 0.0f;
    engine::MeshData mesh = engine::MakeToothedDisc(tyre);
    mesh.Transform(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0.0f, 0.0f, 1.0f}));  // axle along X
    return mesh;
  });
}

std::shared_ptr<engine::Mesh> SawBladeMesh(float i_Radius, int i_Teeth) {
  return models::SharedMesh(fmt::format("SawBlade {:.3f} {}", i_Radius, i_Teeth), [=] {
    engine::ToothedDiscDesc blade;
    blade.Radius = i_Radius;
    blade.Thickness = 0.06f;
    blade.TeethCount = i_Teeth;
    // Small blades keep teeth of at least 0.07 so they still read as a saw. The floor holds up to
    // a radius of about 0.41; a blade of 0.6 gets 0.102.
    blade.ToothDepth = std::max(0.07f, i_Radius * 0.17f);
    blade.HoleRadius = i_Radius * 0.1f;
    return engine::MakeToothedDisc(blade);
  });
}

std::shared_ptr<engine::Material> Unlit(const glm::vec4& i_Color) {
  models::MaterialLook look{i_Color};
  look.Unlit = true;
  return models::SharedMaterial(look);
}

// The wheels: spread along both sides, or on the centre line for two, a trike's front one centred.
std::vector<engine::Transform*> AddWheels(const WeaponLook& i_Look, const ChassisShape& i_Shape, engine::Transform& i_Wheels,
                                          engine::Transform*& o_Front) {
  const float r = i_Look.WheelRadius;
  // The clamp matters below as well as for looks: from four wheels up there are at least two per
  // side, so the division by perSide - 1 is never by zero.
  const int count = std::clamp(i_Look.WheelCount, 2, 8);
  const float half = i_Shape.Size.z * 0.5f;
  // Half the chassis, a gap of 0.06 and half a tyre: 0.45 + 0.06 + 0.11 = 0.62 for the box
  // chassis.
  const float side = i_Shape.Size.x * 0.5f + 0.06f + k_WheelWidth * 0.5f;
  // The axles are pulled in from the ends by most of a wheel radius. The limits of 0.05 and -0.05
  // keep front ahead of rear even when the wheels are large for a short chassis.
  const float front = std::max(half - r * 0.8f, 0.05f);
  const float rear = std::min(-half + r * 0.8f, -0.05f);
  std::vector<glm::vec3> at;
  if (count == 2) {
    at = {{0.0f, r, half - r * 0.35f}, {0.0f, r, -half + r * 0.35f}};
  } else if (count == 3) {
    at = {{0.0f, r, half - r * 0.3f}, {-side, r, rear}, {side, r, rear}};
  } else {
    // Integer division, so an odd count above three loses one wheel: 5 gives two per side, four in
    // all.
    const int perSide = count / 2;
    for (int i = 0; i < perSide; ++i) {
      // Spreads the axles evenly from front to rear. A box chassis with six wheels of radius 0.4
      // gets them at z = 0.38, 0 and -0.38. Every wheel centre sits at y = r, so the tyre's outer
      // radius just meets the ground.
      const float z = glm::mix(front, rear, static_cast<float>(i) / static_cast<float>(perSide - 1));
      at.push_back({-side, r, z});
      at.push_back({side, r, z});
    }
  }
  auto tyre = SpikyWheelMesh(r);
  // 0.03 longer than the tyre is thick, so the hub stands 0.015 proud on each side instead of
  // sharing the tyre's faces. It is parented to the wheel and turns with it.
  auto hub = CylinderMesh(r * 0.5f, k_WheelWidth + 0.03f, 0, 12);
  auto rubber = models::SharedMaterial(models::Hex(0x2B2D42), 0.2f);
  auto rim = models::SharedMaterial(models::MaterialLook{i_Look.AccentColor, 0.6f, 0.3f});
  std::vector<engine::Transform*> wheels;
  for (size_t i = 0; i < at.size(); ++i) {
    engine::GameObject* wheel = models::AddPart("Wheel", i_Wheels, tyre, rubber, at[i]);
    models::AddPart("Hub", wheel->GetTransform(), hub, rim);
    wheels.push_back(&wheel->GetTransform());
  }
  // Each layout above puts a front wheel first in the list; keep that order, since the caller
  // stores this one as the Bike's FrontWheel. With four or more wheels it is the front one on the
  // -X side.
  o_Front = wheels.front();
  return wheels;
}

// The sparks a biting saw throws: hot streaks flying up and out from the blade's front edge.
engine::GameObject* AddSparks(engine::Transform& i_Saw, float i_Radius) {
  engine::GameObject* fx = engine::GameObject::Create("Sparks", &i_Saw);
  fx->SetActive(false);  // the saw shows it while it cuts
  fx->GetTransform().SetLocalPosition({0.0f, 0.05f, i_Radius * 0.9f});
  fx->GetTransform().SetLocalEulerAngles({-55.0f, 0.0f, 0.0f});
  auto* sparks = fx->AddComponent<engine::ParticleSystem>();
  sparks->CullWhenNothingIsDrawn = true;  // sparks fly only to be seen
  sparks->Looping = true;
  sparks->Duration = 1.0f;
  sparks->RateOverTime = 140.0f;
  sparks->Shape = engine::eParticleShape::Cone;
  sparks->ShapeAngle = 55.0f;
  sparks->ShapeRadius = 0.15f;
  sparks->StartSpeed = engine::FloatRange(4.0f, 8.5f);
  sparks->StartLifetime = engine::FloatRange(0.18f, 0.45f);
  sparks->StartSize = engine::FloatRange(0.12f, 0.24f);
  sparks->GravityModifier = 1.4f;
  sparks->Drag = 0.5f;
  // Room to spare: 140 a second living at most 0.45 s leaves about 63 in the air at once.
  sparks->MaxParticles = 160;
  sparks->StartColor = engine::ColorRange(models::Hex(0xFFE45C), models::Hex(0xFF9F1C));
  sparks->SizeOverLifetime = engine::Curve::Between(1.0f, 0.25f);
  sparks->ColorOverLifetime = engine::Gradient{
      {{0.0f, glm::vec4(1.0f)}, {0.6f, glm::vec4(1.0f, 0.75f, 0.4f, 1.0f)}, {1.0f, glm::vec4(1.0f, 0.45f, 0.2f, 0.0f)}}};
  // Blended rather than added: added light washes out to white over the bright floors.
  models::MaterialLook glow{glm::vec4(1.0f)};
  glow.Blend = engine::eBlendMode::Alpha;
  glow.Unlit = true;
  sparks->SharedMaterial = models::SharedMaterial(glow);
  return fx;
}

// Meant to run once per root: apart from the ItemModel, it adds its components without looking for
// existing ones. Both builders pass it a root fresh from MakeRoot.
void FillBikeModel(const Weapon& i_Weapon, engine::GameObject& i_Root) {
  const WeaponLook& look = i_Weapon.Look;
  const ChassisShape shape = ShapeOf(look);
  engine::Transform& root = i_Root.GetTransform();
  i_Root.SetLayer(layers::k_RiderLayer);
  // Added before the parts because the core, the saw and the collider set-up below all need this
  // pointer.
  auto* bike = i_Root.AddComponent<Bike>();
  bike->CullWhenNothingIsDrawn = true;

  auto paint = models::SharedMaterial(models::MaterialLook{look.ChassisColor, 0.55f, 0.1f});
  auto accent = models::SharedMaterial(models::MaterialLook{look.AccentColor, 0.5f, 0.1f});
  auto dark = models::SharedMaterial(models::Hex(0x2B2D42), 0.3f);
  auto steel = models::SharedMaterial(models::MaterialLook{look.SawColor, 0.85f, 0.65f});
  auto darkSteel = models::SharedMaterial(models::MaterialLook{models::Darker(look.SawColor, 0.45f), 0.7f, 0.6f});

  // The capsule the rider takes: around chassis and wheels, not the saw (which must reach others).
  auto* capsule = i_Root.AddComponent<engine::CapsuleCollider>();
  // Half the chassis width, held between 0.42 and 0.6 in effect, as the inner max already exceeds
  // the lower clamp. The round pod, 0.4 at half width, gets 0.42 and the low chassis 0.55.
  const float capsuleRadius = std::clamp(std::max(shape.Size.x * 0.5f, 0.42f), 0.4f, 0.6f);
  capsule->SetDirection(2);
  capsule->SetRadius(capsuleRadius);
  // Adds 0.3 to the chassis length, 1.7 for the box. The second term keeps the height above two
  // radii, so the capsule cannot shrink into a bare sphere.
  capsule->SetHeight(std::max(shape.Size.z + 0.3f, 2.0f * capsuleRadius + 0.01f));
  // Raised by its own radius, so that the capsule, lying along Z, rests on the ground at y = 0.
  capsule->SetCenter({0.0f, capsuleRadius, 0.0f});
  bike->Collider = capsule;

  // Wheels.
  engine::GameObject* wheels = engine::GameObject::Create("Wheels", &root);
  engine::Transform* front = nullptr;
  // AddWheels is called once, before the first pass of the loop, and sets front on the way; that
  // is why front may be read only after this line.
  for (engine::Transform* wheel : AddWheels(look, shape, wheels->GetTransform(), front)) bike->SpikyWheels.emplace_back(wheel);
  bike->Wheels = wheels;
  bike->FrontWheel = front;

  // The core: chassis, trim, arm and blade, all split by a cut.
  engine::GameObject* body = engine::GameObject::Create("Body", &root);
  engine::GameObject* chassis = models::AddPart("Chassis", body->GetTransform(), ChassisMesh(look.ChassisShape, shape), paint,
                                                {0.0f, shape.CoreY(), 0.0f});
  chassis->SetTag(std::string(TagName(eTags::Bike)));
  // The core and the saw's trigger share this layer, while the root keeps the rider layer.
  chassis->SetLayer(layers::k_SawLayer);
  engine::Transform& core = chassis->GetTransform();
  const float coreY = shape.CoreY();
  auto* coreBox = chassis->AddComponent<engine::BoxCollider>();
  coreBox->SetSize(shape.Size);
  // A trigger reports overlaps without pushing, and the kinematic body below is moved by its
  // transform rather than by forces, so the core follows the vehicle.
  coreBox->SetIsTrigger(true);
  auto* coreBody = chassis->AddComponent<engine::Rigidbody>();
  coreBody->SetIsKinematic(true);
  coreBody->SetMass(k_CoreMass);
  auto* sliceable = chassis->AddComponent<SliceableObject>();
  sliceable->m_Bike = bike;
  // Both values start equal, so the vehicle begins at full health.
  sliceable->HealthPoints = sliceable->CurrentHealthPoints = k_VehicleHealth;
  sliceable->CutMaterial = models::SharedMaterial(models::Lighter(look.ChassisColor, 0.5f), 0.2f);
  bike->VehiculeCore = sliceable;

  const glm::vec3 size = shape.Size;
  for (float side : {-1.0f, 1.0f}) {
    // Centred just outside the flank, so of its 0.03 thickness 0.02 shows and 0.01 is sunk into
    // the chassis, which avoids flickering coplanar faces.
    models::AddPart("Stripe", core, BoxMesh({0.03f, size.y * 0.3f, size.z * 0.8f}), accent,
                    {side * (size.x * 0.5f + 0.005f), -size.y * 0.08f, 0.0f});
  }
  const float seatZ = k_MountPosition.z;
  // Top of the saddle in the rider's frame: 0.8 - 0.06 = 0.74, a little under the point where the
  // hips sit.
  const float seatTop = k_MountPosition.y - 0.06f;
  const float chassisTop = shape.TopAt(seatZ);
  // A saddle on a post from the chassis top.
  models::AddPart("Saddle", core, BoxMesh({0.4f, 0.1f, 0.44f}), dark, {0.0f, seatTop - 0.05f - coreY, seatZ});
  // Reaches from 0.05 inside the chassis top up to the underside of the saddle. With wheels of
  // radius 0.4, a box chassis tops out at 0.66 and needs a post of 0.03; the round pod reaches
  // 0.78, giving -0.09.
  const float post = seatTop - 0.1f - chassisTop + 0.05f;
  // A high chassis already meets the saddle, and the length is then tiny or negative, which is no
  // size for a cylinder.
  if (post > 0.02f) {
    models::AddPart("SeatPost", core, CylinderMesh(0.07f, post, 1, 10), dark,
                    {0.0f, chassisTop - 0.05f + post * 0.5f - coreY, seatZ});
  }
  // The 0.12 high bar is centred 0.06 above the chassis bottom, so their undersides are level.
  models::AddPart("Bumper", core, BoxMesh({size.x * 1.02f, 0.12f, 0.14f}), accent,
                  {0.0f, -size.y * 0.5f + 0.06f, size.z * 0.5f + 0.02f});
  for (float side : {-1.0f, 1.0f}) {
    // Each pipe is 0.3 long and centred 0.05 behind the chassis, so 0.1 of it is buried and 0.2
    // sticks out.
    models::AddPart("Exhaust", core, CylinderMesh(0.06f, 0.3f, 2, 10), dark,
                    {side * 0.22f, -size.y * 0.5f + 0.12f, -size.z * 0.5f - 0.05f});
  }

  // The saw: a flat blade on an arm in front, spinning about its axle.
  const float sawRadius = look.SawRadius;
  // The blade's rear edge reaches back past the chassis front by 0.22 of its radius. A box chassis
  // with a 0.6 blade has the hub at 0.7 + 0.468 = 1.168.
  const float hubZ = shape.Front() + sawRadius * 0.78f;
  // The arm begins 0.2 inside the chassis so no gap shows, and its box is as long as the distance
  // from here to the hub, centred halfway.
  const float armStart = shape.Front() - 0.2f;
  models::AddPart("SawArm", core, BoxMesh({0.16f, 0.1f, hubZ - armStart}), accent,
                  {0.0f, k_SawHeight + 0.13f - coreY, (hubZ + armStart) * 0.5f});
  // Spans from 0.02 below the blade's plane to 0.18 above it, which is level with the top of the
  // arm.
  models::AddPart("Axle", core, CylinderMesh(0.09f, 0.2f, 1, 12), dark, {0.0f, k_SawHeight + 0.08f - coreY, hubZ});
  engine::GameObject* blade = engine::GameObject::Create("SawBlade", &core);
  blade->GetTransform().SetLocalPosition({0.0f, k_SawHeight - coreY, hubZ});
  blade->AddComponent<engine::MeshRenderer>(SawBladeMesh(sawRadius, look.SawTeeth), steel);
  auto* spin = blade->AddComponent<Spinner>();
  spin->Axis = {0.0f, 1.0f, 0.0f};
  spin->DegreesPerSecond = k_SawSpin;
  // Slightly thicker than the 0.06 blade, so it shows on both faces. Plate and bolts are children
  // of the blade and spin with it.
  models::AddPart("BladePlate", blade->GetTransform(), CylinderMesh(sawRadius * 0.5f, 0.075f, 1, 20), darkSteel);
  for (int i = 0; i < 3; ++i) {
    // Three bolts 120 degrees apart at 0.32 of the blade radius, well within the plate's 0.5.
    const float a = glm::radians(120.0f * static_cast<float>(i));
    models::AddPart("Bolt", blade->GetTransform(), CylinderMesh(sawRadius * 0.06f, 0.1f, 1, 8), accent,
                    {std::sin(a) * sawRadius * 0.32f, 0.0f, std::cos(a) * sawRadius * 0.32f});
  }

  // The saw's trigger (not part of the core: a dead rider's cut vehicle leaves it behind, inert).
  engine::GameObject* mount = engine::GameObject::Create("SawMount", &root);
  // Same point as the blade, but measured from the root, so coreY is not subtracted here.
  mount->GetTransform().SetLocalPosition({0.0f, k_SawHeight, hubZ});
  engine::GameObject* sawObject = engine::GameObject::Create("Saw", &mount->GetTransform());
  sawObject->SetLayer(layers::k_SawLayer);
  auto* sawBox = sawObject->AddComponent<engine::BoxCollider>();
  sawBox->SetIsTrigger(true);
  // A square stands in for the disc: its sides lie at 0.85 of the radius and its corners at about
  // 1.2. A 0.6 blade gets a box of 1.02 by 1.02.
  sawBox->SetSize({sawRadius * 1.7f, 0.4f, sawRadius * 1.7f});
  auto* saw = sawObject->AddComponent<SlicingSaw>();
  saw->SetBike(bike);
  engine::GameObject* sparks = AddSparks(sawObject->GetTransform(), sawRadius);
  // The saw gets both the object, to show and hide, and the particle system on it.
  saw->ContactFx = sparks;
  saw->SliceSparkFx = sparks->GetComponent<engine::ParticleSystem>();

  // The seat of the skin.
  engine::GameObject* seat = engine::GameObject::Create("PlayerMountPosition", &root);
  seat->GetTransform().SetLocalPosition(k_MountPosition);
  seat->GetTransform().SetLocalScale(glm::vec3(k_MountScale));
  bike->PlayerMountPosition = &seat->GetTransform();

  // The floating health bar, tilted back to face a camera that looks down on it.
  engine::GameObject* canvas = engine::GameObject::Create("CanvasHolder", &root);
  canvas->SetActive(false);
  canvas->GetTransform().SetLocalPosition(k_BarPosition);
  engine::GameObject* bar = engine::GameObject::Create("Bar", &canvas->GetTransform());
  bar->GetTransform().SetLocalEulerAngles({-50.0f, 0.0f, 0.0f});
  // One unit cube serves both layers of the bar; the backing gets its size from its scale, the
  // fill from the HealthBarFill values.
  auto unitBox = BoxMesh(glm::vec3(1.0f));
  // 0.08 larger than the full fill each way, which leaves a dark border of 0.04 all round.
  engine::GameObject* back = models::AddPart("Background", bar->GetTransform(), unitBox, Unlit(models::Hex(0x22262E)),
                                             glm::vec3(0.0f), glm::vec3(0.0f), {k_BarWidth + 0.08f, k_BarHeight + 0.08f, 0.03f});
  back->GetComponent<engine::MeshRenderer>()->CastShadows = false;
  // Both layers are 0.03 deep, so an offset of 0.03 sets the fill right against the front of the
  // backing without the two overlapping.
  engine::GameObject* fillObject = models::AddPart("Fill", bar->GetTransform(), unitBox, Unlit(models::Hex(0x4CD964)),
                                                   {0.0f, 0.0f, 0.03f});
  fillObject->GetComponent<engine::MeshRenderer>()->CastShadows = false;
  auto* fill = fillObject->AddComponent<HealthBarFill>();
  fill->Width = k_BarWidth;
  fill->Height = k_BarHeight;
  fill->Depth = 0.03f;
  fill->HighMaterial = Unlit(models::Hex(0x4CD964));
  fill->MidMaterial = Unlit(models::Hex(0xFFCC00));
  fill->LowMaterial = Unlit(models::Hex(0xFF3B30));
  bike->CanvasHolder = canvas;
  bike->HealthBar = fill;

  // MakeRoot has already added one, so this normally finds it; the check keeps a second ItemModel
  // off the root.
  auto* model = i_Root.GetComponent<ZandorSDKSlim::Shop::ItemModel>();
  if (!model) model = i_Root.AddComponent<ZandorSDKSlim::Shop::ItemModel>();
  model->ID = i_Weapon.Index;
}

engine::GameObject* MakeRoot(const Weapon& i_Weapon, engine::Transform* i_Parent) {
  engine::GameObject* root = engine::GameObject::Create(fmt::format("Weapon {} {}", i_Weapon.Index, i_Weapon.Name), i_Parent);
  root->SetLayer(layers::k_RiderLayer);
  // The ID is set here rather than only in FillBikeModel, so a deferred model can be told apart
  // before its parts exist.
  root->AddComponent<ZandorSDKSlim::Shop::ItemModel>()->ID = i_Weapon.Index;
  return root;
}

}  // namespace

engine::GameObject* BuildBikeModel(const Weapon& i_Weapon, engine::Transform* i_Parent) {
  engine::GameObject* root = MakeRoot(i_Weapon, i_Parent);
  // Built while inactive: the parts wake together once they are whole.
  const bool wasActive = root->ActiveSelf();
  root->SetActive(false);
  FillBikeModel(i_Weapon, *root);
  // Puts back the state the root was created with rather than forcing it on.
  root->SetActive(wasActive);
  return root;
}

engine::GameObject* BuildDeferredBikeModel(const Weapon& i_Weapon, engine::Transform* i_Parent) {
  engine::GameObject* root = MakeRoot(i_Weapon, i_Parent);
  // Must come before the component is added: DeferredItemModel builds in Awake, and an active root
  // could trigger that straight away and lose the point of deferring.
  root->SetActive(false);
  // The weapon is captured by value, because the builder may run long after the caller's reference
  // has gone.
  root->AddComponent<DeferredItemModel>([weapon = i_Weapon](engine::GameObject& i_Root) { FillBikeModel(weapon, i_Root); });
  return root;
}

/*
 * Turns a skin's look into a jointed figure under one root object. Both entry points start with
 * MakeRoot, and FillSkinModel then does the work, either at once or later through the callback
 * given to DeferredItemModel. It builds the skeleton first, hangs meshes on the bones, then adds
 * bodies from the hips outwards, because each joint needs its parent's body to exist. The physics
 * parts are switched off and listed for RiderAnimator, RagdollController receives the bodies, and
 * the ItemModel ends up pointing at both controllers.
 */
#include "game/models/skin_builder.h"

#include "engine/anim/stick_figure_rig.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/core/game_assets.h"
#include "game/core/physics_layers.h"
#include "game/models/deferred_item_model.h"
#include "game/models/model_kit.h"
#include "game/models/rider_animator.h"
#include "game/models/skin_trail_tint.h"
#include "game/play/ragdoll_controller.h"
#include "sdk/core/game_config.h"
#include "sdk/shop/item_selector.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>

namespace {

using engine::eBone;
using ZandorSDKSlim::Shop::eHeadShape;
using ZandorSDKSlim::Shop::eSkinAccessory;
using ZandorSDKSlim::Shop::Skin;
using ZandorSDKSlim::Shop::SkinLook;

// These sizes shape the meshes and colliders only. BuildSkeleton receives none of them, so
// changing a length here moves no joint: the lengths have to agree with the rig's own bone
// spacing, or limbs stop short of the next joint or run past it.
constexpr float k_LimbRadius = 0.085f;
constexpr float k_TorsoRadius = 0.105f;
constexpr float k_NeckRadius = 0.07f;
constexpr float k_ArmLength = 0.3f;   // each of the two arm bones
constexpr float k_LegLength = 0.45f;  // each of the two leg bones
constexpr float k_SpineLength = 0.5f;
constexpr float k_NeckLength = 0.1f;
constexpr float k_ShoulderHalfWidth = 0.2f;
constexpr float k_HipHalfWidth = 0.1f;
// Slightly thicker than the drawn limb (0.09 against 0.085), so the collider meets a surface just
// before the visible capsule does.
constexpr float k_LimbColliderRadius = 0.09f;

// The hips are where the search starts, so they are returned directly. Other bones are found by
// their rig name and dereferenced at once, so i_Hips must be the top of a complete skeleton from
// BuildSkeleton.
engine::Transform& Bone(engine::Transform& i_Hips, eBone i_Bone) {
  if (i_Bone == eBone::Hips) return i_Hips;
  return *i_Hips.FindDeepChild(engine::StickFigureRig::BoneName(i_Bone));
}

// A capsule from the bone's joint to i_Length along i_Direction (±Y), its round ends covering the joints.
std::shared_ptr<engine::Mesh> LimbMesh(float i_Radius, float i_Length, float i_Direction) {
  // The key holds each value the mesh depends on, sizes to three decimals: 0.0391 and 0.0394 both
  // read 0.039 and so name the same mesh. A new parameter has to go into the key too, or different
  // shapes would share one entry.
  return models::SharedMesh(fmt::format("StickLimb {:.3f} {:.3f} {}", i_Radius, i_Length, i_Direction), [=] {
    // The extra two radii put the centres of the round ends on the joints. An arm bone of 0.3 with
    // radius 0.085 gives a capsule 0.47 long; moved by -0.15 it runs from 0.085 above the joint to
    // 0.385 below, so neighbouring bones overlap and a bent elbow shows no gap.
    engine::MeshData mesh = engine::MakeCapsule(i_Radius, i_Length + 2.0f * i_Radius, 12, 3);
    mesh.Transform(glm::translate(glm::mat4(1.0f), {0.0f, i_Direction * i_Length * 0.5f, 0.0f}));
    return mesh;
  });
}

// A capsule across the body (shoulders, pelvis) between ±i_HalfWidth on X.
std::shared_ptr<engine::Mesh> CrossbarMesh(float i_Radius, float i_HalfWidth) {
  return models::SharedMesh(fmt::format("StickCrossbar {:.3f} {:.3f}", i_Radius, i_HalfWidth), [=] {
    engine::MeshData mesh = engine::MakeCapsule(i_Radius, 2.0f * (i_HalfWidth + i_Radius), 12, 3);
    // The capsule is made upright, so a quarter turn about Z lays it along X. For the shoulders, 2
    // * (0.2 + 0.085) = 0.57 in length, with the round ends centred at x = -0.2 and 0.2, where the
    // arms begin.
    mesh.Transform(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0.0f, 0.0f, 1.0f}));
    return mesh;
  });
}

// The three shapes differ in how far they reach above their centre: 0.9 radii for the box, 1.2 for
// the diamond, 1 for the sphere. AddAccessory and EyeOffset repeat these proportions, so a change
// here has to be made there as well.
std::shared_ptr<engine::Mesh> HeadMesh(eHeadShape i_Shape, float i_Radius) {
  return models::SharedMesh(fmt::format("StickHead {} {:.3f}", static_cast<int>(i_Shape), i_Radius), [=] {
    switch (i_Shape) {
      case eHeadShape::Square: {
        engine::MeshData box = engine::MakeBox(glm::vec3(1.8f * i_Radius));
        return box;
      }
      case eHeadShape::Diamond: {
        // Four segments and two rings reduce the sphere to an eight-sided gem, which the scale
        // then stretches by a fifth in height.
        engine::MeshData gem = engine::MakeSphere(i_Radius, 4, 2, true);
        gem.Transform(glm::scale(glm::mat4(1.0f), {1.0f, 1.2f, 1.0f}));
        return gem;
      }
      case eHeadShape::Round: break;
    }
    // Round leaves the switch and ends here, as would a shape value with no case of its own.
    return engine::MakeSphere(i_Radius, 24, 16);
  });
}

std::shared_ptr<engine::Mesh> SphereMesh(float i_Radius, int i_Segments = 12, int i_Rings = 8) {
  return models::SharedMesh(fmt::format("Sphere {:.3f} {} {}", i_Radius, i_Segments, i_Rings),
                            [=] { return engine::MakeSphere(i_Radius, i_Segments, i_Rings); });
}

std::shared_ptr<engine::Mesh> CylinderMesh(float i_Radius, float i_Height, int i_Segments = 16) {
  return models::SharedMesh(fmt::format("Cylinder {:.3f} {:.3f} {}", i_Radius, i_Height, i_Segments),
                            [=] { return engine::MakeCylinder(i_Radius, i_Height, i_Segments); });
}

std::shared_ptr<engine::Mesh> ConeMesh(float i_Radius, float i_Height, int i_Segments = 8) {
  return models::SharedMesh(fmt::format("Cone {:.3f} {:.3f} {}", i_Radius, i_Height, i_Segments),
                            [=] { return models::MakeCone(i_Radius, i_Height, i_Segments); });
}

// The stick-man material the theme recolours (shared through the configuration's material group).
std::shared_ptr<engine::Material> ThemeMaterial() {
  GameAssets& assets = GameAssets::Get();
  if (auto* config = ZandorSDKSlim::GameConfig::Instance()) {
    // A null reference and an adapter of another type both come out of the cast as null, so either
    // one falls through to the stick-man material from GameAssets, as does a missing
    // configuration.
    if (auto* adapter = dynamic_cast<SharedMaterialAdapter*>(config->MaterialRefrences.StickManMaterial.get()))
      return adapter->Material();
  }
  return assets.StickMan;
}

// Where the eyes sit on the head (head-centre space), per shape.
glm::vec3 EyeOffset(eHeadShape i_Shape, float i_Radius) {
  switch (i_Shape) {
    // The offsets put the centre of each eye on the head's surface, so about half of the little
    // sphere shows. Here z = 0.9 is the front face of a box 1.8 radii wide.
    case eHeadShape::Square: return glm::vec3(0.33f, 0.1f, 0.9f) * i_Radius;
    case eHeadShape::Diamond: return glm::vec3(0.25f, 0.1f, 0.67f) * i_Radius;
    case eHeadShape::Round: break;
  }
  // On the sphere the offset's length is sqrt(0.36² + 0.12² + 0.92²) = 0.995 radii, just under the
  // surface.
  return glm::vec3(0.36f, 0.12f, 0.92f) * i_Radius;
}

// The accessory, in head-centre space (the head's radius i_R).
void AddAccessory(const SkinLook& i_Look, engine::Transform& i_Head, float i_R) {
  const glm::vec4 colour = i_Look.AccessoryColor;
  auto plain = models::SharedMaterial(colour, 0.35f);
  auto shiny = models::SharedMaterial(models::MaterialLook{colour, 0.8f, 0.6f});
  // Height of the head's highest point above its centre, matching HeadMesh. Accessories are placed
  // from it so that one set of factors fits each shape: with a radius of 0.3 it is 0.36 for
  // Diamond, 0.27 for Square and 0.3 for Round.
  const float top = i_Look.HeadShape == eHeadShape::Diamond ? 1.2f * i_R : (i_Look.HeadShape == eHeadShape::Square ? 0.9f * i_R : i_R);
  switch (i_Look.Accessory) {
    case eSkinAccessory::None: break;
    case eSkinAccessory::Hat: {
      const float brimY = top * 0.78f;
      models::AddPart("HatBrim", i_Head, CylinderMesh(i_R * 1.3f, 0.035f, 20), plain, {0.0f, brimY, 0.0f});
      models::AddPart("HatCrown", i_Head, CylinderMesh(i_R * 0.78f, i_R * 0.95f, 20), plain,
                      {0.0f, brimY + i_R * 0.47f, 0.0f});
      // A little wider than the crown (0.8 against 0.78 radii), so the band stands out from it
      // instead of sharing its surface. Its colour is the skin's BodyColor, even for Index 0,
      // whose limbs use the theme material.
      models::AddPart("HatBand", i_Head, CylinderMesh(i_R * 0.8f, i_R * 0.18f, 20),
                      models::SharedMaterial(i_Look.BodyColor, 0.3f), {0.0f, brimY + i_R * 0.12f, 0.0f});
      break;
    }
    case eSkinAccessory::Cap: {
      auto dome = models::SharedMesh(fmt::format("CapDome {:.3f}", i_R), [=] {
        std::vector<glm::vec2> profile;
        // A quarter arc in 15 degree steps, from the rim at (1.06, 0) radii to the top at (0,
        // 0.8): wider than a round head, and flatter than a half sphere.
        for (int i = 0; i <= 6; ++i) {
          const float a = glm::radians(90.0f * static_cast<float>(i) / 6.0f);
          profile.emplace_back(std::cos(a) * i_R * 1.06f, std::sin(a) * i_R * 0.8f);
        }
        // In floating point the cosine of 90 degrees is not exactly zero. Setting x to 0 puts the
        // last point on the axis, so the dome closes without a pinhole.
        profile.back().x = 0.0f;
        return engine::MakeLathe(profile, 20, false);
      });
      models::AddPart("CapDome", i_Head, dome, plain, {0.0f, top * 0.2f, 0.0f});
      models::AddPart("CapPeak", i_Head, CylinderMesh(i_R * 0.75f, 0.03f, 16), plain, {0.0f, top * 0.22f, i_R * 0.72f},
                      glm::vec3(-8.0f, 0.0f, 0.0f), {1.0f, 1.0f, 0.9f});
      break;
    }
    case eSkinAccessory::Visor: {
      auto glass = models::SharedMaterial(models::MaterialLook{colour, 0.9f, 0.3f});
      // Centred at 0.12 radii and 0.42 high, the band covers -0.09 to 0.33, which takes in the
      // eyes: they sit at 0.1 or 0.12 with a radius of 0.13.
      models::AddPart("Visor", i_Head, CylinderMesh(i_R * 1.04f, i_R * 0.42f, 24), glass, {0.0f, i_R * 0.12f, 0.0f},
                      glm::vec3(0.0f), {1.0f, 1.0f, 1.0f});
      break;
    }
    case eSkinAccessory::Crown: {
      auto gold = models::SharedMaterial(models::MaterialLook{colour, 0.75f, 0.7f});
      const float y = top * 0.82f;
      models::AddPart("CrownBand", i_Head, CylinderMesh(i_R * 0.72f, i_R * 0.32f, 16), gold, {0.0f, y, 0.0f});
      // Five points, 72 degrees apart. The first has angle 0 and so faces +Z, the side of the
      // eyes, directly above the gem.
      for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(72.0f * static_cast<float>(i));
        const glm::vec3 at(std::sin(a) * i_R * 0.58f, y + i_R * 0.14f, std::cos(a) * i_R * 0.58f);
        models::AddPart("CrownPoint", i_Head, ConeMesh(i_R * 0.16f, i_R * 0.42f, 6), gold, at);
      }
      models::AddPart("CrownGem", i_Head, SphereMesh(i_R * 0.11f, 8, 6),
                      models::SharedMaterial(models::MaterialLook{models::Hex(0xE0245E), 0.9f}),
                      {0.0f, y, i_R * 0.74f});
      break;
    }
    case eSkinAccessory::Horns: {
      for (float side : {-1.0f, 1.0f}) {
        // Side flips both the position and the roll, making the horns mirror images that lean away
        // from each other.
        models::AddPart("Horn", i_Head, ConeMesh(i_R * 0.2f, i_R * 0.85f, 8), shiny,
                        {side * i_R * 0.55f, top * 0.6f, i_R * 0.05f}, {-10.0f, 0.0f, -side * 38.0f});
      }
      break;
    }
    case eSkinAccessory::Halo: {
      auto glow = models::SharedMaterial(models::MaterialLook{colour, 0.5f, 0.0f, glm::vec3(colour) * 0.55f});
      auto ring = models::SharedMesh(fmt::format("Halo {:.3f}", i_R), [=] { return models::MakeTorus(i_R * 0.72f, i_R * 0.09f, 24, 8); });
      // The ring's centre floats 0.45 radii above the head's top, which leaves a gap even with its
      // tube of 0.09 and the tilt.
      models::AddPart("Halo", i_Head, ring, glow, {0.0f, top + i_R * 0.45f, 0.0f}, {-12.0f, 0.0f, 0.0f});
      break;
    }
    case eSkinAccessory::Antenna: {
      auto stalk = models::SharedMaterial(models::Darker(i_Look.HeadColor, 0.35f), 0.4f);
      models::AddPart("AntennaStalk", i_Head, CylinderMesh(0.018f, i_R * 0.9f, 6), stalk, {0.0f, top + i_R * 0.4f, 0.0f});
      // The tip's height of 0.9 radii above the head goes with the stalk's length and position: a
      // stalk of another length needs the tip moved too.
      models::AddPart("AntennaTip", i_Head, SphereMesh(i_R * 0.18f, 10, 8),
                      models::SharedMaterial(models::MaterialLook{colour, 0.6f, 0.0f, glm::vec3(colour) * 0.35f}),
                      {0.0f, top + i_R * 0.9f, 0.0f});
      break;
    }
  }
}

// A limb's physics: a kinematic body on the bone, a collider, and a joint to its parent's body.
engine::Rigidbody* AddBody(engine::Transform& i_Bone, float i_Mass) {
  engine::GameObject& bone = i_Bone.GetGameObject();
  bone.SetLayer(layers::k_LimbLayer);
  auto* body = bone.AddComponent<engine::Rigidbody>();
  // A kinematic body follows its bone instead of gravity and joints, so the animated pose stays in
  // charge until the ragdoll takes over.
  body->SetIsKinematic(true);
  body->SetMass(i_Mass);
  body->SetDrag(0.05f);
  body->SetAngularDrag(0.5f);
  return body;
}

// Sized by the same rule as LimbMesh, with i_Direction -1 for limbs that hang from their joint. A
// leg bone of 0.45 with radius 0.09 gives a height of 0.63 centred at y = -0.225.
void AddCapsule(engine::Transform& i_Bone, float i_Radius, float i_Length, float i_Direction) {
  auto* capsule = i_Bone.GetGameObject().AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(i_Radius);
  capsule->SetHeight(i_Length + 2.0f * i_Radius);
  capsule->SetCenter({0.0f, i_Direction * i_Length * 0.5f, 0.0f});
}

// A thrown rider is looked at, not leaned on: a few solver passes hold its joints, at a third
// less of the cost of a thrown rider's step than the world's ten.
constexpr int k_LimbJointIterations = 5;

// For joints that swing in two directions and twist: spine, head, shoulders and hips. i_Axis is
// the way the bone points from its joint, +Y for the spine and head and -Y for arms and legs, so
// twist is measured along the bone.
void AddConeTwist(engine::Transform& i_Bone, engine::Rigidbody* i_Parent, const glm::vec3& i_Axis, float i_Swing1,
                  float i_Swing2, float i_Twist) {
  auto* joint = i_Bone.GetGameObject().AddComponent<engine::ConeTwistJoint>();
  joint->SetSolverIterations(k_LimbJointIterations);
  joint->SetConnectedBody(i_Parent);
  joint->SetAxis(i_Axis);
  joint->SetLimits(i_Swing1, i_Swing2, i_Twist);
}

// For elbows and knees, which turn about one axis only, the bone's local X, the line running
// across the body.
void AddHinge(engine::Transform& i_Bone, engine::Rigidbody* i_Parent, float i_Min, float i_Max) {
  auto* joint = i_Bone.GetGameObject().AddComponent<engine::HingeJoint>();
  joint->SetSolverIterations(k_LimbJointIterations);
  joint->SetConnectedBody(i_Parent);
  joint->SetAxis({1.0f, 0.0f, 0.0f});
  joint->SetLimits(i_Min, i_Max);
}

// Expects a root without a figure, since each call builds a whole new skeleton under it. The order
// inside matters: bones before meshes, parent bodies before child joints, and all the physics
// before it is collected and disabled near the end.
void FillSkinModel(const Skin& i_Skin, engine::GameObject& i_Root) {
  const SkinLook& look = i_Skin.Look;
  engine::Transform& root = i_Root.GetTransform();
  engine::Transform& hips = *engine::StickFigureRig::BuildSkeleton(&root);

  // Index 0 shares the material that the theme recolours, so its limbs change with the level. For
  // that skin look.BodyColor is not used here.
  const std::shared_ptr<engine::Material> body =
      i_Skin.Index == 0 ? ThemeMaterial() : models::SharedMaterial(look.BodyColor, 0.35f);
  const std::shared_ptr<engine::Material> head = models::SharedMaterial(look.HeadColor, 0.4f);
  const std::shared_ptr<engine::Material> eyes = models::SharedMaterial(models::Hex(0x1B1B2F), 0.85f);

  auto draw = [](engine::Transform& i_Bone, std::shared_ptr<engine::Mesh> i_Mesh, std::shared_ptr<engine::Material> i_Material) {
    i_Bone.GetGameObject().AddComponent<engine::MeshRenderer>(std::move(i_Mesh), std::move(i_Material));
  };
  draw(hips, CrossbarMesh(k_TorsoRadius * 0.95f, k_HipHalfWidth), body);
  engine::Transform& spine = Bone(hips, eBone::Spine);
  draw(spine, LimbMesh(k_TorsoRadius, k_SpineLength, 1.0f), body);
  // The spine bone already has its own renderer, so the shoulders become a separate part, placed
  // 0.45 up the 0.5 long spine.
  models::AddPart("Shoulders", spine, CrossbarMesh(k_LimbRadius, k_ShoulderHalfWidth), body, {0.0f, 0.45f, 0.0f});
  engine::Transform& neck = Bone(hips, eBone::Neck);
  draw(neck, LimbMesh(k_NeckRadius, k_NeckLength, 1.0f), body);
  for (eBone limb : {eBone::UpperArmL, eBone::LowerArmL, eBone::UpperArmR, eBone::LowerArmR})
    draw(Bone(hips, limb), LimbMesh(k_LimbRadius, k_ArmLength, -1.0f), body);
  for (eBone limb : {eBone::UpperLegL, eBone::LowerLegL, eBone::UpperLegR, eBone::LowerLegR})
    draw(Bone(hips, limb), LimbMesh(k_LimbRadius, k_LegLength, -1.0f), body);

  // The head: a big shape centred a little above the head joint, eyes on the front, the accessory.
  engine::Transform& headBone = Bone(hips, eBone::Head);
  // HeadScale enters here and reaches the mesh, the eyes, the accessory and the collider through
  // radius. At scale 1 the centre lies 0.27 above the joint, so a round head dips 0.03 below it
  // and hides the seam with the neck.
  const float radius = k_SkinHeadRadius * look.HeadScale;
  const float centreHeight = radius * 0.9f;
  // The head's centre gets an object of its own, so eyes and accessory can be placed relative to
  // the middle of the head rather than to the joint beneath it.
  engine::GameObject* headCentre = engine::GameObject::Create("HeadShape", &headBone);
  headCentre->GetTransform().SetLocalPosition({0.0f, centreHeight, 0.0f});
  headCentre->AddComponent<engine::MeshRenderer>(HeadMesh(look.HeadShape, radius), head);
  const glm::vec3 eye = EyeOffset(look.HeadShape, radius);
  for (float side : {-1.0f, 1.0f})
    models::AddPart("Eye", headCentre->GetTransform(), SphereMesh(radius * 0.13f, 10, 8), eyes, {side * eye.x, eye.y, eye.z});
  AddAccessory(look, headCentre->GetTransform(), radius);

  // The ragdoll: a body per bone (the short neck rides on the spine), joined to its parent's.
  const auto bone = [&](eBone i_Bone) -> engine::Transform& { return Bone(hips, i_Bone); };
  // The masses add up to 64: hips 12, spine 14, head 5, two arms of 4.5 and two legs of 12. The
  // weight sits in the trunk and falls off towards the ends of the limbs, which helps the joints
  // stay stable.
  engine::Rigidbody* hipsBody = AddBody(hips, 12.0f);
  hips.GetGameObject().AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
  engine::Rigidbody* spineBody = AddBody(spine, 14.0f);
  {
    auto* capsule = spine.GetGameObject().AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.12f);
    // Unlike AddCapsule this adds 0.12 in all, not two radii, so the capsule is 0.62 high and
    // reaches only 0.06 past each end of the spine.
    capsule->SetHeight(k_SpineLength + 0.12f);
    capsule->SetCenter({0.0f, k_SpineLength * 0.5f, 0.0f});
  }
  AddConeTwist(spine, hipsBody, {0.0f, 1.0f, 0.0f}, 30.0f, 30.0f, 20.0f);
  engine::Rigidbody* headBody = AddBody(headBone, 5.0f);
  {
    auto* sphere = headBone.GetGameObject().AddComponent<engine::SphereCollider>();
    sphere->SetRadius(radius);
    // This collider sits on the head bone, not on HeadShape, so it needs the centre height as its
    // own offset. It is a sphere whatever the head's shape.
    sphere->SetCenter({0.0f, centreHeight, 0.0f});
  }
  // The neck has no body, so the head is joined straight to the spine.
  AddConeTwist(headBone, spineBody, {0.0f, 1.0f, 0.0f}, 40.0f, 40.0f, 40.0f);

  // Parents come before their children in this list, and the loops below keep to that. With two
  // bodies for each arm and leg it ends with 11.
  std::vector<engine::Ref<engine::Rigidbody>> parts{hipsBody, spineBody, headBody};
  for (auto [upper, lower] : {std::pair{eBone::UpperArmL, eBone::LowerArmL}, std::pair{eBone::UpperArmR, eBone::LowerArmR}}) {
    engine::Rigidbody* upperBody = AddBody(bone(upper), 2.5f);
    AddCapsule(bone(upper), k_LimbColliderRadius, k_ArmLength, -1.0f);
    // Shoulders get the widest limits, while the hip joints below are held to 60, 40 and 20, so
    // thrown legs spread less than arms.
    AddConeTwist(bone(upper), spineBody, {0.0f, -1.0f, 0.0f}, 80.0f, 80.0f, 45.0f);
    engine::Rigidbody* lowerBody = AddBody(bone(lower), 2.0f);
    AddCapsule(bone(lower), k_LimbColliderRadius, k_ArmLength, -1.0f);
    AddHinge(bone(lower), upperBody, -100.0f, 100.0f);
    parts.insert(parts.end(), {upperBody, lowerBody});
  }
  for (auto [upper, lower] : {std::pair{eBone::UpperLegL, eBone::LowerLegL}, std::pair{eBone::UpperLegR, eBone::LowerLegR}}) {
    engine::Rigidbody* upperBody = AddBody(bone(upper), 7.0f);
    AddCapsule(bone(upper), k_LimbColliderRadius, k_LegLength, -1.0f);
    AddConeTwist(bone(upper), hipsBody, {0.0f, -1.0f, 0.0f}, 60.0f, 40.0f, 20.0f);
    engine::Rigidbody* lowerBody = AddBody(bone(lower), 5.0f);
    AddCapsule(bone(lower), k_LimbColliderRadius, k_LegLength, -1.0f);
    AddHinge(bone(lower), upperBody, -100.0f, 100.0f);
    parts.insert(parts.end(), {upperBody, lowerBody});
  }

  auto* animator = i_Root.AddComponent<RiderAnimator>();
  // A rider's pose is only ever looked at: with nothing drawn its bones stay as they are.
  animator->SetCullingMode(engine::eAnimatorCulling::CullUpdateTransforms);
  // The limbs join the physics world only when the ragdoll takes over (see RiderAnimator).
  for (const auto& part : parts) {
    engine::GameObject& limb = part->GetGameObject();
    std::vector<engine::Component*> physics{part.Get()};
    std::vector<engine::Collider*> colliders;
    limb.GetComponents(colliders);
    physics.insert(physics.end(), colliders.begin(), colliders.end());
    // The hips are the root of the ragdoll and have no joint, hence the test. In all 32 components
    // are collected: 11 bodies, 11 colliders and 10 joints.
    if (auto* joint = limb.GetComponent<engine::Joint>()) physics.push_back(joint);
    for (engine::Component* c : physics) {
      // Disabled and recorded together, so whatever is switched off here can be found again in
      // LimbPhysics. Within a limb the body precedes its colliders and its joint.
      c->SetEnabled(false);
      animator->LimbPhysics.emplace_back(c);
    }
  }
  auto* ragdoll = i_Root.AddComponent<RagdollController>();
  ragdoll->Animator = animator;
  // The move empties parts, so it has to follow the loop above that reads it.
  ragdoll->BodyParts = std::move(parts);
  ragdoll->Hips = hipsBody;

  i_Root.AddComponent<SkinTrailTint>()->TrailColor = look.TrailColor;

  // MakeRoot has already added an ItemModel, and reusing it keeps a single one on the root. Its
  // ItemAnimator and ItemRagdoll are first set here.
  auto* model = i_Root.GetComponent<ZandorSDKSlim::Shop::ItemModel>();
  if (!model) model = i_Root.AddComponent<ZandorSDKSlim::Shop::ItemModel>();
  model->ID = i_Skin.Index;
  model->ItemAnimator = animator;
  model->ItemRagdoll = ragdoll;
}

// The ItemModel is added with its ID straight away, so a root can be identified by its item before
// it has a figure.
engine::GameObject* MakeRoot(const Skin& i_Skin, engine::Transform* i_Parent) {
  engine::GameObject* root = engine::GameObject::Create(fmt::format("Skin {} {}", i_Skin.Index, i_Skin.Name), i_Parent);
  root->AddComponent<ZandorSDKSlim::Shop::ItemModel>()->ID = i_Skin.Index;
  return root;
}

}  // namespace

engine::GameObject* BuildSkinModel(const Skin& i_Skin, engine::Transform* i_Parent) {
  engine::GameObject* root = MakeRoot(i_Skin, i_Parent);
  // Built while inactive: the parts wake together once they are whole.
  const bool wasActive = root->ActiveSelf();
  // This also serves SkinTrailTint, whose OnEnable reads TrailColor: by the time the root is
  // switched back on, the colour has been assigned.
  root->SetActive(false);
  FillSkinModel(i_Skin, *root);
  root->SetActive(wasActive);
  return root;
}

// Returns an inactive root, and the caller shows it by activating it. Until the figure is built,
// the ItemModel has its ID but no animator or ragdoll.
engine::GameObject* BuildDeferredSkinModel(const Skin& i_Skin, engine::Transform* i_Parent) {
  engine::GameObject* root = MakeRoot(i_Skin, i_Parent);
  root->SetActive(false);
  // The skin is captured by value because the callback can run long after i_Skin's owner has gone.
  root->AddComponent<DeferredItemModel>([skin = i_Skin](engine::GameObject& i_Root) { FillSkinModel(skin, i_Root); });
  return root;
}

/*
 * Turns a prop type, scale and health into a scene object that a saw can cut. LookOf picks the
 * name, mesh, materials, cut material and base mass; BuildProp then hangs renderer, collider, body
 * and SliceableObject on a child that stays inactive until the end. The meshes are modelled
 * upwards from y = 0 so that a prop stands on its holder's origin. AddCollider keeps its own sizes
 * for the round props, so a change to a barrel or pillar mesh has to be repeated there.
 */
#include "game/models/prop_builder.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/core/tags.h"
#include "game/models/model_kit.h"
#include "game/play/sliceable_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Adds i_Part's triangles (its first submesh) to submesh i_SubMesh of io_Mesh.
void AppendAs(engine::MeshData& io_Mesh, engine::MeshData i_Part, size_t i_SubMesh, const glm::mat4& i_At) {
  i_Part.Transform(i_At);
  // For i_SubMesh 1 this makes two lists and leaves the first empty, so the part adds nothing to
  // the main body's submesh 0.
  std::vector<std::vector<uint32_t>> subMeshes(i_SubMesh + 1);
  // Needs a part with at least one submesh; further submeshes of the part are dropped here.
  subMeshes[i_SubMesh] = std::move(i_Part.SubMeshes.front());
  i_Part.SubMeshes = std::move(subMeshes);
  io_Mesh.Append(i_Part);
}

glm::mat4 At(const glm::vec3& i_Position) { return glm::translate(glm::mat4(1.0f), i_Position); }

struct PropLook {
  const char* Name;
  std::shared_ptr<engine::Mesh> Mesh;
  // One entry per submesh, in submesh order: the body first, then the trim that AppendAs puts in
  // submesh 1.
  std::vector<std::shared_ptr<engine::Material>> Materials;
  std::shared_ptr<engine::Material> Cut;
  float Mass;  // at scale 1, unit: kg
};

// Shared by the mesh and the box collider, so the two change size together. Unit: m.
constexpr float k_CrateSize = 1.1f;

PropLook Crate() {
  auto mesh = models::SharedMesh("Prop Crate", [] {
    const float s = k_CrateSize, h = s * 0.5f, beam = 0.13f;
    engine::MeshData crate = engine::MakeBox(glm::vec3(s));
    // Raised by half its height, so the base lies at y = 0 and the box matches the collider's
    // centre.
    crate.Transform(At({0.0f, h, 0.0f}));
    // The frame: twelve edge beams standing slightly proud of the panels, and a band round the middle.
    const float e = h - beam * 0.5f + 0.02f;
    // Here e = 0.55 - 0.065 + 0.02 = 0.505, so a beam's outer face lies at 0.57, 2 cm outside the
    // panel at 0.55; flush faces would flicker. Four sign pairs times three directions give the
    // twelve edges, and the beam length of 1.14 ends at the same 0.57.
    for (float a : {-e, e}) {
      for (float b : {-e, e}) {
        AppendAs(crate, engine::MakeBox({beam, s + 0.04f, beam}), 1, At({a, h, b}));
        AppendAs(crate, engine::MakeBox({s + 0.04f, beam, beam}), 1, At({0.0f, h + a, b}));
        AppendAs(crate, engine::MakeBox({beam, beam, s + 0.04f}), 1, At({a, h + b, 0.0f}));
      }
    }
    // The band reaches 0.565 from the middle: proud of the panels, yet 5 mm behind the frame, so
    // it doesn't share a plane with either.
    AppendAs(crate, engine::MakeBox({s + 0.03f, beam * 0.8f, s + 0.03f}), 1, At({0.0f, h, 0.0f}));
    return crate;
  });
  return {"Crate",
          mesh,
          {models::SharedMaterial(models::Hex(0xF2C078), 0.15f), models::SharedMaterial(models::Hex(0xB7713F), 0.15f)},
          models::SharedMaterial(models::Hex(0xFBE7C6), 0.1f),
          30.0f};
}

PropLook Barrel() {
  auto mesh = models::SharedMesh("Prop Barrel", [] {
    const float r = 0.45f, height = 1.1f;
    engine::MeshData barrel = engine::MakeBarrel(r, height, 14, 0.15f, true);
    barrel.Transform(At({0.0f, height * 0.5f, 0.0f}));
    // The 0.15 repeats the taper given to MakeBarrel and must follow it: 0.45 * 0.85 + 0.025 =
    // 0.4075, the radius from which the end hoops and the lid's rim are sized.
    const float endRadius = r * (1.0f - 0.15f) + 0.025f;
    for (float y : {0.1f, height - 0.1f})
      AppendAs(barrel, engine::MakeCylinder(endRadius + 0.02f, 0.09f, 14, true), 1, At({0.0f, y, 0.0f}));
    AppendAs(barrel, engine::MakeCylinder(r + 0.025f, 0.09f, 14, true), 1, At({0.0f, height * 0.5f, 0.0f}));
    // The lid: a rim and a filler cap, so it reads as a barrel from above too.
    AppendAs(barrel, models::MakeTorus(endRadius - 0.05f, 0.035f, 14, 5), 1, At({0.0f, height, 0.0f}));
    AppendAs(barrel, engine::MakeCylinder(0.07f, 0.06f, 8, true), 1, At({0.16f, height + 0.02f, 0.1f}));
    return barrel;
  });
  return {"Barrel",
          mesh,
          {models::SharedMaterial(models::Hex(0xE63946), 0.45f), models::SharedMaterial(models::Hex(0x3D405B), 0.5f)},
          models::SharedMaterial(models::Hex(0xFFC2B4), 0.1f),
          25.0f};
}

PropLook Pillar() {
  auto mesh = models::SharedMesh("Prop Pillar", [] {
    const float height = 2.6f, cap = 0.28f;
    // The shaft fills just the gap between the two slabs: 2.6 - 0.56 = 2.04 high, centred at 1.3,
    // so it runs from 0.28 to 2.32.
    engine::MeshData pillar = engine::MakeCylinder(0.4f, height - 2.0f * cap, 8, true);
    pillar.Transform(At({0.0f, height * 0.5f, 0.0f}));
    AppendAs(pillar, engine::MakeBox({1.0f, cap, 1.0f}), 1, At({0.0f, cap * 0.5f, 0.0f}));
    AppendAs(pillar, engine::MakeBox({0.95f, cap, 0.95f}), 1, At({0.0f, height - cap * 0.5f, 0.0f}));
    return pillar;
  });
  return {"Pillar",
          mesh,
          {models::SharedMaterial(models::Hex(0x7FC8F8), 0.3f), models::SharedMaterial(models::Hex(0xF4F1EA), 0.25f)},
          models::SharedMaterial(models::Hex(0xEAF6FF), 0.1f),
          60.0f};
}

PropLook Tree() {
  auto mesh = models::SharedMesh("Prop Tree", [] {
    // MakeTree delivers the whole mesh, so nothing is appended; the material list relies on its
    // submesh order, trunk before crown.
    engine::TreeDesc tree;
    tree.TrunkHeight = 1.0f;
    tree.TrunkRadius = 0.17f;
    tree.TrunkSegments = 7;
    tree.CrownRadius = 0.85f;
    tree.CrownHeight = 1.5f;
    tree.CrownDetail = 1;
    return engine::MakeTree(tree);
  });
  return {"Tree",
          mesh,
          {models::SharedMaterial(models::Hex(0x8D6346), 0.1f), models::SharedMaterial(models::Hex(0x5DBB63), 0.2f)},
          models::SharedMaterial(models::Hex(0xF3DDB3), 0.1f),
          40.0f};
}

PropLook LookOf(ePropType i_Type) {
  switch (i_Type) {
    case ePropType::Barrel: return Barrel();
    case ePropType::Pillar: return Pillar();
    case ePropType::Tree: return Tree();
    // Leaves the switch for the common return, so a value outside the enum also gets a crate.
    case ePropType::Crate: break;
  }
  return Crate();
}

void AddCollider(ePropType i_Type, engine::GameObject& i_Prop) {
  if (i_Type == ePropType::Crate) {
    auto* box = i_Prop.AddComponent<engine::BoxCollider>();
    box->SetSize(glm::vec3(k_CrateSize));
    box->SetCenter({0.0f, k_CrateSize * 0.5f, 0.0f});
    return;
  }
  // Round props: an upright capsule (a tree's round its trunk, wide enough for a saw to find it).
  const float radius = i_Type == ePropType::Barrel ? 0.45f : (i_Type == ePropType::Pillar ? 0.45f : 0.3f);
  // Barrel and pillar heights repeat those in their mesh builders. The last alternative serves the
  // tree.
  const float height = i_Type == ePropType::Barrel ? 1.1f : (i_Type == ePropType::Pillar ? 2.6f : 2.4f);
  auto* capsule = i_Prop.AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(radius);
  capsule->SetHeight(height);
  capsule->SetCenter({0.0f, height * 0.5f, 0.0f});
}

}  // namespace

engine::GameObject* BuildProp(ePropType i_Type, float i_Scale, float i_Health, engine::Transform* i_Parent) {
  // NaN, infinite, zero and negative scales fall back to 1, since they would spoil both the
  // transform and the mass below.
  const float scale = std::isfinite(i_Scale) && i_Scale > 0.0f ? i_Scale : 1.0f;
  const PropLook look = LookOf(i_Type);
  engine::GameObject* holder = engine::GameObject::Create(look.Name, i_Parent);
  engine::GameObject* prop = engine::GameObject::Create(std::string(look.Name) + " Body", &holder->GetTransform());
  // Built while inactive: the prop wakes once it is whole.
  prop->SetActive(false);
  prop->SetTag(std::string(TagName(eTags::Sliceable)));
  // The scale sits on the child alone; the holder keeps scale 1, so other children of the holder
  // aren't resized with the prop.
  prop->GetTransform().SetLocalScale(glm::vec3(scale));
  auto* renderer = prop->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMesh(look.Mesh);
  renderer->SetSharedMaterials(look.Materials);
  AddCollider(i_Type, *prop);
  auto* body = prop->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  // Mass grows with volume: a crate at scale 2 weighs 30 * 8 = 240 kg, at scale 3 its 810 kg is
  // cut to 400, and at 0.5 its 3.75 kg is raised to 5.
  body->SetMass(std::clamp(look.Mass * scale * scale * scale, 5.0f, 400.0f));
  auto* sliceable = prop->AddComponent<SliceableObject>();
  // Current and full health start equal, so the prop begins undamaged. The value is taken as
  // given, without a range check.
  sliceable->HealthPoints = sliceable->CurrentHealthPoints = i_Health;
  sliceable->CutMaterial = look.Cut;
  prop->SetActive(true);
  return holder;
}

/*
 * Fills the world with a camera, a sun, a floor, props and two particle systems, then hands over
 * to AddDemoInterface for the canvas. The movement of the props comes from small components that
 * advance by the frame's delta time in Update and keep their own state. Two of them can drive one
 * object, since the spinner changes rotation and the bobber position. Meshes and materials are
 * shared pointers, so one cube mesh serves both the spinning cube and the runner. The world has to
 * be made current before the first object is created, because GameObject::Create is given no
 * world.
 */
#include "app/demo_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/trail_renderer.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace app {

using namespace engine;

namespace {

// Takes 0xRRGGBB and scales each byte to 0..1 with alpha 1: 0xff8a3d has bytes 255, 138 and 61,
// giving about (1.0, 0.54, 0.24).
glm::vec4 Rgb(int i_Hex) {
  return glm::vec4(static_cast<float>((i_Hex >> 16) & 0xff) / 255.0f, static_cast<float>((i_Hex >> 8) & 0xff) / 255.0f,
                   static_cast<float>(i_Hex & 0xff) / 255.0f, 1.0f);
}

// Turns its object at a steady rate. unit: degrees per second about local axes.
class DemoSpinner : public Component {
 public:
  explicit DemoSpinner(glm::vec3 i_Rate) : m_Rate(i_Rate) {}
  // Scaling by the frame time keeps the speed independent of the frame rate: 60 degrees per second
  // turns 1 degree in a frame of 1/60 s.
  void Update() override { GetTransform().Rotate(m_Rate * Time::DeltaTime()); }

 private:
  glm::vec3 m_Rate;
};

// Bobs up and down around where it started.
class DemoBobber : public Component {
 public:
  DemoBobber(float i_Height, float i_Speed) : m_Height(i_Height), m_Speed(i_Speed) {}
  // The base is read here rather than in the constructor, so it is the position the object has
  // when it starts. Update writes the whole position from it, which overrides later moves made
  // elsewhere.
  void Start() override { m_Base = GetTransform().Position(); }
  void Update() override {
    m_Phase += Time::DeltaTime() * m_Speed;
    // The sine is remapped from -1..1 to 0..1, so the object rises above its base and never sinks
    // below it. With a base of 0.9 and a height of 0.6, y runs from 0.9 to 1.5, and it begins near
    // the middle, 1.2, because sin(0) is 0.
    GetTransform().SetPosition(m_Base + glm::vec3(0.0f, (std::sin(m_Phase) * 0.5f + 0.5f) * m_Height, 0.0f));
  }

 private:
  float m_Height, m_Speed;
  float m_Phase = 0.0f;
  glm::vec3 m_Base{0.0f};
};

// Circles the centre of the floor, facing where it goes.
class DemoOrbiter : public Component {
 public:
  DemoOrbiter(float i_Radius, float i_Speed, float i_Height) : m_Radius(i_Radius), m_Speed(i_Speed), m_Height(i_Height) {}
  void Update() override {
    // Speed is in radians per second: at 1.1 a lap takes 2π / 1.1, about 5.7 s.
    m_Angle += Time::DeltaTime() * m_Speed;
    glm::vec3 p(std::cos(m_Angle) * m_Radius, m_Height, std::sin(m_Angle) * m_Radius);
    // This is the direction in which the position moves as the angle grows, already of unit
    // length. A negative speed runs the circle backwards, so the sign is flipped below to keep the
    // object facing its travel.
    glm::vec3 ahead(-std::sin(m_Angle), 0.0f, std::cos(m_Angle));
    GetTransform().SetPosition(p);
    GetTransform().SetForward(m_Speed >= 0.0f ? ahead : -ahead);
  }

 private:
  float m_Radius, m_Speed, m_Height;
  float m_Angle = 0.0f;
};

// Creates the object in the current world, so MakeCurrent must come first. Callers use the
// returned pointer to configure the object and don't delete it.
GameObject* Shape(const char* i_Name, const std::shared_ptr<Mesh>& i_Mesh, std::shared_ptr<Material> i_Material,
                  glm::vec3 i_Position) {
  GameObject* go = GameObject::Create(i_Name);
  go->AddComponent<MeshRenderer>(i_Mesh, std::move(i_Material));
  go->GetTransform().SetPosition(i_Position);
  return go;
}

}  // namespace

void BuildDemoScene(World& i_World) {
  i_World.MakeCurrent();
  // These settings are reached statically rather than through the world, so they are reset before
  // anything is built on them.
  RenderSettings::Reset();

  // Camera high behind the floor looking down on it, portrait.
  GameObject* cameraObject = GameObject::Create("DemoCamera");
  cameraObject->SetTag("MainCamera");
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->FieldOfView = 50.0f;
  camera->NearClipPlane = 0.3f;
  camera->FarClipPlane = 200.0f;
  cameraObject->GetTransform().SetPosition({0.0f, 11.5f, -10.5f});
  // Aimed after the position is set, since the direction depends on it: 11.5 down over 11.7
  // forward is a downward pitch of about 44.5 degrees.
  cameraObject->GetTransform().LookAt({0.0f, 0.0f, 1.2f});

  GameObject* sun = GameObject::Create("DemoSun");
  Light* light = sun->AddComponent<Light>();
  light->Intensity = 0.95f;
  sun->GetTransform().SetEulerAngles({52.0f, -35.0f, 0.0f});

  auto floorTexture = Texture::Checker(256, 8, Rgb(0xf2ece0), Rgb(0xd9d2c3));
  auto floorMaterial = Material::Create(glm::vec4(1.0f), "DemoFloor");
  floorMaterial->MainTexture = floorTexture;
  // A texture repeat holds 8 cells, so 14 m of floor needs 14 / 8 = 1.75 repeats. Changing the
  // floor's size or the cell count means changing these too.
  floorMaterial->TextureScale = {14.0f / 8.0f, 24.0f / 8.0f};  // one checker cell per metre
  floorMaterial->Smoothness = 0.05f;
  // The slab is 0.4 thick and centred 0.2 below k_DemoFloorTop, which puts its upper face exactly
  // at that height.
  GameObject* floor = Shape("DemoFloor", Mesh::Create(MakeBox({14.0f, 0.4f, 24.0f}), "Floor"), floorMaterial,
                            {0.0f, k_DemoFloorTop - 0.2f, 4.0f});
  (void)floor;

  auto orange = Material::Create(Rgb(0xff8a3d), "Orange");
  orange->Smoothness = 0.45f;
  auto teal = Material::Create(Rgb(0x2ec4b6), "Teal");
  teal->Smoothness = 0.6f;
  auto pink = Material::Create(Rgb(0xff5d8f), "Pink");
  pink->Smoothness = 0.35f;
  auto yellow = Material::Create(Rgb(0xffd23f), "Yellow");
  auto steel = Material::Create(Rgb(0xc9d1d9), "Steel");
  steel->Metallic = 0.8f;
  steel->Smoothness = 0.7f;
  auto trunk = Material::Create(Rgb(0x8d6346), "Trunk");
  auto leaves = Material::Create(Rgb(0x6cc551), "Leaves");
  auto purple = Material::Create(Rgb(0x9b7bff), "Purple");

  auto cube = Mesh::Create(MakeBox(glm::vec3(1.0f)), "Cube");
  auto sphere = Mesh::Create(MakeSphere(0.5f, 32, 20), "Sphere");
  auto pillarMesh = Mesh::Create(MakeCylinder(0.45f, 3.0f, 8, true), "Pillar");

  // The mesh is 3 high and centred at y = 1.5, so it stands on the floor at 0.
  GameObject* pillar = Shape("DemoPillar", pillarMesh, purple, {-2.2f, 1.5f, 1.8f});
  (void)pillar;

  GameObject* spinner = Shape("DemoCube", cube, orange, {2.0f, 0.9f, -1.0f});
  spinner->GetTransform().SetLocalScale(glm::vec3(1.3f));
  spinner->AddComponent<DemoSpinner>(glm::vec3(0.0f, 60.0f, 0.0f));
  spinner->AddComponent<DemoBobber>(0.6f, 2.0f);

  GameObject* ball = Shape("DemoBall", sphere, teal, {-1.0f, 0.6f, -2.5f});
  ball->GetTransform().SetLocalScale(glm::vec3(1.2f));
  // The ball's radius is 0.5 × 1.2 = 0.6, equal to its base height, so it just touches the floor
  // at the bottom of each bob.
  ball->AddComponent<DemoBobber>(1.2f, 2.6f);

  auto saw = Mesh::Create(MakeToothedDisc(ToothedDiscDesc{0.8f, 0.12f, 18, 0.14f, 0.12f}), "Saw");
  GameObject* sawObject = Shape("DemoSaw", saw, steel, {2.6f, 1.2f, 3.0f});
  sawObject->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // blade facing the camera
  // The tilt above turns the disc's local y axis to lie along world z, so a spin about local y
  // turns the blade in its own plane, once every 1.5 s.
  sawObject->AddComponent<DemoSpinner>(glm::vec3(0.0f, 240.0f, 0.0f));

  auto treeMesh = Mesh::Create(MakeTree(), "Tree");
  for (glm::vec3 p : {glm::vec3(-4.3f, 0.0f, 4.2f), glm::vec3(4.4f, 0.0f, 4.6f), glm::vec3(-4.5f, 0.0f, -3.8f)}) {
    GameObject* tree = GameObject::Create("DemoTree");
    // Set up by hand because Shape takes a single material and a tree needs two.
    auto* r = tree->AddComponent<MeshRenderer>();
    r->SetSharedMesh(treeMesh);
    r->SetSharedMaterials({trunk, leaves});
    tree->GetTransform().SetPosition(p);
    tree->GetTransform().SetLocalScale(glm::vec3(1.6f));
  }

  // A small runner circling the floor with a ribbon behind it.
  GameObject* runner = Shape("DemoRunner", cube, yellow, {0.0f, 0.35f, 0.0f});
  runner->GetTransform().SetLocalScale(glm::vec3(0.5f));
  // The orbiter writes the whole position, so the starting place at the centre lasts only until
  // its first Update, which puts the runner on the circle of radius 4.
  runner->AddComponent<DemoOrbiter>(4.0f, 1.1f, 0.35f);
  auto* trail = runner->AddComponent<TrailRenderer>();
  // The runner covers 4.0 × 1.1 = 4.4 m per second, so 0.8 s of trail is about 3.5 m, far short of
  // the 25 m lap. Width and alpha both reach zero at the tail, which avoids a hard end.
  trail->Time = 0.8f;
  trail->StartWidth = 0.35f;
  trail->EndWidth = 0.0f;
  trail->ColorGradient = Gradient::Between(glm::vec4(1.0f, 0.85f, 0.25f, 0.9f), glm::vec4(1.0f, 0.45f, 0.2f, 0.0f));

  // A fountain of sparks, with a puff every second.
  GameObject* fountain = GameObject::Create("DemoFountain");
  fountain->GetTransform().SetPosition({0.5f, 0.05f, 1.0f});
  fountain->GetTransform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone opens upwards
  auto* sparks = fountain->AddComponent<ParticleSystem>();
  sparks->RandomSeed = 7;
  sparks->Shape = eParticleShape::Cone;
  sparks->ShapeAngle = 18.0f;
  sparks->ShapeRadius = 0.15f;
  // At 40 a second and a mean life of 1.2 s, the steady stream keeps about 48 sparks alive,
  // besides the puffs.
  sparks->RateOverTime = 40.0f;
  sparks->StartSpeed = FloatRange(4.5f, 6.5f);
  sparks->StartLifetime = FloatRange(1.0f, 1.4f);
  sparks->StartSize = FloatRange(0.18f, 0.3f);
  sparks->GravityModifier = 0.8f;
  sparks->StartColor = ColorRange(Rgb(0xffe66d), Rgb(0xff9f1c));
  sparks->SizeOverLifetime = Curve::Between(1.0f, 0.2f);
  // The keys are white, so only alpha changes: opaque for the first 70% of a spark's life, then
  // fading to nothing.
  sparks->ColorOverLifetime = Gradient{{{0.0f, glm::vec4(1.0f)}, {0.7f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}}};
  sparks->Bursts = {ParticleBurst{0.0f, 30, 0, 1.0f}};

  GameObject* confetti = GameObject::Create("DemoConfetti");
  // Just above the pillar's top, which is at y = 3, with the same x and z.
  confetti->GetTransform().SetPosition({-2.2f, 3.2f, 1.8f});
  auto* cubes = confetti->AddComponent<ParticleSystem>();
  cubes->RandomSeed = 11;
  cubes->RenderMode = eParticleRenderMode::Cube;
  cubes->Shape = eParticleShape::Hemisphere;
  cubes->ShapeRadius = 0.2f;
  cubes->RateOverTime = 12.0f;
  cubes->StartSpeed = FloatRange(1.5f, 3.0f);
  cubes->StartLifetime = FloatRange(1.2f, 1.8f);
  cubes->StartSize = FloatRange(0.1f, 0.18f);
  // The range is symmetric around zero, so the pieces tumble in either direction.
  cubes->AngularVelocity = FloatRange(-360.0f, 360.0f);
  cubes->GravityModifier = 0.5f;
  cubes->StartColor = ColorRange(Rgb(0xff5d8f), Rgb(0x9b7bff));
  cubes->SizeOverLifetime = Curve::Between(1.0f, 0.0f);
  cubes->SharedMaterial = Material::Create(glm::vec4(1.0f), "Confetti");

  AddDemoInterface(i_World);
}

}  // namespace app

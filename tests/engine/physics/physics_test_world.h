#pragma once
// A headless world whose frame is one physics step of 0.02 s, with helpers that build
// floors, boxes and spheres, and a component that records every contact hook it receives.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/core/test_world.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

enum class eMotion { Static, Dynamic, Kinematic };

class PhysicsTestWorld {
 public:
  static constexpr float k_Step = 0.02f;

  PhysicsTestWorld() : m_World(k_Step) {
    m_World->GetTime().FixedDeltaTime = k_Step;
    m_Physics = &m_World->AddSystem<PhysicsSystem>();
  }

  World& GetWorld() { return *m_World; }
  PhysicsSystem& Physics() { return *m_Physics; }

  // One frame is exactly one physics step.
  void Steps(int i_Count) { m_World.Frames(i_Count); }
  void Simulate(float i_Seconds) { Steps(static_cast<int>(std::lround(i_Seconds / k_Step))); }

  // A static slab whose top face is at height i_Top, tagged "Ground".
  GameObject* CreateFloor(float i_Top = 0.0f) {
    GameObject* go = GameObject::Create("Floor");
    go->SetTag("Ground");
    go->GetTransform().SetPosition({0.0f, i_Top - 0.5f, 0.0f});
    go->AddComponent<BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
    return go;
  }

  GameObject* CreateBox(const std::string& i_Name, const glm::vec3& i_Position, const glm::vec3& i_Size,
                        eMotion i_Motion, bool i_Trigger = false) {
    GameObject* go = GameObject::Create(i_Name);
    go->GetTransform().SetPosition(i_Position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(i_Size);
    box->SetIsTrigger(i_Trigger);
    AddBody(*go, i_Motion);
    return go;
  }

  GameObject* CreateSphere(const std::string& i_Name, const glm::vec3& i_Position, float i_Radius, eMotion i_Motion,
                           bool i_Trigger = false) {
    GameObject* go = GameObject::Create(i_Name);
    go->GetTransform().SetPosition(i_Position);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(i_Radius);
    sphere->SetIsTrigger(i_Trigger);
    AddBody(*go, i_Motion);
    return go;
  }

 private:
  static void AddBody(GameObject& io_Object, eMotion i_Motion) {
    if (i_Motion == eMotion::Static) return;
    io_Object.AddComponent<Rigidbody>()->SetIsKinematic(i_Motion == eMotion::Kinematic);
  }

  TestWorld m_World;
  PhysicsSystem* m_Physics = nullptr;
};

// Counts physics steps, so that recorded hooks can say when they came.
struct StepCounter {
  int Step = 0;
};

// What a ContactRecorder heard, as "TriggerEnter Other", "CollisionExit Other" and so on.
// Shared with the test so that it outlives a destroyed recorder.
struct ContactLog {
  struct Entry {
    int Step = 0;
    std::string Line;
    Collision Contact;
  };
  std::vector<Entry> Entries;

  bool Contains(const std::string& i_Line) const { return Count(i_Line) > 0; }
  int Count(const std::string& i_Line) const {
    return static_cast<int>(
        std::count_if(Entries.begin(), Entries.end(), [&](const Entry& e) { return e.Line == i_Line; }));
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const Entry& e : Entries) lines.push_back(e.Line);
    return lines;
  }
  void Clear() { Entries.clear(); }
};

class ContactRecorder : public Component {
 public:
  std::shared_ptr<ContactLog> Log = std::make_shared<ContactLog>();
  const StepCounter* Counter = nullptr;

  void OnTriggerEnter(Collider& i_Other) override { Add("TriggerEnter", i_Other.GetGameObject().Name()); }
  void OnTriggerStay(Collider& i_Other) override { Add("TriggerStay", i_Other.GetGameObject().Name()); }
  void OnTriggerExit(Collider& i_Other) override { Add("TriggerExit", i_Other.GetGameObject().Name()); }
  void OnCollisionEnter(const Collision& i_Collision) override {
    Add("CollisionEnter", i_Collision.OtherObject().Name(), &i_Collision);
  }
  void OnCollisionExit(const Collision& i_Collision) override {
    Add("CollisionExit", i_Collision.OtherObject().Name(), &i_Collision);
  }

 private:
  void Add(const char* i_Hook, const std::string& i_Other, const Collision* i_Collision = nullptr) {
    Log->Entries.push_back(
        {Counter ? Counter->Step : 0, std::string(i_Hook) + " " + i_Other, i_Collision ? *i_Collision : Collision{}});
  }
};

inline std::shared_ptr<ContactLog> Record(GameObject& io_Object, const StepCounter* i_Counter = nullptr) {
  auto* recorder = io_Object.AddComponent<ContactRecorder>();
  recorder->Counter = i_Counter;
  return recorder->Log;
}

}  // namespace engine::testing

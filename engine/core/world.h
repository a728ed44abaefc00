#pragma once
// The world runs the frame: objects and their components, time, routines and delayed calls,
// the main-thread queue, scenes, and the engine systems (physics, tweens, rendering) that plug
// into fixed places of the frame.
//
// Frame order:
//   1 systems poll platform events
//   2 fixed steps: FixedUpdate → systems' physics step (contacts) → routines waiting for it
//   3 Start of components enabled since the last frame, then Update
//   4 delayed calls and routines, systems' after-update (tweens), the main-thread queue
//   5 LateUpdate
//   6 systems render
//   7 end-of-frame routines, deferred destruction, pending scene loads
// Inside a phase components run in ascending execution order, then creation order.
#include "engine/core/game_object.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// An engine service driven by the frame. Systems run in ascending Order() in each hook.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual int Order() const { return 0; }
  virtual void PollEvents(World&) {}
  virtual void PhysicsStep(World&, float /*i_FixedDeltaTime*/) {}
  virtual void AfterUpdate(World&) {}
  virtual void Render(World&) {}
  // Before a game object is deleted (its components are still there).
  virtual void OnObjectDestroyed(GameObject&) {}
};

struct WorldOptions {
  bool Headless = false;
  float HeadlessFrameTime = 1.0f / 60.0f;  // the fixed frame time of the headless driver
};

using Template = std::function<GameObject*(Transform* i_Parent)>;

class World {
 public:
  explicit World(WorldOptions i_Options = {});
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // The world the static facades (Time, GameObject::Create, lookups) speak to: the latest
  // constructed one that is still alive, or the one made current.
  static World& Current();
  static World* CurrentOrNull();
  void MakeCurrent();

  const WorldOptions& Options() const { return m_Options; }
  TimeState& GetTime() { return m_Time; }
  const TimeState& GetTime() const { return m_Time; }
  Scheduler& GetScheduler() { return m_Scheduler; }
  MainThreadQueue& GetMainThreadQueue() { return m_MainThreadQueue; }
  SceneManager& Scenes() { return *m_Scenes; }

  template <class T, class... A>
  T& AddSystem(A&&... i_Args) {
    auto system = std::make_unique<T>(std::forward<A>(i_Args)...);
    T& ref = *system;
    InsertSystem(std::move(system));
    return ref;
  }
  // A system added during a frame joins the frame loop at the end of that frame.
  template <class T> T* GetSystem() const {
    for (auto& s : m_Systems)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    for (auto& s : m_PendingSystems)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // One frame of i_UnscaledDeltaTime seconds.
  void RunFrame(float i_UnscaledDeltaTime);
  // Headless driver: frames of the fixed frame time until i_Seconds (unscaled) are covered.
  void Step(float i_Seconds);
  bool InFrame() const { return m_InFrame; }

  // Lookups over the loaded scenes, in creation order.
  template <class T> T* FindObjectOfType(bool i_IncludeInactive = false) const {
    for (GameObject* go : m_Objects) {
      if (!go || go->IsDestroying() || !IsLookupVisible(*go, i_IncludeInactive)) continue;
      if (T* c = go->GetComponent<T>()) {
        if (auto* comp = static_cast<Component*>(c); i_IncludeInactive || comp->Enabled()) return c;
      }
    }
    return nullptr;
  }
  // Remembers its answer per type until the scene's structure changes (renderers ask every frame).
  template <class T> std::vector<T*> FindObjectsOfType(bool i_IncludeInactive = false) const {
    TypeLookup& cache = m_TypeLookups[i_IncludeInactive ? 1 : 0][std::type_index(typeid(T))];
    if (cache.Version != detail::g_StructureVersion) {
      std::vector<T*> found;
      for (GameObject* go : m_Objects) {
        if (!go || go->IsDestroying() || !IsLookupVisible(*go, i_IncludeInactive)) continue;
        go->GetComponents<T>(found);
      }
      cache.Items.assign(found.begin(), found.end());
      cache.Version = detail::g_StructureVersion;
    }
    std::vector<T*> result;
    result.reserve(cache.Items.size());
    for (void* item : cache.Items) result.push_back(static_cast<T*>(item));
    return result;
  }
  GameObject* FindByName(std::string_view i_Name) const;
  size_t ObjectCount() const;

  // Builds a template's object tree; its components wake in execution order once it is whole.
  GameObject* Instantiate(const Template& i_Template, Transform* i_Parent = nullptr);

  // While a batch is open, components of newly active objects wait; closing the outermost
  // batch wakes them all in execution order (scene loads and templates use this).
  void BeginActivationBatch();
  void EndActivationBatch();

  void SetApplicationPaused(bool i_Paused);
  bool IsApplicationPaused() const { return m_ApplicationPaused; }

  // Deferred destruction (GameObject::Destroy calls these).
  void Destroy(Object* i_Target, float i_Delay = 0.0f);
  // Immediate destruction, for scene unloads outside component callbacks.
  void DestroyNow(GameObject* i_Object);
  // Runs the end-of-frame destruction outside a frame (tests, teardown).
  void FlushDestroyed();

  // Called by components and objects; not for game code.
  void OnComponentActivated(Component& i_Component);
  void OnComponentDeactivated(Component& i_Component, bool i_ByObjectDeactivation);
  void RegisterObject(GameObject& i_Object);
  void WakeSceneComponents(Scene& i_Scene);

 private:
  void InsertSystem(std::unique_ptr<WorldSystem> i_System);
  bool IsLookupVisible(const GameObject& i_Object, bool i_IncludeInactive) const;
  void WakeComponent(Component& i_Component);
  void MergePendingUpdates();
  void RunStarts();
  template <class F> void ForEachUpdatable(uint8_t i_Phase, F&& i_Call);
  void ProcessDestroyQueue();
  void CollectForDestroy(GameObject& i_Object, std::vector<GameObject*>& o_Order);
  void DeleteObjects(const std::vector<GameObject*>& i_Objects);
  // Drops components marked for destruction from every list the frame walks.
  void ForgetDestroyedComponents();
  void CompactObjects();

  struct TypeLookup {
    uint64_t Version = 0;
    std::vector<void*> Items;  // T* of the lookup's type
  };
  mutable std::unordered_map<std::type_index, TypeLookup> m_TypeLookups[2];

  WorldOptions m_Options;
  TimeState m_Time;
  Scheduler m_Scheduler;
  MainThreadQueue m_MainThreadQueue;
  std::unique_ptr<SceneManager> m_Scenes;
  std::vector<std::unique_ptr<WorldSystem>> m_Systems;
  std::vector<std::unique_ptr<WorldSystem>> m_PendingSystems;  // added while the frame walks m_Systems

  std::vector<GameObject*> m_Objects;  // creation order; null slots compacted at the end of frame
  std::vector<std::unique_ptr<GameObject>> m_Owned;
  // A component of the update list with the hooks it was found to leave empty, kept beside it
  // so a phase walks past those without touching the component itself.
  struct UpdateEntry {
    Component* C;
    uint8_t EmptyPhases;
  };
  std::vector<UpdateEntry> m_UpdateList;     // sorted by (execution order, sequence)
  std::vector<Component*> m_PendingUpdates;  // enabled during a phase, merged at the next one
  std::vector<Component*> m_StartQueue;
  std::vector<Component*> m_BatchQueue;
  std::vector<Component*> m_SceneWaitQueue;  // components of scenes still loading
  std::vector<std::pair<Ref<Object>, double>> m_DestroyQueue;  // target, unscaled due time
  int m_BatchDepth = 0;
  bool m_InFrame = false;
  bool m_ApplicationPaused = false;
  bool m_HasNullObjects = false;
  World* m_PreviousCurrent = nullptr;

  friend class GameObject;
};

// Convenience for the current world.
inline GameObject* Instantiate(const Template& i_Template, Transform* i_Parent = nullptr) {
  return World::Current().Instantiate(i_Template, i_Parent);
}

}  // namespace engine

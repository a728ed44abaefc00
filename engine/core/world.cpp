/*
 * Runs the objects of one world through their lifecycle and the phases of each frame. An activated
 * component may wait for its scene or batch, is then woken, passes through the start queue and
 * reaches the sorted update list that ForEachUpdatable walks. Destroy only marks its target and
 * queues it; ProcessDestroyQueue later runs the last hooks, purges the lists of plain pointers and
 * frees the memory, in that order. Component hooks are called through Guarded, so one that throws
 * is logged and the rest still run.
 */
#include "engine/core/world.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {
namespace {
World* s_Current = nullptr;

// Instance ids settle ties, so sorting and merging by this rule agree on one order.
bool RunsBefore(const Component* a, const Component* b) {
  return a->ExecutionOrder() != b->ExecutionOrder() ? a->ExecutionOrder() < b->ExecutionOrder()
                                                    : a->InstanceId() < b->InstanceId();
}

// Compares addresses, so a subclass of Transform is recognised too. Transforms take no part in
// waking, updating or the destroy hooks.
bool IsTransform(const Component& c) { return &c == &c.GetGameObject().GetTransform(); }

// Callers set their state flags before coming here, so a hook that threw counts as done and is not
// tried again.
template <class F>
void Guarded(const Component& i_Component, const char* i_Hook, F&& i_Call) {
  try {
    i_Call();
  } catch (const std::exception& e) {
    Log::Error("{}.{} Error: {}", i_Component.Name(), i_Hook, e.what());
  } catch (...) {
    Log::Error("{}.{} Error: unknown exception", i_Component.Name(), i_Hook);
  }
}
}  // namespace

World::World(WorldOptions i_Options)
    : m_Options(i_Options), m_Scheduler(m_Time), m_Scenes(std::make_unique<SceneManager>(*this)) {
  // Worlds can nest: the one that was current comes back when this one is destroyed.
  m_PreviousCurrent = s_Current;
  s_Current = this;
}

World::~World() {
  // Hooks run during teardown may ask for World::Current() and must get this world.
  MakeCurrent();
  // Tear down through the normal hooks so components unsubscribe from static events.
  for (Scene* scene : m_Scenes->LoadedScenes()) {
    // A copy, because DestroyNow erases each root from the scene's own list.
    const std::vector<Transform*> roots = scene->RootObjects();
    for (Transform* root : roots) DestroyNow(&root->GetGameObject());
  }
  m_Scheduler.Clear();
  m_Scenes.reset();
  m_Owned.clear();
  m_PendingSystems.clear();
  m_Systems.clear();
  // If another world has been made current meanwhile, it stays so.
  if (s_Current == this) s_Current = m_PreviousCurrent;
}

// Ends the program when there is no world, so callers need no null check; CurrentOrNull is for
// those that can do without one.
World& World::Current() {
  if (!s_Current) {
    Log::Error("World::Current: no world exists");
    std::terminate();
  }
  return *s_Current;
}
World* World::CurrentOrNull() { return s_Current; }
void World::MakeCurrent() { s_Current = this; }

// RunFrame loops over m_Systems, and growing the vector then would break its iterators, so a
// system added during a frame waits until the end. The stable sort keeps systems of equal order in
// the sequence they were added.
void World::InsertSystem(std::unique_ptr<WorldSystem> i_System) {
  if (m_InFrame) {
    m_PendingSystems.push_back(std::move(i_System));
    return;
  }
  m_Systems.push_back(std::move(i_System));
  std::stable_sort(m_Systems.begin(), m_Systems.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// The index lets DeleteObjects reach the slot without a search. It counts for m_Owned as well as
// m_Objects.
void World::RegisterObject(GameObject& i_Object) {
  i_Object.m_WorldIndex = m_Objects.size();
  m_Objects.push_back(&i_Object);
}

bool World::IsLookupVisible(const GameObject& i_Object, bool i_IncludeInactive) const {
  const Scene* scene = i_Object.GetScene();
  if (!scene || (!scene->IsLoaded() && !scene->IsBuilding())) return false;
  return i_IncludeInactive || i_Object.ActiveInHierarchy();
}

// Slots emptied since the last compaction are null. Among equal names the object registered first
// wins.
GameObject* World::FindByName(std::string_view i_Name) const {
  for (GameObject* go : m_Objects)
    if (go && !go->IsDestroying() && go->ActiveInHierarchy() && go->Name() == i_Name &&
        IsLookupVisible(*go, false))
      return go;
  return nullptr;
}

// Objects marked for destruction still count until they are deleted.
size_t World::ObjectCount() const {
  return static_cast<size_t>(std::count_if(m_Objects.begin(), m_Objects.end(), [](GameObject* g) { return g; }));
}

// ---- Lifecycle -----------------------------------------------------------------------------

void World::OnComponentActivated(Component& i_Component) {
  if (IsTransform(i_Component)) return;
  Scene* scene = i_Component.GetGameObject().GetScene();
  // Components of a scene that is not loaded yet wait for WakeSceneComponents, so they wake
  // together.
  if (scene && !scene->IsLoaded()) {
    m_SceneWaitQueue.push_back(&i_Component);
    return;
  }
  // Within a batch nothing wakes until the outermost EndActivationBatch, so Awake finds the whole
  // tree built.
  if (m_BatchDepth > 0) {
    m_BatchQueue.push_back(&i_Component);
    return;
  }
  WakeComponent(i_Component);
}

// Takes a component as far as it can go now: Awake once, then OnEnable, then the start queue or,
// if Start has already run, the update list. The flags make a repeated call do nothing while the
// component is enabled.
void World::WakeComponent(Component& c) {
  GameObject& go = c.GetGameObject();
  if (c.IsDestroying() || !go.ActiveInHierarchy()) return;
  if (!c.m_Awoken) {
    c.m_Awoken = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    // Awake may have destroyed the component or switched its object off.
    if (c.IsDestroying() || !go.ActiveInHierarchy()) return;
  }
  if (!c.m_Enabled || c.m_IsEnabledNow) return;
  c.m_IsEnabledNow = true;
  Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  // OnEnable may have disabled the component again.
  if (!c.m_IsEnabledNow) return;
  if (!c.m_Started) {
    if (!c.m_StartPending) {
      c.m_StartPending = true;
      m_StartQueue.push_back(&c);
    }
  } else if (!c.m_InUpdateList) {
    // The flag covers pending entries as well as listed ones, so a component disabled and enabled
    // again before its entry was dropped is not added twice.
    c.m_InUpdateList = true;
    m_PendingUpdates.push_back(&c);
  }
}

// m_IsEnabledNow pairs each OnDisable with an earlier OnEnable. The update entry stays until
// ForEachUpdatable next meets it. Routines stop only when the object is switched off; disabling
// the component alone lets them run on.
void World::OnComponentDeactivated(Component& c, bool i_ByObjectDeactivation) {
  if (IsTransform(c)) return;
  if (c.m_IsEnabledNow) {
    c.m_IsEnabledNow = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (i_ByObjectDeactivation) m_Scheduler.StopAll(&c);
}

void World::BeginActivationBatch() { ++m_BatchDepth; }

void World::EndActivationBatch() {
  // Batches nest, and only the call that brings the depth to 0 wakes anything; a call without an
  // open batch is ignored.
  if (m_BatchDepth == 0 || --m_BatchDepth > 0) return;
  // Wake in execution order; components added while waking queue behind and are sorted too.
  while (!m_BatchQueue.empty()) {
    std::vector<Component*> batch;
    batch.swap(m_BatchQueue);
    std::stable_sort(batch.begin(), batch.end(), RunsBefore);
    for (Component* c : batch) WakeComponent(*c);
  }
}

void World::WakeSceneComponents(Scene& i_Scene) {
  std::vector<Component*> ready;
  // The predicate also collects: this scene's components move to the ready list, and the others
  // keep their place in the queue.
  std::erase_if(m_SceneWaitQueue, [&](Component* c) {
    if (c->GetGameObject().GetScene() != &i_Scene) return false;
    ready.push_back(c);
    return true;
  });
  // Going through a batch sorts the components by execution order; if an outer batch is open, they
  // wake when that one ends.
  BeginActivationBatch();
  m_BatchQueue.insert(m_BatchQueue.end(), ready.begin(), ready.end());
  EndActivationBatch();
}

GameObject* World::Instantiate(const Template& i_Template, Transform* i_Parent) {
  if (!i_Template) return nullptr;
  BeginActivationBatch();
  GameObject* result = nullptr;
  try {
    result = i_Template(i_Parent);
  } catch (...) {
    // Without this the depth would never return to 0, and later activations would queue up without
    // waking.
    EndActivationBatch();
    throw;
  }
  EndActivationBatch();
  return result;
}

void World::SetApplicationPaused(bool i_Paused) {
  m_ApplicationPaused = i_Paused;
  // The object list is copied and the components are indexed because a hook may add to either.
  const std::vector<GameObject*> objects = m_Objects;
  for (GameObject* go : objects) {
    if (!go || go->IsDestroying() || !go->ActiveInHierarchy()) continue;
    for (size_t i = 0; i < go->m_Components.size(); ++i) {
      Component& c = *go->m_Components[i];
      if (c.m_IsEnabledNow && !c.IsDestroying())
        Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(i_Paused); });
    }
  }
}

// ---- Frame ---------------------------------------------------------------------------------

void World::MergePendingUpdates() {
  if (m_PendingUpdates.empty()) return;
  std::vector<Component*> pending;
  pending.swap(m_PendingUpdates);
  std::sort(pending.begin(), pending.end(), RunsBefore);
  const size_t middle = m_UpdateList.size();
  // The phase bits are copied into the entry so that a walk can skip it without touching the
  // component.
  for (Component* c : pending) m_UpdateList.push_back({c, c->m_EmptyPhases});
  // Both parts are sorted already, so a merge puts the newcomers in place without sorting the
  // whole list again.
  std::inplace_merge(m_UpdateList.begin(), m_UpdateList.begin() + static_cast<std::ptrdiff_t>(middle),
                     m_UpdateList.end(),
                     [](const UpdateEntry& a, const UpdateEntry& b) { return RunsBefore(a.C, b.C); });
}

// Entries are read by index, and the size is checked again each time, because a hook that leads to
// ForgetDestroyedComponents shortens the list during the walk.
template <class F>
void World::ForEachUpdatable(uint8_t i_Phase, F&& i_Call) {
  MergePendingUpdates();
  const size_t count = m_UpdateList.size();  // components added meanwhile wait for the next phase
  bool dropped = false;
  // The entry leaves the list; enabling the component again brings it back.
  auto drop = [&](UpdateEntry& io_Entry) {
    io_Entry.C->m_InUpdateList = false;
    io_Entry.C = nullptr;
    dropped = true;
  };
  for (size_t i = 0; i < count && i < m_UpdateList.size(); ++i) {
    if (!m_UpdateList[i].C || (m_UpdateList[i].EmptyPhases & i_Phase)) continue;
    Component* c = m_UpdateList[i].C;
    // Marked components are left in place here; ForgetDestroyedComponents removes them before they
    // are freed.
    if (c->IsDestroying()) continue;
    // Disabled components and those with nothing to do in any phase (most of a scene's
    // renderers, colliders and bodies) would otherwise be walked past on every phase.
    if (!c->m_IsEnabledNow) {
      drop(m_UpdateList[i]);
      continue;
    }
    i_Call(*c);
    // The hook may have found itself empty; the entry learns it unless the call took it away.
    if (i < m_UpdateList.size() && m_UpdateList[i].C == c) {
      m_UpdateList[i].EmptyPhases = c->m_EmptyPhases;
      if (c->m_EmptyPhases == Component::k_AllPhases) drop(m_UpdateList[i]);
    }
  }
  // Dropped entries were only nulled during the walk, to keep the indexes steady, and go in one
  // sweep here.
  if (dropped) std::erase_if(m_UpdateList, [](const UpdateEntry& e) { return !e.C; });
}

void World::RunStarts() {
  // Components woken by a Start wait for the next frame, as any enabled mid-frame.
  std::vector<Component*> queue;
  queue.swap(m_StartQueue);
  std::stable_sort(queue.begin(), queue.end(), RunsBefore);
  for (Component* c : queue) {
    c->m_StartPending = false;
    // Things may have changed since the component was queued. One that is disabled now can be
    // queued again later, as m_StartPending is already cleared.
    if (!c->m_IsEnabledNow || c->IsDestroying() || c->m_Started) continue;
    c->m_Started = true;
    Guarded(*c, "Start", [&] { c->Start(); });
    // Start may have disabled the component, so this is checked again before it joins the updates.
    if (c->m_IsEnabledNow && !c->m_InUpdateList) {
      c->m_InUpdateList = true;
      m_PendingUpdates.push_back(c);
    }
  }
}

void World::RunFrame(float i_UnscaledDeltaTime) {
  MakeCurrent();
  m_InFrame = true;
  TimeState& t = m_Time;
  const float dt = std::max(0.0f, i_UnscaledDeltaTime);
  ++t.FrameCount;
  t.UnscaledDeltaTime = dt;
  t.UnscaledTime += dt;
  // The cap comes before the scale: with the default settings a hitch of 1 s moves game time by
  // 1/3 s, while UnscaledTime gains the full second.
  t.DeltaTime = std::min(dt, t.MaximumDeltaTime) * t.TimeScale;
  t.ElapsedTime += t.DeltaTime;

  for (auto& s : m_Systems) s->PollEvents(*this);

  t.FixedAccumulator += t.DeltaTime;
  // With a step of 0.02, 0.05 s of stored time runs two steps and leaves 0.01 for the next frame.
  // The small tolerance lets a sum that rounding left just short of a step still count.
  while (t.FixedAccumulator + 1e-7 >= t.FixedDeltaTime) {
    t.FixedAccumulator -= t.FixedDeltaTime;
    const float frameDelta = t.DeltaTime;
    t.InFixedStep = true;
    t.DeltaTime = t.FixedDeltaTime;
    ForEachUpdatable(Component::k_FixedUpdatePhase,
                     [](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
    for (auto& s : m_Systems) s->PhysicsStep(*this, t.FixedDeltaTime);
    t.FixedTime += t.FixedDeltaTime;
    m_Scheduler.RunPhysicsStepRoutines();
    t.InFixedStep = false;
    t.DeltaTime = frameDelta;
  }
  // The tolerance above can take the remainder slightly below zero.
  if (t.FixedAccumulator < 0) t.FixedAccumulator = 0;

  // Placed between the fixed steps and Update: a component started here gets its first Update this
  // frame, but no FixedUpdate before the next.
  RunStarts();
  ForEachUpdatable(Component::k_UpdatePhase, [](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });

  m_Scheduler.RunFrameCallsAndRoutines();
  for (auto& s : m_Systems) s->AfterUpdate(*this);
  for (auto& item : m_MainThreadQueue.TakeAll()) {
    if (item.Delay > 0.0f) {
      // The delay counts from now in unscaled time, so a time scale of 0 does not hold it up.
      m_Scheduler.Invoke(item.Delay, std::move(item.Action), eTimeKind::Unscaled);
      continue;
    }
    try {
      item.Action();
    } catch (const std::exception& e) {
      Log::Error("MainThreadQueue Error: {}", e.what());
    }
  }

  ForEachUpdatable(Component::k_LateUpdatePhase, [](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });

  for (auto& s : m_Systems) s->Render(*this);

  m_Scheduler.RunEndOfFrameRoutines();
  // Comes after rendering and the end-of-frame routines, so targets given to Destroy during the
  // frame stay allocated through all its phases.
  ProcessDestroyQueue();
  // Cleared before the loop below, or InsertSystem would put each system back into the pending
  // list.
  m_InFrame = false;
  std::vector<std::unique_ptr<WorldSystem>> added;
  added.swap(m_PendingSystems);
  for (auto& system : added) InsertSystem(std::move(system));
  m_Scenes->AdvanceAsyncLoads();
  m_Scenes->RunPendingLoads();
  CompactObjects();
}

void World::Step(float i_Seconds) {
  const float frame = m_Options.HeadlessFrameTime;
  // Rounds to whole frames but runs at least one: at 0.1 s a frame, 0.27 s gives three frames and
  // 0.01 s gives one.
  const int frames = std::max(1, static_cast<int>(std::lround(i_Seconds / frame)));
  for (int i = 0; i < frames; ++i) RunFrame(frame);
}

// ---- Destruction ---------------------------------------------------------------------------

void World::Destroy(Object* i_Target, float i_Delay) {
  if (!i_Target || i_Target->IsDestroying()) return;
  if (auto* c = dynamic_cast<Component*>(i_Target); c && IsTransform(*c)) {
    Log::Error("Destroy: a transform cannot be destroyed on its own ('{}'); destroy its game object",
               c->GetGameObject().Name());
    return;
  }
  // A due time of -1 means the next pass over the queue. Delays count scaled time, so they stand
  // still at a time scale of 0.
  const double due = i_Delay > 0.0f ? m_Time.ElapsedTime + i_Delay : -1.0;
  m_DestroyQueue.emplace_back(Ref<Object>(i_Target), due);
  if (due < 0) {
    // Marked now so lookups and updates skip it for the rest of the frame.
    if (auto* go = dynamic_cast<GameObject*>(i_Target)) {
      std::vector<GameObject*> subtree;
      // Called only for its marks; the list is thrown away and ProcessDestroyQueue collects the
      // subtree again.
      CollectForDestroy(*go, subtree);
    } else {
      i_Target->MarkDestroying();
    }
  }
}

void World::CollectForDestroy(GameObject& i_Object, std::vector<GameObject*>& o_Order) {
  // Marks as it descends and lists on the way back, so that DeleteObjects unlinks each child while
  // its parent still exists.
  i_Object.MarkDestroying();
  for (auto& c : i_Object.m_Components) c->MarkDestroying();
  for (Transform* child : i_Object.GetTransform().Children()) CollectForDestroy(child->GetGameObject(), o_Order);
  o_Order.push_back(&i_Object);  // children before their parent
}

// Expects objects already marked by CollectForDestroy, since the purge between the hooks and the
// freeing goes by that mark.
void World::DeleteObjects(const std::vector<GameObject*>& i_Objects) {
  // Hooks first, while every object of the set still exists.
  for (GameObject* go : i_Objects) {
    for (size_t i = 0; i < go->m_Components.size(); ++i) {
      Component& c = *go->m_Components[i];
      if (IsTransform(c)) continue;
      if (c.m_IsEnabledNow) {
        c.m_IsEnabledNow = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
      }
      m_Scheduler.StopAll(&c);
      // OnDestroy is the counterpart of Awake, so a component that never woke gets neither.
      if (c.m_Awoken) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
  }
  // Has to come before the freeing, because it reads the mark on each component.
  ForgetDestroyedComponents();
  for (GameObject* go : i_Objects) {
    for (auto& s : m_Systems) s->OnObjectDestroyed(*go);
    Transform& t = go->GetTransform();
    if (t.Parent()) {
      // Otherwise the parent's list of clean children would keep a pointer to freed memory.
      t.Unlist();
      std::erase(t.Parent()->m_Children, &t);
    } else if (go->m_Scene) {
      std::erase(go->m_Scene->m_Roots, &t);
    }
    const size_t index = go->m_WorldIndex;
    // The slot is emptied rather than erased, so the indexes held by other objects stay right
    // until CompactObjects closes the gaps.
    m_Objects[index] = nullptr;
    m_Owned[index].reset();
    detail::BumpStructureVersion();
    m_HasNullObjects = true;
  }
}

// These lists hold plain pointers, and one left behind would be used after its component is freed.
void World::ForgetDestroyedComponents() {
  auto gone = [](Component* c) { return c->IsDestroying(); };
  std::erase_if(m_UpdateList, [&](const UpdateEntry& e) { return !e.C || gone(e.C); });
  std::erase_if(m_PendingUpdates, gone);
  std::erase_if(m_StartQueue, gone);
  std::erase_if(m_BatchQueue, gone);
  std::erase_if(m_SceneWaitQueue, gone);
}

// Bypasses the queue: hooks have run and the memory is gone on return, so pointers into the
// subtree must not be used afterwards.
void World::DestroyNow(GameObject* i_Object) {
  if (!i_Object) return;
  std::vector<GameObject*> order;
  CollectForDestroy(*i_Object, order);
  DeleteObjects(order);
}

void World::ProcessDestroyQueue() {
  // Hooks may destroy more; a few rounds settle any realistic chain.
  for (int round = 0; round < 8 && !m_DestroyQueue.empty(); ++round) {
    std::vector<std::pair<Ref<Object>, double>> queue;
    // Swapped out so that whatever the hooks destroy lands in a fresh queue for the next round.
    queue.swap(m_DestroyQueue);
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    for (auto& [ref, due] : queue) {
      Object* target = ref.Get();
      // The target was deleted by another route before its turn.
      if (!target) continue;
      if (due >= 0 && m_Time.ElapsedTime < due) {
        m_DestroyQueue.emplace_back(ref, due);
        continue;
      }
      if (auto* go = dynamic_cast<GameObject*>(target)) {
        // A child already collected with its parent is skipped by the destroying check below.
        if (std::find(objects.begin(), objects.end(), go) != objects.end()) continue;
        std::vector<GameObject*> subtree;
        CollectForDestroy(*go, subtree);
        // If a child was queued ahead of its parent, it is in the list already, and a second entry
        // would delete it twice.
        for (GameObject* g : subtree)
          if (std::find(objects.begin(), objects.end(), g) == objects.end()) objects.push_back(g);
      } else if (auto* c = dynamic_cast<Component*>(target)) {
        c->MarkDestroying();
        components.push_back(c);
      }
    }
    // Worked out before the filter below empties the component list. A round that found only
    // waiting entries ends the loop, as another would just requeue them.
    const bool onlyDelayed = objects.empty() && components.empty();
    // A component destroyed in the same frame as its object goes with the object, and must not
    // be touched once the object is deleted.
    std::erase_if(components, [](Component* c) { return c->GetGameObject().IsDestroying(); });
    for (Component* c : components) {
      if (c->m_IsEnabledNow) {
        c->m_IsEnabledNow = false;
        Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
      }
      m_Scheduler.StopAll(c);
      if (c->m_Awoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    // Either branch purges the update lists before the components are freed below.
    if (!objects.empty()) DeleteObjects(objects);
    else {
      ForgetDestroyedComponents();
    }
    for (Component* c : components) {
      GameObject& go = c->GetGameObject();
      std::erase_if(go.m_Components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    if (onlyDelayed) break;
  }
}

// Carries out queued destruction without running a frame; targets whose delay has not passed stay
// queued.
void World::FlushDestroyed() {
  ProcessDestroyQueue();
  CompactObjects();
}

// Slides the live entries down over the gaps in their old order: A, null, B becomes A, B, and B's
// index changes from 2 to 1.
void World::CompactObjects() {
  if (!m_HasNullObjects) return;
  size_t out = 0;
  for (size_t i = 0; i < m_Objects.size(); ++i) {
    if (!m_Objects[i]) continue;
    m_Objects[out] = m_Objects[i];
    // Moved in step with m_Objects so that one index fits both. Before the first gap this moves a
    // pointer onto itself, which unique_ptr allows.
    m_Owned[out] = std::move(m_Owned[i]);
    m_Objects[out]->m_WorldIndex = out;
    ++out;
  }
  m_Objects.resize(out);
  m_Owned.resize(out);
  m_HasNullObjects = false;
}

}  // namespace engine

/*
 * Builds scenes by running their registered steps, either all at once or one per call of
 * AdvanceAsyncLoads, and owns the results until they are unloaded. Both paths create an unloaded
 * scene, make it active while its steps run, and pass through Activate, which in single mode
 * unloads the others. A synchronous load activates before building, an asynchronous one after.
 * Changes to the set of loaded scenes bump the structure version, so cached type lookups are not
 * reused across them.
 */
#include "engine/core/scene.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <algorithm>

namespace engine {

SceneManager::SceneManager(World& i_World) : m_World(i_World) {}
SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(const std::string& i_Name, std::vector<BuildStep> i_Steps) {
  m_Builders[i_Name] = std::move(i_Steps);
}

Scene* SceneManager::CreateScene(const std::string& i_Name) {
  auto scene = std::make_unique<Scene>();
  scene->m_Name = i_Name;
  Scene* raw = scene.get();
  // Scenes are held by pointer, so the returned address stays valid as the vector grows. The new
  // scene is not loaded yet, which hides it from GetSceneByName and LoadedScenes.
  m_Scenes.push_back(std::move(scene));
  return raw;
}

Scene* SceneManager::EnsureActiveScene() {
  if (!m_Active) {
    m_Active = CreateScene("Untitled");
    m_Active->m_IsLoaded = true;
    detail::BumpStructureVersion();
  }
  return m_Active;
}

Scene* SceneManager::PersistentScene() {
  if (!m_Persistent) {
    m_Persistent = CreateScene("DontDestroyOnLoad");
    m_Persistent->m_IsPersistent = true;
    m_Persistent->m_IsLoaded = true;
    detail::BumpStructureVersion();
  }
  return m_Persistent;
}

Scene* SceneManager::GetSceneByName(const std::string& i_Name) const {
  for (auto& s : m_Scenes)
    if (s->m_Name == i_Name && s->m_IsLoaded) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> result;
  for (auto& s : m_Scenes)
    if (s->m_IsLoaded) result.push_back(s.get());
  return result;
}

void SceneManager::UnloadScene(Scene* i_Scene) {
  if (!i_Scene || i_Scene->m_IsPersistent) return;
  // Iterates over a copy, so changes to the scene's root list during destruction cannot disturb
  // the loop.
  const std::vector<Transform*> roots = i_Scene->m_Roots;
  for (Transform* root : roots) m_World.DestroyNow(&root->GetGameObject());
  // Raised before the erase below, while listeners can still read the scene.
  OnSceneUnloaded.Raise(*i_Scene);
  if (m_Active == i_Scene) m_Active = nullptr;
  std::erase_if(m_Scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == i_Scene; });
  detail::BumpStructureVersion();
}

bool SceneManager::LoadScene(const std::string& i_Name, eLoadSceneMode i_Mode) {
  if (!m_Builders.contains(i_Name)) {
    Log::Error("LoadScene: no scene named '{}' is registered", i_Name);
    return false;
  }
  // True means the request was accepted: inside a frame the scene does not exist until
  // RunPendingLoads.
  if (m_World.InFrame())
    m_PendingLoads.emplace_back(i_Name, i_Mode);
  else
    LoadNow(i_Name, i_Mode);
  return true;
}

void SceneManager::Activate(Scene* i_Scene, eLoadSceneMode i_Mode) {
  if (i_Mode == eLoadSceneMode::Single) {
    // Collected first because UnloadScene erases from m_Scenes, which would invalidate the loop
    // above.
    std::vector<Scene*> old;
    for (auto& s : m_Scenes)
      if (s.get() != i_Scene && !s->m_IsPersistent) old.push_back(s.get());
    for (Scene* s : old) UnloadScene(s);
  }
  i_Scene->m_IsLoaded = true;
  detail::BumpStructureVersion();
  if (i_Mode == eLoadSceneMode::Single || !m_Active) m_Active = i_Scene;
}

void SceneManager::LoadNow(const std::string& i_Name, eLoadSceneMode i_Mode) {
  Scene* scene = CreateScene(i_Name);
  Activate(scene, i_Mode);
  // The new scene is active while its steps run, so objects created without naming a scene land in
  // it. If A is active and B is loaded additively, B is active during the steps and A again
  // afterwards. With no active scene before, Activate has already chosen B and it stays.
  Scene* previousActive = m_Active;
  m_Active = scene;
  m_World.BeginActivationBatch();
  for (auto& step : m_Builders[i_Name]) step(*scene);
  m_World.EndActivationBatch();
  if (i_Mode == eLoadSceneMode::Additive && previousActive) m_Active = previousActive;
  OnSceneLoaded.Raise(*scene);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& i_Name, eLoadSceneMode i_Mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!m_Builders.contains(i_Name)) {
    Log::Error("LoadSceneAsync: no scene named '{}' is registered", i_Name);
    op->m_IsDone = true;
    return op;
  }
  m_AsyncLoads.push_back({i_Name, i_Mode, op, nullptr, 0});
  return op;
}

void SceneManager::AdvanceAsyncLoads() {
  for (size_t i = 0; i < m_AsyncLoads.size();) {
    AsyncLoad& load = m_AsyncLoads[i];
    auto& steps = m_Builders[load.Name];
    // Objects of a scene that is still loading stay asleep until it is activated.
    if (!load.Target) load.Target = CreateScene(load.Name);
    // One step per call. Three steps give progress 0.3, 0.6 and 0.9, and the fourth call is the
    // earliest that can activate the scene.
    if (load.NextStep < steps.size()) {
      Scene* previous = m_Active;
      m_Active = load.Target;
      load.Target->m_IsBuilding = true;
      // Bumped on both sides of the step, so lookups cached before it are not reused inside it,
      // nor the other way round.
      detail::BumpStructureVersion();
      steps[load.NextStep++](*load.Target);
      load.Target->m_IsBuilding = false;
      detail::BumpStructureVersion();
      m_Active = previous;
      load.Operation->m_Progress = 0.9f * static_cast<float>(load.NextStep) / static_cast<float>(steps.size());
      ++i;
      continue;
    }
    load.Operation->m_Progress = 0.9f;
    if (!load.Operation->AllowSceneActivation) {
      ++i;
      continue;
    }
    // Taken out of the list before any callback runs, since a listener may start another
    // asynchronous load and reallocate the vector. The index stays put because the erase moves the
    // next entry into this slot.
    AsyncLoad done = std::move(load);
    m_AsyncLoads.erase(m_AsyncLoads.begin() + static_cast<std::ptrdiff_t>(i));
    Activate(done.Target, done.Mode);
    m_World.WakeSceneComponents(*done.Target);
    done.Operation->m_Progress = 1.0f;
    // Set before the events, so their listeners already see the operation as done.
    done.Operation->m_IsDone = true;
    OnSceneLoaded.Raise(*done.Target);
    done.Operation->Completed.Raise();
  }
}

void SceneManager::RunPendingLoads() {
  // A load requested while these run goes into the emptied member list, not into the one being
  // iterated.
  auto pending = std::move(m_PendingLoads);
  m_PendingLoads.clear();
  for (auto& [name, mode] : pending) LoadNow(name, mode);
}

}  // namespace engine

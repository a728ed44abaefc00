#pragma once
// Named scenes built by registered builders, loaded in place of the others (single) or beside
// them (additive), synchronously or over several frames with progress.
#include "engine/core/event.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;
class World;

class Scene {
 public:
  const std::string& Name() const { return m_Name; }
  const std::vector<Transform*>& RootObjects() const { return m_Roots; }
  // False while an asynchronous load is still building it.
  bool IsLoaded() const { return m_IsLoaded; }
  bool IsPersistent() const { return m_IsPersistent; }
  // True while one of its asynchronous build steps runs: the step's lookups see what the scene
  // holds so far, as a synchronous load's builder does.
  bool IsBuilding() const { return m_IsBuilding; }

 private:
  friend class SceneManager;
  friend class Transform;
  friend class GameObject;
  friend class World;
  std::string m_Name;
  std::vector<Transform*> m_Roots;
  bool m_IsLoaded = false;
  bool m_IsPersistent = false;  // the scene of objects kept across loads
  bool m_IsBuilding = false;
};

enum class eLoadSceneMode { Single, Additive };

// Progress of an asynchronous load. Progress stops at 0.9 until activation is allowed.
class AsyncOperation {
 public:
  float Progress() const { return m_Progress; }
  bool IsDone() const { return m_IsDone; }
  bool AllowSceneActivation = true;
  Event<> Completed;

 private:
  friend class SceneManager;
  float m_Progress = 0.0f;
  bool m_IsDone = false;
};

class SceneManager {
 public:
  using BuildStep = std::function<void(Scene&)>;

  explicit SceneManager(World& i_World);
  ~SceneManager();

  // A builder made of steps loads asynchronously one step per frame, so progress is real.
  void RegisterScene(const std::string& i_Name, std::vector<BuildStep> i_Steps);
  void RegisterScene(const std::string& i_Name, BuildStep i_Builder) {
    RegisterScene(i_Name, std::vector<BuildStep>{std::move(i_Builder)});
  }
  bool HasScene(const std::string& i_Name) const { return m_Builders.contains(i_Name); }

  // Outside a frame the load happens now; inside one it happens at the end of the frame.
  // Returns false for an unknown scene name (logged).
  bool LoadScene(const std::string& i_Name, eLoadSceneMode i_Mode = eLoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& i_Name,
                                                 eLoadSceneMode i_Mode = eLoadSceneMode::Single);
  void UnloadScene(Scene* i_Scene);

  Scene* ActiveScene() const { return m_Active; }
  void SetActiveScene(Scene* i_Scene) { m_Active = i_Scene; }
  Scene* GetSceneByName(const std::string& i_Name) const;
  Scene* PersistentScene();
  std::vector<Scene*> LoadedScenes() const;
  // The scene objects are created in when nothing else says: made on first use.
  Scene* EnsureActiveScene();

  Event<Scene&> OnSceneLoaded;
  Event<Scene&> OnSceneUnloaded;

  // Called by the world each frame and at the end of each frame.
  void AdvanceAsyncLoads();
  void RunPendingLoads();

 private:
  struct AsyncLoad {
    std::string Name;
    eLoadSceneMode Mode;
    std::shared_ptr<AsyncOperation> Operation;
    Scene* Target = nullptr;
    size_t NextStep = 0;
  };
  Scene* CreateScene(const std::string& i_Name);
  void Activate(Scene* i_Scene, eLoadSceneMode i_Mode);
  void LoadNow(const std::string& i_Name, eLoadSceneMode i_Mode);

  World& m_World;
  std::map<std::string, std::vector<BuildStep>> m_Builders;
  std::vector<std::unique_ptr<Scene>> m_Scenes;
  Scene* m_Active = nullptr;
  Scene* m_Persistent = nullptr;
  std::vector<std::pair<std::string, eLoadSceneMode>> m_PendingLoads;
  std::vector<AsyncLoad> m_AsyncLoads;
};

}  // namespace engine

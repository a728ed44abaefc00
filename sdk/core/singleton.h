#pragma once
// Scene singletons (one live component per manager class, found or created on demand) and
// configuration-asset singletons (one record per asset class, loaded from the content folder).
//
//   class StorageManagerBase : public Singleton<StorageManager> {
//     void OnAwakeEvent() override { Singleton::OnAwakeEvent(); ... }
//   };
//   StorageManager::Instance()->CoinsAmount();
//
// Managers initialise in OnAwakeEvent, which runs once, on the surviving instance only: a
// duplicate destroys its own object during its creation hook and never gets it.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZandorSDKSlim {

namespace detail {

template <class T>
constexpr std::string_view RawTypeName() {
  return __PRETTY_FUNCTION__;
}

// "ZandorSDKSlim::GameManager" as "ZandorSDKSlim.GameManager".
std::string DotTypeName(std::string_view i_PrettyFunction);

}  // namespace detail

// The namespace-qualified name of T with its parts joined by dots.
template <class T>
std::string FullTypeName() {
  return detail::DotTypeName(detail::RawTypeName<T>());
}

// A scene component with one overridable operation, the creation hook (Awake), empty here.
template <class T>
class SingletonBase : public engine::Component {
 public:
  void Awake() override {}
};

class ISingelton {
 public:
  virtual ~ISingelton() = default;
  virtual bool IsSingletonLogsEnabled() const = 0;
  virtual void SetIsSingletonLogsEnabled(bool i_Value) = 0;
};

// T is the concrete manager class (or the class its game subclass derives through), so each
// manager class has its own instance slot.
template <class T>
class Singleton : public SingletonBase<Singleton<T>>, public ISingelton {
 public:
  // Survive scene loads; set per object before it wakes.
  bool DontDestroyLoad = false;

  bool IsSingletonLogsEnabled() const override { return m_IsSingletonLogsEnabled; }
  void SetIsSingletonLogsEnabled(bool i_Value) override { m_IsSingletonLogsEnabled = i_Value; }

  // Registers this object, or destroys it as a duplicate; then OnAwakeEvent on the survivor.
  void Awake() final {
    Singleton* registered = s_Instance.Get();
    if (!registered) {
      s_Instance = this;
    } else if (registered != this) {
      m_IsDestroyed = true;
      engine::GameObject::Destroy(&this->GetGameObject());
      return;
    }
    if (DontDestroyLoad) setDontDestroyOnLoad();
    OnAwakeEvent();
  }

  // The initialisation hook; overrides call the base first.
  virtual void OnAwakeEvent() {}
  void Start() override {}
  void OnDisable() override {}
  void OnDestroy() override {}

  // True while no live instance is registered; asks without creating.
  static bool IsInstanceNull() { return !s_Instance.Get(); }

  // The registered instance; else the first active T in the loaded scenes; else a new object
  // "[Singleton] <namespace>.<class>" carrying a new T (awake when this returns, unless a scene
  // is being built, in which case it wakes with the scene). Null only when no world runs.
  static T* Instance() {
    if (Singleton* registered = s_Instance.Get()) return static_cast<T*>(registered);
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    if (T* found = world->FindObjectOfType<T>()) {
      s_Instance = static_cast<Singleton*>(found);
      return found;
    }
    engine::GameObject* object = engine::GameObject::Create("[Singleton] " + FullTypeName<T>());
    T* created = object->AddComponent<T>();
    if (!s_Instance.Get()) s_Instance = static_cast<Singleton*>(created);
    return static_cast<T*>(s_Instance.Get());
  }

  // The registered instance without lookup or creation; null when unset.
  static Singleton* RegisteredInstance() { return s_Instance.Get(); }

  void setDontDestroyOnLoad() {
    DontDestroyLoad = true;
    engine::GameObject::DontDestroyOnLoad(&this->GetGameObject());
  }

 protected:
  // Set when this object was a duplicate and is being destroyed.
  bool m_IsDestroyed = false;

 private:
  // A destroyed instance reads as unset, so the next lookup searches again.
  static inline engine::Ref<Singleton> s_Instance;
  bool m_IsSingletonLogsEnabled = false;
};

// Where configuration assets are loaded from when nothing has loaded them yet: the content
// folder ("content" under the working folder unless the application or a test says otherwise).
class AssetResources {
 public:
  static const std::filesystem::path& Root();
  static void SetRoot(std::filesystem::path i_Root);
};

// One configuration record per class T. T reads itself (`void Read(engine::ContentReader&)`) and
// names its file under the content folder: `static constexpr const char* k_ResourcePath =
// "config/GameConfig.json";`.
template <class T>
class SingletonAsset {
 public:
  // The stored asset; else the first loaded one; else the file under the content folder. Null
  // when there is none (the caller fails on use). A broken file throws engine::ContentError.
  static T* Instance() {
    if (s_Instance) return s_Instance.get();
    std::vector<std::shared_ptr<T>>& loaded = Loaded();
    if (loaded.empty()) {
      const std::filesystem::path path = AssetResources::Root() / T::k_ResourcePath;
      if (std::filesystem::exists(path)) loaded.push_back(T::LoadAsset(path));
    }
    if (!loaded.empty() && loaded.front()) s_Instance = loaded.front();
    return s_Instance.get();
  }

  // Makes i_Asset one of the loaded assets (as scene references load them); the first loaded
  // one is what Instance finds when nothing is stored yet.
  static void AddLoaded(std::shared_ptr<T> i_Asset) { Loaded().push_back(std::move(i_Asset)); }
  // Forgets the stored and loaded assets: the next Instance reads the file again.
  static void Unload() {
    s_Instance.reset();
    Loaded().clear();
  }

 protected:
  static inline std::shared_ptr<T> s_Instance;

 private:
  static std::vector<std::shared_ptr<T>>& Loaded() {
    static std::vector<std::shared_ptr<T>> s_Loaded;
    return s_Loaded;
  }
};

}  // namespace ZandorSDKSlim

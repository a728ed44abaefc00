#pragma once
// A node of the scene: a name, a tag, an active flag, a transform and components.
// Objects are made through GameObject::Create (or a scene / template) and owned by the world;
// Destroy takes effect at the end of the frame.
#include "engine/core/component.h"
#include "engine/core/execution_order.h"
#include "engine/core/object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Transform;
class Scene;
class World;

class GameObject : public Object {
 public:
  // Made in the parent's scene, or in the world's active scene when there is no parent.
  static GameObject* Create(std::string i_Name, Transform* i_Parent = nullptr);
  // The same with a transform subclass (interface rectangles).
  template <class TTransform>
  static GameObject* CreateWith(std::string i_Name, Transform* i_Parent = nullptr);

  ~GameObject() override;

  Transform& GetTransform() const { return *m_Transform; }
  Scene* GetScene() const { return m_Scene; }
  // The world that owns this object (engine systems reach their per-world state through it).
  World& GetWorld() const { return *m_World; }

  const std::string& Tag() const { return m_Tag; }
  void SetTag(std::string i_Tag) { m_Tag = std::move(i_Tag); }
  bool CompareTag(std::string_view i_Tag) const { return m_Tag == i_Tag; }
  int Layer() const { return m_Layer; }
  void SetLayer(int i_Layer) { m_Layer = i_Layer; }

  bool ActiveSelf() const { return m_ActiveSelf; }
  bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
  void SetActive(bool i_Active);

  template <class T, class... A>
  T* AddComponent(A&&... i_Args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<A>(i_Args)...);
    T* raw = component.get();
    AttachComponent(std::move(component), ExecutionOrderOf<T>());
    return raw;
  }

  template <class T> T* GetComponent() const {
    for (auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  template <class T> void GetComponents(std::vector<T*>& o_Result) const {
    for (auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) o_Result.push_back(t);
  }
  template <class T> T* GetComponentInChildren(bool i_IncludeInactive = false) const;
  template <class T> void GetComponentsInChildren(std::vector<T*>& o_Result, bool i_IncludeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
  // Hierarchy through game objects (the transform holds the tree).
  size_t ChildCount() const;
  GameObject* ChildObject(size_t i_Index) const;
  GameObject* ParentObject() const;

  // Deferred: the object (or component) and its children go at the end of the frame.
  static void Destroy(Object* i_Target);
  static void Destroy(Object* i_Target, float i_Delay);
  // Survives scene loads; moves to the root first.
  static void DontDestroyOnLoad(GameObject* i_Object);

 private:
  friend class World;
  friend class Transform;
  friend class Scene;
  friend class Component;
  GameObject() = default;
  static GameObject* CreateWithTransform(std::string i_Name, Transform* i_Parent, std::unique_ptr<Transform> i_Transform);
  void AttachComponent(std::unique_ptr<Component> i_Component, int i_ExecutionOrder);
  void MoveToScene(Scene* i_Scene);
  void OnParentActivationChanged();
  void RefreshActiveInHierarchy(bool i_ParentActive);

  std::vector<std::unique_ptr<Component>> m_Components;  // [0] is the transform
  Transform* m_Transform = nullptr;
  Scene* m_Scene = nullptr;
  World* m_World = nullptr;
  std::string m_Tag = "Untagged";
  int m_Layer = 0;
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = false;
  size_t m_WorldIndex = 0;  // slot in the world's object list
};

}  // namespace engine

namespace engine {

template <class TTransform>
GameObject* GameObject::CreateWith(std::string i_Name, Transform* i_Parent) {
  return CreateWithTransform(std::move(i_Name), i_Parent, std::make_unique<TTransform>());
}

template <class T> T* GameObject::GetComponentInChildren(bool i_IncludeInactive) const {
  if (!i_IncludeInactive && !m_ActiveInHierarchy) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (size_t i = 0, n = ChildCount(); i < n; ++i)
    if (T* found = ChildObject(i)->GetComponentInChildren<T>(i_IncludeInactive)) return found;
  return nullptr;
}

template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& o_Result, bool i_IncludeInactive) const {
  if (!i_IncludeInactive && !m_ActiveInHierarchy) return;
  GetComponents<T>(o_Result);
  for (size_t i = 0, n = ChildCount(); i < n; ++i)
    ChildObject(i)->GetComponentsInChildren<T>(o_Result, i_IncludeInactive);
}

template <class T> T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = go->ParentObject())
    if (T* found = go->GetComponent<T>()) return found;
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return m_GameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool i_IncludeInactive) const {
  return m_GameObject->GetComponentInChildren<T>(i_IncludeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return m_GameObject->GetComponentInParent<T>(); }

}  // namespace engine

#include "engine/core/transform.h"

/*
 * Builds game objects, links them into the world, a scene and the transform tree, and carries
 * activation and scene changes down that tree. Each object caches whether it is active in the
 * hierarchy, which is its own flag combined with its parent's cached value, so a refresh runs from
 * parent to children. The world owns the objects; scenes and transforms link them by plain
 * pointers.
 */
#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

GameObject* GameObject::Create(std::string i_Name, Transform* i_Parent) {
  return CreateWithTransform(std::move(i_Name), i_Parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateWithTransform(std::string i_Name, Transform* i_Parent,
                                            std::unique_ptr<Transform> i_Transform) {
  World& world = i_Parent ? *i_Parent->GetGameObject().m_World : World::Current();
  // The constructor is private, so std::make_unique could not call it.
  auto object = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = object.get();
  go->SetName(std::move(i_Name));
  go->m_World = &world;
  go->m_Scene = i_Parent ? i_Parent->GetGameObject().m_Scene : world.Scenes().EnsureActiveScene();
  // The transform is wired by hand instead of through AttachComponent, so its own m_Transform
  // points to itself. The raw pointers are taken before the move into m_Components, where it must
  // be the first entry.
  go->m_Transform = i_Transform.get();
  i_Transform->m_GameObject = go;
  i_Transform->m_Transform = i_Transform.get();
  i_Transform->SetName(go->Name());
  go->m_Components.push_back(std::move(i_Transform));
  world.m_Owned.push_back(std::move(object));
  world.RegisterObject(*go);
  detail::BumpStructureVersion();

  // A transform is listed either among its parent's children or among its scene's roots.
  go->m_Transform->m_Parent = i_Parent;
  if (i_Parent)
    i_Parent->m_Children.push_back(go->m_Transform);
  else
    go->m_Scene->m_Roots.push_back(go->m_Transform);
  // m_ActiveSelf starts true, so the parent's state alone decides.
  go->m_ActiveInHierarchy = i_Parent ? i_Parent->GetGameObject().m_ActiveInHierarchy : true;
  // Lets a transform subclass (interface rectangles) lay itself out in its new parent.
  go->m_Transform->MarkDirty();
  return go;
}

GameObject::~GameObject() {
  // Components go before the transform they may still read in their destructors.
  while (m_Components.size() > 1) m_Components.pop_back();
  m_Components.clear();
}

// The back pointers and order are set before the world is told, because activation may run hooks
// that use them. On an inactive object that call waits for RefreshActiveInHierarchy.
void GameObject::AttachComponent(std::unique_ptr<Component> i_Component, int i_ExecutionOrder) {
  Component& c = *i_Component;
  c.m_GameObject = this;
  c.m_Transform = m_Transform;
  c.m_ExecutionOrder = i_ExecutionOrder;
  c.SetName(Name());
  m_Components.push_back(std::move(i_Component));
  detail::BumpStructureVersion();
  if (m_ActiveInHierarchy && !IsDestroying()) m_World->OnComponentActivated(c);
}

size_t GameObject::ChildCount() const { return m_Transform->ChildCount(); }
GameObject* GameObject::ChildObject(size_t i_Index) const { return &m_Transform->GetChild(i_Index)->GetGameObject(); }
GameObject* GameObject::ParentObject() const {
  return m_Transform->Parent() ? &m_Transform->Parent()->GetGameObject() : nullptr;
}

void GameObject::SetActive(bool i_Active) {
  // Under an inactive parent only m_ActiveSelf changes; the combined state stays false and the
  // refresh returns early.
  if (m_ActiveSelf == i_Active) return;
  m_ActiveSelf = i_Active;
  const Transform* parent = m_Transform->Parent();
  RefreshActiveInHierarchy(parent ? parent->GetGameObject().m_ActiveInHierarchy : true);
}

void GameObject::OnParentActivationChanged() {
  const Transform* parent = m_Transform->Parent();
  RefreshActiveInHierarchy(parent ? parent->GetGameObject().m_ActiveInHierarchy : true);
}

void GameObject::RefreshActiveInHierarchy(bool i_ParentActive) {
  const bool active = i_ParentActive && m_ActiveSelf;
  // Descendants depend on this object only through the combined value, so if it is unchanged the
  // whole subtree can be skipped.
  if (active == m_ActiveInHierarchy) return;
  // Stored before the hooks run, so they see the new state.
  m_ActiveInHierarchy = active;
  detail::BumpStructureVersion();
  if (!IsDestroying()) {
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < m_Components.size(); ++i) {
      Component& c = *m_Components[i];
      if (c.IsDestroying()) continue;
      if (active)
        m_World->OnComponentActivated(c);
      else
        m_World->OnComponentDeactivated(c, true);
    }
  }
  // Iterates over a copy, because hooks run further down may change the child list.
  const std::vector<Transform*> children = m_Transform->Children();
  for (Transform* child : children) child->GetGameObject().RefreshActiveInHierarchy(active);
}

// Leaves the scenes' root lists alone; the caller has to update them.
void GameObject::MoveToScene(Scene* i_Scene) {
  if (m_Scene == i_Scene) return;
  detail::BumpStructureVersion();
  m_Scene = i_Scene;
  for (Transform* child : m_Transform->Children()) child->GetGameObject().MoveToScene(i_Scene);
}

void GameObject::Destroy(Object* i_Target) { Destroy(i_Target, 0.0f); }

void GameObject::Destroy(Object* i_Target, float i_Delay) {
  if (!i_Target) return;
  World::Current().Destroy(i_Target, i_Delay);
}

void GameObject::DontDestroyOnLoad(GameObject* i_Object) {
  if (!i_Object) return;
  Transform& t = i_Object->GetTransform();
  // Root lists hold parentless transforms, so a child is detached first.
  if (t.Parent()) t.SetParent(nullptr, true);
  Scene* persistent = i_Object->m_World->Scenes().PersistentScene();
  // A repeated call stops here and does not list the root twice.
  if (i_Object->m_Scene == persistent) return;
  // Must come before MoveToScene, which overwrites m_Scene and with it the way to the old root
  // list.
  std::erase(i_Object->m_Scene->m_Roots, &t);
  i_Object->MoveToScene(persistent);
  persistent->m_Roots.push_back(&t);
}

}  // namespace engine

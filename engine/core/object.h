#pragma once
// Base of everything that lives in a scene, and the weak handle that reaches it.
// A handle reads as empty once its target is destroyed, so a reference to a destroyed
// object counts as unset without any bookkeeping by its holder.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Bumped whenever objects, components, activation or loaded scenes change, so type lookups can
// reuse their last answer until the scene's structure changes. Main thread only.
inline uint64_t g_StructureVersion = 1;
inline void BumpStructureVersion() { ++g_StructureVersion; }
}  // namespace detail

// Shared by an object and every handle to it; cleared when the object is deleted.
struct ObjectAnchor {
  Object* Target = nullptr;
};

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& Name() const { return m_Name; }
  void SetName(std::string i_Name) { m_Name = std::move(i_Name); }
  uint64_t InstanceId() const { return m_InstanceId; }

  // True once Destroy has been asked for; the object stays usable until the end of the frame.
  bool IsDestroying() const { return m_IsDestroying; }

  const std::shared_ptr<ObjectAnchor>& Anchor() const { return m_Anchor; }

 protected:
  void MarkDestroying() {
    m_IsDestroying = true;
    detail::BumpStructureVersion();
  }

 private:
  friend class World;
  std::string m_Name;
  uint64_t m_InstanceId;
  bool m_IsDestroying = false;
  std::shared_ptr<ObjectAnchor> m_Anchor;
};

// Weak handle. Unit: none; lifetime: may outlive its target, then reads empty.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* i_Target) {  // NOLINT(google-explicit-constructor): handles are made from pointers freely
    if (i_Target) {
      m_Anchor = i_Target->Anchor();
      m_Ptr = i_Target;
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

  T* Get() const { return (m_Anchor && m_Anchor->Target) ? m_Ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsValid() const { return Get() != nullptr; }
  void Reset() {
    m_Anchor.reset();
    m_Ptr = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  std::shared_ptr<ObjectAnchor> m_Anchor;
  T* m_Ptr = nullptr;
};

}  // namespace engine

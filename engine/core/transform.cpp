/*
 * Keeps each transform's local pose as the source of truth and works out the world matrix and
 * rotation only when something reads them. Setters store local values and call MarkDirty, which
 * stamps the change and dirties the part of the subtree read since the last move.
 * LocalToWorldMatrix later rebuilds through the parents and lists the transform with its parent,
 * so that the next move finds it. World-space setters first convert their input into the parent's
 * space.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// The rightmost factor acts on a vector first, which gives roll, pitch, yaw. For example, (0, 90,
// 0) turns +Z into +X.
glm::quat QuatFromEuler(const glm::vec3& i_Degrees) {
  const glm::vec3 r = glm::radians(i_Degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& i_Rotation) {
  // Inverse of Y * X * Z: read pitch from the rotated forward's height, then yaw and roll.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(i_Rotation));
  // glm indexes columns first, so m[2] is the rotated forward and its y is minus the sine of the
  // pitch. The clamp keeps a rounding excess such as 1.0000001 from turning asin into NaN.
  const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  if (std::abs(sinPitch) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about a degree of straight up or down, yaw and roll turn about the same axis and
    // cannot be told apart, so yaw takes the whole turn.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  // fmod keeps the sign of its input, so negatives are lifted by a full turn: a pitch of -30 reads
  // back as 330.
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360.0f : deg;
  };
  return {wrap(glm::degrees(pitch)), wrap(glm::degrees(yaw)), wrap(glm::degrees(roll))};
}

Transform::Transform() { SetName("Transform"); }

namespace {
// Stamps of local changes, rising across all transforms (the main thread's only).
uint64_t g_ChangeStamp = 1;
}  // namespace

void Transform::MarkDirty() {
  // Stamped even if the transform is dirty already, so WorldVersion moves on each change although
  // no matrix was read in between.
  m_ChangeStamp = ++g_ChangeStamp;
  MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
  m_Dirty = true;
  OnTransformChanged();
  // A dirty child's whole subtree is dirty already: a matrix is only worked out after its
  // parent's, so nothing below a dirty transform can be clean. Moving a character three times a
  // step then walks its parts once, and only those something read since, which list
  // themselves with their parent: a character's many meshes and hidden parts are not touched.
  // The list is taken whole first: a hook reading a child meanwhile lists it afresh.
  Transform* child = m_FirstCleanChild;
  m_FirstCleanChild = nullptr;
  while (child) {
    // The link is saved and cleared before the call below, because a hook that reads the child
    // lists it again and overwrites m_NextClean.
    Transform* next = child->m_NextClean;
    child->m_NextClean = nullptr;
    child->m_Listed = false;
    // A child that moved on its own since it was listed is dirty already and merely leaves the
    // list.
    if (!child->m_Dirty) child->MarkSubtreeDirty();
    child = next;
  }
}

// Walks the links rather than the nodes, so the first child and a later one are removed by the
// same assignment. m_Parent must still be the parent whose list holds this transform.
void Transform::Unlist() {
  if (!m_Listed) return;
  for (Transform** link = &m_Parent->m_FirstCleanChild; *link; link = &(*link)->m_NextClean)
    if (*link == this) {
      *link = m_NextClean;
      break;
    }
  m_NextClean = nullptr;
  m_Listed = false;
}

uint64_t Transform::WorldVersion() const {
  // The latest change of this transform or of any above it: it moves whenever the world
  // matrix may have, and never comes back to a value seen before.
  uint64_t version = m_ChangeStamp;
  // All stamps come from one counter: with 5 here, 9 on the parent and 7 above it the version is
  // 9, and a later move of the topmost gives at least 10. SetParent stamps the transform itself,
  // so leaving a parent with a high stamp does not lower the version.
  for (const Transform* t = m_Parent; t; t = t->m_Parent) version = std::max(version, t->m_ChangeStamp);
  return version;
}

void Transform::SetLocalPosition(const glm::vec3& i_Position) {
  m_LocalPosition = i_Position;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& i_Rotation) {
  // Normalized because a quaternion that drifts from unit length over many Rotate calls would no
  // longer give a pure rotation matrix.
  m_LocalRotation = glm::normalize(i_Rotation);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& i_Scale) {
  m_LocalScale = i_Scale;
  MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(m_LocalRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& i_Degrees) { SetLocalRotation(QuatFromEuler(i_Degrees)); }

const glm::mat4& Transform::LocalToWorldMatrix() const {
  if (m_Dirty) {
    // Scale acts first, then rotation, then translation. Asking the parent for its matrix brings
    // the ancestors up to date too.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                      glm::scale(glm::mat4(1.0f), m_LocalScale);
    m_LocalToWorld = m_Parent ? m_Parent->LocalToWorldMatrix() * local : local;
    // Kept as a product of rotations because a matrix with uneven scale in it does not give the
    // rotation back.
    m_WorldRotation = m_Parent ? glm::normalize(m_Parent->Rotation() * m_LocalRotation) : m_LocalRotation;
    m_Dirty = false;
    // A child that moved on its own is dirty but may still be listed; linking it a second time
    // could turn the list into a loop.
    if (m_Parent && !m_Listed) {
      m_NextClean = m_Parent->m_FirstCleanChild;
      m_Parent->m_FirstCleanChild = const_cast<Transform*>(this);
      m_Listed = true;
    }
  }
  return m_LocalToWorld;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& i_Position) {
  SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(i_Position) : i_Position);
}

glm::quat Transform::Rotation() const {
  // Called for its side effect of refreshing m_WorldRotation.
  LocalToWorldMatrix();
  return m_WorldRotation;
}

void Transform::SetRotation(const glm::quat& i_Rotation) {
  // Solves parent * local = world for local, hence the inverse on the left.
  SetLocalRotation(m_Parent ? glm::inverse(m_Parent->Rotation()) * i_Rotation : i_Rotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& i_Position, const glm::quat& i_Rotation) {
  // One walk of the subtree instead of two: physics writes every moving body this way each step.
  m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(i_Position) : i_Position;
  m_LocalRotation = glm::normalize(m_Parent ? glm::inverse(m_Parent->Rotation()) * i_Rotation : i_Rotation);
  MarkDirty();
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& i_Degrees) { SetRotation(QuatFromEuler(i_Degrees)); }

// Multiplies axis by axis and ignores rotation, so a rotated child of an unevenly scaled parent
// gets only an approximation.
glm::vec3 Transform::LossyScale() const {
  return m_Parent ? m_Parent->LossyScale() * m_LocalScale : m_LocalScale;
}

glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

void Transform::SetForward(const glm::vec3& i_Forward) {
  if (glm::length(i_Forward) < 1e-6f) return;
  LookAt(Position() + i_Forward);
}

void Transform::LookAt(const glm::vec3& i_Target, const glm::vec3& i_Up) {
  glm::vec3 f = i_Target - Position();
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  glm::vec3 up = i_Up;
  // With f along up the cross product below would be close to zero, so another axis steps in:
  // looking straight down with the default up uses +Z.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  const glm::vec3 r = glm::normalize(glm::cross(up, f));
  const glm::vec3 u = glm::cross(f, r);
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::Translate(const glm::vec3& i_WorldDelta) { SetPosition(Position() + i_WorldDelta); }
void Transform::Rotate(const glm::vec3& i_LocalEulerDegrees) {
  // Multiplying on the right turns about the transform's own axes, not the parent's.
  SetLocalRotation(m_LocalRotation * QuatFromEuler(i_LocalEulerDegrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& i_Local) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(i_Local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& i_World) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(i_World, 1.0f));
}
// Uses the rotation alone, so the length is kept; TransformVector applies scale as well.
glm::vec3 Transform::TransformDirection(const glm::vec3& i_Local) const { return Rotation() * i_Local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& i_World) const {
  return glm::inverse(Rotation()) * i_World;
}
glm::vec3 Transform::TransformVector(const glm::vec3& i_Local) const {
  // A w of 0 leaves out the translation.
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(i_Local, 0.0f));
}

// The answer depends on m_Parent at the time of the call, so SetParent asks once before the switch
// and once after it.
std::vector<Transform*>& Transform::SiblingList() {
  if (m_Parent) return m_Parent->m_Children;
  return GetGameObject().GetScene()->m_Roots;
}

void Transform::SetParent(Transform* i_Parent, bool i_WorldPositionStays) {
  if (i_Parent == m_Parent) return;
  // A loop in the hierarchy would make each walk up the parents endless.
  if (i_Parent && (i_Parent == this || i_Parent->IsChildOf(*this))) {
    Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", GetGameObject().Name(),
               i_Parent->GetGameObject().Name());
    return;
  }
  // Read while the old parent is still linked. These reads can also list this transform with that
  // parent, which is why Unlist comes after them.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();

  Unlist();
  std::erase(SiblingList(), this);
  m_Parent = i_Parent;
  Scene* target = i_Parent ? i_Parent->GetGameObject().GetScene() : GetGameObject().GetScene();
  GetGameObject().MoveToScene(target);
  SiblingList().push_back(this);

  if (i_WorldPositionStays) {
    if (m_Parent) {
      m_LocalPosition = m_Parent->InverseTransformPoint(worldPos);
      m_LocalRotation = glm::normalize(glm::inverse(m_Parent->Rotation()) * worldRot);
      const glm::vec3 ps = m_Parent->LossyScale();
      // Divides out the parent's scale: world 6 under a parent of 2 gives local 3. An axis the
      // parent has flattened to 0 gets 0 instead of a division by zero.
      m_LocalScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                      ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      m_LocalPosition = worldPos;
      m_LocalRotation = worldRot;
      m_LocalScale = worldScale;
    }
  }
  // Needed even when the local values are kept, since a new parent changes the world matrix.
  MarkDirty();
  GetGameObject().OnParentActivationChanged();
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->m_Parent) t = t->m_Parent;
  return t;
}

int Transform::SiblingIndex() const {
  auto& list = const_cast<Transform*>(this)->SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The index counts places once this transform is taken out: in A, B, C, moving A to 1 gives B, A,
// C. Order does not affect the pose, so the hook is called without dirtying anything.
void Transform::SetSiblingIndex(int i_Index) {
  auto& list = SiblingList();
  std::erase(list, this);
  const int clamped = std::clamp(i_Index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + clamped, this);
  OnTransformChanged();
}

// The size is one too many after the removal, and the clamp brings it to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& i_Ancestor) const {
  for (const Transform* t = this; t; t = t->m_Parent)
    if (t == &i_Ancestor) return true;
  return false;
}

// An empty path gives this transform. The first child with a matching name is taken without going
// back, so "a/b" gives null if only a second "a" holds a "b".
Transform* Transform::Find(std::string_view i_Path) const {
  const Transform* node = this;
  while (!i_Path.empty()) {
    const size_t slash = i_Path.find('/');
    const std::string_view part = i_Path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : node->m_Children)
      if (child->GetGameObject().Name() == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    node = next;
    i_Path = slash == std::string_view::npos ? std::string_view{} : i_Path.substr(slash + 1);
  }
  return const_cast<Transform*>(node);
}

// A whole branch is searched before the next sibling, so a deep match in the first branch wins
// over a direct child further on.
Transform* Transform::FindDeepChild(std::string_view i_Name) const {
  for (Transform* child : m_Children) {
    if (child->GetGameObject().Name() == i_Name) return child;
    if (Transform* found = child->FindDeepChild(i_Name)) return found;
  }
  return nullptr;
}

}  // namespace engine

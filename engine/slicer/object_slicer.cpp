/*
 * Cuts an object's meshes in three stages. Slice copies mesh data, matrices and materials out of
 * the scene into a list of parts, CutParts turns that list into two sets of geometry on a pool
 * thread or inline, and the world system's PollEvents later hands each result to Deliver, which
 * builds the pieces and calls the completion. The part list is not modified once submitted, and an
 * index into it also selects the matching mesh in either piece. Scene objects are touched in the
 * first and last stage, not in CutParts.
 */
#include "engine/slicer/object_slicer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/slicer/convex_hull.h"
#include "engine/slicer/mesh_slicer.h"
#include "engine/slicer/slice_worker_pool.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <deque>

namespace engine {
namespace {

// One mesh of the object, copied so the worker never touches the scene.
struct MeshPart {
  MeshData Data;
  glm::mat4 ToRoot{1.0f};  // the part's local space to the object's local space
  Plane LocalPlane;
  std::vector<std::shared_ptr<Material>> Materials;
  bool IsRoot = false;
  bool CastShadows = true;
  std::string Name;
};

struct PieceGeometry {
  std::vector<MeshData> Meshes;  // one per part; empty when the part lies on the other side
  // In the sliced object's local space, all parts together; stays empty when no part was cut.
  std::vector<glm::vec3> HullPoints;
};

// Cut is true as soon as one part was cut. Otherwise the meshes may be filled in, but Deliver
// ignores them.
struct JobResult {
  bool Cut = false;
  PieceGeometry Negative, Positive;
};

// Reads nothing but its arguments, so it can run on a pool thread or inside Slice.
JobResult CutParts(const std::vector<MeshPart>& i_Parts, float i_MinPieceSize, uint32_t i_MaxCorners) {
  JobResult result;
  result.Negative.Meshes.resize(i_Parts.size());
  result.Positive.Meshes.resize(i_Parts.size());
  std::vector<glm::vec3> negativePoints, positivePoints;
  for (size_t i = 0; i < i_Parts.size(); ++i) {
    const MeshPart& part = i_Parts[i];
    SliceOptions options;
    // The size limit is in world units; the part's scale maps it into mesh units.
    const float scale = std::max({glm::length(glm::vec3(part.ToRoot[0])), glm::length(glm::vec3(part.ToRoot[1])),
                                  glm::length(glm::vec3(part.ToRoot[2])), 1e-4f});
    options.MinPieceSize = i_MinPieceSize / scale;
    // CapSubMesh keeps its default, so the cut faces land in a new slot after the mesh's own.
    // BuildPiece relies on this when it extends the material list.
    MeshSliceResult cut = SliceMesh(part.Data, part.LocalPlane, options);
    auto collect = [&](const MeshData& i_Mesh, std::vector<glm::vec3>& o_Points) {
      for (const glm::vec3& p : i_Mesh.Positions) o_Points.push_back(glm::vec3(part.ToRoot * glm::vec4(p, 1.0f)));
    };
    if (cut.Cut) {
      result.Cut = true;
      // Points must be collected before the moves below take the vertex data away.
      collect(cut.Negative, negativePoints);
      collect(cut.Positive, positivePoints);
      result.Negative.Meshes[i] = std::move(cut.Negative);
      result.Positive.Meshes[i] = std::move(cut.Positive);
      continue;
    }
    // A whole part goes with the side its centre lies on.
    const bool front = part.LocalPlane.SignedDistance(part.Data.Bounds().Center()) >= 0.0f;
    collect(part.Data, front ? positivePoints : negativePoints);
    (front ? result.Positive : result.Negative).Meshes[i] = part.Data;
  }
  if (!result.Cut) return result;
  result.Negative.HullPoints = ConvexHull(negativePoints, i_MaxCorners).Points;
  result.Positive.HullPoints = ConvexHull(positivePoints, i_MaxCorners).Points;
  return result;
}

// One request from submission to delivery. Its result sits in Inline or behind Ticket, never both.
struct Job {
  Ref<GameObject> Object;
  std::shared_ptr<const std::vector<MeshPart>> Parts;  // shared with the worker, read-only
  ObjectSliceOptions Options;
  ObjectSlicer::Completion Done;
  SliceTicket<JobResult> Ticket;
  std::optional<JobResult> Inline;  // worked on the main thread
  uint64_t SubmitFrame = 0;
};

void ApplyLocalMatrix(Transform& i_Transform, const glm::mat4& i_Matrix) {
  glm::vec3 scale, translation, skew;
  glm::vec4 perspective;
  glm::quat rotation;
  glm::decompose(i_Matrix, scale, rotation, translation, skew, perspective);
  i_Transform.SetLocalPosition(translation);
  i_Transform.SetLocalRotation(rotation);
  i_Transform.SetLocalScale(scale);
}

// Builds one side and uses up its geometry: the meshes are moved out. Needs one entry in Meshes
// for each part.
GameObject* BuildPiece(GameObject& i_Original, const char* i_Suffix, const std::vector<MeshPart>& i_Parts,
                       PieceGeometry& i_Geometry, const ObjectSliceOptions& i_Options) {
  Transform& source = i_Original.GetTransform();
  GameObject* piece = GameObject::Create(i_Original.Name() + i_Suffix, source.Parent());
  piece->SetTag(i_Original.Tag());
  piece->SetLayer(i_Original.Layer());
  Transform& t = piece->GetTransform();
  // Pose is read at delivery, not at submission: if the object moved while the cut was worked on,
  // the pieces appear where it is now, with the cut fixed relative to it.
  t.SetLocalPosition(source.LocalPosition());
  t.SetLocalRotation(source.LocalRotation());
  t.SetLocalScale(source.LocalScale());
  for (size_t i = 0; i < i_Parts.size(); ++i) {
    MeshData& mesh = i_Geometry.Meshes[i];
    if (mesh.IsEmpty()) continue;
    const MeshPart& part = i_Parts[i];
    GameObject* holder = piece;
    // The hierarchy is flattened: each part below the root becomes a direct child, with ToRoot as
    // its local matrix.
    if (!part.IsRoot) {
      holder = GameObject::Create(part.Name, &t);
      ApplyLocalMatrix(holder->GetTransform(), part.ToRoot);
    }
    std::vector<std::shared_ptr<Material>> materials = part.Materials;
    // Fills each slot that has no material, the cap's included. A mesh with two submeshes and two
    // materials comes back with three submeshes, so this is appended once, at index 2.
    std::shared_ptr<Material> cut = i_Options.CutMaterial ? i_Options.CutMaterial
                                                          : (materials.empty() ? nullptr : materials.front());
    while (materials.size() < mesh.SubMeshes.size()) materials.push_back(cut);
    auto* renderer = holder->AddComponent<MeshRenderer>();
    renderer->SetSharedMesh(Mesh::Create(std::move(mesh), part.Name));
    renderer->SetSharedMaterials(std::move(materials));
    renderer->CastShadows = part.CastShadows;
  }
  // Fewer than four points cannot enclose a volume, so such a piece gets no collider.
  if (i_Geometry.HullPoints.size() >= 4) piece->AddComponent<MeshCollider>()->SetPoints(i_Geometry.HullPoints);
  // The game decides when the pieces fall: they start as the original body was.
  auto* body = piece->AddComponent<Rigidbody>();
  if (Rigidbody* original = i_Original.GetComponent<Rigidbody>()) {
    // Each piece gets half the mass whatever its size: 3 gives 1.5, while 0.08 would give 0.04 and
    // is raised to 0.05.
    body->SetMass(std::max(0.05f, original->Mass() * 0.5f));
    body->SetIsKinematic(original->IsKinematic());
    if (!original->IsKinematic()) {
      body->SetVelocity(original->Velocity());
      body->SetAngularVelocity(original->AngularVelocity());
    }
  } else {
    body->SetIsKinematic(true);
  }
  // Runs last, so the callback sees the finished piece and can override its body or collider.
  if (i_Options.CopyComponents) i_Options.CopyComponents(i_Original, *piece);
  return piece;
}

class SlicerSystem : public WorldSystem {
 public:
  // Before input and physics: a frame starts with last frame's cuts in place.
  int Order() const override { return -1000; }

  void Add(std::unique_ptr<Job> i_Job) { m_Jobs.push_back(std::move(i_Job)); }
  size_t Pending() const { return m_Jobs.size(); }

  void PollEvents(World& i_World) override {
    const bool deterministic = i_World.Options().Headless;
    const uint64_t frame = i_World.GetTime().FrameCount;
    // In submission order; a job still running blocks those behind it, so order is stable.
    while (!m_Jobs.empty()) {
      Job& job = *m_Jobs.front();
      // A job submitted in frame 10 is delivered in frame 11 at the earliest. This also ends the
      // loop when a completion submits a new cut, which carries the current frame number.
      if (job.SubmitFrame >= frame) break;
      // Headless skips the readiness test and lets Deliver block in Wait, so worker speed cannot
      // change the delivery frame.
      if (!job.Inline && !deterministic && !job.Ticket.IsDone()) break;
      // Leaves the queue before delivery, because the completion may call Slice and append to
      // m_Jobs.
      std::unique_ptr<Job> ready = std::move(m_Jobs.front());
      m_Jobs.pop_front();
      Deliver(*ready);
    }
  }

  SliceWorkerPool& Pool() { return m_Pool; }

 private:
  static void Deliver(Job& i_Job) {
    GameObject* object = i_Job.Object.Get();
    JobResult result;
    try {
      // If Wait throws, result keeps its default and the caller is told that nothing was sliced.
      result = i_Job.Inline ? std::move(*i_Job.Inline) : i_Job.Ticket.Wait();
    } catch (const std::exception& e) {
      Log::Error("ObjectSlicer Error: {}", e.what());
    }
    // A destroyed object hears nothing back.
    if (!object || object->IsDestroying()) return;
    if (SlicePending* marker = object->GetComponent<SlicePending>()) GameObject::Destroy(marker);
    ObjectSliceResult answer;
    if (result.Cut) {
      answer.Sliced = true;
      // Both pieces are built before the original is destroyed, since BuildPiece and its callback
      // read from it.
      answer.Negative = BuildPiece(*object, "_Neg", *i_Job.Parts, result.Negative, i_Job.Options);
      answer.Positive = BuildPiece(*object, "_Pos", *i_Job.Parts, result.Positive, i_Job.Options);
      GameObject::Destroy(object);
    }
    if (i_Job.Done) i_Job.Done(answer);
  }

  // Declared before m_Jobs and so destroyed after it: queued tickets go before the pool does.
  SliceWorkerPool m_Pool{2};
  std::deque<std::unique_ptr<Job>> m_Jobs;
};

// Creates the system on first use, so each world has its own queue and pool.
SlicerSystem& System() {
  World& world = World::Current();
  if (SlicerSystem* system = world.GetSystem<SlicerSystem>()) return *system;
  return world.AddSystem<SlicerSystem>();
}

}  // namespace

void ObjectSlicer::Slice(GameObject& i_Object, const Plane& i_WorldPlane, const ObjectSliceOptions& i_Options,
                         Completion i_Done) {
  auto job = std::make_unique<Job>();
  job->Object = &i_Object;
  job->Options = i_Options;
  job->Done = std::move(i_Done);
  job->SubmitFrame = World::Current().GetTime().FrameCount;
  const glm::mat4 rootToWorld = i_Object.GetTransform().LocalToWorldMatrix();
  const glm::mat4 worldToRoot = glm::inverse(rootToWorld);
  auto parts = std::make_shared<std::vector<MeshPart>>();
  std::vector<MeshRenderer*> renderers;
  i_Object.GetComponentsInChildren(renderers, false);
  for (MeshRenderer* renderer : renderers) {
    // Skipped renderers do not become parts, so their meshes are missing from both pieces.
    if (!renderer->Enabled() || !renderer->SharedMesh()) continue;
    const glm::mat4 partToWorld = renderer->GetTransform().LocalToWorldMatrix();
    MeshPart part;
    part.Data = renderer->SharedMesh()->Data();
    part.ToRoot = worldToRoot * partToWorld;
    // Moving the plane into the part's space lets the mesh be cut without transforming its
    // vertices.
    part.LocalPlane = i_WorldPlane.Transformed(glm::inverse(partToWorld));
    part.Materials = renderer->SharedMaterials();
    part.IsRoot = &renderer->GetGameObject() == &i_Object;
    part.CastShadows = renderer->CastShadows;
    part.Name = renderer->GetGameObject().Name();
    parts->push_back(std::move(part));
  }
  job->Parts = parts;
  if (!i_Object.GetComponent<SlicePending>()) i_Object.AddComponent<SlicePending>();
  SlicerSystem& system = System();
  if (i_Options.OnWorkerThread) {
    // Captures the shared list and two numbers by value, so the task depends on neither the job
    // nor the caller's options.
    job->Ticket = system.Pool().Submit([parts, size = i_Options.MinPieceSize, corners = i_Options.MaxColliderCorners] {
      return CutParts(*parts, size, corners);
    });
  } else {
    // The work is done now, but delivery still waits for a later frame, as with a worker. An
    // exception here reaches the caller of Slice directly.
    job->Inline = CutParts(*parts, i_Options.MinPieceSize, i_Options.MaxColliderCorners);
  }
  system.Add(std::move(job));
}

// Does not create the system: without a world or a first cut the answer is 0.
size_t ObjectSlicer::PendingCount() {
  World* world = World::CurrentOrNull();
  SlicerSystem* system = world ? world->GetSystem<SlicerSystem>() : nullptr;
  return system ? system->Pending() : 0;
}

}  // namespace engine

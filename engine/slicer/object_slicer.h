#pragma once
// Cuts a game object, and every mesh below it, along a world plane into two new objects under
// the object's parent: each piece keeps the meshes' materials, closes the cut with the cut-face
// material and gets a fresh convex collider. The geometry runs on a worker; the completion runs
// on the main thread at the start of a later frame. Under the headless driver it always comes
// at the next frame (waiting for the job if needed), so one seed still gives one game.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_data.h"
#include "engine/slicer/convex_hull.h"

#include <functional>
#include <memory>

namespace engine {

class Material;

struct ObjectSliceResult {
  bool Sliced = false;
  Ref<GameObject> Negative;  // behind the plane
  Ref<GameObject> Positive;  // in front of it
};

struct ObjectSliceOptions {
  std::shared_ptr<Material> CutMaterial;  // the cut faces; the first material when unset
  // Each piece must reach this far from the plane or there is no cut. Unit: m.
  float MinPieceSize = 0.05f;
  // The most corners a piece's collider may have: each contact test against a hull walks
  // all of them, so loose debris wants few.
  uint32_t MaxColliderCorners = k_MaxHullVertices;
  bool OnWorkerThread = true;
  // Runs for each piece before the original goes, so the owner can copy its components.
  std::function<void(GameObject& i_Original, GameObject& i_Piece)> CopyComponents;
};

// On an object while its cut is being worked on.
class SlicePending : public Component {};

class ObjectSlicer {
 public:
  using Completion = std::function<void(const ObjectSliceResult&)>;
  // The completion is not called at all when the object is destroyed meanwhile. On a cut the
  // original object is destroyed once the pieces exist.
  static void Slice(GameObject& i_Object, const Plane& i_WorldPlane, const ObjectSliceOptions& i_Options,
                    Completion i_Done);
  // Jobs submitted and not yet delivered, in the current world.
  static size_t PendingCount();
};

}  // namespace engine

#pragma once
// Anything a saw can cut: arena props, and the core of every rider's vehicle (which holds the
// rider's health). Cutting is handed to the engine's object slicer; requests are refused during
// a cool-down after the object is enabled, between two cuts, for a cut id already taken, or
// while a cut is pending. A refused request calls nothing back.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/mesh_data.h"

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {
class Collider;
class Material;
}  // namespace engine

class Bike;
class PlayerController;

// The slicer's answer: whether a cut happened, and the two pieces (under the object's parent).
struct SliceResult {
  bool Sliced = false;
  engine::Ref<engine::GameObject> Negative;
  engine::Ref<engine::GameObject> Positive;
};

// Raised by a slice request whose object is gone (destroyed or being destroyed).
class SliceMissingObjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the game hands the slicer for one cut. ResultData is filled by nobody the game reads.
struct SliceRequest {
  struct ResultData {
    int vertexCount = 0;
    engine::Ref<engine::GameObject> ResultObjectPos;
    engine::Ref<engine::GameObject> ResultObjectNeg;
  };
  engine::Plane WorldPlane;
  std::vector<engine::Ref<engine::Collider>> Colliders;  // every collider among the descendants
  ResultData Result;
};

class SliceableObject : public engine::Component {
 public:
  using SliceCallback = std::function<void(const SliceResult&)>;

  engine::Ref<Bike> m_Bike;
  int _sliceId = 0;
  float _lastSliceTime = std::numeric_limits<float>::lowest();  // game time, unit: s
  int MaxSlices = 2;
  float delayBetweenSlices = 1.0f;  // unit: s
  float HealthPoints = 100.0f;
  float CurrentHealthPoints = 100.0f;
  float MinSliceSize = 1.5f;
  float MinSliceSizeBeforeDestroy = 0.5f;
  int SliceAttempts = 0;

  // What the slicer needs beside the plane: the cut faces' material (the object's own first
  // material when unset) and where the geometry is cut. The answer always comes at a later frame,
  // so the deferral switch is kept for authored data only.
  std::shared_ptr<engine::Material> CutMaterial;
  bool SliceOnWorkerThread = true;
  bool DeferSliceWork = true;

  // The rider whose vehicle this is; null for props.
  PlayerController* Player() const;
  float EnableTime() const { return m_EnableTime; }
  bool IsSlicePending() const { return m_Pending; }

  void Start() override;
  void OnEnable() override;

  // Hands a cut along i_Plane (world space) to the slicer, or refuses it (false, no callback).
  // i_SliceId 0 is an anonymous cut, limited by delayBetweenSlices; another id is taken once.
  // i_Callback runs on the main thread when the slicer is done (never, when the object is
  // destroyed first). The meshes cut are the MeshRenderers on and below the object; each piece
  // gets a copy of these settings at full health with the same cut id. Throws
  // SliceMissingObjectError when the object is being destroyed.
  virtual bool Slice(const engine::Plane& i_Plane, int i_SliceId, SliceCallback i_Callback);
  // The request for a cut along i_Plane.
  virtual SliceRequest PrepareData(const engine::Plane& i_Plane);
  virtual void OnSliceFinished(const SliceResult& i_Result);
  // The negative and the positive piece of the last finished cut (empty before, or when none).
  std::pair<engine::GameObject*, engine::GameObject*> GetNewObjects() const;
  virtual void ToBeSliced() {}

 private:
  void HandToSlicer(const SliceRequest& i_Request, SliceCallback i_Done);

  float m_EnableTime = 0.0f;  // game time of the last enable, unit: s
  bool m_Pending = false;     // a cut was handed to the slicer and has not come back
  engine::Ref<engine::GameObject> m_NegativePiece;
  engine::Ref<engine::GameObject> m_PositivePiece;
};

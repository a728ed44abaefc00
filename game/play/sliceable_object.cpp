/*
 * Decides whether an object may be cut, hands an accepted cut to the engine's slicer and brings
 * the answer back to the object. Slice runs its refusal tests first, then stamps the time and id,
 * builds the request and marks the object pending. The answer clears that mark and stores both
 * pieces before it reaches OnSliceFinished and then the caller's callback.
 */
#include "game/play/sliceable_object.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/slicer/object_slicer.h"
#include "game/core/physics_layers.h"
#include "game/play/bike.h"
#include "sdk/core/game_config.h"

namespace {
// Cut pieces tumble and vanish: a rough hull is all they need, and every contact test walks
// all of its corners.
constexpr uint32_t k_DebrisColliderCorners = 16;

// A piece keeps what the object was authored with and the cut it came from, so the same cut
// cannot take it again; its own clock starts when it is enabled.
void CopySettings(const SliceableObject& i_From, SliceableObject& o_To) {
  o_To.m_Bike = i_From.m_Bike;
  o_To._sliceId = i_From._sliceId;
  // The time of the parent's cut goes along too, so an anonymous cut of a fresh piece still waits
  // out delayBetweenSlices from that moment.
  o_To._lastSliceTime = i_From._lastSliceTime;
  o_To.MaxSlices = i_From.MaxSlices;
  o_To.delayBetweenSlices = i_From.delayBetweenSlices;
  o_To.HealthPoints = i_From.HealthPoints;
  // Taken from the full HealthPoints, not from the source's current value, which may be used up by
  // the time it is cut.
  o_To.CurrentHealthPoints = i_From.HealthPoints;
  o_To.MinSliceSize = i_From.MinSliceSize;
  o_To.MinSliceSizeBeforeDestroy = i_From.MinSliceSizeBeforeDestroy;
  o_To.SliceAttempts = i_From.SliceAttempts;
  o_To.CutMaterial = i_From.CutMaterial;
  o_To.SliceOnWorkerThread = i_From.SliceOnWorkerThread;
  o_To.DeferSliceWork = i_From.DeferSliceWork;
}
}  // namespace

PlayerController* SliceableObject::Player() const {
  Bike* bike = m_Bike.Get();
  return bike ? bike->Player.Get() : nullptr;
}

void SliceableObject::Start() { CurrentHealthPoints = HealthPoints; }

void SliceableObject::OnEnable() { m_EnableTime = static_cast<float>(engine::Time::ElapsedTime()); }

bool SliceableObject::Slice(const engine::Plane& i_Plane, int i_SliceId, SliceCallback i_Callback) {
  engine::GameObject& object = GetGameObject();
  if (IsDestroying() || object.IsDestroying())
    throw SliceMissingObjectError("SliceableObject.Slice: " + object.Name() + " is being destroyed");
  const double now = engine::Time::ElapsedTime();
  // The refusals from here to the pending test change no state, so a refused call neither restarts
  // a cool-down nor uses up its id.
  if (now - m_EnableTime < ZandorSDKSlim::GameConfig::Instance()->GamePlay.SliceCD) return false;
  // _lastSliceTime starts at the lowest float, which makes the difference huge and lets the first
  // anonymous cut through. With a delay of 1 s and a cut at 10.0, a request at 10.6 is refused and
  // one at 11.0 passes.
  if (i_SliceId == 0 && now - static_cast<double>(_lastSliceTime) < delayBetweenSlices) return false;
  if (i_SliceId != 0 && i_SliceId == _sliceId) return false;
  // The second test also refuses when the object carries the engine's pending marker, even if this
  // component's own flag is clear.
  if (m_Pending || object.GetComponent<engine::SlicePending>()) return false;
  _lastSliceTime = static_cast<float>(now);
  _sliceId = i_SliceId;

  const SliceRequest request = PrepareData(i_Plane);
  ToBeSliced();
  // Set before the hand-over, so that the answer is what clears it, whenever it comes.
  m_Pending = true;
  // The answer may outlive this component, so the lambda holds a Ref and looks it up again instead
  // of capturing the raw pointer.
  engine::Ref<SliceableObject> self(this);
  HandToSlicer(request, [self, callback = std::move(i_Callback)](const SliceResult& i_Result) {
    if (SliceableObject* target = self.Get()) {
      target->m_Pending = false;
      // Both pieces are stored before OnSliceFinished runs, so an override can already read them
      // through GetNewObjects.
      target->m_NegativePiece = i_Result.Negative;
      target->m_PositivePiece = i_Result.Positive;
      target->OnSliceFinished(i_Result);
    }
    // Callers may pass an empty callback; invoking an empty std::function would throw.
    if (callback) callback(i_Result);
  });
  return true;
}

void SliceableObject::HandToSlicer(const SliceRequest& i_Request, SliceCallback i_Done) {
  engine::ObjectSliceOptions options;
  options.CutMaterial = CutMaterial;
  options.OnWorkerThread = SliceOnWorkerThread;
  options.MaxColliderCorners = k_DebrisColliderCorners;
  options.CopyComponents = [](engine::GameObject& i_Original, engine::GameObject& i_Piece) {
    // A piece is loose debris, whatever layer its object rode on: it lands on the floor even
    // when it was a saw vehicle's core.
    i_Piece.SetLayer(layers::k_DebrisLayer);
    const SliceableObject* source = i_Original.GetComponent<SliceableObject>();
    if (!source) return;
    SliceableObject* copy = i_Piece.GetComponent<SliceableObject>();
    // Reuses a SliceableObject the piece already has, so that it does not end up with two.
    if (!copy) copy = i_Piece.AddComponent<SliceableObject>();
    CopySettings(*source, *copy);
  };
  engine::ObjectSlicer::Slice(GetGameObject(), i_Request.WorldPlane, options,
                              [done = std::move(i_Done)](const engine::ObjectSliceResult& i_Result) {
                                done(SliceResult{i_Result.Sliced, i_Result.Negative, i_Result.Positive});
                              });
}

SliceRequest SliceableObject::PrepareData(const engine::Plane& i_Plane) {
  SliceRequest request;
  request.WorldPlane = i_Plane;
  std::vector<engine::Collider*> colliders;
  GetGameObject().GetComponentsInChildren(colliders, true);
  request.Colliders.reserve(colliders.size());
  for (engine::Collider* collider : colliders) request.Colliders.emplace_back(collider);
  return request;
}

void SliceableObject::OnSliceFinished(const SliceResult&) {}

std::pair<engine::GameObject*, engine::GameObject*> SliceableObject::GetNewObjects() const {
  return {m_NegativePiece.Get(), m_PositivePiece.Get()};
}

/*
 * Accepts or refuses slices of an object and passes the accepted ones on. Slice runs its checks,
 * records the time and id, gathers the colliders, calls ToBeSliced and gives the request to
 * HandToSlicer, whose answer comes through a callback. That callback clears m_Pending, stores the
 * pieces that GetNewObjects returns and runs OnSliceFinished before the caller's own callback.
 */
#include "game/combat/sliceable_object.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/riders/bike.h"
#include "sdk/core/game_config.h"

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
  // Counted from the last OnEnable, so enabling the object again restarts this wait.
  if (now - m_EnableTime < ZandorSDKSlim::GameConfig::Instance()->GamePlay.SliceCD) return false;
  // Id 0 is limited by time alone, while another id is refused only when it equals the last
  // accepted one: once earlier answers are in, ids 5, 5, 6 give accepted, refused, accepted.
  if (i_SliceId == 0 && now - static_cast<double>(_lastSliceTime) < delayBetweenSlices) return false;
  if (i_SliceId != 0 && i_SliceId == _sliceId) return false;
  if (m_Pending) return false;
  _lastSliceTime = static_cast<float>(now);
  _sliceId = i_SliceId;

  const SliceRequest request = PrepareData(i_Plane);
  ToBeSliced();
  m_Pending = true;
  // A Ref instead of a plain this, because the answer comes later: if the object is gone by then,
  // its fields are left alone and only the caller's callback runs.
  engine::Ref<SliceableObject> self(this);
  HandToSlicer(request, [self, callback = std::move(i_Callback)](const SliceResult& i_Result) {
    if (SliceableObject* target = self.Get()) {
      target->m_Pending = false;
      target->m_NegativePiece = i_Result.Negative;
      target->m_PositivePiece = i_Result.Positive;
      target->OnSliceFinished(i_Result);
    }
    if (callback) callback(i_Result);
  });
  return true;
}

void SliceableObject::HandToSlicer(const SliceRequest&, SliceCallback i_Done) {
  // No mesh cutting here yet: the answer "not cut" comes at the next frame, as a cut would.
  Invoke(0.0f, [done = std::move(i_Done)] { done(SliceResult{}); });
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

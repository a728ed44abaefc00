#pragma once
// Coin and picture flights of the slot machine and the win screen. SpriteLerpAnim flies its
// rectangle to a target while resizing it; CoinLerpAnim puts a pop, a hop and a settle in front
// of that flight. The tweens are named by the component, so a coin destroyed mid-flight ends
// them without any callback.
//
//   coin->SetPosScale(spawn.Position(), spawn.Size());
//   coin->Animate(targetSize, counter, data.CoinUIAnimData.AnimData, [](SpriteLerpAnim& c) { ... });
#include "sdk/slot_machine/coin_lerp_anim_data.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

#include <functional>

namespace ZandorSDKSlim::Assets::SlotMachine {

class SpriteLerpAnim : public engine::Component {
 public:
  using Callback = std::function<void(SpriteLerpAnim& /*i_Animation*/)>;

  // Its own rectangle; taken from the object at wake when unset.
  engine::Ref<engine::RectTransform> rectangle;

  void Awake() override;

  // World position and size (x and y used).
  void SetPosScale(const glm::vec3& i_WorldPosition, const glm::vec2& i_Size);
  // To i_Target's world position and to i_TargetSize together, over the data's time and curve;
  // i_Callback gets this animation when the move ends.
  void Animate(const glm::vec2& i_TargetSize, engine::RectTransform& i_Target, const SpriteLerpAnimData& i_Data,
               Callback i_Callback);
};

class CoinLerpAnim : public SpriteLerpAnim {
 public:
  // Raised as a coin begins its final settle, just before it flies to the counter (the in-game
  // coin counter pulses).
  static inline engine::Event<> OnFinalSettleStarted;

  // Size 0, pop, hop by MoveOffset, settle, then the flight of SpriteLerpAnim with FinalAnimData.
  void Animate(const glm::vec2& i_TargetSize, engine::RectTransform& i_Target, const CoinLerpAnimData& i_Data,
               Callback i_Callback);

 private:
  void Settle();

  CoinLerpAnimData m_LerpData;
  glm::vec2 m_TargetSize{0.f};
  engine::Ref<engine::RectTransform> m_Target;
  Callback m_Callback;
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine

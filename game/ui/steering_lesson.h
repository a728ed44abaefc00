#pragma once
// Teaching the steer on the first level. Its start screen shows a hand sliding under "hold and
// drag to steer" (in place of the tap ripple), and the first seconds of play show a ghost drag,
// a translucent hand drawing a pull from where a thumb would land, until the player first drags.
// A drag is learnt for good: it is stored, so no later round or launch shows either again.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string_view>

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

class SteeringLesson {
 public:
  static constexpr std::string_view k_LearnedKey = "SteeringLearned";
  static constexpr int k_Level = 1;
  // A finger that travels this far from where it landed is steering (unit: screen widths).
  static constexpr float k_DragShare = 0.04f;

  // The stored level is the lesson's and the player has never dragged.
  static bool Wanted();
  static bool Learned();
  static void MarkLearned();
};

// On the start screen: shows the sliding hand and its words on the lesson's level, the tap ripple
// on every other.
class SteeringHint : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Lesson;     // the hand, its track and the words
  engine::Ref<engine::GameObject> TapRipple;  // the usual hint, hidden meanwhile
  engine::Ref<engine::RectTransform> Hand;

  void OnEnable() override;
  void Update() override;
  bool Showing() const { return m_Showing; }

 private:
  bool m_Showing = false;
  float m_Clock = 0.0f;  // unit: unscaled s
};

// In the fight: the ghost drag, on the lesson's level until the player's finger first steers.
class GhostDrag : public engine::Component {
 public:
  static constexpr float k_Delay = 0.4f;   // after the fight starts; unit: s
  static constexpr float k_Cycle = 1.8f;   // one pull and its fade; unit: s

  engine::Ref<engine::RectTransform> Ghost;  // the hand and its trail, moved as one
  engine::Ref<engine::RectTransform> Hand;

  void OnEnable() override;
  void Update() override;
  bool Showing() const { return m_Showing; }

 private:
  void Hide();
  bool m_Showing = false;
  float m_Clock = 0.0f;  // unit: unscaled s
};

// The hint on the start screen layer, taking over from i_TapRipple on the lesson's level.
void BuildSteeringHint(engine::Transform* i_StartScreenLayer, engine::GameObject& i_TapRipple);
// The ghost drag over the fight's touch surface (it takes no touch itself).
void BuildGhostDrag(engine::Transform* i_HudLayer);

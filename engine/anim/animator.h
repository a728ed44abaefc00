#pragma once
// Plays an AnimatorController on the stick-figure bones under its object. Each LateUpdate (so
// parameters set in Update or the physics step count the same frame): transitions are checked
// (any-state ones first, then those of the current state, in the order added; the first whose
// conditions hold fires and consumes its triggers), time advances, poses are evaluated and
// crossfaded, and the bones are written. A disabled Animator writes nothing, so physics or code
// may move the bones meanwhile (ragdolls switch it off).
//
// Bones are found by name (StickFigureRig) below the object on the first update, and their
// local pose then is taken as the rest pose; Rebind() looks again after a skin change. Missing
// bones are skipped, so an Animator also serves as a bare state machine.
#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class eAnimatorUpdate : uint8_t { Normal, UnscaledTime };
// CullUpdateTransforms: in a world that draws nothing (headless) states, parameters and clocks
// still run, but no pose is worked out or written to the bones.
enum class eAnimatorCulling : uint8_t { AlwaysAnimate, CullUpdateTransforms };

class Animator : public Component {
 public:
  static constexpr float k_VariantCrossfade = 0.3f;  // s, when the variant parameter changes

  // Without a controller it holds no state and moves no bone until SetController.
  explicit Animator(std::shared_ptr<const AnimatorController> i_Controller = nullptr);

  // Replaces the controller: parameters take its defaults, the default state starts.
  void SetController(std::shared_ptr<const AnimatorController> i_Controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return m_Controller; }

  // Parameters. An unknown name or a wrong type is ignored with one warning per name.
  void SetBool(std::string_view i_Name, bool i_Value);
  bool GetBool(std::string_view i_Name) const;
  void SetInteger(std::string_view i_Name, int i_Value);
  int GetInteger(std::string_view i_Name) const;
  void SetFloat(std::string_view i_Name, float i_Value);
  float GetFloat(std::string_view i_Name) const;
  // Stays set until a transition that tests it fires, or ResetTrigger.
  void SetTrigger(std::string_view i_Name);
  void ResetTrigger(std::string_view i_Name);
  bool IsTriggerSet(std::string_view i_Name) const;
  bool HasParameter(std::string_view i_Name) const;

  // State.
  const std::string& CurrentStateName() const;
  int CurrentVariant() const { return m_Current.Variant; }
  float StateTime() const { return m_Current.Time; }  // s in the current state
  bool IsInTransition() const { return m_Blend.Active; }
  // Jumps to a state (crossfading over i_Crossfade seconds); unknown names are ignored.
  void Play(std::string_view i_State, float i_Crossfade = 0.0f);
  Event<const std::string&> OnStateEntered;

  void SetUpdateMode(eAnimatorUpdate i_Mode) { m_UpdateMode = i_Mode; }
  eAnimatorUpdate UpdateMode() const { return m_UpdateMode; }
  void SetSpeed(float i_Speed) { m_Speed = i_Speed; }
  void SetCullingMode(eAnimatorCulling i_Mode) { m_Culling = i_Mode; }
  eAnimatorCulling CullingMode() const { return m_Culling; }

  void Rebind();
  size_t BoundBoneCount() const;
  const Pose& CurrentPose() const { return m_Output; }

  // One step of i_Seconds (the frame calls it from LateUpdate while enabled).
  void Advance(float i_Seconds);

 protected:
  void LateUpdate() override;

 private:
  struct Playing {
    int State = -1;
    int Variant = 0;
    float Time = 0.0f;
  };
  struct Blend {
    bool Active = false;
    bool FromSnapshot = false;
    Playing From;
    Pose Snapshot;
    float Duration = 0.0f;
    float Elapsed = 0.0f;
  };
  struct Bone {
    Ref<Transform> Target;
    glm::vec3 RestPosition{0.0f};
    glm::quat RestRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  int Parameter(std::string_view i_Name, eAnimatorParameter i_Type) const;
  bool ConditionsHold(const AnimatorTransition& i_Transition) const;
  void CheckTransitions();
  void Enter(int i_State, float i_Crossfade);
  int VariantOf(int i_State) const;
  Pose Evaluate(const Playing& i_Playing) const;
  void ApplyToBones();
  void Warn(std::string_view i_Name, const char* i_Problem) const;

  std::shared_ptr<const AnimatorController> m_Controller;
  std::vector<float> m_Values;  // parallel to the controller's parameters
  Playing m_Current;
  Blend m_Blend;
  Pose m_Output;
  std::array<Bone, StickFigureRig::k_BoneCount> m_Bones{};
  bool m_Bound = false;
  eAnimatorUpdate m_UpdateMode = eAnimatorUpdate::Normal;
  eAnimatorCulling m_Culling = eAnimatorCulling::AlwaysAnimate;
  float m_Speed = 1.0f;
  mutable std::vector<std::string> m_Warned;
};

}  // namespace engine

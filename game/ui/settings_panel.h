#pragma once
// The settings screen's three switches: music, effects and vibration. Each shows the player's
// stored choice whenever the screen opens, and a switch the player flips stores the new choice
// at once (so it is kept across launches) and clicks.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ZandorSDKSlim::UI {
class ToggleButton;
}

class SettingsPanel : public engine::Component {
 public:
  engine::Ref<ZandorSDKSlim::UI::ToggleButton> MusicToggle;
  engine::Ref<ZandorSDKSlim::UI::ToggleButton> EffectsToggle;
  engine::Ref<ZandorSDKSlim::UI::ToggleButton> HapticsToggle;

  void Awake() override;
  void OnEnable() override;

  static void SetMusicOn(bool i_On);
  static void SetEffectsOn(bool i_On);
  static void SetHapticsOn(bool i_On);
};

#include "game/ui/settings_panel.h"

#include "game/ui/ui_manager.h"

#include "sdk/core/managers.h"
#include "sdk/core/storage_manager.h"
#include "sdk/ui/sound_manager.h"
#include "sdk/ui/toggle_button.h"

using ZandorSDKSlim::SoundManager;
using ZandorSDKSlim::StorageManager;
using ZandorSDKSlim::UI::ToggleButton;

namespace {
void Click() {
  if (!SoundManager::IsInstanceNull()) SoundManager::Instance()->PlayUIClickSound();
}

bool MusicOn() { return !StorageManager::Instance()->IsMusicMuted(); }
bool EffectsOn() { return !StorageManager::Instance()->IsSFXMuted(); }
bool HapticsOn() { return StorageManager::Instance()->IsHatpicEnabled(); }

void Show(const engine::Ref<ToggleButton>& i_Toggle, bool i_On) {
  if (ToggleButton* toggle = i_Toggle.Get()) toggle->SetState(i_On, false);
}
}  // namespace

// A toggle tells its callback its state whenever it is enabled or set, so each switch acts only
// on a real change.
void SettingsPanel::SetMusicOn(bool i_On) {
  if (i_On == MusicOn()) return;
  SoundManager::Instance()->SetMusicMute(!i_On);
  Click();
}

void SettingsPanel::SetEffectsOn(bool i_On) {
  if (i_On == EffectsOn()) return;
  SoundManager::Instance()->SetSFXMute(!i_On);
  Click();  // after unmuting, so turning effects on is heard
}

void SettingsPanel::SetHapticsOn(bool i_On) {
  if (i_On == HapticsOn()) return;
  if (UIManager* ui = UIManager::IsInstanceNull() ? nullptr : UIManager::Instance()) {
    ui->EnableDisableHaptics(i_On);
  } else {
    StorageManager::Instance()->SetIsHatpicEnabled(i_On);
    ZandorSDKSlim::Managers::Instance()->IsHapticEnabled = i_On;
  }
  Click();
}

void SettingsPanel::Awake() {
  if (ToggleButton* music = MusicToggle.Get()) music->Set("MUSIC", MusicOn(), &SetMusicOn);
  if (ToggleButton* effects = EffectsToggle.Get()) effects->Set("SOUND", EffectsOn(), &SetEffectsOn);
  if (ToggleButton* haptics = HapticsToggle.Get()) haptics->Set("VIBRATION", HapticsOn(), &SetHapticsOn);
}

void SettingsPanel::OnEnable() {
  // The top bar's haptics switch may have changed the choice since the last opening.
  Show(MusicToggle, MusicOn());
  Show(EffectsToggle, EffectsOn());
  Show(HapticsToggle, HapticsOn());
}

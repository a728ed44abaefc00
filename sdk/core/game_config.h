#pragma once
// Every tuning value of the game, in named groups, read from content/config/GameConfig.json.
// A group starts from its construction defaults; the file overrides what it names. Code reads a
// value as group then field when it needs it (GameConfig::Instance()->GamePlay.EarningPerKill),
// never caching it.
#include "engine/content/content_reader.h"
#include "engine/platform/haptics.h"
#include "sdk/core/ads_mediation.h"
#include "sdk/core/bot_difficulty.h"
#include "sdk/core/singleton.h"
#include "sdk/core/win_stars.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ZandorSDKSlim {

namespace Shop {
class ShopData;
}
namespace Assets::SlotMachine {
class SlotMachineData;
}

using eHapticType = engine::eHapticType;

enum class eInputMethod { Joystick = 0, Drag = 1 };

inline std::span<const engine::EnumName<eInputMethod>> EnumNames(eInputMethod) {
  static constexpr engine::EnumName<eInputMethod> k_Names[] = {{"Joystick", eInputMethod::Joystick},
                                                               {"Drag", eInputMethod::Drag}};
  return k_Names;
}

// ---- Debug ------------------------------------------------------------------------------------

class DebugVariablesEditorBase {
 public:
  virtual ~DebugVariablesEditorBase() = default;

  // The low frame-rate pair: the rate emulated, and the rate restored above it.
  glm::ivec2 LowFPSValues{20, 30};
  // Names of the object templates (TemplateLibrary) of the debug overlays.
  std::string DeviceNotchTemplate;
  std::string FPSCounterTemplate;
  std::string GameLoopButtonsTemplate;

  // True only in a development build with the switch on; every other property also needs it.
  bool DebugMode() const;
  bool GodMode() const { return DebugMode() && m_GodMode; }
  bool EmulateLowFPS() const { return DebugMode() && m_EmulateLowFPS; }
  bool ShowFPSCounter() const { return DebugMode() && m_ShowFPSCounter; }
  bool ShowGameLoopButtons() const { return DebugMode() && m_ShowGameLoopButtons; }
  void SetShowGameLoopButtons(bool i_Value) { m_ShowGameLoopButtons = i_Value; }

  // Authoring switches (what the asset stores).
  void SetDebugSwitches(bool i_DebugMode, bool i_GodMode, bool i_EmulateLowFPS, bool i_ShowFPSCounter,
                        bool i_ShowGameLoopButtons);

  // The game manager calls this when it wakes: instantiates the enabled overlays.
  void InitOnGameManagerAwakeEvent();
  // Emulated low frame rate on, or the default frame rate (60) back.
  void OnEmulateLowFPSChange();

  virtual void Read(engine::ContentReader& i_Reader);

 private:
  bool m_DebugMode = false;
  bool m_GodMode = false;
  bool m_EmulateLowFPS = false;
  bool m_ShowFPSCounter = false;
  bool m_ShowGameLoopButtons = false;
};

class DebugVariablesEditor : public DebugVariablesEditorBase {};

// ---- Input ------------------------------------------------------------------------------------

class InputVariablesEditorBase {
 public:
  virtual ~InputVariablesEditorBase() = default;
  glm::vec2 DragSensitivity{1.f, 1.f};  // not used by the game
  virtual void Read(engine::ContentReader& i_Reader);
};

class InputVariablesEditor : public InputVariablesEditorBase {
 public:
  eInputMethod InputMethod = eInputMethod::Joystick;
  // Drag mode: finger travel of one drag step, as a fraction of the screen width.
  float DragTheshold = 0.f;
  // Joystick radius as a fraction of the screen width.
  float JoystickSize = 0.33f;
  // The joystick graphic; set by the scene.
  engine::Ref<engine::Transform> Joystick;

  void Read(engine::ContentReader& i_Reader) override;
};

// ---- GamePlay ---------------------------------------------------------------------------------

class GamePlayVariablesEditorBase {
 public:
  virtual ~GamePlayVariablesEditorBase() = default;
  virtual void Read(engine::ContentReader&) {}
};

class GamePlayVariablesEditor : public GamePlayVariablesEditorBase {
 public:
  float CarSliceExplosionStrength = 20.f;
  float WheelRotationSpeed = 5.f;
  bool IsSlicingEnabled = false;
  int EarningPerKill = 50;
  float MouvementSpeed = 5.f;
  float RotationSpeed = 5.f;
  float SmallRotationRefrence = 45.f;  // degrees
  float BotRotationSpeed = 5.f;
  float EjectionForce = 500.f;
  float PlayerDamage = 20.f;
  float BotDamage = 100.f;
  float PlayerDamageCombo = 10.f;
  float SizeIncrementPerKill = 0.5f;
  float SizeToHPRatio = 100.f;
  bool SizeAffectSpeed = false;
  float ExtraDownForce = 5.f;
  float DebrisImpulseOnDestroy = 50.f;
  float SliceCD = 1.5f;
  bool MultipleSlicing = false;
  bool AlwaysPerfectSlice = true;
  bool EnableDash = false;
  bool EnableSlowMo = false;
  bool EnableTurboBoost = false;
  glm::vec3 DashDirection{0.f, 0.f, 1.f};
  float DashDistance = 1.5f;
  float SlowMoTimeScale = 0.5f;
  bool SlowMoOnlyWhenEnemyBigger = true;
  float SlowMoTime = 1.5f;
  float SlowMoTransitionSpeed = 10.f;
  float TurboTime = 3.5f;
  float TurboSpeedBoost = 100.f;
  float TurboSpeedAcceleration = 100.f;
  float TurboSpeedDecelaration = 100.f;
  bool DestroyDebrisAfterCutting = true;
  float DestroyDelay = 1.f;
  std::string DestroyFx;  // object template name; not used by the game
  eBotDifficulty Difficulty = eBotDifficulty::Easy;
  std::shared_ptr<BotDifficulty> EasyDifficulty;
  std::shared_ptr<BotDifficulty> MediumDifficulty;
  std::shared_ptr<BotDifficulty> HardDifficulty;
  float FindTargetDelay = 5.f;
  float ChaseTargetMax = 10.f;
  float SpeedReduction = 0.25f;
  bool BotSlowsDownWhenHitByPlayer = true;
  float SlowDownTimePerHit = 0.25f;
  float SlowDownRate = 0.1f;

  // Copies the six bot fields from the profile chosen by Difficulty (nothing when it is unset).
  void ProfileChanged();
  // The profile Difficulty selects; may be null.
  const std::shared_ptr<BotDifficulty>& SelectedProfile() const;

  // Profiles are named by file under the content folder and loaded with the group.
  void Read(engine::ContentReader& i_Reader) override;
};

// ---- Levels -----------------------------------------------------------------------------------

class LevelThemeData {
 public:
  glm::vec4 GroundColorA{1.f, 1.f, 1.f, 1.f};        // white
  glm::vec4 GroundColorB{1.f, 0.f, 0.f, 1.f};        // red
  glm::vec4 StickManColor{1.f, 0.92156863f, 0.015686275f, 1.f};  // yellow
  // The arena's pits: a dark inside and a striped warning rim (bars of PitEdgeColor and PitColor).
  glm::vec4 PitColor{0.07f, 0.07f, 0.10f, 1.f};    // near black
  glm::vec4 PitEdgeColor{1.f, 0.69f, 0.f, 1.f};    // amber
  std::string EnvironementPreset;  // object template of the arena's surroundings

  // Hands this theme to SetGroundColors of the material group.
  void ApplyTheme() const;
  void Read(engine::ContentReader& i_Reader);
};

class LevelsVariablesEditorBase {
 public:
  virtual ~LevelsVariablesEditorBase() = default;
  virtual void Read(engine::ContentReader&) {}
};

class LevelsVariablesEditor : public LevelsVariablesEditorBase {
 public:
  // One object template name per level.
  std::vector<std::string> Levels;
  int m_ThemeChangeStep = 1;
  std::vector<LevelThemeData> m_Themes;

  // From the storage manager's CurrentLevel L (1-based): past the last level the last repeats.
  int CurrentLevelIndex() const;
  // Throws std::logic_error when Levels is empty.
  const std::string& CurrentLevel() const;
  int ThemeChangeStep() const;
  // Themes cycle without end; L below 1 takes the first. Throws when m_Themes is empty.
  const LevelThemeData& CurrentTheme() const;

  // An empty Levels or m_Themes list in the file is an error.
  void Read(engine::ContentReader& i_Reader) override;
};

// ---- HUD and tweens ---------------------------------------------------------------------------

// A coin burst. The lerp description of the coins is added by the coin animations.
struct CoinUIAnimData {
  int AmountCoins = 0;
  float DelayBetweenCoins = 0.f;
  void Read(engine::ContentReader& i_Reader);
};

class HUDVariablesEditorBase {
 public:
  virtual ~HUDVariablesEditorBase() = default;
  ZandorSDKSlim::CoinUIAnimData CoinUIAnimData;  // not read from these groups
  virtual void Read(engine::ContentReader& i_Reader);
};

class HUDVariablesEditor : public HUDVariablesEditorBase {
 public:
  float FakeLaudingScreenTime = 5.f;  // seconds of the fake loading bar
  float WinLoseUIDelay = 2.5f;        // seconds between a level result and its screen
  // A notch to lay the interface out for, in pixels from the top edge, where the platform reports
  // a smaller one (or none, as desktops do); 0 leaves the platform's.
  int SafeAreaTop = 0;
  // What a won round needs for the win card's second and third stars.
  WinStarRules WinStars;
  void Read(engine::ContentReader& i_Reader) override;
};

class TweenVariablesEditor : public HUDVariablesEditorBase {
 public:
  float PlayerScaleUpTime = 0.5f;
  float MoneyUiTweenScaleUp = 1.2f;
  float MoneyUiTweenScaleUpTime = 0.1f;
  void Read(engine::ContentReader& i_Reader) override;
};

// ---- Player, camera, haptics ------------------------------------------------------------------

class PlayerVariablesEditorBase {
 public:
  virtual ~PlayerVariablesEditorBase() = default;
  virtual void Read(engine::ContentReader&) {}
};
class PlayerVariablesEditor : public PlayerVariablesEditorBase {};

class CameraVariablesEditorBase {
 public:
  virtual ~CameraVariablesEditorBase() = default;
  virtual void Read(engine::ContentReader&) {}
};

class CameraVariablesEditor : public CameraVariablesEditorBase {
 public:
  float MouvementSpeed = 5.f;  // follow speed
  float MaxFov = 80.f;         // degrees
  float MinFov = 60.f;         // degrees
  float RefrenceMaxSize = 5.f;  // player size at which the view is widest
  float ZoomSpeed = 5.f;
  void Read(engine::ContentReader& i_Reader) override;
};

class HapticsVariablesEditor {
 public:
  eHapticType OnPlayerInflictingDamage = eHapticType::Selection;
  eHapticType OnPlayerRecievingDamage = eHapticType::Selection;
  eHapticType OnPlayerKills = eHapticType::Selection;
  eHapticType OnWinHaptic = eHapticType::Selection;   // not used by the game
  eHapticType OnLoseHaptic = eHapticType::Selection;  // not used by the game
  void Read(engine::ContentReader& i_Reader);
};

// ---- Materials --------------------------------------------------------------------------------

// A material shared by many renderers: a colour change shows on all of them at once.
class ISharedMaterial {
 public:
  virtual ~ISharedMaterial() = default;
  virtual glm::vec4 Color() const = 0;
  virtual void SetColor(const glm::vec4& i_Color) = 0;
};

class MaterialRefrenceData {
 public:
  // Set by the game when its materials exist; an unset one is skipped.
  std::shared_ptr<ISharedMaterial> GroundMat_A;
  std::shared_ptr<ISharedMaterial> GroundMat_B;
  std::shared_ptr<ISharedMaterial> StickManMaterial;
  std::shared_ptr<ISharedMaterial> PitMaterial;
  std::shared_ptr<ISharedMaterial> PitEdgeMaterial;

  void SetGroundColors(const LevelThemeData& i_Theme);
};

// ---- Data groups ------------------------------------------------------------------------------

// The slot-machine data, named by file under the content folder; the slot machine loads it.
class SlotMachineVariablesEditor {
 public:
  std::string DataPath = "slot_machine/SlotMachineData.json";
  std::shared_ptr<Assets::SlotMachine::SlotMachineData> Data;
  void Read(engine::ContentReader& i_Reader);
};

// The shop data, named by file under the content folder; the shop loads it.
class ShopVariablesEditor {
 public:
  std::string DataPath = "shop/ShopData.json";
  std::shared_ptr<Shop::ShopData> Data;
  void Read(engine::ContentReader& i_Reader);
};

// ---- The asset --------------------------------------------------------------------------------

// Screen-shot resolutions for authoring tools; not used by the game.
struct ResolutionsData {
  std::vector<glm::ivec2> Resolutions;
  void Read(engine::ContentReader& i_Reader);
};

class GameConfig;

class GameConfigBase : public SingletonAsset<GameConfig> {
 public:
  virtual ~GameConfigBase() = default;
  ZandorSDKSlim::AdsMediation AdsMediation;
  ZandorSDKSlim::ResolutionsData ResolutionsData;
  virtual void Read(engine::ContentReader& i_Reader);
};

class GameConfig : public GameConfigBase {
 public:
  static constexpr const char* k_ResourcePath = "config/GameConfig.json";

  DebugVariablesEditor Debug;
  InputVariablesEditor Input;
  GamePlayVariablesEditor GamePlay;
  LevelsVariablesEditor Levels;
  HUDVariablesEditor HUD;
  PlayerVariablesEditor Player;
  CameraVariablesEditor Camera;
  TweenVariablesEditor Tweens;
  HapticsVariablesEditor Haptics;
  MaterialRefrenceData MaterialRefrences;
  SlotMachineVariablesEditor SlotMachine;
  ShopVariablesEditor Shop;

  // Reads a configuration file; a broken file or a bad value throws engine::ContentError naming
  // the file and the JSON pointer.
  static std::shared_ptr<GameConfig> LoadAsset(const std::filesystem::path& i_Path);
  void Read(engine::ContentReader& i_Reader) override;
};

}  // namespace ZandorSDKSlim

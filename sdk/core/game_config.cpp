/*
 * Fills the groups of tuning values from JSON and turns them into the answers the game asks for,
 * such as the debug switches in force, the current level template and its theme. LoadAsset parses
 * the file, starts from a default-built GameConfig and passes one ContentReader down through the
 * groups, whose Read methods check ranges and reject combinations that a single range cannot
 * express. Level and theme lookups ask StorageManager for the current level on each call, so that
 * singleton must exist first. Bot profiles are separate files loaded during the read, and their
 * values reach the live bot fields when ProfileChanged runs.
 */
#include "sdk/core/game_config.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "sdk/core/storage_manager.h"
#include "sdk/core/template_library.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace ZandorSDKSlim {

namespace {

constexpr int k_DefaultFrameRate = 60;

// The haptic patterns by their declared names (read here so the engine's enum needs no table).
constexpr std::pair<std::string_view, eHapticType> k_HapticNames[] = {
    {"Selection", eHapticType::Selection},       {"Success", eHapticType::Success},
    {"Warning", eHapticType::Warning},           {"Failure", eHapticType::Failure},
    {"LightImpact", eHapticType::LightImpact},   {"MediumImpact", eHapticType::MediumImpact},
    {"HeavyImpact", eHapticType::HeavyImpact},   {"RigidImpact", eHapticType::RigidImpact},
    {"SoftImpact", eHapticType::SoftImpact},     {"None", eHapticType::None}};

// Leaves io_Value as it was when the key is absent, so the member's default survives. The match is
// exact and case-sensitive: "success" is rejected although "Success" is accepted.
void ReadHaptic(engine::ContentReader& i_Reader, const char* i_Key, eHapticType& io_Value) {
  if (!i_Reader.Has(i_Key)) return;
  std::string name;
  i_Reader.Field(i_Key, name);
  for (const auto& [text, value] : k_HapticNames) {
    if (text == name) {
      io_Value = value;
      return;
    }
  }
  std::string expected = "one of";
  // The first name is preceded by a space and the later ones by a comma and a space, giving: one
  // of "Selection", "Success", and so on. The list comes from the table, so a new entry shows up
  // in the message without further edits.
  for (size_t i = 0; i < std::size(k_HapticNames); ++i)
    expected += (i ? ", \"" : " \"") + std::string(k_HapticNames[i].first) + "\"";
  i_Reader.Fail(i_Key, expected);
}

// Returns the profile the group should hold from now on. The path starts empty, so a missing key
// and an empty string both hand back i_Current, and the caller can assign the result
// unconditionally.
std::shared_ptr<BotDifficulty> ReadProfile(engine::ContentReader& i_Reader, const char* i_Key,
                                           std::shared_ptr<BotDifficulty> i_Current) {
  std::string path;
  i_Reader.Field(i_Key, path);
  if (path.empty()) return i_Current;
  std::error_code error;
  // The error_code overload reports a file system error as false instead of throwing
  // filesystem_error, so an unreadable path is reported against its key just like a missing file.
  if (!std::filesystem::exists(AssetResources::Root() / path, error)) {
    i_Reader.Fail(i_Key, "the path of an existing bot difficulty file");
  }
  return BotDifficulty::LoadAsset(AssetResources::Root() / path);
}

}  // namespace

// ---- Debug ------------------------------------------------------------------------------------

bool DebugVariablesEditorBase::DebugMode() const { return engine::Application::IsDevelopmentBuild() && m_DebugMode; }

// Stores the raw switches only. The getters still combine them with DebugMode(), so i_GodMode true
// with i_DebugMode false reads as off.
void DebugVariablesEditorBase::SetDebugSwitches(bool i_DebugMode, bool i_GodMode, bool i_EmulateLowFPS,
                                                bool i_ShowFPSCounter, bool i_ShowGameLoopButtons) {
  m_DebugMode = i_DebugMode;
  m_GodMode = i_GodMode;
  m_EmulateLowFPS = i_EmulateLowFPS;
  m_ShowFPSCounter = i_ShowFPSCounter;
  m_ShowGameLoopButtons = i_ShowGameLoopButtons;
}

// Tests the getters, not the stored switches, so a build that is not a development build creates
// no overlay whatever the asset says. Overlays are created only during this call: turning a switch
// on later does not bring one up.
void DebugVariablesEditorBase::InitOnGameManagerAwakeEvent() {
  if (ShowFPSCounter()) TemplateLibrary::Instantiate(FPSCounterTemplate, "Debug.FPSCounterTemplate");
  if (ShowGameLoopButtons()) TemplateLibrary::Instantiate(GameLoopButtonsTemplate, "Debug.GameLoopButtonsTemplate");
}

void DebugVariablesEditorBase::OnEmulateLowFPSChange() {
  // EmulateLowFPS() also turns false when DebugMode() does, so calling this after the main switch
  // goes off restores the default rate as well.
  engine::Time::SetTargetFrameRate(EmulateLowFPS() ? LowFPSValues.x : k_DefaultFrameRate);
}

// Writes the private switches directly. With m_GodMode true and m_DebugMode false in the file, the
// switch is kept but GodMode() returns false until the main one is on.
void DebugVariablesEditorBase::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("m_DebugMode", m_DebugMode)
      .Field("m_GodMode", m_GodMode)
      .Field("m_EmulateLowFPS", m_EmulateLowFPS)
      .Field("m_ShowFPSCounter", m_ShowFPSCounter)
      .Field("m_ShowGameLoopButtons", m_ShowGameLoopButtons)
      .Field("LowFPSValues", LowFPSValues, glm::ivec2(1), glm::ivec2(1000))
      .Field("DeviceNotchTemplate", DeviceNotchTemplate)
      .Field("FPSCounterTemplate", FPSCounterTemplate)
      .Field("GameLoopButtonsTemplate", GameLoopButtonsTemplate);
}

// ---- Input ------------------------------------------------------------------------------------

void InputVariablesEditorBase::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("DragSensitivity", DragSensitivity, 0.f, 100.f);
}

// The base call comes first and is required: without it DragSensitivity in the file would have no
// effect on this group.
void InputVariablesEditor::Read(engine::ContentReader& i_Reader) {
  InputVariablesEditorBase::Read(i_Reader);
  i_Reader.Field("InputMethod", InputMethod)
      .Field("DragTheshold", DragTheshold, 0.f, 1.f)
      .Field("JoystickSize", JoystickSize, 0.f, 1.f);
}

// ---- GamePlay ---------------------------------------------------------------------------------

const std::shared_ptr<BotDifficulty>& GamePlayVariablesEditor::SelectedProfile() const {
  // Easy shares its branch with default, so a value outside the enum still yields a valid
  // reference. What is returned refers to a member of this group, not a copy, so it must not
  // outlive the group, and it shows a profile that is reassigned later.
  switch (Difficulty) {
    case eBotDifficulty::Medium: return MediumDifficulty;
    case eBotDifficulty::Hard: return HardDifficulty;
    case eBotDifficulty::Easy:
    default: return EasyDifficulty;
  }
}

// Must be called after Difficulty or the selected profile changes, since the six values are copies
// and do not follow the profile. With Difficulty at Hard, for example, FindTargetDelay becomes the
// one in HardDifficulty.
void GamePlayVariablesEditor::ProfileChanged() {
  const std::shared_ptr<BotDifficulty>& profile = SelectedProfile();
  // Returns before the first assignment, so the bot fields keep their previous values as a
  // complete set rather than a mix of two profiles.
  if (!profile) {
    engine::Log::Warning("GamePlay.ProfileChanged: no profile is set for difficulty {}",
                         engine::EnumToString(Difficulty));
    return;
  }
  FindTargetDelay = profile->FindTargetDelay;
  ChaseTargetMax = profile->ChaseTargetMax;
  SpeedReduction = profile->SpeedReduction;
  BotSlowsDownWhenHitByPlayer = profile->BotSlowsDownWhenHitByPlayer;
  SlowDownTimePerHit = profile->SlowDownTimePerHit;
  SlowDownRate = profile->SlowDownRate;
}

void GamePlayVariablesEditor::Read(engine::ContentReader& i_Reader) {
  GamePlayVariablesEditorBase::Read(i_Reader);
  // Speeds, turn rates and durations that would stall a level stay above 0; forces and impulses
  // stay within what the physics step can take.
  using Range = engine::Range<float>;
  // Range::Above excludes its lower bound, while the plain pairs of limits also admit the lower
  // value itself. EjectionForce may therefore be 0, but MouvementSpeed may not.
  i_Reader.Field("CarSliceExplosionStrength", CarSliceExplosionStrength, 0.f, 10000.f)
      .Field("WheelRotationSpeed", WheelRotationSpeed, 0.f, 100000.f)
      .Field("IsSlicingEnabled", IsSlicingEnabled)
      .Field("EarningPerKill", EarningPerKill, 0, 1000000)
      .Field("MouvementSpeed", MouvementSpeed, Range::Above(0.f, 10000.f))
      .Field("RotationSpeed", RotationSpeed, Range::Above(0.f, 1000.f))
      .Field("SmallRotationRefrence", SmallRotationRefrence, 0.001f, 180.f)
      .Field("BotRotationSpeed", BotRotationSpeed, Range::Above(0.f, 1000.f))
      .Field("EjectionForce", EjectionForce, 0.f, 100000.f)
      .Field("PlayerDamage", PlayerDamage, Range::Above(0.f, 1.0e6f))
      .Field("BotDamage", BotDamage, Range::Above(0.f, 1.0e6f))
      .Field("PlayerDamageCombo", PlayerDamageCombo, 0.f, 10000.f)
      .Field("SizeIncrementPerKill", SizeIncrementPerKill, 0.f, 100.f)
      .Field("SizeToHPRatio", SizeToHPRatio, Range::Above(0.f, 1.0e6f))
      .Field("SizeAffectSpeed", SizeAffectSpeed)
      .Field("ExtraDownForce", ExtraDownForce, 0.f, 100.f)
      .Field("DebrisImpulseOnDestroy", DebrisImpulseOnDestroy, 0.f, 10000.f)
      .Field("SliceCD", SliceCD, 0.f, 60.f)
      .Field("MultipleSlicing", MultipleSlicing)
      .Field("AlwaysPerfectSlice", AlwaysPerfectSlice)
      .Field("EnableDash", EnableDash)
      .Field("EnableSlowMo", EnableSlowMo)
      .Field("EnableTurboBoost", EnableTurboBoost)
      .Field("DashDirection", DashDirection, -1.f, 1.f)
      .Field("DashDistance", DashDistance, 0.f, 100.f)
      .Field("SlowMoTimeScale", SlowMoTimeScale, 0.01f, 1.f)
      .Field("SlowMoOnlyWhenEnemyBigger", SlowMoOnlyWhenEnemyBigger)
      .Field("SlowMoTime", SlowMoTime, 0.f, 60.f)
      .Field("SlowMoTransitionSpeed", SlowMoTransitionSpeed, Range::Above(0.f, 1000.f))
      .Field("TurboTime", TurboTime, 0.f, 60.f)
      .Field("TurboSpeedBoost", TurboSpeedBoost, 0.f, 10000.f)
      .Field("TurboSpeedAcceleration", TurboSpeedAcceleration, Range::Above(0.f, 100000.f))
      .Field("TurboSpeedDecelaration", TurboSpeedDecelaration, Range::Above(0.f, 100000.f))
      .Field("DestroyDebrisAfterCutting", DestroyDebrisAfterCutting)
      .Field("DestroyDelay", DestroyDelay, 0.f, 60.f)
      .Field("DestroyFx", DestroyFx)
      .Field("Difficulty", Difficulty);
  // All three profiles are loaded whatever Difficulty says, so switching difficulty during play
  // needs a ProfileChanged call but no file access.
  EasyDifficulty = ReadProfile(i_Reader, "EasyDifficulty", EasyDifficulty);
  MediumDifficulty = ReadProfile(i_Reader, "MediumDifficulty", MediumDifficulty);
  HardDifficulty = ReadProfile(i_Reader, "HardDifficulty", HardDifficulty);
  // These six come from the group's own keys, not from the profiles just loaded. Until
  // ProfileChanged runs, the bots use these values even when the selected profile holds different
  // ones.
  BotDifficulty::ReadFields(i_Reader, FindTargetDelay, ChaseTargetMax, SpeedReduction, BotSlowsDownWhenHitByPlayer,
                            SlowDownTimePerHit, SlowDownRate);
}

// ---- Levels -----------------------------------------------------------------------------------

void LevelThemeData::ApplyTheme() const {
  // Does nothing when no configuration is loaded. Only the colours are handed on:
  // EnvironementPreset is a template name that the material group does not use.
  if (GameConfig* config = GameConfig::Instance()) config->MaterialRefrences.SetGroundColors(*this);
}

void LevelThemeData::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("GroundColorA", GroundColorA)
      .Field("GroundColorB", GroundColorB)
      .Field("StickManColor", StickManColor)
      .Field("PitColor", PitColor)
      .Field("PitEdgeColor", PitEdgeColor)
      .Field("EnvironementPreset", EnvironementPreset);
}

int LevelsVariablesEditor::CurrentLevelIndex() const {
  const int level = StorageManager::Instance()->CurrentLevel();
  // The size is cast to int before 1 is subtracted, because an unsigned 0 - 1 would wrap to a huge
  // number. An empty list gives max(0, -1) = 0, which keeps the lower bound of the clamp from
  // exceeding the upper one.
  const int last = std::max(0, static_cast<int>(Levels.size()) - 1);
  // With five templates last is 4: level 1 gives 0, level 5 gives 4, level 9 also gives 4, and
  // level 0 gives -1, raised to 0.
  return std::clamp(level - 1, 0, last);
}

const std::string& LevelsVariablesEditor::CurrentLevel() const {
  // Needed because CurrentLevelIndex returns 0 even for an empty list, which would index past its
  // end.
  if (Levels.empty()) throw std::logic_error("GameConfig Levels.Levels: no level template is configured");
  return Levels[static_cast<size_t>(CurrentLevelIndex())];
}

// The file may store 0, and CurrentTheme divides by this result, so callers must use this method
// rather than the field.
int LevelsVariablesEditor::ThemeChangeStep() const { return std::max(1, m_ThemeChangeStep); }

const LevelThemeData& LevelsVariablesEditor::CurrentTheme() const {
  if (m_Themes.empty()) throw std::logic_error("GameConfig Levels.m_Themes: no theme is configured");
  const int level = StorageManager::Instance()->CurrentLevel();
  // With a step of 3 and two themes, levels 1 to 3 give 0, levels 4 to 6 give 1, and level 7 gives
  // 2 % 2 = 0, the first theme again.
  int index = ((level - 1) / ThemeChangeStep()) % static_cast<int>(m_Themes.size());
  // The remainder takes the sign of the dividend in C++: level 0 with a step of 1 and two themes
  // gives -1 % 2 = -1, which would become a huge index after the cast.
  if (index < 0) index = 0;
  return m_Themes[static_cast<size_t>(index)];
}

void LevelsVariablesEditor::Read(engine::ContentReader& i_Reader) {
  LevelsVariablesEditorBase::Read(i_Reader);
  i_Reader.Field("Levels", Levels).Field("m_ThemeChangeStep", m_ThemeChangeStep, 0, 100000).Field("m_Themes", m_Themes);
  // Only a list the file names is checked here. When the key is absent the list may stay empty,
  // and then CurrentLevel or CurrentTheme throws at first use.
  if (i_Reader.Has("Levels") && Levels.empty()) i_Reader.Fail("Levels", "at least one level template");
  if (i_Reader.Has("m_Themes") && m_Themes.empty()) i_Reader.Fail("m_Themes", "at least one theme");
}

// ---- HUD and tweens ---------------------------------------------------------------------------

void CoinUIAnimData::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("AmountCoins", AmountCoins, 0, 10000).Field("DelayBetweenCoins", DelayBetweenCoins, 0.f, 60.f);
}

void HUDVariablesEditorBase::Read(engine::ContentReader& i_Reader) { i_Reader.Field("CoinUIAnimData", CoinUIAnimData); }

void HUDVariablesEditor::Read(engine::ContentReader& i_Reader) {
  HUDVariablesEditorBase::Read(i_Reader);
  // The range still admits 0 for FakeLaudingScreenTime; the check after the reads rejects it. That
  // check runs on the final value, so it also covers a default when the file leaves the key out.
  i_Reader.Field("FakeLaudingScreenTime", FakeLaudingScreenTime, 0.f, 60.f)
      .Field("WinLoseUIDelay", WinLoseUIDelay, 0.f, 60.f)
      .Field("SafeAreaTop", SafeAreaTop, 0, 1000)
      .Field("WinStars", WinStars);
  // The loading bar's timed half divides by it.
  if (FakeLaudingScreenTime <= 0.f) i_Reader.Fail("FakeLaudingScreenTime", "a value above 0 (seconds)");
}

// This group shares the HUD base, so it accepts a CoinUIAnimData entry of its own, separate from
// the copy held by the HUD group.
void TweenVariablesEditor::Read(engine::ContentReader& i_Reader) {
  HUDVariablesEditorBase::Read(i_Reader);
  i_Reader.Field("PlayerScaleUpTime", PlayerScaleUpTime, 0.f, 60.f)
      .Field("MoneyUiTweenScaleUp", MoneyUiTweenScaleUp, 0.1f, 10.f)
      .Field("MoneyUiTweenScaleUpTime", MoneyUiTweenScaleUpTime, 0.f, 60.f);
}

// ---- Camera, haptics, materials ---------------------------------------------------------------

void CameraVariablesEditor::Read(engine::ContentReader& i_Reader) {
  CameraVariablesEditorBase::Read(i_Reader);
  i_Reader.Field("MouvementSpeed", MouvementSpeed, engine::Range<float>::Above(0.f, 1000.f))
      .Field("MaxFov", MaxFov, 1.f, 179.f)
      .Field("MinFov", MinFov, 1.f, 179.f)
      .Field("RefrenceMaxSize", RefrenceMaxSize, 0.001f, 1000.f)
      .Field("ZoomSpeed", ZoomSpeed, 0.f, 1000.f);
  // Compared after both reads, so a file naming just one limit is checked against the other's
  // default: MinFov 85 alone fails against MaxFov 80. Equal limits pass.
  if (MinFov > MaxFov) i_Reader.Fail("MinFov", "a value not above MaxFov");
}

void HapticsVariablesEditor::Read(engine::ContentReader& i_Reader) {
  ReadHaptic(i_Reader, "OnPlayerInflictingDamage", OnPlayerInflictingDamage);
  ReadHaptic(i_Reader, "OnPlayerRecievingDamage", OnPlayerRecievingDamage);
  ReadHaptic(i_Reader, "OnPlayerKills", OnPlayerKills);
  ReadHaptic(i_Reader, "OnWinHaptic", OnWinHaptic);
  ReadHaptic(i_Reader, "OnLoseHaptic", OnLoseHaptic);
}

// Colours are pushed once, not bound. A material assigned after this call keeps its own colour
// until a theme is applied again.
void MaterialRefrenceData::SetGroundColors(const LevelThemeData& i_Theme) {
  if (GroundMat_A) GroundMat_A->SetColor(i_Theme.GroundColorA);
  if (GroundMat_B) GroundMat_B->SetColor(i_Theme.GroundColorB);
  if (StickManMaterial) StickManMaterial->SetColor(i_Theme.StickManColor);
  if (PitMaterial) PitMaterial->SetColor(i_Theme.PitColor);
  if (PitEdgeMaterial) PitEdgeMaterial->SetColor(i_Theme.PitEdgeColor);
}

// ---- Data groups and the asset ----------------------------------------------------------------

void SlotMachineVariablesEditor::Read(engine::ContentReader& i_Reader) { i_Reader.Field("Data", DataPath); }
// As in the slot machine group, the JSON key "Data" fills DataPath, a file name. The Data pointer
// is left untouched.
void ShopVariablesEditor::Read(engine::ContentReader& i_Reader) { i_Reader.Field("Data", DataPath); }

void ResolutionsData::Read(engine::ContentReader& i_Reader) { i_Reader.Field("Resolutions", Resolutions); }

void GameConfigBase::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("AdsMediation", AdsMediation).Field("ResolutionsData", ResolutionsData);
}

// The configuration stays local until everything is read, so an exception discards the half-filled
// object and the caller never sees it. This method does not itself make the result the one
// returned by Instance().
std::shared_ptr<GameConfig> GameConfig::LoadAsset(const std::filesystem::path& i_Path) {
  const nlohmann::json json = engine::ContentReader::LoadFile(i_Path);
  auto config = std::make_shared<GameConfig>();
  engine::ContentReader reader(json, i_Path.string());
  config->Read(reader);
  // Must come last, once each group has taken its fields from the reader.
  reader.Finish();
  return config;
}

// MaterialRefrences is left out on purpose of the file format: its pointers are set at run time. A
// new group has to be added to this chain, or its entry in the file has no effect.
void GameConfig::Read(engine::ContentReader& i_Reader) {
  GameConfigBase::Read(i_Reader);
  i_Reader.Field("Debug", Debug)
      .Field("Input", Input)
      .Field("GamePlay", GamePlay)
      .Field("Levels", Levels)
      .Field("HUD", HUD)
      .Field("Player", Player)
      .Field("Camera", Camera)
      .Field("Tweens", Tweens)
      .Field("Haptics", Haptics)
      .Field("SlotMachine", SlotMachine)
      .Field("Shop", Shop);
}

}  // namespace ZandorSDKSlim

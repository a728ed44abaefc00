/*
 * Manages the remote value records as a group: reads their configured defaults, builds the
 * key-to-value map for the service, and clears or restores what is stored on the device. The
 * values in force live in the stored settings, so the map is a snapshot that has to be rebuilt
 * after they change. Service calls are forwarded to Binding.
 */
#include "sdk/core/firebase_remote_config.h"

#include "engine/content/content_error.h"
#include "engine/content/json_parse.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"

namespace ZandorSDKSlim {

FirebaseRemoteConfigBase::FirebaseRemoteConfigBase() : m_Self(std::make_shared<FirebaseRemoteConfigBase*>(this)) {}

// Written out because m_Self must point to the new object: a shared token would stay alive after
// the original is gone. A member left out of this list would silently take its in-class default
// instead of the copied value. Both objects use the same keys, so they share the values in force
// in the stored settings.
FirebaseRemoteConfigBase::FirebaseRemoteConfigBase(const FirebaseRemoteConfigBase& i_Other)
    : FetchTimeSpanHours(i_Other.FetchTimeSpanHours),
      FlushDeviceConfig(i_Other.FlushDeviceConfig),
      ConfigVersion(i_Other.ConfigVersion),
      MaxContinueAmount(i_Other.MaxContinueAmount),
      ABTestVersion(i_Other.ABTestVersion),
      IsAdsEnabled(i_Other.IsAdsEnabled),
      IsBannerEnabled(i_Other.IsBannerEnabled),
      IsInterstitialEnabled(i_Other.IsInterstitialEnabled),
      IsRewardVideosEnabled(i_Other.IsRewardVideosEnabled),
      InterstitalSessionStartEnabled(i_Other.InterstitalSessionStartEnabled),
      InterstitialLevelCompleteCounter(i_Other.InterstitialLevelCompleteCounter),
      InterstitialLevelFailedCounter(i_Other.InterstitialLevelFailedCounter),
      InterstitialMinLevel(i_Other.InterstitialMinLevel),
      RewardVideoCoolDown(i_Other.RewardVideoCoolDown),
      InterstitialCoolDown(i_Other.InterstitialCoolDown),
      IsTestSuiteEnabled(i_Other.IsTestSuiteEnabled),
      IsRateUsEnabled(i_Other.IsRateUsEnabled),
      ConfigDefaults(i_Other.ConfigDefaults),
      Binding(i_Other.Binding),
      m_Self(std::make_shared<FirebaseRemoteConfigBase*>(this)) {}

FirebaseRemoteConfigBase::~FirebaseRemoteConfigBase() = default;

// Cooldowns of 0 and 30 give true; 0 and 0 give false.
bool FirebaseRemoteConfigBase::IsInterstitialTimeBased() const {
  return RewardVideoCoolDown.Value() > 0 || InterstitialCoolDown.Value() > 0;
}

// The pointers lead into this object and are valid only as long as it is. A record missing from
// this list gets no entry from BuildDefaults and no value kept from the last launch. A new record
// also needs its line in the copy constructor and in Read.
std::vector<IFirebaseValue*> FirebaseRemoteConfigBase::Values() {
  return {&ConfigVersion,
          &MaxContinueAmount,
          &ABTestVersion,
          &IsAdsEnabled,
          &IsBannerEnabled,
          &IsInterstitialEnabled,
          &InterstitalSessionStartEnabled,
          &InterstitialLevelCompleteCounter,
          &InterstitialLevelFailedCounter,
          &InterstitialMinLevel,
          &IsRewardVideosEnabled,
          &RewardVideoCoolDown,
          &InterstitialCoolDown,
          &IsTestSuiteEnabled,
          &IsRateUsEnabled};
}

// Overwrites the entries of known keys and leaves other entries alone. Run it after Read, since a
// record with nothing stored supplies its configured default.
void FirebaseRemoteConfigBase::BuildDefaults() {
  for (IFirebaseValue* value : Values()) ConfigDefaults[value->GetKey()] = value->CurrentAsJson();
}

void FirebaseRemoteConfigBase::ApplyFlushDeviceConfig() {
  // With no marker stored the comparison uses "-1", so a first launch with the marker "1" goes
  // through the reset. The next launch finds "1" and returns here.
  if (engine::PlayerPrefs::GetString(k_FlushDeviceConfigKey, "-1") == FlushDeviceConfig) return;
  engine::PlayerPrefs::SetString(k_FlushDeviceConfigKey, FlushDeviceConfig);
  // The keys to delete come from ConfigDefaults, so BuildDefaults must have filled it before this
  // call.
  for (const auto& [key, value] : ConfigDefaults) engine::PlayerPrefs::DeleteKey(key);
  engine::PlayerPrefs::DeleteKey(k_KeptForNextLaunchKey);
  ConfigDefaults.clear();
  // Only after the deletions do the records fall back to their defaults, so rebuilding earlier
  // would put the old values back in the map.
  BuildDefaults();
}

void FirebaseRemoteConfigBase::KeepForNextLaunch(const std::map<std::string, nlohmann::json>& i_Values) {
  // Starting from an object makes an empty map dump as "{}" and not as null, which
  // ApplyKeptFromLastLaunch would drop. Each call replaces what an earlier one kept.
  nlohmann::json kept = nlohmann::json::object();
  for (const auto& [key, value] : i_Values) kept[key] = value;
  engine::PlayerPrefs::SetString(k_KeptForNextLaunchKey, kept.dump());
}

bool FirebaseRemoteConfigBase::ApplyKeptFromLastLaunch() {
  if (!engine::PlayerPrefs::HasKey(k_KeptForNextLaunchKey)) return false;
  const std::string text = engine::PlayerPrefs::GetString(k_KeptForNextLaunchKey, "{}");
  // Removed before parsing, so unreadable text is reported once and not again at each launch.
  engine::PlayerPrefs::DeleteKey(k_KeptForNextLaunchKey);
  nlohmann::json kept;
  try {
    kept = engine::ParseJson(text, "the stored setting " + std::string(k_KeptForNextLaunchKey));
  } catch (const engine::ContentError& e) {
    engine::Log::Warning("RemoteConfig: {}; the values kept from the last launch are dropped", e.what());
    return false;
  }
  if (!kept.is_object()) {
    engine::Log::Warning("RemoteConfig: the stored setting {} is not a JSON object; dropped", k_KeptForNextLaunchKey);
    return false;
  }
  // Goes through the known records, so kept keys that match none of them are ignored, and a record
  // without a kept value stays as it is. A refused value does not stop the rest: -1 for
  // InterstitialMinLevel fails its range of 0 to 100000, and the loop moves on.
  for (IFirebaseValue* record : Values()) {
    const auto it = kept.find(record->GetKey());
    if (it == kept.end()) continue;
    if (!record->TryWriteJson(*it))
      engine::Log::Warning("RemoteConfig: \"{}\" kept from the last launch expected {}, got {}; keeping {}",
                           record->GetKey(), record->ExpectedKind(), it->dump(), record->CurrentAsJson().dump());
  }
  BuildDefaults();
  // True means that a kept object was found and processed, even if it was empty or its values were
  // refused.
  return true;
}

void FirebaseRemoteConfigBase::OnFirebaseInitialized() {
  if (Binding) Binding->OnFirebaseInitialized(*this);
}

void FirebaseRemoteConfigBase::Fetch(IRemoteConfigBinding::CompletionHandler i_CompletionHandler) {
  // The null becomes an empty ActivateNow, which stands for putting the values in force at once.
  Fetch(nullptr, std::move(i_CompletionHandler));
}

void FirebaseRemoteConfigBase::Fetch(IRemoteConfigBinding::ActivateNow i_ActivateNow,
                                     IRemoteConfigBinding::CompletionHandler i_CompletionHandler) {
  // Without a binding the completion handler is never called, so a caller must not depend on it to
  // continue.
  if (Binding) Binding->Fetch(*this, std::move(i_ActivateNow), std::move(i_CompletionHandler));
}

void FirebaseRemoteConfigBase::RefrectPropertiesSafe() {
  if (Binding) Binding->RefrectPropertiesSafe(*this);
}

// Changes defaults only: a value already stored under a record's key still wins. The integer
// records also apply their ranges here, through their own ReadDefault.
void FirebaseRemoteConfigBase::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("FetchTimeSpanHours", FetchTimeSpanHours, 0, 24 * 365).Field("FlushDeviceConfig", FlushDeviceConfig);
  ConfigVersion.ReadDefault(i_Reader, "ConfigVersion");
  MaxContinueAmount.ReadDefault(i_Reader, "MaxContinueAmount");
  ABTestVersion.ReadDefault(i_Reader, "ABTestVersion");
  IsAdsEnabled.ReadDefault(i_Reader, "IsAdsEnabled");
  IsBannerEnabled.ReadDefault(i_Reader, "IsBannerEnabled");
  IsInterstitialEnabled.ReadDefault(i_Reader, "IsInterstitialEnabled");
  IsRewardVideosEnabled.ReadDefault(i_Reader, "IsRewardVideosEnabled");
  InterstitalSessionStartEnabled.ReadDefault(i_Reader, "InterstitalSessionStartEnabled");
  InterstitialLevelCompleteCounter.ReadDefault(i_Reader, "InterstitialLevelCompleteCounter");
  InterstitialLevelFailedCounter.ReadDefault(i_Reader, "InterstitialLevelFailedCounter");
  InterstitialMinLevel.ReadDefault(i_Reader, "InterstitialMinLevel");
  RewardVideoCoolDown.ReadDefault(i_Reader, "RewardVideoCoolDown");
  InterstitialCoolDown.ReadDefault(i_Reader, "InterstitialCoolDown");
  IsTestSuiteEnabled.ReadDefault(i_Reader, "IsTestSuiteEnabled");
  IsRateUsEnabled.ReadDefault(i_Reader, "IsRateUsEnabled");
}

}  // namespace ZandorSDKSlim

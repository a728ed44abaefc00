#pragma once
// The remote values of the game with their keys and built-in defaults, and the hooks through
// which a binding to the remote-configuration service fills them.
#include "sdk/core/firebase_value.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZandorSDKSlim {

class FirebaseRemoteConfigBase;

// Supplies the behaviour of the record's service hooks. Without one the hooks do nothing.
class IRemoteConfigBinding {
 public:
  using CompletionHandler = std::function<void(bool /*i_IsUpdated*/)>;
  // Asked when a fetch succeeds: true puts what it brought in force now; false keeps it for the
  // next launch (the answer came too late for this one). Empty: always now.
  using ActivateNow = std::function<bool()>;
  virtual ~IRemoteConfigBinding() = default;
  virtual void OnFirebaseInitialized(FirebaseRemoteConfigBase& io_Config) = 0;
  // Fetch (cache age: FetchTimeSpanHours); then, as i_ActivateNow says, activate and copy the
  // received values into the records, or keep them for the next launch; then call
  // i_CompletionHandler on the main thread with whether new values came into force.
  virtual void Fetch(FirebaseRemoteConfigBase& io_Config, ActivateNow i_ActivateNow,
                     CompletionHandler i_CompletionHandler) = 0;
  virtual void RefrectPropertiesSafe(FirebaseRemoteConfigBase& io_Config) = 0;
};

class FirebaseRemoteConfigBase {
 public:
  FirebaseRemoteConfigBase();
  // A copy gets its own lifetime token: fetches in flight belong to the original.
  FirebaseRemoteConfigBase(const FirebaseRemoteConfigBase& i_Other);
  FirebaseRemoteConfigBase& operator=(const FirebaseRemoteConfigBase&) = delete;
  virtual ~FirebaseRemoteConfigBase();

  // Cache age in hours handed to the binding for a fetch; 0 in test mode.
  int FetchTimeSpanHours = 6;
  // Reset marker: a build that ships another text drops every received value once.
  std::string FlushDeviceConfig = "1";

  // Each value refuses a received value outside its range (seconds within a day, counters and
  // levels that pacing can use), keeping the one in force.
  FirebaseStringValue ConfigVersion{"ConfigVersion", "0.1"};
  FirebaseIntValue MaxContinueAmount{"MaxContinueAmount", 1, {0, 100}};
  FirebaseStringValue ABTestVersion{"ABTestVersion", ""};
  FirebaseBoolValue IsAdsEnabled{"IsAdsEnabled", true};
  FirebaseBoolValue IsBannerEnabled{"IsBannerEnabled", false};
  FirebaseBoolValue IsInterstitialEnabled{"IsInterstitialEnabled", false};
  FirebaseBoolValue IsRewardVideosEnabled{"IsRewardVideosEnabled", true};
  FirebaseBoolValue InterstitalSessionStartEnabled{"InterstitalSessionStartEnabled", false};
  FirebaseIntValue InterstitialLevelCompleteCounter{"InterstitialLevelCompleteCounter", 0, {0, 1000}};
  FirebaseIntValue InterstitialLevelFailedCounter{"InterstitialLevelFailedCounter", 0, {0, 1000}};
  FirebaseIntValue InterstitialMinLevel{"InterstitialMinLevel", 0, {0, 100000}};
  FirebaseIntValue RewardVideoCoolDown{"RewardVideoCoolDown", 0, {0, 24 * 3600}};
  FirebaseIntValue InterstitialCoolDown{"InterstitialCoolDown", 0, {0, 24 * 3600}};
  FirebaseBoolValue IsTestSuiteEnabled{"IsTestSuiteEnabled", false};
  FirebaseBoolValue IsRateUsEnabled{"IsRateUsEnabled", true};

  // Key → value handed to the service as in-app defaults.
  std::map<std::string, nlohmann::json> ConfigDefaults;

  // The binding to the remote-configuration service; null: the hooks do nothing.
  std::shared_ptr<IRemoteConfigBinding> Binding;

  // Either cooldown positive.
  bool IsInterstitialTimeBased() const;

  // The value records in the order their defaults are built.
  std::vector<IFirebaseValue*> Values();
  // Adds each record's key → value in force to ConfigDefaults.
  void BuildDefaults();
  // Drops every stored remote value once when the stored marker differs from FlushDeviceConfig
  // (and values kept from a late answer with them).
  void ApplyFlushDeviceConfig();
  // A fetch answered after this launch settled: its values wait in the store for the next one.
  void KeepForNextLaunch(const std::map<std::string, nlohmann::json>& i_Values);
  // At wake: the values a late answer of the last launch brought come into force (each through
  // its record's range check), then leave the waiting place. True when there were any.
  bool ApplyKeptFromLastLaunch();

  // Hooks toward the service.
  virtual void OnFirebaseInitialized();
  virtual void Fetch(IRemoteConfigBinding::CompletionHandler i_CompletionHandler);
  void Fetch(IRemoteConfigBinding::ActivateNow i_ActivateNow, IRemoteConfigBinding::CompletionHandler i_CompletionHandler);
  virtual void RefrectPropertiesSafe();

  // Empty once this record is gone: bindings check it before touching the record from a result.
  std::weak_ptr<FirebaseRemoteConfigBase*> LifetimeToken() const { return m_Self; }

  // Reads FetchTimeSpanHours, FlushDeviceConfig and each record's default (by field name).
  void Read(engine::ContentReader& i_Reader);

  static constexpr std::string_view k_FlushDeviceConfigKey = "FlushDeviceConfig";
  static constexpr std::string_view k_KeptForNextLaunchKey = "RemoteValuesForNextLaunch";

 private:
  std::shared_ptr<FirebaseRemoteConfigBase*> m_Self;
};

// The game's record; adds nothing.
class FirebaseRemoteConfig : public FirebaseRemoteConfigBase {};

}  // namespace ZandorSDKSlim

#pragma once
// The records that carry one ad request's placement and callbacks from the requester to the
// network and back. Each holds a placement ("None" when new) and four events; the ads manager
// keeps a global record of each kind whose handlers run before every request's own.
#include "sdk/ads/ad_network_error.h"

#include "engine/core/event.h"

#include <functional>
#include <string>

namespace ZandorSDKSlim {

inline constexpr const char* k_NonePlacement = "None";

using BannerDestroyed = engine::Event<std::string>;
using BannerShown = engine::Event<std::string>;
using BannerHidden = engine::Event<std::string>;
using BannerFailed = engine::Event<std::string, IAdNetworkError>;

using InterstitialOpen = engine::Event<std::string>;
using InterstitialClose = engine::Event<std::string>;
using InterstitialShown = engine::Event<std::string>;
using InterstitialShownFail = engine::Event<std::string, IAdNetworkError>;

using RewardVideoSuccess = engine::Event<std::string>;
using RewardVideoOpen = engine::Event<std::string>;
// The second argument (i_IsRVSuccess) tells whether the video was watched to the end.
using RewardVideoClose = engine::Event<std::string, bool>;
using RewardVideoFail = engine::Event<std::string, IAdNetworkError>;

class BannerEvents {
 public:
  std::string PlacementId = k_NonePlacement;
  BannerDestroyed DestroyedEvent;
  BannerShown ShownEvent;
  BannerHidden HiddenEvent;
  BannerFailed FailedEvent;

  void OnDestroyed() const { DestroyedEvent.Raise(PlacementId); }
  void OnShown() const { ShownEvent.Raise(PlacementId); }
  void OnHidden() const { HiddenEvent.Raise(PlacementId); }
  void OnFailed(const IAdNetworkError& i_Error) const { FailedEvent.Raise(PlacementId, i_Error); }

  // Prepares a reused per-request record: the global handlers first, then the request's
  // callbacks (an empty one adds nothing); PlacementId becomes i_Placement.
  void ResetCallbacks(const BannerEvents& i_Global, BannerShown::Handler i_Shown,
                      BannerHidden::Handler i_Hidden, BannerFailed::Handler i_Failed,
                      BannerDestroyed::Handler i_Destroyed, const std::string& i_Placement);
  // Adds (i_Append) or puts in place of this record's handlers those of i_Other; the placement
  // stays.
  void InjectCallBacks(const BannerEvents& i_Other, bool i_Append);
};

class InterstitialEvents {
 public:
  std::string PlacementId = k_NonePlacement;
  InterstitialOpen OpenEvent;
  InterstitialClose CloseEvent;
  InterstitialShown ShownEvent;
  InterstitialShownFail ShownFailEvent;

  void OnOpened() const { OpenEvent.Raise(PlacementId); }
  void OnClosed() const { CloseEvent.Raise(PlacementId); }
  void OnShownSuccess() const { ShownEvent.Raise(PlacementId); }
  void OnShownFailed(const IAdNetworkError& i_Error) const {
    ShownFailEvent.Raise(PlacementId, i_Error);
  }

  void ResetCallbacks(const InterstitialEvents& i_Global, InterstitialShown::Handler i_Shown,
                      InterstitialOpen::Handler i_Open, InterstitialClose::Handler i_Close,
                      InterstitialShownFail::Handler i_ShownFail, const std::string& i_Placement);
  void InjectCallBacks(const InterstitialEvents& i_Other, bool i_Append);
};

class RewardVideoEvents {
 public:
  std::string PlacementId = k_NonePlacement;
  RewardVideoSuccess SuccessEvent;
  RewardVideoOpen OpenEvent;
  RewardVideoClose CloseEvent;
  RewardVideoFail FailEvent;

  void OnSuccess() const { SuccessEvent.Raise(PlacementId); }
  void OnOpened() const { OpenEvent.Raise(PlacementId); }
  void OnFailed(const IAdNetworkError& i_Error) const { FailEvent.Raise(PlacementId, i_Error); }
  void OnClosed(bool i_IsRVSuccess) const { CloseEvent.Raise(PlacementId, i_IsRVSuccess); }

  void ResetCallbacks(const RewardVideoEvents& i_Global, RewardVideoSuccess::Handler i_Success,
                      RewardVideoOpen::Handler i_Open, RewardVideoClose::Handler i_Close,
                      RewardVideoFail::Handler i_Fail, const std::string& i_Placement);
  void InjectCallBacks(const RewardVideoEvents& i_Other, bool i_Append);
};

}  // namespace ZandorSDKSlim

/*
 * Fills the callback records that travel with banner, interstitial and reward video requests.
 * Resetting a record first replaces its handlers with the global ones, then adds the request's own
 * callbacks and finally stores the placement. The three kinds follow the same steps and differ
 * only in their events.
 */
#include "sdk/ads/ad_callback_events.h"

namespace ZandorSDKSlim {

namespace {
template <class E>
void AddIfSet(E& io_Event, typename E::Handler i_Handler) {
  // An empty handler is dropped here, so callers can pass nothing for events they do not care
  // about.
  if (i_Handler) io_Event.Add(std::move(i_Handler));
}

// Append keeps the handlers already in the event and adds the others; Assign discards them first.
template <class E>
void Inject(E& io_Event, const E& i_Other, bool i_Append) {
  if (i_Append) {
    io_Event.Append(i_Other);
  } else {
    io_Event.Assign(i_Other);
  }
}

// Always written, "None" included: a request must never be reported under an earlier one's
// placement.
void TakePlacement(std::string& io_PlacementId, const std::string& i_Placement) { io_PlacementId = i_Placement; }
}  // namespace

// The shown, hidden and destroyed handlers share one type, so the compiler accepts them in the
// wrong order; check the argument order at each call.
void BannerEvents::ResetCallbacks(const BannerEvents& i_Global, BannerShown::Handler i_Shown,
                                  BannerHidden::Handler i_Hidden, BannerFailed::Handler i_Failed,
                                  BannerDestroyed::Handler i_Destroyed,
                                  const std::string& i_Placement) {
  // Replacing instead of appending clears what the previous request left in a reused record. It
  // has to come before the AddIfSet calls, or it would wipe the request's own callbacks.
  InjectCallBacks(i_Global, false);
  AddIfSet(ShownEvent, std::move(i_Shown));
  AddIfSet(HiddenEvent, std::move(i_Hidden));
  AddIfSet(FailedEvent, std::move(i_Failed));
  AddIfSet(DestroyedEvent, std::move(i_Destroyed));
  TakePlacement(PlacementId, i_Placement);
}

void BannerEvents::InjectCallBacks(const BannerEvents& i_Other, bool i_Append) {
  Inject(DestroyedEvent, i_Other.DestroyedEvent, i_Append);
  Inject(ShownEvent, i_Other.ShownEvent, i_Append);
  Inject(HiddenEvent, i_Other.HiddenEvent, i_Append);
  Inject(FailedEvent, i_Other.FailedEvent, i_Append);
}

// The order here is shown, open, close, fail, which is not the order in which the class declares
// its events. The first three are again interchangeable to the compiler.
void InterstitialEvents::ResetCallbacks(const InterstitialEvents& i_Global,
                                        InterstitialShown::Handler i_Shown,
                                        InterstitialOpen::Handler i_Open,
                                        InterstitialClose::Handler i_Close,
                                        InterstitialShownFail::Handler i_ShownFail,
                                        const std::string& i_Placement) {
  InjectCallBacks(i_Global, false);
  AddIfSet(ShownEvent, std::move(i_Shown));
  AddIfSet(OpenEvent, std::move(i_Open));
  AddIfSet(CloseEvent, std::move(i_Close));
  AddIfSet(ShownFailEvent, std::move(i_ShownFail));
  TakePlacement(PlacementId, i_Placement);
}

void InterstitialEvents::InjectCallBacks(const InterstitialEvents& i_Other, bool i_Append) {
  Inject(OpenEvent, i_Other.OpenEvent, i_Append);
  Inject(CloseEvent, i_Other.CloseEvent, i_Append);
  Inject(ShownEvent, i_Other.ShownEvent, i_Append);
  Inject(ShownFailEvent, i_Other.ShownFailEvent, i_Append);
}

// Success and open handlers share a type, while close also takes the watched-to-the-end flag and
// so cannot be swapped with them.
void RewardVideoEvents::ResetCallbacks(const RewardVideoEvents& i_Global,
                                       RewardVideoSuccess::Handler i_Success,
                                       RewardVideoOpen::Handler i_Open,
                                       RewardVideoClose::Handler i_Close,
                                       RewardVideoFail::Handler i_Fail,
                                       const std::string& i_Placement) {
  InjectCallBacks(i_Global, false);
  AddIfSet(SuccessEvent, std::move(i_Success));
  AddIfSet(OpenEvent, std::move(i_Open));
  AddIfSet(CloseEvent, std::move(i_Close));
  AddIfSet(FailEvent, std::move(i_Fail));
  TakePlacement(PlacementId, i_Placement);
}

// A new event in this class needs a line here as well, or a reused record would keep its old
// handlers.
void RewardVideoEvents::InjectCallBacks(const RewardVideoEvents& i_Other, bool i_Append) {
  Inject(SuccessEvent, i_Other.SuccessEvent, i_Append);
  Inject(OpenEvent, i_Other.OpenEvent, i_Append);
  Inject(CloseEvent, i_Other.CloseEvent, i_Append);
  Inject(FailEvent, i_Other.FailEvent, i_Append);
}

}  // namespace ZandorSDKSlim

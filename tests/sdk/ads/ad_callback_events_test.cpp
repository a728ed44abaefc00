/*
 * Checks the error value and the event records through which ad results reach game code. A record
 * holds one event per outcome plus a placement name, and raising an outcome passes that name to
 * the handlers in the order they were added. Handlers come from a global record and from the
 * single request, and the tests pin down which run, in what order and under which placement. The
 * global records of the ads manager are shared state, so a handler added there must be removed
 * again.
 */
#include "sdk/ads/ads_manager_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ZandorSDKSlim;

TEST(IAdNetworkError, CodeFromTextAndToString) {
  struct Case {
    const char* Text;
    int Code;
  };
  // The whole text must be a number, with an optional sign; otherwise the code is 0. So "12x" does
  // not give 12, a leading space is refused, and 99999999999 gives 0 because it does not fit an
  // int.
  for (const Case& c : {Case{"5", 5}, Case{"-3", -3}, Case{"+7", 7}, Case{"", 0}, Case{"abc", 0},
                        Case{"12x", 0}, Case{" 4", 0}, Case{"99999999999", 0}}) {
    const IAdNetworkError error(std::string_view(c.Text), "d");
    EXPECT_EQ(error.getCode(), c.Code) << '"' << c.Text << '"';
    EXPECT_EQ(error.getErrorCode(), c.Code);
  }
  const IAdNetworkError error(5, "x");
  EXPECT_EQ(error.ToString(), "5 : x");
  EXPECT_EQ(error.getDescription(), "x");
}

TEST(RewardVideoEvents, NewRecordIsNoneAndRaisingWithoutHandlersDoesNothing) {
  RewardVideoEvents record;
  EXPECT_EQ(record.PlacementId, "None");
  record.OnSuccess();
  record.OnOpened();
  record.OnClosed(true);
  record.OnFailed(IAdNetworkError(1, "no fill"));
}

TEST(RewardVideoEvents, ResetCallbacksPutsGlobalHandlersFirstAndKeepsOnlyTheLatestRequest) {
  RewardVideoEvents global;
  std::vector<std::string> calls;
  global.SuccessEvent.Add([&](std::string p) { calls.push_back("global:" + p); });
  global.CloseEvent.Add([&](std::string p, bool ok) {
    calls.push_back("globalClose:" + p + (ok ? ":1" : ":0"));
  });

  RewardVideoEvents request;
  request.ResetCallbacks(global, [&](std::string p) { calls.push_back("first:" + p); }, {}, {}, {},
                         "shop_unlock");
  // The second reset replaces what the first one put in, so "first:" must not appear in the calls
  // below.
  request.ResetCallbacks(global, [&](std::string p) { calls.push_back("second:" + p); }, {},
                         [&](std::string p, bool) { calls.push_back("close:" + p); }, {}, "None");
  // A later request is reported under its own placement, "None" too, never the earlier one's.
  EXPECT_EQ(request.PlacementId, "None");
  request.OnSuccess();
  request.OnClosed(false);
  // Each outcome runs the global handler and then the request's own, and the close handlers also
  // receive the false passed to OnClosed.
  EXPECT_EQ(calls, (std::vector<std::string>{"global:None", "second:None", "globalClose:None:0", "close:None"}));
  EXPECT_EQ(global.SuccessEvent.Count(), 1u) << "the global record is not changed";

  IAdNetworkError seen;
  request.FailEvent.Add([&](std::string, IAdNetworkError e) { seen = e; });
  request.OnFailed(IAdNetworkError(7, "timeout"));
  EXPECT_EQ(seen.ToString(), "7 : timeout");
}

TEST(BannerEvents, InjectCallBacksAppendsOrReplacesAndLeavesThePlacement) {
  BannerEvents other;
  BannerEvents record;
  record.PlacementId = "menu";
  // The handlers add different amounts, so the sum tells which ran: 11 means both, 1 only the
  // injected one, 10 only the record's own.
  int shown = 0;
  other.ShownEvent.Add([&](std::string) { shown += 1; });
  record.ShownEvent.Add([&](std::string) { shown += 10; });
  record.InjectCallBacks(other, true);
  record.OnShown();
  EXPECT_EQ(shown, 11);
  // With false the existing handlers are dropped first. Appending once more would have given 12.
  record.InjectCallBacks(other, false);
  shown = 0;
  record.OnShown();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(record.PlacementId, "menu");
}

TEST(AdsManagerBase, GlobalRecordsHearEveryRequestBeforeTheRequester) {
  std::vector<std::string> calls;
  const engine::EventHandlerId id = AdsManagerBase::InterstitialEventsGlobal.ShownEvent.Add(
      [&](std::string p) { calls.push_back("global:" + p); });
  InterstitialEvents request;
  request.ResetCallbacks(AdsManagerBase::InterstitialEventsGlobal,
                         [&](std::string p) { calls.push_back("request:" + p); }, {}, {}, {},
                         "None");
  request.OnShownSuccess();
  // The handler captures the local list by reference while the global record outlives this test,
  // so it has to go before the list does.
  AdsManagerBase::InterstitialEventsGlobal.ShownEvent.Remove(id);
  EXPECT_EQ(calls, (std::vector<std::string>{"global:None", "request:None"}));
}

}  // namespace

// Every hub call against what each service receives: names, parameters and values as the
// catalogue fixes them.
#include "analytics_fixture.h"

#include "sdk/ads/ads_manager_base.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/shop/item_data.h"

#include <map>

namespace analytics_test {
namespace {

using Json = nlohmann::json;

// One row of the table: a call to make and the JSON each service must have recorded afterwards.
// The text members are plain pointers, so they have to point at string literals or other storage
// that outlives the test run.
struct CatalogueCase {
  const char* Name;
  // Gets the hub that the test has just started. Rows for ads, item selection and remote settings
  // ignore the argument and raise the event at its source, so they also check that the hub is
  // subscribed there.
  std::function<void(AnalyticsManager&)> Call;
  // Expected event calls per service, in order; "[]" for none.
  const char* Facebook;
  const char* GameAnalytics;
  const char* AppsFlyer;
  const char* AppMetrica;
};

// GoogleTest finds this overload through the argument's namespace and uses it whenever it prints a
// parameter. Without it a failing case would be shown as a dump of the struct's bytes instead of
// its name.
void PrintTo(const CatalogueCase& i_Case, std::ostream* o_Stream) { *o_Stream << i_Case.Name; }

// Index, name and item type are joined into the reported item name, here 2_Grinder_Weapon, and the
// rarity is sent to AppMetrica as Rare. Changing a value here means changing the ItemBuy row too.
Shop::Weapon Grinder() {
  Shop::Weapon weapon;
  weapon.Index = 2;
  weapon.Name = "Grinder";
  weapon.ItemRarity = Shop::eItemRarity::Rare;
  return weapon;
}

// The rarity is deliberately not set here: the SelectItem row expects the default to be reported
// as Common, next to the joined name 1_Ember_Skin.
Shop::Skin Ember() {
  Shop::Skin skin;
  skin.Index = 1;
  skin.Name = "Ember";
  return skin;
}

// Raises a result the way the ads manager does: through a per-request record prepared from the
// global one.
void ShowBanner(const std::string& i_Placement) {
  // The four empty arguments stand for the caller's own callbacks, so the only listeners left are
  // those of the global record. The hub is one of them, which is how OnShown reaches the services.
  BannerEvents request;
  request.ResetCallbacks(AdsManagerBase::BannerEventsGlobal, {}, {}, {}, {}, i_Placement);
  request.OnShown();
}

// The numbers follow from the state the test stores before each call. Level 4 becomes the padded
// text 04 in level events, the plain text 4 in shop and slot machine events and the number 4 for
// AppMetrica. LevelFailed reports TotalAttempts as 8 from a stored 7, while
// GameOverSessionAttempts stays at the stored 2. For RateUs, AppMetrica gets the star count 5 when
// one is given and the answer's text otherwise; the other services get the text in both cases.
const CatalogueCase k_Cases[] = {
    {"LevelStarted", [](AnalyticsManager& i_Hub) { i_Hub.LevelStarted(); },
     R"([{"call":"LogAppEvent","name":"LevelStarted","params":{"LevelId":"04","CurrentScore":120,
          "HighScore":120,"CurrentLevel":4,"HighScoreLevel":4,"CurrentLevelAttempts":1}}])",
     R"([{"call":"NewDesignEvent","name":"LevelStarted:LevelId:04","value":0},
         {"call":"NewProgressionEvent","status":"Start","progression01":"04"}])",
     "[]", R"([{"call":"ReportEvent","name":"level_start","params":{"level":4}}])"},
    {"LevelCompleted", [](AnalyticsManager& i_Hub) { i_Hub.LevelCompleted(); },
     R"([{"call":"LogAppEvent","name":"LevelCompleted","params":{"LevelId":"04","CurrentScore":120,
          "HighScore":120,"CurrentLevel":4,"HighScoreLevel":4,"CurrentLevelAttempts":1}}])",
     R"([{"call":"NewDesignEvent","name":"LevelCompleted:LevelId:04","value":0},
         {"call":"NewProgressionEvent","status":"Complete","progression01":"04"}])",
     "[]", R"([{"call":"ReportEvent","name":"level_finish","params":{"level":4,"result":"win"}}])"},
    {"LevelFailed", [](AnalyticsManager& i_Hub) { i_Hub.LevelFailed(); },
     R"([{"call":"LogAppEvent","name":"LevelFailed","params":{"LevelId":"04","CurrentScore":120,
          "HighScore":120,"CurrentLevel":4,"HighScoreLevel":4,"GameOverSessionAttempts":2,
          "TotalAttempts":8,"CurrentLevelAttempts":1}}])",
     R"([{"call":"NewDesignEvent","name":"LevelFailed:LevelId:04","value":0},
         {"call":"NewProgressionEvent","status":"Fail","progression01":"04"}])",
     "[]", R"([{"call":"ReportEvent","name":"level_finish","params":{"level":4,"result":"lose"}}])"},
    {"LevelContinued", [](AnalyticsManager& i_Hub) { i_Hub.LevelContinued(); },
     R"([{"call":"LogAppEvent","name":"LevelContinued","params":{"LevelId":"04","CurrentScore":120,
          "HighScore":120,"CurrentLevel":4,"HighScoreLevel":4,"MaxContinueAmount":1,
          "CurrContinueAmount":0}}])",
     R"([{"call":"NewDesignEvent","name":"LevelContinued:LevelId:04","value":0}])", "[]", "[]"},
    {"LevelLoaded", [](AnalyticsManager& i_Hub) { i_Hub.LevelLoaded(); }, "[]", "[]", "[]", "[]"},
    {"StoreOpen", [](AnalyticsManager& i_Hub) { i_Hub.StoreOpen(Shop::eItemType::Weapon); },
     R"([{"call":"LogAppEvent","name":"StoreOpen","params":{"LevelId":"4"}}])",
     R"([{"call":"NewDesignEvent","name":"StoreOpen:LevelId:4","value":0},
         {"call":"NewDesignEvent","name":"store","value":0}])", "[]",
     R"([{"call":"ReportEvent","name":"store","params":{"level":4,"action":"open","type":"Weapon"}}])"},
    {"ItemBuy", [](AnalyticsManager& i_Hub) { i_Hub.ItemBuy(Grinder(), "random_currency"); },
     R"([{"call":"LogAppEvent","name":"ItemBuy","params":{"LevelId":"4","Item_Aquired : ":"2_Grinder_Weapon"}}])",
     R"([{"call":"NewDesignEvent","name":"ItemBuy:LevelId:4","value":0},
         {"call":"NewDesignEvent","name":"skin_unlock","value":0}])", "[]",
     R"([{"call":"ReportEvent","name":"skin_unlock","params":{"level":4,"skin_type":"Weapon",
          "skin_name":"2_Grinder_Weapon","skin_rarity":"Rare","unlock_type":"random_currency"}}])"},
    {"SelectItem reports SelectedItem", [](AnalyticsManager&) { Ember().SelectItem(); },
     R"([{"call":"LogAppEvent","name":"SelectedItem","params":{"LevelId":"4","Item_Selected : ":"1_Ember_Skin"}}])",
     R"([{"call":"NewDesignEvent","name":"SelectedItem:LevelId:4","value":0},
         {"call":"NewDesignEvent","name":"skin_select","value":0}])", "[]",
     R"([{"call":"ReportEvent","name":"skin_select","params":{"level":4,"skin_type":"Skin",
          "skin_name":"1_Ember_Skin","skin_rarity":"Common"}}])"},
    {"SlotMachineOpen", [](AnalyticsManager& i_Hub) { i_Hub.SlotMachineOpen(); },
     R"([{"call":"LogAppEvent","name":"SlotMachineOpen","params":{"LevelId":"4"}}])",
     R"([{"call":"NewDesignEvent","name":"SlotMachineOpen:LevelId:4","value":0},
         {"call":"NewDesignEvent","name":"slot_machine","value":0}])", "[]",
     R"([{"call":"ReportEvent","name":"slot_machine","params":{"level":4,"action":"open"}}])"},
    {"SlotMachineOneMore", [](AnalyticsManager& i_Hub) { i_Hub.SlotMachineOneMore(); },
     R"([{"call":"LogAppEvent","name":"SlotMachineOneMore","params":{"LevelId":"4"}}])",
     R"([{"call":"NewDesignEvent","name":"SlotMachineOneMore:LevelId:4","value":0},
         {"call":"NewDesignEvent","name":"slot_machine","value":0}])", "[]",
     R"([{"call":"ReportEvent","name":"slot_machine","params":{"level":4,"action":"more_spin"}}])"},
    {"SlotMachineSpin", [](AnalyticsManager& i_Hub) { i_Hub.SlotMachineSpin(); },
     R"([{"call":"LogAppEvent","name":"SlotMachineSpin","params":{"LevelId":"4"}}])",
     R"([{"call":"NewDesignEvent","name":"SlotMachineSpin:LevelId:4","value":0},
         {"call":"NewDesignEvent","name":"slot_machine","value":0}])", "[]",
     R"([{"call":"ReportEvent","name":"slot_machine","params":{"level":4,"action":"spin"}}])"},
    {"RateUs Later", [](AnalyticsManager& i_Hub) { i_Hub.LogRateUsEvent("Later"); },
     R"([{"call":"LogAppEvent","name":"RateUs","params":{"RateUs":"Later"}}])",
     R"([{"call":"NewDesignEvent","name":"RateUs:Later:None","value":0}])", "[]",
     R"([{"call":"ReportEvent","name":"rate_us","params":{"level":4,"rate_result":"Later"}}])"},
    {"RateUs Yes with stars", [](AnalyticsManager& i_Hub) { i_Hub.LogRateUsEvent("Yes", 5); },
     R"([{"call":"LogAppEvent","name":"RateUs","params":{"RateUs":"Yes"}}])",
     R"([{"call":"NewDesignEvent","name":"RateUs:Yes:None","value":0}])", "[]",
     R"([{"call":"ReportEvent","name":"rate_us","params":{"level":4,"rate_result":5}}])"},
    {"Pause", [](AnalyticsManager& i_Hub) { i_Hub.OnApplicationPause(true); },
     R"([{"call":"LogAppEvent","name":"OnApplicationPause","params":{"OnApplicationPause":"True"}}])",
     R"([{"call":"NewDesignEvent","name":"OnApplicationPause:True:None","value":0}])", "[]", "[]"},
    {"Resume", [](AnalyticsManager& i_Hub) { i_Hub.OnApplicationPause(false); },
     R"([{"call":"LogAppEvent","name":"OnApplicationPause","params":{"OnApplicationPause":"False"}},
         {"call":"ActivateApp"}])",
     R"([{"call":"NewDesignEvent","name":"OnApplicationPause:False:None","value":0}])", "[]", "[]"},
    {"OpenStoreURL", [](AnalyticsManager& i_Hub) { i_Hub.LogOpenStoreURL("com.zandor.sawarena"); },
     R"([{"call":"LogAppEvent","name":"OpenStoreURL","params":{"OpenStoreURL":"com.zandor.sawarena"}}])",
     R"([{"call":"NewDesignEvent","name":"OpenStoreURL:com.zandor.sawarena:None","value":0}])", "[]", "[]"},
    {"OpenCrossPromoUrlStore", [](AnalyticsManager& i_Hub) { i_Hub.LogOpenCrossPromoUrlStore("com.other.game"); },
     R"([{"call":"LogAppEvent","name":"OpenCrossPromoUrlStore","params":{"OpenCrossPromoUrlStore":"com.other.game"}}])",
     R"([{"call":"NewDesignEvent","name":"OpenCrossPromoUrlStore:com.other.game:None","value":0}])", "[]", "[]"},
    {"TestSuite", [](AnalyticsManager& i_Hub) { i_Hub.LogTestSuiteOpened(); },
     R"([{"call":"LogAppEvent","name":"TestSuite","params":{"TestSuite":"ShowingAdsDebugButtons"}}])",
     R"([{"call":"NewDesignEvent","name":"TestSuite:ShowingAdsDebugButtons:None","value":0}])", "[]", "[]"},
    {"Banner shown", [](AnalyticsManager&) { ShowBanner("menu"); },
     R"([{"call":"LogAppEvent","name":"ad_show","params":{"banner":"true","Type":"banner",
          "Placement":"menu","Success":"true"}}])",
     R"([{"call":"NewDesignEvent","name":"ad_show:banner:true","value":0}])",
     R"([{"call":"sendEvent","name":"ad_banner","params":{"Network":"ironSource","Placement":"menu"}},
         {"call":"sendEvent","name":"ad_show","params":{"Network":"ironSource","Type":"banner",
          "Placement":"menu","Success":"true"}}])",
     "[]"},
    {"Banner failed",
     [](AnalyticsManager&) {
       // A failed banner produces a single ad_show at Facebook, GameAnalytics and AppsFlyer. The
       // separate ad_banner event belongs to the shown case alone, and AppMetrica hears of neither
       // outcome.
       BannerEvents request;
       request.ResetCallbacks(AdsManagerBase::BannerEventsGlobal, {}, {}, {}, {}, "menu");
       // The error code keeps its type for Facebook, which expects the number 3, but is turned
       // into the text "3" for AppsFlyer, whose expected parameters are all strings. The JSON
       // comparison tells the two apart.
       request.OnFailed(IAdNetworkError(3, "no fill"));
     },
     R"([{"call":"LogAppEvent","name":"ad_show","params":{"banner":"false","Type":"banner",
          "Placement":"menu","Success":"false","ErrCode":3,"ErrDesc":"no fill"}}])",
     R"([{"call":"NewDesignEvent","name":"ad_show:banner:false","value":0}])",
     R"([{"call":"sendEvent","name":"ad_show","params":{"Network":"ironSource","Type":"banner",
          "Placement":"menu","Success":"false","ErrCode":"3","ErrDesc":"no fill"}}])",
     "[]"},
    {"Interstitial shown",
     [](AnalyticsManager&) {
       // A shown interstitial gives two design events: one for the result, with value 0, and one
       // for the placement, with no value member at all. A zero value and a missing value do not
       // compare equal, so the two forms must not be merged.
       InterstitialEvents request;
       request.ResetCallbacks(AdsManagerBase::InterstitialEventsGlobal, {}, {}, {}, {}, "None");
       // OnShownSuccess is what AppMetrica reports as watched. The placement None is an ordinary
       // string here and is passed through to the services unchanged.
       request.OnShownSuccess();
     },
     R"([{"call":"LogAppEvent","name":"ad_show","params":{"interstitial":"true","Type":"interstitial",
          "Placement":"None","Success":"true"}}])",
     R"([{"call":"NewDesignEvent","name":"ad_show:interstitial:true","value":0},
         {"call":"NewDesignEvent","name":"ad_show:interstitial:None"}])",
     R"([{"call":"sendEvent","name":"ad_intersititial","params":{"Network":"ironSource","Placement":"None"}},
         {"call":"sendEvent","name":"ad_show","params":{"Network":"ironSource","Placement":"None","Success":"true"}}])",
     R"([{"call":"ReportEvent","name":"video_ads_watch","params":{"level":4,"ad_type":"interstitial",
          "placement":"None","result":"watched"}}])"},
    {"Interstitial failed",
     [](AnalyticsManager&) {
       InterstitialEvents request;
       request.ResetCallbacks(AdsManagerBase::InterstitialEventsGlobal, {}, {}, {}, {}, "None");
       // The negative code checks that the sign survives the conversion to text: AppsFlyer expects
       // "-1". On failure the placement's design event and AppsFlyer's extra interstitial event
       // are both absent, and AppMetrica's result becomes failed.
       request.OnShownFailed(IAdNetworkError(-1, "display"));
     },
     R"([{"call":"LogAppEvent","name":"ad_show","params":{"interstitial":"false","Type":"interstitial",
          "Placement":"None","Success":"false"}}])",
     R"([{"call":"NewDesignEvent","name":"ad_show:interstitial:false","value":0}])",
     R"([{"call":"sendEvent","name":"ad_show","params":{"Network":"ironSource","Placement":"None",
          "Success":"false","ErrCode":"-1","ErrDesc":"display"}}])",
     R"([{"call":"ReportEvent","name":"video_ads_watch","params":{"level":4,"ad_type":"interstitial",
          "placement":"None","result":"failed"}}])"},
    {"Rewarded video rewarded",
     [](AnalyticsManager&) {
       // The spelling of the flags differs by service for rewarded videos: Facebook and
       // GameAnalytics expect True with a capital, AppsFlyer expects true in lower case. The
       // comparison is exact, so sharing one conversion between them would break this row.
       RewardVideoEvents request;
       request.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal, {}, {}, {}, {}, "shop_unlock");
       // OnSuccess stands for an earned reward. It adds the design event that ends in the
       // placement, shop_unlock, and AppsFlyer's ad_reward, both of which the failed case lacks.
       request.OnSuccess();
     },
     R"([{"call":"LogAppEvent","name":"ad_show","params":{"rewardVideo":"True","Type":"reward",
          "Placement":"shop_unlock","Success":"True"}}])",
     R"([{"call":"NewDesignEvent","name":"ad_show:rewardVideo:True","value":0},
         {"call":"NewDesignEvent","name":"ad_show:rewardVideo:shop_unlock"}])",
     R"([{"call":"sendEvent","name":"ad_reward","params":{"Network":"ironSource","Placement":"shop_unlock"}},
         {"call":"sendEvent","name":"ad_show","params":{"Network":"ironSource","Type":"reward",
          "Placement":"shop_unlock","Success":"true"}}])",
     R"([{"call":"ReportEvent","name":"video_ads_watch","params":{"level":4,"ad_type":"rewarded",
          "placement":"shop_unlock","result":"watched"}}])"},
    {"Rewarded video failed",
     [](AnalyticsManager&) {
       RewardVideoEvents request;
       request.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal, {}, {}, {}, {}, "shop_random");
       // The code 204 is expected as a number by Facebook and as text by AppsFlyer, as with a
       // failed banner. AppMetrica gets no error details, only the result failed.
       request.OnFailed(IAdNetworkError(204, "no ad"));
     },
     R"([{"call":"LogAppEvent","name":"ad_show","params":{"rewardVideo":"False","Type":"reward",
          "Placement":"shop_random","Success":"False","ErrCode":204,"ErrDesc":"no ad"}}])",
     R"([{"call":"NewDesignEvent","name":"ad_show:rewardVideo:False","value":0}])",
     R"([{"call":"sendEvent","name":"ad_show","params":{"Network":"ironSource","Type":"reward",
          "Placement":"shop_random","Success":"false","ErrCode":"204","ErrDesc":"no ad"}}])",
     R"([{"call":"ReportEvent","name":"video_ads_watch","params":{"level":4,"ad_type":"rewarded",
          "placement":"shop_random","result":"failed"}}])"},
    {"Caught exception",
     [](AnalyticsManager& i_Hub) { i_Hub.LogGAException("OnTriggerStay", "m_ExtraLogs= Exception=boom", "at Saw"); },
     "[]",
     R"([{"call":"NewErrorEvent","severity":"Exception","message":"OnTriggerStay Error: m_ExtraLogs= Exception=boom",
          "stackTrace":"at Saw"}])",
     "[]", "[]"},
    {"Remote configuration settled",
     [](AnalyticsManager&) {
       // The version has to be in the preferences before the event below is raised, because the
       // hub reports during the raise. From 1.3 it builds the dimension and design event name
       // ConfigVersion_1.3, while Facebook receives the bare 1.3.
       engine::PlayerPrefs::SetString("ConfigVersion", "1.3");
       // GameAnalytics accepts a custom dimension only if its value is declared in the settings,
       // so the exact text the hub will build is listed first.
       services::GameAnalyticsSettings::CustomDimensions01() = {"ConfigVersion_1.3"};
       // This event is static, so no hub is needed to raise it. The handlers run inside Raise,
       // which is why the test can compare the logs straight afterwards without running a frame.
       RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
     },
     R"([{"call":"UpdateUserProperties","userId":"test-device","params":{"ConfigVersion":"1.3"}},
         {"call":"LogAppEvent","name":"ConfigVersion","params":{"Version":"1.3"}}])",
     R"([{"call":"SetCustomDimension01","value":"ConfigVersion_1.3"},
         {"call":"NewDesignEvent","name":"ConfigVersion_1.3"}])",
     "[]", "[]"},
};

// HubTest already derives from testing::Test, so only the parameter interface is mixed in. Using
// TestWithParam instead would bring in a second Test base and make the class ambiguous.
class CatalogueTest : public HubTest, public ::testing::WithParamInterface<CatalogueCase> {};

// Runs once for each row on a fresh world and a fresh hub, so rows do not depend on each other's
// order. The stored state is the same for all of them, and any new row must be written against it.
TEST_P(CatalogueTest, EachServiceReceivesItsEvents) {
  const CatalogueCase& c = GetParam();
  // Both flags are set before the hub wakes. With zero-based levels the stored 4 would be reported
  // as 5, and the ad rows need the AppsFlyer switch on to see their events. StartHub also runs one
  // frame, which the ad rows depend on because the hub starts listening to ad results only then.
  AnalyticsManager& hub = StartHub([](AnalyticsManager& i_Hub) {
    i_Hub.IsCurrentLevelZeroBased = false;
    i_Hub.SendAdsEventsAppsFlyer = true;
  });
  // StartHub creates the storage manager, so m_Storage is null until it returns and these values
  // cannot be set any earlier.
  m_Storage->SetCurrentLevel(4);
  // Only the current score and level are set, yet the rows expect HighScore 120 and HighScoreLevel
  // 4 as well: the records follow the current values upwards from an empty store.
  m_Storage->SetCurrentScore(120);
  m_Storage->SetTotalAttempts(7);
  m_Storage->SetGameOverSessionAttempts(2);
  // Drops whatever the setters above may have caused to be recorded, so the logs hold the events
  // of the row's call and nothing else.
  ClearRecorded();

  // No frame follows, so each expected event has to be recorded before this call returns. An event
  // sent from a later frame would be missed.
  c.Call(hub);

  // EventsOf leaves out start-up calls and removes the time and state members, so only stable
  // content is compared. The order of the events counts, the order of keys within an object does
  // not, and one extra event fails the check. All four services are checked even if the first
  // differs, so a failure shows the complete picture.
  EXPECT_EQ(Json(EventsOf(services::FB::Log())), Json::parse(c.Facebook)) << "Facebook";
  EXPECT_EQ(Json(EventsOf(services::GameAnalytics::Log())), Json::parse(c.GameAnalytics)) << "GameAnalytics";
  EXPECT_EQ(Json(EventsOf(services::AppsFlyer::Log())), Json::parse(c.AppsFlyer)) << "AppsFlyer";
  EXPECT_EQ(Json(EventsOf(services::AppMetrica::Log())), Json::parse(c.AppMetrica)) << "AppMetrica";
}

// GoogleTest allows only letters, digits and underscores in the name of a case, so "RateUs Yes
// with stars" becomes RateUs_Yes_with_stars. Names must stay unique after the replacement: two
// rows that differ only in punctuation would be rejected as duplicates.
std::string CaseName(const ::testing::TestParamInfo<CatalogueCase>& i_Info) {
  std::string name;
  // The cast is needed because isalnum is undefined for negative values, which a plain char may
  // hold for characters outside ASCII.
  for (const char* c = i_Info.param.Name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

// The suite takes its cases from the table, so a new row becomes a test of its own without any
// other change and can be selected by its name in a filter.
INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueTest, ::testing::ValuesIn(k_Cases), CaseName);

}  // namespace
}  // namespace analytics_test

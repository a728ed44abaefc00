/*
 * Checks when the rating popup appears, what each answer reports and when the store page opens. A
 * test builds the managers with a popup, asks for it at a level either directly or through the
 * analytics hub, and raises button clicks. Results are read from recorded service logs, the list
 * of opened addresses and the key-value store. The store remembers shown levels and final answers,
 * so tests that loop over several answers clear it for each pass.
 */
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/managers.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/storage_manager.h"
#include "sdk/ui/interaction_manager.h"
#include "sdk/ui/rate_us_popup.h"
#include "tests/sdk/ui/ui_fixture.h"

#include "services/analytics/app_metrica.h"
#include "services/analytics/facebook.h"
#include "services/analytics/game_analytics.h"
#include "services/remote_config/firebase_app.h"

#include "engine/platform/device.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace ZandorSDKSlim {
namespace {

using engine::GameObject;

// The analytics services, the recorded logs and the address opener are shared by the whole
// process. They are reset before each test and cleaned again afterwards, ahead of the base
// fixture's own teardown.
class RateUsTest : public testing::UiToolkitTest {
 protected:
  void SetUp() override {
    UiToolkitTest::SetUp();
    services::FB::Reset();
    services::GameAnalytics::Reset();
    services::AppMetrica::Reset();
    services::FirebaseApp::ResetForTests();
    services::AnalyticsLogs::StartRecording();
    engine::Application::ClearOpenedUrls();
    // Stands in for the platform and reports that the page opened. A test for the failing case
    // installs one that returns false.
    engine::Application::SetUrlOpener([](const std::string&) { return true; });
    m_Schema = std::make_shared<RateUsPopupSchema>();
    m_Schema->StarOn = engine::Sprite::Star();
    m_Schema->StarOff = engine::Sprite::Star();
  }
  void TearDown() override {
    engine::Application::SetUrlOpener({});
    engine::Application::ClearOpenedUrls();
    services::AnalyticsLogs::StopRecording();
    services::FB::Reset();
    services::GameAnalytics::Reset();
    services::AppMetrica::Reset();
    UiToolkitTest::TearDown();
  }

  // The managers root holding the hub and the popup, as the scene does: a hidden canvas with the
  // three answers and a row of five stars.
  RateUsPopUp& MakePopup(bool i_StarsOnByDefault = false, bool i_WithCanvas = true) {
    GameObject* root = GameObject::Create("Managers");
    // Kept inactive while the parts are wired, so the components wake at the SetActive(true) below
    // with their references in place.
    root->SetActive(false);
    Managers* managers = root->AddComponent<Managers>();
    managers->Storage = GameObject::Create("Storage", &root->GetTransform())->AddComponent<StorageManager>();
    auto* hub = GameObject::Create("Analytics", &root->GetTransform())->AddComponent<AnalyticsManager>();
    hub->ReportFirebaseReady = false;
    // Levels count as stored: the hub test stores 6 and expects the popup listed for level 6.
    hub->IsCurrentLevelZeroBased = false;
    managers->Analytics = hub;
    auto* holder = root->AddComponent<InteractionManager>();
    managers->InteractionManager = holder;

    GameObject* popupObject = GameObject::Create("RateUs", &root->GetTransform());
    auto* popup = popupObject->AddComponent<RateUsPopUp>();
    popup->SelectedSchema = m_Schema;
    popup->StarsOnByDefault = i_StarsOnByDefault;
    holder->RateUsPopup = popup;
    engine::Transform* parent = &popupObject->GetTransform();
    // Without a canvas, CanvasRoot stays unset and the buttons hang directly below the popup
    // object.
    if (i_WithCanvas) {
      GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("Canvas", parent);
      popup->CanvasRoot = canvas->AddComponent<engine::Canvas>();
      canvas->SetActive(false);
      parent = &canvas->GetTransform();
    }
    auto button = [&](const char* i_Name, engine::Transform* i_Parent) {
      return MakeRect(i_Name, i_Parent)->GetGameObject().AddComponent<engine::Button>();
    };
    popup->ButtonLater = button("Later", parent);
    popup->ButtonNo = button("No", parent);
    popup->ButtonYes = button("Yes", parent);
    engine::Transform* row = MakeRect("Stars", parent);
    for (int i = 0; i < 5; ++i) {
      engine::Button* star = button("Star", row);
      auto* image = star->GetGameObject().AddComponent<engine::Image>();
      // The sprite is what marks a star as lit: the number of stars is read from the pictures, and
      // one showing neither sprite does not count.
      image->SetSprite(i_StarsOnByDefault ? m_Schema->StarOn : m_Schema->StarOff);
      // Both lists are filled in the same order, so an index means the same star in each.
      popup->Stars.emplace_back(image);
      popup->StarsButtons.emplace_back(star);
    }
    root->SetActive(true);
    Frames(1);
    // Drops whatever start-up logged, so the recorded lines come from the test's own actions.
    services::AnalyticsLogs::ClearRecorded();
    return *popup;
  }

  bool Completed(RateUsPopUp& i_Popup, int i_Level) {
    return i_Popup.TryShowRateUsOnSpecificLevel(i_Level, ePopupMode::LevelComplete);
  }

  // The AppMetrica "rate_result" of every answer reported so far.
  std::vector<std::string> Answers() {
    // dump() keeps the JSON form: a text answer comes back with its quotes, as "\"Later\"", while
    // a star count comes back as a bare 3. The expected values below depend on this.
    std::vector<std::string> answers;
    for (const auto& line : services::AppMetrica::Log().Recorded())
      if (line.value("name", "") == "rate_us") answers.push_back(line.at("params").at("rate_result").dump());
    return answers;
  }

  bool StoreLinkLogged() {
    for (const auto& line : services::FB::Log().Recorded())
      if (line.value("name", "") == "OpenStoreURL") return true;
    return false;
  }

  std::shared_ptr<RateUsPopupSchema> m_Schema;
};

TEST_F(RateUsTest, ThePopupShowsOncePerListedLevelInTheConfiguredMode) {
  RateUsPopUp& popup = MakePopup();
  // The wrong mode refuses level 6 without using it up, since the same level is accepted in the
  // right mode further down. Level 5 is refused because it is not on the configured list.
  EXPECT_FALSE(popup.TryShowRateUsOnSpecificLevel(6, ePopupMode::LevelLoad));
  EXPECT_FALSE(Completed(popup, 5));
  EXPECT_FALSE(popup.IsShown());

  EXPECT_TRUE(Completed(popup, 6));
  EXPECT_TRUE(popup.IsShown());
  popup.ButtonLater->OnClick.Raise();
  EXPECT_FALSE(popup.IsShown());
  EXPECT_EQ(Answers(), std::vector<std::string>{"\"Later\""});

  // Later keeps the other levels, not this one.
  EXPECT_FALSE(Completed(popup, 6));
  EXPECT_TRUE(Completed(popup, 15));
  // A level is listed as soon as its popup is shown: 15 is here although nobody has answered yet.
  // Each entry has an underscore on both sides, so 6 and 15 join to "_6__15_", and a search for
  // "_1_" finds nothing.
  EXPECT_EQ(Store.GetString(RateUsPopUp::k_RateUsLevelsBlackListKey, ""), "_6__15_");
  // Level 5 does not match the token of level 15.
  EXPECT_FALSE(RateUsPopUp::IsBlackListed(5));
  EXPECT_FALSE(RateUsPopUp::IsBlackListed(1));
}

TEST_F(RateUsTest, NoAndYesStopThePopupForGood) {
  for (const char* answer : {"No", "Yes"}) {
    SCOPED_TRACE(answer);
    // Removes the final answer of the previous pass, which would otherwise keep the popup from
    // showing for the second one.
    Store.DeleteAll();
    RateUsPopUp& popup = MakePopup(true);
    ASSERT_TRUE(Completed(popup, 6));
    (std::string(answer) == "No" ? popup.ButtonNo : popup.ButtonYes)->OnClick.Raise();
    EXPECT_FALSE(RateUsPopUp::IsAllowedToShow());
    // Levels 15 and 25 have not been shown yet, so their refusal comes from the answer and not
    // from the list of shown levels.
    EXPECT_FALSE(Completed(popup, 15));
    EXPECT_FALSE(Completed(popup, 25));
    Relaunch();
  }
}

TEST_F(RateUsTest, TheRemoteSwitchOffShowsNothingAndListsNothing) {
  RateUsPopUp& popup = MakePopup();
  // Switched off after the popup was built, so the setting has to be read when the popup is asked
  // for. Level 6 stays unlisted and can still be used once the switch is on again.
  GameSettings::Instance()->RateUs.SetIsRateUsEnabled(false);
  EXPECT_FALSE(Completed(popup, 6));
  EXPECT_FALSE(RateUsPopUp::IsBlackListed(6));
}

TEST_F(RateUsTest, WithoutACanvasTheLevelKeepsItsChance) {
  RateUsPopUp& popup = MakePopup(false, false);
  // A show that fails must not list the level, so listing has to wait until the popup can really
  // appear.
  EXPECT_FALSE(Completed(popup, 6));
  EXPECT_FALSE(popup.IsShownRateUs());
  EXPECT_FALSE(RateUsPopUp::IsBlackListed(6));
}

TEST_F(RateUsTest, StarsDecideTheReportAndTheStorePage) {
  struct Case {
    int Star;  // tapped star, 0-based
    const char* Reported;
    bool Store;
  };
  // Tapping star 2, counted from zero, lights three stars: "3" is reported and no page opens. Star
  // 4 lights all five, which reports "5" and opens the store.
  for (const Case& c : {Case{2, "3", false}, Case{4, "5", true}}) {
    SCOPED_TRACE(c.Star);
    Store.DeleteAll();
    engine::Application::ClearOpenedUrls();
    RateUsPopUp& popup = MakePopup();
    ASSERT_TRUE(Completed(popup, 6));
    // Yes stays off until a star is tapped, so an answer with no stars cannot be given this way.
    EXPECT_FALSE(popup.ButtonYes->Interactable());
    popup.StarsButtons[c.Star]->OnClick.Raise();
    EXPECT_TRUE(popup.ButtonYes->Interactable());
    EXPECT_EQ(popup.NumberOfStars(), c.Star + 1);
    popup.ButtonYes->OnClick.Raise();
    EXPECT_EQ(Answers(), std::vector<std::string>{c.Reported});
    EXPECT_EQ(engine::Application::OpenedUrls().size(), c.Store ? 1u : 0u);
    EXPECT_EQ(StoreLinkLogged(), c.Store);
    EXPECT_FALSE(popup.IsShown());
    Relaunch();
  }
}

TEST_F(RateUsTest, StarsLitByDefaultLetYesOpenTheStoreAtOnce) {
  RateUsPopUp& popup = MakePopup(true);
  ASSERT_TRUE(Completed(popup, 6));
  EXPECT_TRUE(popup.ButtonYes->Interactable());
  popup.ButtonYes->OnClick.Raise();
  EXPECT_EQ(Answers(), std::vector<std::string>{"5"});
  ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
  EXPECT_NE(engine::Application::OpenedUrls()[0].find("com.zandorgames.sawarena"), std::string::npos);
}

TEST_F(RateUsTest, AStorePageThatDidNotOpenIsNotReported) {
  // Replaces the opener from SetUp before the click. The store event must depend on the opener's
  // result, not merely on the attempt.
  engine::Application::SetUrlOpener([](const std::string&) { return false; });
  RateUsPopUp& popup = MakePopup(true);
  ASSERT_TRUE(Completed(popup, 6));
  popup.ButtonYes->OnClick.Raise();
  EXPECT_FALSE(StoreLinkLogged());
}

TEST_F(RateUsTest, NoLitStarNeverReadsAsFive) {
  RateUsPopUp& popup = MakePopup(true);
  // Stars showing neither picture, or no stars at all.
  for (auto& star : popup.Stars) star->SetSprite(nullptr);
  EXPECT_EQ(popup.NumberOfStars(), 0);
  EXPECT_FALSE(popup.IsFiveStars());
  // An empty row is the edge case: a test for "no unlit star" would hold with no stars at all and
  // send the player to the store.
  popup.Stars.clear();
  EXPECT_FALSE(popup.IsFiveStars());
  popup.ButtonYes->OnClick.Raise();
  EXPECT_TRUE(engine::Application::OpenedUrls().empty());
}

TEST_F(RateUsTest, TheHubAsksAtLevelCompletionAndLoadInTheConfiguredMode) {
  RateUsPopUp& popup = MakePopup();
  AnalyticsManager& hub = *AnalyticsManager::Instance();
  StorageManager::Instance()->SetCurrentLevel(6);
  // Loading level 6 in completion mode neither shows the popup nor uses the level up, so
  // completing it right after still works.
  hub.LevelLoaded();
  EXPECT_FALSE(popup.IsShown());
  hub.LevelCompleted();
  EXPECT_TRUE(popup.IsShown());
  popup.ButtonLater->OnClick.Raise();

  // Changing the mode on the live settings takes effect at the next request. Level 15 is used
  // because 6 has already been shown.
  GameSettings::Instance()->RateUs.RateUsPopupMode = ePopupMode::LevelLoad;
  StorageManager::Instance()->SetCurrentLevel(15);
  hub.LevelLoaded();
  EXPECT_TRUE(popup.IsShown());
}

}  // namespace
}  // namespace ZandorSDKSlim

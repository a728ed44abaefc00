/*
 * Checks the platform services through replaceable hooks: a URL opener, a haptics backend, a log
 * sink, a clock and a system description. A link is first judged and mapped by the URL rules, and
 * only an accepted one is recorded and handed to the opener. Haptic requests are recorded whether
 * or not they are played. These services keep static state that outlives a test, so each test that
 * installs a hook also removes it.
 */
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/haptics.h"
#include "engine/platform/url_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Opened is null for refused links and is read only when Allowed is true.
struct UrlCase {
  const char* Url;
  bool Allowed;
  const char* Opened;  // what the system receives when allowed
};

TEST(UrlRulesTest, OnlyWebAndCheckedStoreLinksOpen) {
  // Web links come back unchanged, including their letter case. A market link is rebuilt as an
  // https store address from its id alone, so the referrer is dropped. The id needs at least two
  // dot-separated parts, none empty or starting with a digit.
  const UrlCase k_Cases[] = {
      {"https://example.com/privacy", true, "https://example.com/privacy"},
      {"http://example.com", true, "http://example.com"},
      {"HTTPS://Example.com/a?b=c#d", true, "HTTPS://Example.com/a?b=c#d"},
      {"market://details?id=com.studio.game", true, "https://play.google.com/store/apps/details?id=com.studio.game"},
      {"market://details?id=com.studio.game&referrer=menu", true,
       "https://play.google.com/store/apps/details?id=com.studio.game"},
      {"market://details?id=com.studio_2.Game3", true,
       "https://play.google.com/store/apps/details?id=com.studio_2.Game3"},
      // Bad package identifiers.
      {"market://details?id=", false, nullptr},
      {"market://details?id=game", false, nullptr},
      {"market://details?id=com..game", false, nullptr},
      {"market://details?id=com.1game", false, nullptr},
      {"market://details?id=com.game.", false, nullptr},
      {"market://details?id=com.game;rm", false, nullptr},
      {"market://details?id=com.game%26x", false, nullptr},
      {"market://details?id=com.a&id=com.b", false, nullptr},
      {"market://search?q=saw", false, nullptr},
      // Schemes and shapes that never open.
      {"javascript:alert(1)", false, nullptr},
      {"file:///etc/passwd", false, nullptr},
      {"ftp://example.com", false, nullptr},
      {"intent://x#Intent;end", false, nullptr},
      {"https://", false, nullptr},
      {"https:///path", false, nullptr},
      {"https://exa mple.com", false, nullptr},
      {"https://example.com/\n", false, nullptr},
      {"example.com", false, nullptr},
      {"", false, nullptr},
  };
  for (const UrlCase& c : k_Cases) {
    SCOPED_TRACE(c.Url);
    UrlDecision decision = DecideUrl(c.Url);
    EXPECT_EQ(decision.Allowed, c.Allowed) << decision.Reason;
    // A refusal must carry a reason, since OpenURL gives its caller only false.
    if (c.Allowed) EXPECT_EQ(decision.Url, c.Opened);
    else EXPECT_FALSE(decision.Reason.empty());
  }
}

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::ClearOpenedUrls();
    // The sink captures this fixture, so TearDown must remove it before the fixture is destroyed.
    // Each line is copied because a string_view does not own its text.
    Log::SetSink([this](eLogLevel, std::string_view i_Line) { m_Lines.emplace_back(i_Line); });
  }
  void TearDown() override {
    // An opener set by a test can hold references to that test's locals, which are already gone
    // here, so it must be dropped before anything calls OpenURL again.
    Application::SetUrlOpener({});
    Application::ClearOpenedUrls();
    Log::SetSink({});
  }
  std::vector<std::string> m_Lines;
};

TEST_F(ApplicationTest, OpenUrlHandsTheMappedLinkToTheSystemAndRefusesTheRest) {
  std::vector<std::string> system;
  Application::SetUrlOpener([&](const std::string& i_Url) {
    system.push_back(i_Url);
    return true;
  });
  EXPECT_TRUE(Application::OpenURL("market://details?id=com.studio.game"));
  EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
  EXPECT_FALSE(Application::OpenURL("market://details?id=bad id"));
  EXPECT_EQ(system, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.studio.game"});
  // Refused links reach neither the opener nor the record. Each of the two refusals writes one log
  // line and the accepted link writes none, which gives the two lines expected below.
  EXPECT_EQ(Application::OpenedUrls(), system);
  ASSERT_EQ(m_Lines.size(), 2u);
  EXPECT_NE(m_Lines[0].find("OpenURL refused 'javascript:alert(1)'"), std::string::npos) << m_Lines[0];
}

// The record holds accepted links, not links that really opened: without an opener the link is
// still listed although the call returns false.
TEST_F(ApplicationTest, OpenUrlWithoutASystemHandlerRecordsAndReportsFalse) {
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://example.com"});
}

TEST(HapticsTest, EveryRequestIsRecordedAndOnlyRealPatternsReachTheDevice) {
  HapticsService::ClearRequests();
  std::vector<HapticPattern> rumbles;
  HapticsService::SetBackend([&](const HapticPattern& i_Pattern) {
    rumbles.push_back(i_Pattern);
    return true;
  });
  HapticsService::Play(eHapticType::HeavyImpact, false, true);
  HapticsService::Play(eHapticType::None);
  HapticsService::Play(eHapticType::Selection, true, false);
  // The backend writes to a local vector, so it must be removed before this test returns. Removing
  // it here also sets up the last request, which has nothing to play it.
  HapticsService::SetBackend({});
  HapticsService::Play(eHapticType::Success);  // no controller: recorded, not played

  const auto& requests = HapticsService::Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].Type, eHapticType::HeavyImpact);
  EXPECT_TRUE(requests[0].Played);
  EXPECT_FALSE(requests[1].Played);
  EXPECT_TRUE(requests[2].DefaultToRegularVibrate);
  EXPECT_FALSE(requests[2].AllowVibrationOnLegacyDevices);
  EXPECT_FALSE(requests[3].Played);
  // Of four requests only HeavyImpact and Selection reached the backend: None has no pattern to
  // play, and Success came after the backend was removed.
  ASSERT_EQ(rumbles.size(), 2u);
  EXPECT_GT(rumbles[0].LowFrequency, rumbles[1].LowFrequency);  // heavy rumbles harder than a tick
  // Pins the numeric value, so adding or moving an enumerator ahead of None shows up here.
  EXPECT_EQ(static_cast<int>(eHapticType::None), 9);
  EXPECT_EQ(ToString(eHapticType::RigidImpact), "RigidImpact");
  HapticsService::ClearRequests();
}

TEST(HapticsTest, ALongSessionsRecordStaysBoundedAndKeepsTheLatest) {
  HapticsService::ClearRequests();
  // Only the last of the 10000 requests is Failure, so finding it at the back shows that older
  // entries are dropped, not new ones.
  for (int i = 0; i < 10000; ++i) HapticsService::Play(i == 9999 ? eHapticType::Failure : eHapticType::Selection);
  const auto& requests = HapticsService::Requests();
  EXPECT_LE(requests.size(), 4096u);
  EXPECT_GE(requests.size(), 3072u);
  EXPECT_EQ(requests.back().Type, eHapticType::Failure);
  HapticsService::ClearRequests();
}

TEST(DeviceTest, LocalDateTimeTicksCountFromYearOne) {
  EXPECT_EQ((LocalDateTime{1, 1, 1, 0, 0, 0, 0}).Ticks(), 0);
  LocalDateTime newYear{2024, 1, 1, 0, 0, 0, 0};
  // A tick is 100 ns. This date is 738885 days after 1 January of year 1, and a day has
  // 864000000000 ticks.
  EXPECT_EQ(newYear.Ticks(), 638396640000000000LL);
  LocalDateTime leap{2024, 2, 29, 23, 59, 58, 250};
  EXPECT_EQ(LocalDateTime::FromTicks(leap.Ticks()), leap);
  // From 23:59:58.250 on the leap day to the next midnight is 1.75 s; taking 1 March as two days
  // later would add 86400.
  EXPECT_DOUBLE_EQ((LocalDateTime{2024, 3, 1, 0, 0, 0, 0}).SecondsSince(leap), 1.75);
}

TEST(DeviceTest, ClockAndSystemDescriptionCanBeInjected) {
  EXPECT_FALSE(Device::OperatingSystem().empty());
  Device::SetOperatingSystemOverride("Android OS 8.0.0 / API-26 (OPR6/123)");
  EXPECT_EQ(Device::OperatingSystem(), "Android OS 8.0.0 / API-26 (OPR6/123)");
  // An empty override or clock returns to the real source. There is no fixture to do this, so it
  // happens inline, before later tests can see the injected values.
  Device::SetOperatingSystemOverride({});
  Device::SetClock([] { return LocalDateTime{2030, 6, 15, 12, 0, 0, 0}; });
  EXPECT_EQ(Device::LocalNow().Year, 2030);
  Device::SetClock({});
  EXPECT_GE(Device::LocalNow().Year, 2024);
  Application::SetDevelopmentBuild(true);
  EXPECT_TRUE(Application::IsDevelopmentBuild());
  Application::SetDevelopmentBuild(false);
  EXPECT_FALSE(Application::IsDevelopmentBuild());
}

}  // namespace
}  // namespace engine

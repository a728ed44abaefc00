// The cross-promotion window's launch and level rules, its slide, its store link and its clip,
// and the video ad fetched as base64.
#include "sdk/ads/cross_promo_vid.h"
#include "sdk/ads/video_ad_player.h"
#include "sdk/core/game_manager_base.h"
#include "sdk/core/storage_manager.h"
#include "tests/sdk/core/sdk_fixture.h"

#include "engine/core/base64.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/tween/tween.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

using namespace ZandorSDKSlim;
using ZandorSDKSlim::testing::ContentFolder;
using ZandorSDKSlim::testing::LogCapture;

engine::Button* NewButton(const char* i_Name, engine::Transform* i_Parent) {
  return engine::GameObject::CreateWith<engine::RectTransform>(i_Name, i_Parent)->AddComponent<engine::Button>();
}

// Plays the game's part by raising its static level events, and checks the window by whether its
// object is active.
class CrossPromoTest : public ZandorSDKSlim::testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::Application::ClearOpenedUrls();
    // The opener claims success without opening anything, so clicks start no browser and the
    // addresses can be read from OpenedUrls.
    engine::Application::SetUrlOpener([](const std::string&) { return true; });
  }
  // The opener and the list of addresses are static, so both are cleared for the tests that
  // follow.
  void TearDown() override {
    engine::Application::SetUrlOpener({});
    engine::Application::ClearOpenedUrls();
    SdkTest::TearDown();
  }

  // A launch: the storage manager counts it, then the window wakes and has its first frame.
  CrossPromoVid* Launch(bool i_WithContent = true) {
    Relaunch();
    // The storage manager has to come before the window, which decides from the launch count
    // whether to show.
    engine::GameObject::Create("Storage")->AddComponent<StorageManager>();
    engine::GameObject* window = engine::GameObject::CreateWith<engine::RectTransform>("CrossPromoWindow");
    // Inactive until its fields and content are set, since the window reads them when it wakes.
    window->SetActive(false);
    auto* promo = window->AddComponent<CrossPromoVid>();
    auto& rect = static_cast<engine::RectTransform&>(window->GetTransform());
    // Anchored to the left edge of its parent. The 232 set next is the resting place that the
    // slide test measures against.
    rect.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    rect.SetAnchoredPosition({232.f, -130.f});
    promo->m_Parent = &rect;
    promo->m_PlayBtn = NewButton("Play", &rect);
    promo->m_CloseBtn = NewButton("Close", &rect);
    engine::GameObject* video = engine::GameObject::CreateWith<engine::RectTransform>("Video", &rect);
    promo->m_VideoBtn = video->AddComponent<engine::Button>();
    promo->m_VideoPlayer = video->AddComponent<engine::VideoPlayer>();
    promo->m_Promotext = engine::GameObject::CreateWith<engine::RectTransform>("Text", &rect)->AddComponent<engine::Text>();
    // Without this step the lists of ads and texts stay empty, which is the nothing-to-promote
    // case.
    if (i_WithContent) {
      const auto config = AdsScreensConfig::LoadAsset(ContentFolder() / AdsScreensConfig::k_ResourcePath);
      promo->Apply(config->CrossPromo);
    }
    window->SetActive(true);
    World->Frames(1);
    return promo;
  }
  static void LevelLoaded() { GameManagerBase::OnLevelLoaded.Raise(); }
  static void LevelStarted() { GameManagerBase::OnLevelStarted.Raise(); }
  static void Won() { GameManagerBase::OnLevelCompleted.Raise(); }
  static void Lost() { GameManagerBase::OnLevelFailedNoContinue.Raise(); }
  // The window hides by turning off its own object. A level load brings it back all the same, so
  // its event subscriptions must last while it is inactive.
  static bool Shown(const CrossPromoVid* i_Promo) { return i_Promo->GetGameObject().ActiveSelf(); }
};

// On a first launch wins and losses are counted apart, and either reaching three shows the window
// at the next level load, not at the moment of the win or loss.
TEST_F(CrossPromoTest, FirstLaunchKeepsItAwayUntilThreeWinsOrThreeLosses) {
  CrossPromoVid* promo = Launch();
  EXPECT_FALSE(Shown(promo));
  for (int i = 0; i < 2; ++i) {
    LevelLoaded();
    LevelStarted();
    // Winning and losing the same level does not happen in play; it brings both counters to two at
    // once. Their sum is then four, so this also shows they are not added together.
    Won();
    Lost();
  }
  LevelLoaded();
  EXPECT_FALSE(Shown(promo)) << "two of each is not enough";
  LevelStarted();
  Lost();
  LevelLoaded();
  EXPECT_TRUE(Shown(promo)) << "the third loss";
  // Showing clears both counters, including the two wins that had no part in reaching the limit.
  EXPECT_EQ(promo->GameOverCounter(), 0);
  EXPECT_EQ(promo->GameWonCounter(), 0);
  LevelStarted();
  EXPECT_FALSE(Shown(promo)) << "hidden while a level is played";
  LevelLoaded();
  EXPECT_FALSE(Shown(promo)) << "the counts started again from the show";
}

TEST_F(CrossPromoTest, LaterLaunchesShowItAtEveryLoadUntilClosedThenAfterThreeMore) {
  // A stored count of 1 becomes 2 when Launch creates the storage manager, which makes this a
  // later launch.
  Store.SetInt("GameLaunchCount", 1);
  CrossPromoVid* promo = Launch();
  EXPECT_TRUE(Shown(promo)) << "the second launch shows it at once";
  for (int i = 0; i < 3; ++i) {
    LevelStarted();
    EXPECT_FALSE(Shown(promo));
    Won();
    LevelLoaded();
    EXPECT_TRUE(Shown(promo));
  }
  promo->m_CloseBtn->OnClick.Raise();
  EXPECT_FALSE(Shown(promo));
  // Closing by hand is what starts the counting. The three wins before it must not count: with
  // them, the next win would already bring the window back.
  EXPECT_TRUE(promo->CountersStarted());
  for (int i = 0; i < 2; ++i) {
    Won();
    LevelLoaded();
  }
  EXPECT_FALSE(Shown(promo));
  Won();
  LevelLoaded();
  EXPECT_TRUE(Shown(promo)) << "three more wins after the close";
}

// Built by hand because the flag has to be set before the window wakes, and Launch returns after
// that. The buttons, player and text are left unset, so showing has to work without them.
TEST_F(CrossPromoTest, ShowOnFirstLaunchShowsItAtTheFirstFrame) {
  Relaunch();
  engine::GameObject::Create("Storage")->AddComponent<StorageManager>();
  engine::GameObject* window = engine::GameObject::CreateWith<engine::RectTransform>("CrossPromoWindow");
  window->SetActive(false);
  auto* promo = window->AddComponent<CrossPromoVid>();
  promo->Apply(AdsScreensConfig::LoadAsset(ContentFolder() / AdsScreensConfig::k_ResourcePath)->CrossPromo);
  promo->ShowOnFirstLaunch = true;
  window->SetActive(true);
  World->Frames(1);
  EXPECT_TRUE(Shown(promo));
}

TEST_F(CrossPromoTest, ShowSlidesInOnceFromTheMirroredSide) {
  Store.SetInt("GameLaunchCount", 1);
  CrossPromoVid* promo = Launch();
  engine::RectTransform& rect = *promo->m_Parent;
  // Lets the slide started by the launch finish, so the window rests at its authored place before
  // Show is called again.
  World->Simulate(0.5f);
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 232.f);
  // Show moves the window to the mirrored x at once, before a frame runs, and slides from there:
  // -232 to 232.
  promo->Show();
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, -232.f);
  World->Simulate(0.1f);
  const float midway = rect.AnchoredPosition().x;
  EXPECT_GT(midway, -232.f);
  EXPECT_LT(midway, 232.f);
  promo->Show();  // a slide is running: not started over
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, midway);
  engine::Time::SetTimeScale(0.f);  // the slide runs on unscaled time
  // With the 0.1 s already run this makes 0.4 s in all, enough for the slide to end although
  // scaled time stands still.
  World->Simulate(0.3f);
  engine::Time::SetTimeScale(1.f);
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 232.f);
}

// Covers the content of a shown window, then its link: one page per click, still one after being
// shown again, and none for an id that is not a package name.
TEST_F(CrossPromoTest, PlayAndTheVideoOpenTheStorePageThroughTheLinkRules) {
  Store.SetInt("GameLaunchCount", 1);
  CrossPromoVid* promo = Launch();
  ASSERT_NE(promo->CurrentAd(), nullptr);
  // Copied, because the ids in the list are overwritten later in the test.
  const std::string id = promo->CurrentAd()->AndroidAppID;
  EXPECT_FALSE(promo->m_Promotext->GetText().empty());
  EXPECT_EQ(promo->m_VideoPlayer->Clip().Path, promo->CurrentAd()->VideoClip.Path);
  EXPECT_TRUE(promo->m_VideoPlayer->IsPlaying());

  promo->m_PlayBtn->OnClick.Raise();
  promo->m_VideoBtn->OnClick.Raise();
  // Stops the test on a wrong count, since the next line reads the first entry.
  ASSERT_EQ(engine::Application::OpenedUrls().size(), 2u) << "one click, one page: listeners are not doubled";
  EXPECT_NE(engine::Application::OpenedUrls()[0].find(id), std::string::npos) << engine::Application::OpenedUrls()[0];

  // Shown again: the buttons are bound afresh, not twice.
  promo->closeWindow();
  promo->Show();
  // Cleared after Show, so the count that follows is of this one click.
  engine::Application::ClearOpenedUrls();
  promo->m_PlayBtn->OnClick.Raise();
  EXPECT_EQ(engine::Application::OpenedUrls().size(), 1u);

  // A store id that is not a package name opens nothing.
  for (AdConfiguration& ad : promo->m_AdConfigs) ad.AndroidAppID = "evil.com/../x?y=1";
  // Every ad was given the bad id, so it does not matter which one the next show picks.
  promo->closeWindow();
  promo->Show();
  engine::Application::ClearOpenedUrls();
  LogCapture log;
  promo->m_PlayBtn->OnClick.Raise();
  EXPECT_TRUE(engine::Application::OpenedUrls().empty());
  EXPECT_TRUE(log.Contains("not a package name"));
}

// Three things try to show the window here: the launch, a level load and a direct call. None may
// succeed, and together they may log one line.
TEST_F(CrossPromoTest, NothingToPromoteKeepsTheWindowHiddenWithOneWarning) {
  Store.SetInt("GameLaunchCount", 1);
  LogCapture log;
  CrossPromoVid* promo = Launch(false);
  EXPECT_FALSE(Shown(promo));
  LevelLoaded();
  promo->Show();
  EXPECT_FALSE(Shown(promo));
  int warnings = 0;
  // Counts lines that name the class at whatever log level, so an extra message at another level
  // would also fail the test.
  for (const auto& [level, line] : log.Lines) warnings += line.find("CrossPromoVid") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1);
}

// ---- The video ad fetched as base64 ------------------------------------------------------------

class VideoAdTest : public ZandorSDKSlim::testing::SdkTest {
 protected:
  // Gives each test an empty folder of its own, so a clip written by an earlier run cannot be
  // taken for the result of this one.
  void SetUp() override {
    SdkTest::SetUp();
    Data = std::filesystem::temp_directory_path() / ("sa_video_ad_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Data);
    std::filesystem::create_directories(Data);
    VideoAdPlayer::SetDataFolder(Data);
  }
  void TearDown() override {
    // The data folder is static, so the override is removed for later tests.
    VideoAdPlayer::SetDataFolder({});
    SdkTest::TearDown();
  }
  // Makes the player with its video frame as a hidden first child, as the scene has it. The
  // address is set before activation, which is when the request starts.
  VideoAdPlayer* Make(const std::string& i_Url) {
    engine::GameObject* object = engine::GameObject::Create("VideoAd");
    object->SetActive(false);
    auto* ad = object->AddComponent<VideoAdPlayer>();
    engine::GameObject* frame = engine::GameObject::Create("Frame", &object->GetTransform());
    frame->SetActive(false);
    Player = frame->AddComponent<engine::VideoPlayer>();
    // Nothing is drawn in a test, so culling is turned off to let the clip's frames advance.
    Player->CullWhenNothingIsDrawn = false;
    ad->VideoAdUrlBase64 = i_Url;
    object->SetActive(true);
    return ad;
  }
  // Frames until the worker's answer has come back (a few at most).
  void WaitFor(const VideoAdPlayer* i_Ad) {
    // Bounded at 500 rounds of at least 2 ms, about a second, so a request that never ends fails
    // the test instead of hanging it.
    for (int i = 0; i < 500 && !i_Ad->IsRequestDone(); ++i) {
      World->Frames(1);
      // The worker runs in real time, which simulated frames do not advance, so the thread really
      // sleeps to let it get on.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Two more frames let the finished result be acted on, such as starting the clip.
    World->Frames(2);
  }
  // Opened as binary so that the bytes reach the disk unchanged on every platform.
  std::filesystem::path WriteText(const std::string& i_Name, const std::string& i_Text) {
    const std::filesystem::path path = Data / i_Name;
    std::ofstream(path, std::ios::binary) << i_Text;
    return path;
  }

  std::filesystem::path Data;
  // Set by Make and replaced at each call, so it refers to the most recently made ad.
  engine::VideoPlayer* Player = nullptr;
};

// Follows the good path from the base64 text to a playing clip, comparing the written file with
// the original byte for byte.
TEST_F(VideoAdTest, ShippedBase64ClipIsWrittenToTheDataFolderAndPlays) {
  VideoAdPlayer* ad = Make("file://" + (ContentFolder() / "ads" / "VideoAd.b64").string());
  WaitFor(ad);
  ASSERT_TRUE(ad->IsRequestDone());
  EXPECT_FALSE(ad->HasError()) << ad->Error();
  const std::filesystem::path written = Data / VideoAdPlayer::k_AdName;
  ASSERT_TRUE(std::filesystem::is_regular_file(written));
  std::ifstream clip(ContentFolder() / "ads" / "promo_arena.mp4", std::ios::binary);
  std::ifstream out(written, std::ios::binary);
  // Both ends are given, so files of different length compare as unequal, and a truncated clip is
  // caught.
  EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(clip), {}, std::istreambuf_iterator<char>(out), {}))
      << "the decoded bytes are the clip the text was made from";
  EXPECT_TRUE(Player->GetGameObject().ActiveSelf()) << "the first child shows when it plays";
  EXPECT_TRUE(Player->IsPlaying());
  // Playing could be claimed while stuck on one picture, so the frame count has to grow over half
  // a second.
  const uint64_t frames = Player->FramesShown();
  World->Simulate(0.5f);
  EXPECT_GT(Player->FramesShown(), frames);
}

// Fails the request at a different stage in each case: decoding, reading the file, opening the
// clip, and having an address at all.
TEST_F(VideoAdTest, BadBodiesAndMissingFilesAreLoggedOnceAndPlayNothing) {
  struct Case {
    const char* Name;
    std::string Url;
    // Text that the one warning has to contain, so that the cause can be told from the log.
    const char* Message;
  };
  const std::string notBase64 = "file://" + WriteText("page.b64", "<html>Not found</html>").string();
  const std::string notVideo =
      "file://" + WriteText("text.b64", engine::EncodeBase64(std::vector<uint8_t>(300, 'x'))).string();
  // The third body is valid base64 of 300 plain letters. It decodes without complaint and fails
  // later in the player, which is why its message names the written file and not the source.
  const Case cases[] = {{"not base64", notBase64, "not base64"},
                        {"missing", "file://" + (Data / "none.b64").string(), "none.b64"},
                        {"not a video", notVideo, "VideoAd.mp4"},
                        {"no address", "", "no address"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from a fresh world with its own log, so warnings of one are not counted in
    // the next.
    Relaunch();
    LogCapture log;
    VideoAdPlayer* ad = Make(c.Url);
    WaitFor(ad);
    // Extra frames after the failure would reveal a warning repeated every frame.
    World->Frames(5);
    EXPECT_FALSE(Player->IsPlaying());
    EXPECT_FALSE(Player->GetGameObject().ActiveSelf()) << "the still picture stays";
    int warnings = 0;
    for (const auto& [level, line] : log.Lines) warnings += level == engine::eLogLevel::Warning ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    // The failure text guards against an empty log, where reading the first line would be
    // undefined.
    EXPECT_TRUE(log.Contains(c.Message)) << (log.Lines.empty() ? "" : log.Lines.front().second);
  }
}

}  // namespace

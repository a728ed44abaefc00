// The sound manager between the game and the audio service: stored mute states, refused
// effects, and its game-reset hook.
#include "sdk/ui/sound_manager.h"

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_synth.h"
#include "engine/core/game_object.h"
#include "sdk/core/game_manager_base.h"
#include "tests/sdk/core/sdk_fixture.h"

#include <functional>
#include <string>

namespace ZandorSDKSlim {
namespace {

using engine::eAudioChannel;

// Counts calls of the reset hook, so a test can tell one call from none or from a doubled
// subscription.
class CountingSoundManager : public SoundManager {
 public:
  int Resets = 0;
  void OnGameReset() override { ++Resets; }
};

class SoundManagerTest : public testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    Audio().Init(true);
    // The clip is synthesized in memory, so no sound file is needed. Its registered name, "Tone",
    // is the one the effect test plays.
    engine::synth::Track track(0.1f, false);
    engine::synth::Note(track, 0.0f, 0.08f, 440.0f, engine::synth::NoteShape{});
    Audio().RegisterClip(engine::synth::Finish("Tone", std::move(track.Data()), 0.5f, false));
  }
  void TearDown() override {
    // The audio service is a single shared instance, so mutes and recorded requests are cleared
    // before it shuts down and cannot reach the next test.
    for (eAudioChannel channel : k_Channels) Audio().SetMuted(channel, false);
    Audio().ClearRequests();
    Audio().Shutdown();
    SdkTest::TearDown();
  }
  static engine::AudioService& Audio() { return engine::AudioService::Instance(); }

  // The scene's sound manager, wired to the three channels before it wakes.
  CountingSoundManager& Launch() {
    engine::GameObject* object = engine::GameObject::Create("SoundManager");
    // Inactive until the three channels are assigned, so that waking finds them set and can apply
    // the stored mutes to the right ones.
    object->SetActive(false);
    auto* sound = object->AddComponent<CountingSoundManager>();
    sound->MusicSource = eAudioChannel::Music;
    sound->SFXGameAudioSource = eAudioChannel::GameEffects;
    sound->SFXUIAudioSource = eAudioChannel::InterfaceEffects;
    object->SetActive(true);
    return *sound;
  }

  static constexpr eAudioChannel k_Channels[] = {eAudioChannel::Music, eAudioChannel::GameEffects,
                                                 eAudioChannel::InterfaceEffects};
};

TEST_F(SoundManagerTest, MuteStatesAreStoredAndComeBackAtTheNextLaunch) {
  struct Case {
    const char* Name;
    std::function<void(SoundManager&)> Mute;
    bool Music, Effects;  // muted afterwards
  };
  // The last case reaches "muted" by toggling once, which works only from an unmuted start.
  const Case cases[] = {{"music", [](SoundManager& s) { s.SetMusicMute(true); }, true, false},
                        {"effects", [](SoundManager& s) { s.SetSFXMute(true); }, false, true},
                        {"both, by toggles", [](SoundManager& s) { s.ToggleMusicMute(); s.ToggleSFXMute(); }, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Without this, the mutes stored by the case before would come back, and the toggles would
    // open the channels instead of closing them.
    Store.DeleteAll();
    Relaunch();
    c.Mute(Launch());
    // A new launch: the audio service starts with every channel open.
    Relaunch();
    // Opens the channels by hand, so a mute seen after the second launch must have come from the
    // store and not from the first launch's leftovers.
    for (eAudioChannel channel : k_Channels) Audio().SetMuted(channel, false);
    SoundManager& sound = Launch();
    EXPECT_EQ(sound.IsMusicMuted(), c.Music);
    EXPECT_EQ(sound.IsSFXMuted(), c.Effects);
    EXPECT_EQ(Audio().IsMuted(eAudioChannel::Music), c.Music);
    EXPECT_EQ(Audio().IsMuted(eAudioChannel::GameEffects), c.Effects);
    // One effects mute covers two channels, the game's and the interface's, so both are checked
    // against the same value.
    EXPECT_EQ(Audio().IsMuted(eAudioChannel::InterfaceEffects), c.Effects);
  }
}

TEST_F(SoundManagerTest, AnEffectAtAScaleOfZeroOrBelowIsRefusedBeforeTheService) {
  SoundManager& sound = Launch();
  struct Case {
    float Scale;
    bool Requested;
  };
  for (const Case c : {Case{1.0f, true}, Case{0.25f, true}, Case{0.0f, false}, Case{-0.5f, false}}) {
    SCOPED_TRACE(c.Scale);
    // Starts each case with an empty list, so the size below counts this one call.
    Audio().ClearRequests();
    sound.PlaySFX("Tone", c.Scale);
    // An assertion, not an expectation, because back() below must not run on an empty list. A
    // scale of 0.25 leaves one request with volume 0.25; 0 and -0.5 leave none.
    ASSERT_EQ(Audio().Requests().size(), c.Requested ? 1u : 0u);
    if (c.Requested) {
      EXPECT_TRUE(Audio().Requests().back().Played);
      EXPECT_EQ(Audio().Requests().back().Channel, eAudioChannel::GameEffects);
      EXPECT_FLOAT_EQ(Audio().Requests().back().Volume, c.Scale);
    }
  }
}

TEST_F(SoundManagerTest, AGameResetReachesTheHookOnlyWhileEnabled) {
  CountingSoundManager& sound = Launch();
  // The events are static and raised by hand, so the test needs no running game manager.
  GameManagerBase::OnGameReset.Raise();
  EXPECT_EQ(sound.Resets, 1);
  GameManagerBase::OnLevelReset.Raise();
  EXPECT_EQ(sound.Resets, 1) << "a level reset is not a game reset";
  // Deactivating must drop the subscription, or the next raise would count 2. After reactivation
  // one raise may add just one: a total of 3 would mean the hook was subscribed twice.
  sound.GetGameObject().SetActive(false);
  GameManagerBase::OnGameReset.Raise();
  EXPECT_EQ(sound.Resets, 1);
  sound.GetGameObject().SetActive(true);
  GameManagerBase::OnGameReset.Raise();
  EXPECT_EQ(sound.Resets, 2) << "subscribed again, once";
}

}  // namespace
}  // namespace ZandorSDKSlim

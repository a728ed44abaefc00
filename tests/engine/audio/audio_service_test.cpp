/*
 * Checks which backend the audio service picks and which requests it plays, by reading the
 * service's own request log instead of listening. The fixture's tests run twice, once headless and
 * once with a mixer on a dummy device, and expect the same log from both. SetUp registers
 * synthesised clips and then calls Init; a test makes a request and looks at the newest entry. A
 * last test, outside the fixture, covers two services that compete for one device.
 */
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_synth.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

using eKind = AudioRequest::eKind;

// A short tone (or a loop) under i_Name: the service knows no sound of its own.
AudioClip Tone(std::string i_Name, bool i_Loops = false) {
  // A loop lasts 1 second and a one-shot 0.1 seconds, which keeps the fixture cheap to set up for
  // each test.
  synth::Track track(i_Loops ? 1.0f : 0.1f, i_Loops);
  synth::Note(track, 0.0f, 0.08f, synth::MidiToHz(72), synth::NoteShape{});
  // The samples are moved out of the track, so it can't be used after this.
  return synth::Finish(std::move(i_Name), std::move(track.Data()), 0.5f, i_Loops);
}

// The bool parameter is the headless flag handed to Init.
class AudioServiceTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The final 0 keeps a value that is already set, so a driver chosen in the environment wins
    // over the dummy one.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a device that opens anywhere, heard nowhere
    // Registered before Init: the device that Init opens takes them too.
    for (const char* name : {"Hit", "Click", "Coin"}) Audio.RegisterClip(Tone(name));
    Audio.RegisterClip(Tone("Music", true));
    Backend = Audio.Init(GetParam());
  }
  // Needs at least one request, since back() on an empty log is undefined. It refers into the log,
  // so read it before the next request is made.
  const AudioRequest& Last() const { return Audio.Requests().back(); }
  AudioService Audio;
  eAudioBackend Backend = eAudioBackend::None;
};

// Played is true on the silent backend too: it says that the service accepted the request, not
// that anything was heard.
TEST_P(AudioServiceTest, BackendIsSilentWhenHeadlessAndTheMixerOtherwise) {
  EXPECT_EQ(Backend, GetParam() ? eAudioBackend::Silent : eAudioBackend::Mixer);
  ASSERT_NE(Audio.FindClip("Coin"), nullptr) << "clips registered before Init are kept";
  Audio.PlayOneShot("Coin");
  EXPECT_TRUE(Last().Played);
}

TEST_P(AudioServiceTest, EachChannelMutesOnItsOwn) {
  for (eAudioChannel c : {eAudioChannel::Music, eAudioChannel::GameEffects, eAudioChannel::InterfaceEffects})
    EXPECT_FALSE(Audio.IsMuted(c));
  Audio.SetMuted(eAudioChannel::GameEffects, true);
  EXPECT_TRUE(Audio.IsMuted(eAudioChannel::GameEffects));
  EXPECT_FALSE(Audio.IsMuted(eAudioChannel::InterfaceEffects));
  EXPECT_FALSE(Audio.IsMuted(eAudioChannel::Music));
  // One channel is muted and the other unmuted in turn, which would expose a flag shared between
  // them.
  Audio.SetMuted(eAudioChannel::Music, true);
  Audio.SetMuted(eAudioChannel::GameEffects, false);
  EXPECT_TRUE(Audio.IsMuted(eAudioChannel::Music));
  EXPECT_FALSE(Audio.IsMuted(eAudioChannel::GameEffects));
}

TEST_P(AudioServiceTest, OneShotsPlayOnlyUnmutedKnownAndAudible) {
  Audio.PlayOneShot("Hit", eAudioChannel::GameEffects, 0.5f);
  EXPECT_TRUE(Last().Played);
  EXPECT_EQ(Last().Kind, eKind::OneShot);
  EXPECT_FLOAT_EQ(Last().Volume, 0.5f);

  Audio.SetMuted(eAudioChannel::InterfaceEffects, true);
  Audio.PlayOneShot("Click", eAudioChannel::InterfaceEffects);
  EXPECT_FALSE(Last().Played) << "muted channel";
  Audio.PlayOneShot("Click", eAudioChannel::GameEffects);
  EXPECT_TRUE(Last().Played) << "the other effects channel is not muted";
  Audio.SetMuted(eAudioChannel::InterfaceEffects, false);
  Audio.PlayOneShot("Click", eAudioChannel::InterfaceEffects);
  EXPECT_TRUE(Last().Played);

  // Zero and negative scales are turned down alike, and still logged.
  Audio.PlayOneShot("Coin", eAudioChannel::GameEffects, 0.0f);
  EXPECT_FALSE(Last().Played) << "a volume scale of 0 plays nothing";
  Audio.PlayOneShot("Coin", eAudioChannel::GameEffects, -1.0f);
  EXPECT_FALSE(Last().Played);
  Audio.PlayOneShot("NoSuchClip");
  EXPECT_FALSE(Last().Played);
  // One Hit, three Click, two Coin and one unknown name make 7.
  EXPECT_EQ(Audio.Requests().size(), 7u) << "every request is recorded, played or not";

  AudioClip own = Tone("Click");
  // "Click" is already registered, so a new name is needed to show that playing a clip object also
  // makes it known to FindClip.
  own.Name = "OwnClick";
  Audio.PlayOneShot(own, eAudioChannel::InterfaceEffects, 1.0f);
  EXPECT_TRUE(Last().Played);
  EXPECT_NE(Audio.FindClip("OwnClick"), nullptr);
}

// Muting treats music differently from one-shots: a muted one-shot isn't played, while muted music
// runs on and can be unmuted without another PlayMusic.
TEST_P(AudioServiceTest, MutedMusicKeepsPlayingSilentlyAndStops) {
  Audio.SetMuted(eAudioChannel::Music, true);
  Audio.PlayMusic("Music");
  EXPECT_TRUE(Last().Played);
  EXPECT_TRUE(Last().Loop);
  EXPECT_TRUE(Audio.IsMusicPlaying());
  EXPECT_EQ(Audio.CurrentMusic(), "Music");
  Audio.SetMuted(eAudioChannel::Music, false);
  EXPECT_TRUE(Audio.IsMusicPlaying());
  Audio.StopMusic();
  // Stopping is logged as a request of its own kind.
  EXPECT_EQ(Last().Kind, eKind::StopMusic);
  EXPECT_FALSE(Audio.IsMusicPlaying());
  Audio.PlayMusic("NoSuchMusic");
  EXPECT_FALSE(Last().Played);
  EXPECT_FALSE(Audio.IsMusicPlaying());
}

// A one-shot asked for during a pause is refused, so the test has to ask again after resuming.
TEST_P(AudioServiceTest, APauseHoldsTheMusicAndDropsOneShotsUntilResumed) {
  Audio.PlayMusic("Music");
  Audio.SetPaused(true);
  EXPECT_TRUE(Audio.IsPaused());
  EXPECT_TRUE(Audio.IsMusicPlaying()) << "held where it is, not stopped";
  Audio.PlayOneShot("Hit", eAudioChannel::GameEffects, 1.0f);
  EXPECT_FALSE(Last().Played);
  Audio.SetPaused(false);
  Audio.PlayOneShot("Hit", eAudioChannel::GameEffects, 1.0f);
  EXPECT_TRUE(Last().Played);
  EXPECT_TRUE(Audio.IsMusicPlaying());
}

TEST_P(AudioServiceTest, TheRequestLogKeepsTheLatest) {
  // Goes ten past the limit, so the log has to discard entries to stay at its fixed size.
  for (size_t i = 0; i < AudioService::k_RequestLogLimit + 10; ++i)
    Audio.PlayOneShot("Click", eAudioChannel::InterfaceEffects, 0.25f);
  EXPECT_EQ(Audio.Requests().size(), AudioService::k_RequestLogLimit);
  Audio.ClearRequests();
  EXPECT_TRUE(Audio.Requests().empty());
}

// The name generator turns the flag into a readable test suffix: true gives Silent and false gives
// Mixer.
INSTANTIATE_TEST_SUITE_P(Backends, AudioServiceTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i_Info) {
                           return i_Info.param ? "Silent" : "Mixer";
                         });

// Here the first service holds the device, so the second gets the silent backend and still accepts
// requests. Shutdown releases the device, and a repeated Init on the second then moves it to the
// mixer.
TEST(AudioService, ASecondDeviceUserFallsBackToSilence) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  AudioService first;
  AudioService second;
  second.RegisterClip(Tone("Coin"));
  ASSERT_EQ(first.Init(false), eAudioBackend::Mixer);
  EXPECT_EQ(second.Init(false), eAudioBackend::Silent);
  second.PlayOneShot("Coin");
  EXPECT_TRUE(second.Requests().back().Played);
  first.Shutdown();
  EXPECT_EQ(second.Init(false), eAudioBackend::Mixer) << "the device is free again";
}

}  // namespace

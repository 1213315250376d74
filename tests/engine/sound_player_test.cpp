// Sound players and groups over the headless kit: fades on a manual clock (also across the clock's 31-bit
// wrap), fade levels, play states, groups, null players, the loaders and the shutdown order.
#include "engine/sound_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/graphic_cache.h"
#include "engine/scene_frame.h"
#include "kit/dx_graphics.h"
#include "kit/testing/handles.h"
#include "records/shared_sounds.h"
#include "support/sound_fixtures.h"
#include "kit/testing/audio.h"
#include "kit/testing/clock.h"

namespace {

using SoundPlayer::CSoundPlayer;
using SoundPlayer::ISound;

// Starting 1,500 ms before this point makes every fade case, whose steps run to 4,000 ms, cross
// the wrap, so its levels must match those of the run started at 5,000 ms.
constexpr int64_t kWrapMs = int64_t(1) << 31;

// Each test starts with no game sounds, sound on, synchronous loading and a manual clock, and gets
// two scratch WAV files; players passed to Own are released in TearDown.
class SoundPlayers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears players and groups that an earlier test left in the globals.
    ReleaseGameSounds();
    // The loads below need sound on; the null-player test turns it off itself to get null players.
    g_SoundEnabled = 1;
    DxSetAsyncLoad(0);
    kit::testing::UseManualClock(StartUs(1'000'000), 0);
    // 16,384 of a 16-bit full scale of 32,768 is 0.5, the constant that HeardVolume divides by.
    half_ = dir_.Write("half.wav", soundtest::ConstantWav(48000, 16384));
    std::vector<int> ramp;
    // Sample i holds the value i, so a heard sample gives the play position: the pause test
    // expects 999, then 1000, then 0 after a restart.
    for (int i = 0; i < 4000; ++i) ramp.push_back(i);
    ramp_ = dir_.Write("ramp.wav", soundtest::Wav(1, 48000, 16, ramp));
  }
  void TearDown() override {
    // Owned players go first, before ReleaseGameSounds frees the groups they may belong to.
    for (ISound* s : owned_) s->Release();
    ReleaseGameSounds();
    g_SoundEnabled = 0;
    DxSetAsyncLoad(0);
    kit::testing::StopLoadWorkers();
    kit::testing::UseRealClock();
  }
  // Milliseconds to the microseconds the manual clock takes: 5,000 ms becomes 5,000,000 µs.
  static int64_t StartUs(int64_t ms) { return ms * 1000; }
  // A test that releases an owned player itself must also erase it from owned_, as the group test
  // does, or TearDown releases it twice.
  CSoundPlayer* Own(CSoundPlayer* p) {
    owned_.push_back(p);
    return p;
  }
  CSoundPlayer* LoadHalf() { return Own(LoadSound(half_, nullptr, false)); }
  // The kit volume the mix is heard at, read back through the gain curve from a 0.5 constant sound.
  static int HeardVolume() {
    // Dividing the last of 512 pulled samples by 0.5 gives the gain, and squaring it times 255
    // reverses the curve: full gain reads 255, and a level of 0.5 must read int(127.5) = 127.
    float s = kit::testing::PullAudio(512).back() / 0.5f;
    return int(std::lround(s * s * 255));
  }

  soundtest::ScratchDir dir_;
  std::u16string half_, ramp_;
  std::vector<ISound*> owned_;
};

// One fade timeline: an operation at time 0, then the level and kit volume at later times.
struct FadeCase {
  const char* name;
  float startTarget;  // the fade target before the operation
  void (*start)(CSoundPlayer&);
  // Times are milliseconds after the operation, in rising order.
  struct Step { int ms; float level; bool running; } steps[5];
};

// In the FadeTo case the level holds at 1.0 through the 1 s delay, is halfway at 2,000 ms (1.0 to
// 0.5 gives 0.75) and ends at 3,000 ms; a 0 s FadeInPlay is at 1.0 at once with no fade running.
const FadeCase kFades[] = {
    {"FadeInLoop 2 s from 0", 0.0f, [](CSoundPlayer& p) { p.FadeInLoop(2.0f); },
     {{0, 0.0f, true}, {500, 0.25f, true}, {1000, 0.5f, true}, {2000, 1.0f, false}, {3000, 1.0f, false}}},
    {"FadeTo delay 1 s, 2 s, to 0.5", 1.0f, [](CSoundPlayer& p) { p.PlayLoop(); p.FadeTo(1.0f, 2.0f, 0.5f); },
     {{0, 1.0f, true}, {999, 1.0f, true}, {2000, 0.75f, true}, {3000, 0.5f, false}, {4000, 0.5f, false}}},
    {"FadeInPlay 0 s", 0.0f, [](CSoundPlayer& p) { p.FadeInPlay(0.0f); },
     {{0, 1.0f, false}, {1, 1.0f, false}, {2, 1.0f, false}, {3, 1.0f, false}, {4, 1.0f, false}}},
};

TEST_F(SoundPlayers, FadesFollowTheClockAlsoAcrossItsWrap) {
  for (int64_t startMs : {int64_t(5'000), kWrapMs - 1'500}) {
    for (const FadeCase& c : kFades) {
      SCOPED_TRACE(std::string(c.name) + (startMs > 5'000 ? " across the wrap" : ""));
      // Each case restarts the clock at startMs so it inherits no time from the cases before it.
      kit::testing::UseManualClock(StartUs(startMs), 0);
      CSoundPlayer* p = LoadHalf();
      // With no fade running, this sets the level the operation fades from.
      p->SetFadeLevel(c.startTarget);
      c.start(*p);
      int at = 0;
      for (const FadeCase::Step& s : c.steps) {
        // Advances by the gap to the next step: steps at 0, 500 and 1,000 ms advance 0, 500,000
        // and 500,000 µs.
        kit::testing::AdvanceClockUs(int64_t(s.ms - at) * 1000);
        at = s.ms;
        // Levels move only when the players are updated, so each step updates before checking.
        UpdateSoundPlayers();
        EXPECT_NEAR(p->FadeLevel(), s.level, 1e-4f) << "at " << s.ms << " ms";
        EXPECT_EQ(p->FadeRunning(), s.running) << "at " << s.ms << " ms";
        // The level times 255, truncated: 0.75 reads 191.
        EXPECT_EQ(HeardVolume(), int(s.level * 255.0f)) << "at " << s.ms << " ms";
      }
      // Stopped so it adds nothing to the mix the next case reads; it stays owned until TearDown.
      p->Stop();
    }
  }
}

TEST_F(SoundPlayers, FadeOutStopIsSilentAtOnceAndLaterFadesStartFromZero) {
  CSoundPlayer* p = LoadHalf();
  p->PlayLoop();
  p->FadeOutStop(2.0f);
  EXPECT_EQ(p->GetState(), 0);
  EXPECT_EQ(kit::testing::PullAudio(64).back(), 0.0f);
  p->FadeInLoop(1.0f);
  // The new fade starts from the 0 the fade-out left.
  EXPECT_EQ(p->FadeLevel(), 0.0f);
}

TEST_F(SoundPlayers, SetFadeLevelMovesTheLevelOnlyWithoutAFade) {
  CSoundPlayer* p = LoadHalf();
  p->PlayLoop();
  p->SetFadeLevel(0.3f);
  EXPECT_EQ(p->FadeLevel(), 0.3f);
  EXPECT_EQ(HeardVolume(), 255);  // heard at the next SetVolume or fade step
  p->SetVolume(1.0f);
  EXPECT_EQ(HeardVolume(), int(0.3f * 255.0f));

  p->FadeTo(0.0f, 2.0f, 1.0f);  // from 0.3 to 1
  kit::testing::AdvanceClockUs(1'000'000);
  UpdateSoundPlayers();
  p->SetFadeLevel(0.1f);  // only where the fade ends
  // Halfway through the 2 s fade from 0.3 to 1: 0.3 + 0.7 / 2 = 0.65, so the call left the current
  // level alone.
  EXPECT_NEAR(p->FadeLevel(), 0.65f, 1e-4f);
  kit::testing::AdvanceClockUs(1'000'000);
  UpdateSoundPlayers();
  // At 2 s the fade ends on the new target 0.1 instead of 1.
  EXPECT_NEAR(p->FadeLevel(), 0.1f, 1e-4f);
  EXPECT_FALSE(p->FadeRunning());
}

TEST_F(SoundPlayers, PauseResumeAndPlayFollowTheirStates) {
  CSoundPlayer* p = Own(LoadSound(ramp_, nullptr, false));
  // Scales one pulled float back to the ramp's 16-bit value, which is the index of the sample
  // heard.
  auto heardSample = [] { return int(std::lround(kit::testing::PullAudio(1)[0] * 32768)); };
  p->Pause();
  EXPECT_EQ(p->GetState(), 0);  // a stopped player does not pause
  p->Play();
  // After 999 pulled samples the next one heard is 999.
  kit::testing::PullAudio(999);
  p->Resume();  // playing: nothing happens
  EXPECT_EQ(p->GetState(), 1);
  EXPECT_EQ(heardSample(), 999);
  p->Pause();
  EXPECT_EQ(p->GetState(), 2);
  // While paused the mix is silent and these 100 samples do not move the position, so Resume hears
  // 1000.
  EXPECT_EQ(kit::testing::PullAudio(100).back(), 0.0f);
  p->Resume();  // continues where it stopped
  EXPECT_EQ(p->GetState(), 1);
  EXPECT_EQ(heardSample(), 1000);
  p->Play();  // playing: restarts from the top
  EXPECT_EQ(heardSample(), 0);
  p->Stop();
  EXPECT_EQ(p->GetState(), 0);
  EXPECT_EQ(kit::testing::PullAudio(16).back(), 0.0f);
}

TEST_F(SoundPlayers, GroupForwardsAndItsVolumeReplacesEachMembersOwn) {
  CreateGameSoundGroups();
  CSoundPlayer* a = Own(LoadSound(half_, g_SeGroupe, false));
  CSoundPlayer* b = Own(LoadSound(half_, g_SeGroupe, false));
  a->SetVolume(0.2f);
  b->SetVolume(0.9f);
  EXPECT_EQ(g_SeGroupe->MemberCount(), 2u);
  g_SeGroupe->SetVolume(0.5f);
  // The group's 0.5 overwrote the members' own 0.2 and 0.9.
  EXPECT_EQ(a->Volume(), 0.5f);
  EXPECT_EQ(b->Volume(), 0.5f);
  g_SeGroupe->PlayLoop();
  EXPECT_EQ(a->GetState(), 1);
  EXPECT_EQ(b->GetState(), 1);
  EXPECT_EQ(g_SeGroupe->CheckLoad(), 1);  // a group never reports ready, only failure
  g_SeGroupe->Stop();
  EXPECT_EQ(a->GetState() + b->GetState(), 0);
  a->Release();
  // a was owned first, so erasing the first entry keeps TearDown from releasing it again.
  owned_.erase(owned_.begin());
  EXPECT_EQ(g_SeGroupe->MemberCount(), 1u);
}

TEST_F(SoundPlayers, NullPlayersAndGroupsIgnoreEveryCall) {
  // An empty path and a missing streamed file both give null players rather than nullptr.
  std::vector<CSoundPlayer*> nulls = {Own(LoadSound(u"", nullptr, false)),
                                      Own(LoadSound(u"no/such/file.wav", nullptr, true))};
  // With sound off even a readable file loads as a null player, and a new group is null too.
  g_SoundEnabled = 0;
  nulls.push_back(Own(LoadSound(half_, nullptr, false)));
  SoundPlayer::CPlayerGroupe* group = CreatePlayerGroupe();
  EXPECT_TRUE(group->IsNull());
  Tarvo::Resource::AsyncLoadResourceList list;
  nulls.push_back(Own(LoadSoundAsync(list, half_)));
  EXPECT_EQ(list.Size(), 0u);
  for (CSoundPlayer* p : nulls) {
    EXPECT_TRUE(p->IsNull());
    p->Play(); p->PlayLoop(); p->Pause(); p->Resume(); p->FadeInLoop(1); p->FadeInPlay(1); p->FadeOutStop(1);
    p->FadeTo(0, 1, 0.5f); p->SetVolume(0.5f); p->SetFadeLevel(0.2f); p->SetLoopStartSeconds(1.0);
    p->SetLoopStartSamples(10); p->Update(); p->Stop();
    EXPECT_EQ(p->GetState(), 0);
    EXPECT_EQ(p->CheckLoad(), -1);
    EXPECT_EQ(p->GetLengthSeconds(), 0.0);
    EXPECT_EQ(p->Volume(), 1.0f);
    EXPECT_EQ(p->FadeLevel(), 1.0f);
  }
  // Null players are never entered in the player list.
  EXPECT_TRUE(g_SoundPlayers.empty());
  group->SetVolume(0.5f);
  group->Play();
  // Not in owned_, so released here.
  group->Release();
}

TEST_F(SoundPlayers, CopyingAPlayerThrows) {
  for (CSoundPlayer* p : {LoadHalf(), Own(LoadSound(u"", nullptr, false))}) {
    try {
      p->Copy();
      ADD_FAILURE() << "Copy returned";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Copy not supported.");
    }
  }
}

TEST_F(SoundPlayers, PathsThatWouldBeCutAreRefused) {
  // 1,023 units that name the file, then one more: cut to fit, the path would name the file.
  const size_t slash = half_.rfind(u'/');
  std::u16string padded = half_.substr(0, slash);
  while (padded.size() + half_.size() - slash < 1023) padded += u'/';
  padded += half_.substr(slash);
  ASSERT_EQ(padded.size(), 1023u);
  EXPECT_FALSE(Own(LoadSound(padded, nullptr, false))->IsNull());
  // 1,024 units is refused instead of cut back to the 1,023 that would open.
  EXPECT_TRUE(Own(LoadSound(padded + u"x", nullptr, false))->IsNull());
  // A path cut at its embedded NUL would name half.wav, so it is refused as well.
  EXPECT_TRUE(Own(LoadSound(half_ + std::u16string(1, u'\0') + u"x", nullptr, false))->IsNull());
}

TEST_F(SoundPlayers, StreamedMusicReportsLengthAndLoopsFromItsLoopStart) {
  // 96,000 samples at 48,000 Hz make the 2.0 s length checked below.
  std::vector<float> pcm = soundtest::LoopPiece(0, 96000, 0);
  std::vector<uint8_t> ogg = kit::EncodeOggVorbis(pcm.data(), int64_t(pcm.size()), 1, 48000, 0.4f, {});
  CSoundPlayer* music = Own(LoadSound(dir_.Write("music.ogg", ogg), nullptr, true));
  ASSERT_FALSE(music->IsNull());
  EXPECT_DOUBLE_EQ(music->GetLengthSeconds(), 2.0);
  // 1.5 s is sample 72,000 at 48,000 Hz.
  music->SetLoopStartSeconds(1.5);
  music->PlayLoop();
  // Three seconds of mix; it is read with a stride of 2, one value per frame.
  std::vector<float> mix = kit::testing::PullAudio(96000 + 48000);
  EXPECT_EQ(music->GetState(), 1);
  // After the end the tone goes on from 1.5 s: the same samples as at 1.5 s the first time.
  for (int k = 0; k < 1000; ++k) ASSERT_NEAR(mix[2 * (96000 + k)], mix[2 * (72000 + k)], 1e-3f) << k;
}

TEST_F(SoundPlayers, AsyncLoadJoinsTheEffectGroupAndTheSceneList) {
  CreateGameSoundGroups();
  Tarvo::Resource::AsyncLoadResourceList list;
  CSoundPlayer* p = LoadSoundAsync(list, half_);
  LoadSoundAsync(list, u"no/such/effect.wav");
  EXPECT_EQ(DxGetAsyncLoad(), 1);  // left on
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.At(0).Sound, p);
  // The missing sound joins the effect group too, before loading has finished.
  EXPECT_EQ(g_SeGroupe->MemberCount(), 2u);
  kit::testing::FinishPendingLoads();
  ASSERT_TRUE(list.IsAllLoaded());
  EXPECT_TRUE(list.At(0).Success);
  EXPECT_FALSE(list.At(1).Success);
  p->PlayLoop();
  list.Finish();  // the list owns its sounds and deletes them
  EXPECT_EQ(g_SeGroupe->MemberCount(), 0u);
  EXPECT_TRUE(g_SoundPlayers.empty());
  EXPECT_EQ(kit::testing::PullAudio(64).back(), 0.0f);
}

TEST_F(SoundPlayers, ShutdownReleasesPlayersBeforeTheirGroups) {
  CreateGameSoundGroups();
  g_SeCursor = LoadSound(half_, g_SeGroupe, false);
  g_SeDecide = LoadSound(half_, g_SeGroupe, false);
  g_SeCursor->PlayLoop();
  ReleaseGameSounds();
  // g_SeCursor was still playing, yet the mix below is silent.
  EXPECT_EQ(g_SeCursor, nullptr);
  EXPECT_EQ(g_SeGroupe, nullptr);
  EXPECT_EQ(g_VoiceGroupe, nullptr);
  EXPECT_TRUE(g_SoundPlayers.empty());
  EXPECT_EQ(kit::testing::PullAudio(64).back(), 0.0f);
}

// A talk voice is owned by the talk layer, which may let it outlive the voice group.
TEST_F(SoundPlayers, PlayerReleasedAfterItsGroupLeavesNothingBehind) {
  CreateGameSoundGroups();
  // Not owned: the test releases it itself after the groups are gone.
  CSoundPlayer* voice = LoadSound(half_, g_VoiceGroupe, false);
  voice->Play();
  ReleaseGameSounds();
  voice->Stop();
  voice->Release();  // would write into the freed group without the group's unlinking
  EXPECT_TRUE(g_SoundPlayers.empty());
}

}  // namespace

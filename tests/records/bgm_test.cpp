// Music by id over real streamed players in the headless kit: the same-id rule, volumes and fade levels as
// the kit hears them, layer switches, the release of the layers and the loop start of the boss tracks.
#include "records/bgm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "kit/dx_graphics.h"
#include "kit/dx_sound.h"
#include "kit/ogg_encode.h"
#include "kit/testing/audio.h"
#include "kit/testing/clock.h"
#include "kit/testing/handles.h"
#include "records/save_data.h"

namespace {

using SoundPlayer::CSoundPlayer;

constexpr int kRate = 16000;

// A mono OGG of `seconds` of a quiet tone with a loud 5 ms tick starting at `tickSeconds` (none when < 0).
void WriteTrack(const std::filesystem::path& path, double seconds, double hz, double tickSeconds = -1) {
  std::vector<float> pcm(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = float(0.02 * std::sin(6.283185307179586 * hz * i / kRate));
  if (tickSeconds >= 0) {
    const size_t at = static_cast<size_t>(tickSeconds * kRate);
    for (size_t i = at; i < at + kRate / 200 && i < pcm.size(); ++i) pcm[i] = (i % 8 < 4) ? 0.9f : -0.9f;
  }
  std::filesystem::create_directories(path.parent_path());
  ASSERT_TRUE(kit::EncodeOggVorbisFile(path.string(), pcm.data(), int64_t(pcm.size()), 1, kRate, 0.1f, {}));
}

class Bgm : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetBgm();
    g_SoundEnabled = 1;
    g_GlobalSaveData = stGlobalSaveData{};
    g_GlobalSaveData.BgmVolume = 65;
    DxSetAsyncLoad(0);
    kit::testing::UseManualClock(1'000'000'000, 0);
    dir_ = std::filesystem::temp_directory_path() / ("quillmoor_bgm_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    for (const char* name : {"stage", "title", "stageselect", "summerstage01", "summerstage01_w"})
      WriteTrack(dir_ / "BGM" / (std::string(name) + ".ogg"), 0.5, 300 + 40 * name[1]);
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);  // the id table's paths are relative to the game folder
  }
  void TearDown() override {
    ResetBgm();
    std::filesystem::current_path(oldDir_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    g_SoundEnabled = 0;
    kit::testing::StopLoadWorkers();
    kit::testing::UseRealClock();
  }

  std::filesystem::path dir_, oldDir_;
};

int KitVolume(const CSoundPlayer* p) { return kit::testing::SoundVolume(p->Handle()); }

bool Plays(const CSoundPlayer* p) {
  return p && const_cast<CSoundPlayer*>(p)->GetState() == 1 && kit::testing::SoundPlaying(p->Handle()) == 1;
}

TEST_F(Bgm, RepeatedIdsKeepWhatPlays) {
  PlayBgm(20);
  ASSERT_EQ(g_BgmLayers.size(), 2u);
  const int title = g_BgmLayers[0]->Handle(), select = g_BgmLayers[1]->Handle();
  PlayBgm(20);
  ASSERT_EQ(g_BgmLayers.size(), 2u);
  EXPECT_EQ(g_BgmLayers[0]->Handle(), title);
  EXPECT_EQ(g_BgmLayers[1]->Handle(), select);
  EXPECT_TRUE(Plays(g_BgmLayers[0]) && Plays(g_BgmLayers[1]));
  EXPECT_EQ(g_BgmPlayer, nullptr);

  PlayBgm(1);
  EXPECT_TRUE(g_BgmLayers.empty());
  ASSERT_TRUE(Plays(g_BgmPlayer));
  const CSoundPlayer* stage = g_BgmPlayer;
  const int stageHandle = stage->Handle();
  kit::testing::PullAudio(2000);
  PlayBgm(1);
  EXPECT_EQ(g_BgmPlayer->Handle(), stageHandle);
  PlayBgm(3);  // another id naming the same file: a new player from the top
  ASSERT_TRUE(Plays(g_BgmPlayer));
  EXPECT_NE(g_BgmPlayer->Handle(), stageHandle);
  EXPECT_EQ(kit::testing::SoundPlaying(stageHandle), -1);  // the old one was released

  PlayBgm(0);
  EXPECT_EQ(g_BgmPlayer, nullptr);
  EXPECT_TRUE(g_BgmLayers.empty());
  EXPECT_EQ(g_CurrentBgmId, 0);
  PlayBgm(0);
  EXPECT_EQ(g_BgmPlayer, nullptr);
}

TEST_F(Bgm, TheSilentTrackBesideLayersRestartsOnlyWhenNoLayerPlays) {
  PlayBgm(12);
  ASSERT_NE(g_BgmPlayer, nullptr);
  EXPECT_TRUE(g_BgmPlayer->IsNull());
  ASSERT_EQ(g_BgmLayers.size(), 2u);
  const int first = g_BgmLayers[0]->Handle();
  PlayBgm(12);
  EXPECT_EQ(g_BgmLayers[0]->Handle(), first);
  StopBgmLayers();
  PlayBgm(12);
  ASSERT_EQ(g_BgmLayers.size(), 2u);
  EXPECT_NE(g_BgmLayers[0]->Handle(), first);
  EXPECT_TRUE(Plays(g_BgmLayers[0]));
}

TEST_F(Bgm, MissingTracksAndUnlistedIdsAreSilentButRecorded) {
  for (int id : {10, 9, 41, -3}) {
    SCOPED_TRACE(id);
    PlayBgm(id);
    EXPECT_EQ(g_CurrentBgmId, id);
    if (id == 10) {
      ASSERT_NE(g_BgmPlayer, nullptr);  // "BGM/water_stage01.ogg" is not there
      EXPECT_TRUE(g_BgmPlayer->IsNull());
    } else {
      EXPECT_EQ(g_BgmPlayer, nullptr);
    }
    EXPECT_TRUE(g_BgmLayers.empty());
  }
}

TEST_F(Bgm, NewMusicStartsAtTheMusicVolumeWithOnlyThePreferredLayerHeard) {
  const int k65 = int(0.65f * 255.0f);
  PlayBgm(1);
  EXPECT_FLOAT_EQ(g_BgmPlayer->Volume(), 0.65f);
  EXPECT_EQ(KitVolume(g_BgmPlayer), k65);

  // The layer index left at 1 by stage select while the title prefers 0: only layer 0 may be heard.
  for (int preferred : {0, 1}) {
    SCOPED_TRACE(preferred);
    PlayBgm(0);
    g_BgmLayerIndex = 1 - preferred;
    g_BgmPreferredLayer = preferred;
    PlayBgm(20);
    ASSERT_EQ(g_BgmLayers.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const CSoundPlayer* layer = g_BgmLayers[size_t(i)];
      EXPECT_FLOAT_EQ(layer->Volume(), 0.65f);
      EXPECT_EQ(layer->FadeLevel(), i == preferred ? 1.0f : 0.0f) << "layer " << i;
      EXPECT_EQ(KitVolume(layer), i == preferred ? k65 : 0) << "layer " << i;
    }
    EXPECT_EQ(g_BgmLayerIndex, preferred);
  }
}

TEST_F(Bgm, SwitchingPlayingLayersCrossFadesWithoutRestarting) {
  PlayBgm(20);
  const int title = g_BgmLayers[0]->Handle(), select = g_BgmLayers[1]->Handle();
  kit::testing::PullAudio(1000);
  SwitchBgmLayer(0.005f, 0.0f, 1);
  kit::testing::AdvanceClockUs(10'000);
  UpdateSoundPlayers();
  EXPECT_EQ(KitVolume(g_BgmLayers[0]), 0);
  EXPECT_EQ(KitVolume(g_BgmLayers[1]), int(0.65f * 255.0f));
  EXPECT_EQ(g_BgmLayers[0]->Handle(), title);
  EXPECT_EQ(g_BgmLayers[1]->Handle(), select);
  EXPECT_TRUE(Plays(g_BgmLayers[0]) && Plays(g_BgmLayers[1]));
  EXPECT_EQ(g_BgmLayerIndex, 1);

  SwitchBgmLayer(0.005f, 0.0f, 2);  // past the layers: nothing
  EXPECT_EQ(g_BgmLayerIndex, 1);
}

TEST_F(Bgm, ReleaseStopsAndEmptiesTheLayersButKeepsTheIndex) {
  PlayBgm(20);
  SwitchBgmLayer(0.005f, 0.0f, 1);
  const int title = g_BgmLayers[0]->Handle(), select = g_BgmLayers[1]->Handle();
  ReleaseBgmLayers();
  EXPECT_TRUE(g_BgmLayers.empty());
  EXPECT_EQ(g_BgmLayerIndex, 1);
  EXPECT_EQ(kit::testing::SoundPlaying(title), -1);
  EXPECT_EQ(kit::testing::SoundPlaying(select), -1);
  EXPECT_EQ(kit::testing::PullAudio(256).back(), 0.0f);
  DestroyBgmLayerList();  // nothing left: no kit call, only the storage goes
  EXPECT_EQ(g_BgmLayers.capacity(), 0u);
}

// The shutdown's music step: nothing of the music is left playing or allocated, whichever kind it was.
TEST_F(Bgm, ShutdownReleaseLeavesNoMusicButKeepsTheId) {
  for (int id : {1, 20}) {
    SCOPED_TRACE(id);
    PlayBgm(id);
    ReleaseBgm();
    EXPECT_EQ(g_BgmPlayer, nullptr);
    EXPECT_TRUE(g_BgmLayers.empty());
    EXPECT_TRUE(g_SoundPlayers.empty());
    EXPECT_EQ(g_CurrentBgmId, id);
    EXPECT_EQ(kit::testing::PullAudio(256).back(), 0.0f);
  }
}

// The boss tracks loop back to a point in the middle: after the end, the tick written at the loop start is
// heard again at once.
TEST_F(Bgm, BossTracksLoopFromTheirLoopStart) {
  struct Case { int id; const char* file; double loopStart; };
  const Case kCases[] = {{34, "boss_world05.ogg", 44.393}, {35, "boss_world06.ogg", 47.117}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const double length = c.loopStart + 1.5;
    WriteTrack(dir_ / "BGM" / c.file, length, 200, c.loopStart);
    g_GlobalSaveData.BgmVolume = 100;
    PlayBgm(c.id);
    ASSERT_TRUE(Plays(g_BgmPlayer));
    const int rate = kit::testing::kAudioRate;
    const std::vector<float> mix = kit::testing::PullAudio(int((length + 1.0) * rate));
    auto onsetFrom = [&](size_t frame) {
      for (size_t i = frame; i < mix.size() / 2; ++i)
        if (std::fabs(mix[2 * i]) > 0.3f) return double(i) / rate;
      return -1.0;
    };
    const double first = onsetFrom(0);
    const double again = onsetFrom(size_t((c.loopStart + 0.5) * rate));
    EXPECT_NEAR(first, c.loopStart, 0.002);
    EXPECT_NEAR(again - first, length - c.loopStart, 0.001);
    PlayBgm(0);
  }
}

}  // namespace

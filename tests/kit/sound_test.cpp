// The kit's sound, heard through the offline mix: gains, overlapping plays, stop and release, loop points
// of OGG files (streamed and whole), bounded memory of streamed music, and refused files.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>

#include "kit/dx_graphics.h"
#include "kit/dx_sound.h"
#include "kit/testing/handles.h"
#include "kit/testing/memory.h"
#include "kit/testing/audio.h"
#include "kit/testing/sound_log.h"
#include "support/sound_fixtures.h"

#if defined(__SANITIZE_ADDRESS__)
// From the AddressSanitizer runtime: glibc's heap statistics do not see its allocator.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using soundtest::ConstantWav;
using soundtest::ScratchDir;
using soundtest::Wav;

class KitSound : public ::testing::Test {
 protected:
  void SetUp() override {
    DxSetAsyncLoad(0);
    DxSetSoundLoadMode(0);
  }
  void TearDown() override {
    for (int h : handles_) DxDeleteHandle(h, 0);
    DxSetAsyncLoad(0);
    DxSetSoundLoadMode(0);
    kit::testing::StopLoadWorkers();
  }
  int Load(const std::u16string& path, int mode = 0, int buffers = 3) {
    DxSetSoundLoadMode(mode);
    int h = DxLoadSoundFile(path.c_str(), buffers, -1);
    DxSetSoundLoadMode(0);
    if (h != -1) handles_.push_back(h);
    return h;
  }
  int LoadBytes(const std::vector<uint8_t>& bytes, const char* name, int mode = 0, int buffers = 3) {
    return Load(dir_.Write(name, bytes), mode, buffers);
  }
  int LoadOgg(const std::vector<float>& mono, kit::OggLoopComments loop, int mode) {
    std::vector<uint8_t> ogg = kit::EncodeOggVorbis(mono.data(), int64_t(mono.size()), 1, 48000, 0.6f, loop);
    EXPECT_FALSE(ogg.empty());
    return LoadBytes(ogg, "piece.ogg", mode);
  }

  ScratchDir dir_;
  std::vector<int> handles_;
};

float MaxAbs(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
  float m = 0;
  for (size_t i = from; i < std::min(to, v.size()); ++i) m = std::max(m, std::fabs(v[i]));
  return m;
}

TEST_F(KitSound, EffectPlaysAtTheGainOfItsVolume) {
  const int h = LoadBytes(ConstantWav(4800, 16384), "half.wav");  // 0.5 in both channels
  ASSERT_NE(h, -1);
  struct Case { int volume; float gain; };
  const Case kCases[] = {{255, 1.0f}, {128, 0.70849f}, {64, 0.50098f}, {1, 0.06262f}, {0, 0.0f}, {300, 1.0f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.volume);
    ASSERT_EQ(DxSetSoundVolume(h, c.volume), 0);
    ASSERT_EQ(DxPlaySound(h, kDxPlayOnce, 1), 0);
    std::vector<float> mix = kit::testing::PullAudio(256);
    for (float s : mix) ASSERT_NEAR(s, 0.5f * c.gain, 1e-4f);
    DxStopSound(h);
  }
}

TEST_F(KitSound, SoundLogNamesEachPlayFromTheTopByItsLoadedPath) {
  const std::u16string path = dir_.Write("beep.wav", ConstantWav(480, 8192));
  const int h = Load(path);
  const std::string name(path.begin(), path.end());  // the scratch path is ASCII
  kit::testing::StartSoundLog();
  ASSERT_EQ(DxPlaySound(h, kDxPlayOnce, 1), 0);
  ASSERT_EQ(DxStopSound(h), 0);
  ASSERT_EQ(DxPlaySound(h, kDxPlayOnce, 0), 0);  // a resume is not a new play
  ASSERT_EQ(DxPlaySound(h, kDxPlayLoop, 1), 0);
  EXPECT_EQ(DxPlaySound(-5, kDxPlayOnce, 1), -1);
  kit::testing::StopSoundLog();
  ASSERT_EQ(DxPlaySound(h, kDxPlayOnce, 1), 0);
  EXPECT_EQ(kit::testing::SoundLog(), (std::vector<std::string>{name, name}));
  EXPECT_EQ(kit::testing::SoundLogCount(name), 2);
  kit::testing::ClearSoundLog();
  EXPECT_TRUE(kit::testing::SoundLog().empty());
}

TEST_F(KitSound, VolumeChangeGlidesWithoutAStep) {
  const int h = LoadBytes(ConstantWav(48000, 16384), "half.wav");
  ASSERT_EQ(DxPlaySound(h, kDxPlayLoop, 1), 0);
  kit::testing::PullAudio(64);
  DxSetSoundVolume(h, 0);
  std::vector<float> mix = kit::testing::PullAudio(512);
  for (size_t i = 2; i < mix.size(); i += 2) EXPECT_LE(mix[i - 2] - mix[i], 0.5f / 64) << i;
  EXPECT_EQ(mix.back(), 0.0f);
}

TEST_F(KitSound, OverlappingPlaysOfOneEffectAddUpToItsBufferCount) {
  const int h = LoadBytes(ConstantWav(48000, 8192), "quarter.wav", 0, 3);  // 0.25 each
  const float kExpected[] = {0.25f, 0.5f, 0.75f, 0.75f};  // a fourth play restarts the oldest
  for (float expected : kExpected) {
    ASSERT_EQ(DxPlaySound(h, kDxPlayOnce, 1), 0);
    std::vector<float> mix = kit::testing::PullAudio(128);
    EXPECT_NEAR(mix[0], expected, 1e-4f);
    EXPECT_NEAR(mix.back(), expected, 1e-4f);
  }
}

TEST_F(KitSound, StopAndReleaseSilenceTheSoundAtOnceAndResumeContinues) {
  // A ramp: sample i holds i, so the mix tells where a play stands.
  std::vector<int> ramp;
  for (int i = 0; i < 4000; ++i) ramp.push_back(i);
  const int h = LoadBytes(Wav(1, 48000, 16, ramp), "ramp.wav");
  ASSERT_EQ(DxPlaySound(h, kDxPlayOnce, 1), 0);
  kit::testing::PullAudio(1000);
  ASSERT_EQ(DxStopSound(h), 0);
  EXPECT_EQ(kit::testing::SoundPlaying(h), 0);
  EXPECT_EQ(MaxAbs(kit::testing::PullAudio(500)), 0.0f);
  ASSERT_EQ(DxPlaySound(h, kDxPlayOnce, 0), 0);  // resume where it stopped
  EXPECT_NEAR(kit::testing::PullAudio(1)[0], 1000 / 32768.0f, 1e-6f);
  ASSERT_EQ(DxPlaySound(h, kDxPlayOnce, 1), 0);  // from the top: a second play joins the first
  ASSERT_EQ(DxStopSound(h), 0);
  ASSERT_EQ(DxPlaySound(h, kDxPlayOnce, 1), 0);
  EXPECT_NEAR(kit::testing::PullAudio(1)[0], 0.0f, 1e-6f);
  ASSERT_EQ(DxDeleteHandle(h, 0), 0);
  EXPECT_EQ(MaxAbs(kit::testing::PullAudio(256)), 0.0f);
  EXPECT_EQ(DxPlaySound(h, kDxPlayOnce, 1), -1);
}

TEST_F(KitSound, OncePlayEndsAndLoopPlayRepeats) {
  const int h = LoadBytes(ConstantWav(1000, 8192), "short.wav");
  ASSERT_EQ(DxPlaySound(h, kDxPlayOnce, 1), 0);
  std::vector<float> mix = kit::testing::PullAudio(1500);
  EXPECT_NEAR(mix[2 * 999], 0.25f, 1e-4f);
  EXPECT_EQ(MaxAbs(mix, 2 * 1000), 0.0f);
  EXPECT_EQ(kit::testing::SoundPlaying(h), 0);
  ASSERT_EQ(DxPlaySound(h, kDxPlayLoop, 1), 0);
  mix = kit::testing::PullAudio(3500);
  for (float s : mix) ASSERT_NEAR(s, 0.25f, 1e-4f);
}

TEST_F(KitSound, OtherRatesAndEightBitMonoAreConverted) {
  std::vector<int> bytes(24000, 128 + 64);  // 8-bit unsigned: +0.5, 24 kHz, one second
  const int h = LoadBytes(Wav(1, 24000, 8, bytes), "low.wav");
  ASSERT_NE(h, -1);
  EXPECT_EQ(DxGetSoundLengthMs(h), 1000);
  ASSERT_EQ(DxPlaySound(h, kDxPlayOnce, 1), 0);
  std::vector<float> mix = kit::testing::PullAudio(48000);
  EXPECT_NEAR(mix[2 * 100], 0.5f, 1e-4f);
  EXPECT_EQ(mix[2 * 100], mix[2 * 100 + 1]);
  EXPECT_NEAR(mix[2 * 47000], 0.5f, 1e-4f);
}

TEST_F(KitSound, LoopStartMovesTheLoopPart) {
  std::vector<int> ramp;
  for (int i = 0; i < 4800; ++i) ramp.push_back(i);
  const int h = LoadBytes(Wav(1, 48000, 16, ramp), "ramp.wav");
  EXPECT_EQ(DxSetSoundLoopStartMs(h, 100), -1);  // not before the end
  ASSERT_EQ(DxSetSoundLoopStartMs(h, 10), 0);
  ASSERT_EQ(DxPlaySound(h, kDxPlayLoop, 1), 0);
  std::vector<float> mix = kit::testing::PullAudio(4801);
  EXPECT_NEAR(mix[2 * 4800], 480 / 32768.0f, 1e-6f);
  ASSERT_EQ(DxSetSoundLoopStartSamples(h, 1000), 0);
  mix = kit::testing::PullAudio(4800);  // from 481 to the end, then from 1000 on
  EXPECT_NEAR(mix[2 * 4318], 4799 / 32768.0f, 1e-6f);
  EXPECT_NEAR(mix[2 * 4319], 1000 / 32768.0f, 1e-6f);
}

// Plays a looping OGG past its loop end twice and checks the join: what follows the loop end is what
// followed the loop start, the step across the join is no larger than the tone's own steps, and nothing
// of the intro or the silent tail is heard.
TEST_F(KitSound, OggLoopIsSeamlessAtItsDeclaredPoints) {
  constexpr int64_t kStart = 24000, kLength = 96000, kEnd = kStart + kLength;
  for (int mode : {0, 3}) {
    SCOPED_TRACE(mode == 3 ? "streamed" : "decoded whole");
    const int h = LoadOgg(soundtest::LoopPiece(kStart, kLength, 24000), {kStart, kLength}, mode);
    ASSERT_NE(h, -1);
    EXPECT_EQ(DxGetSoundLengthMs(h), 3000);
    const int64_t underruns = kit::testing::StreamUnderruns();
    ASSERT_EQ(DxPlaySound(h, kDxPlayLoop, 1), 0);
    std::vector<float> mix = kit::testing::PullAudio(int(kEnd + 2 * kLength + 1000));
    DxStopSound(h);
    EXPECT_EQ(kit::testing::StreamUnderruns(), underruns);
    for (int64_t join : {kEnd, kEnd + kLength}) {
      float worst = 0, step = 0;
      for (int64_t k = 0; k < 2000; ++k) worst = std::max(worst, std::fabs(mix[2 * (join + k)] - mix[2 * (join - kLength + k)]));
      for (int64_t k = -500; k < 500; ++k) step = std::max(step, std::fabs(mix[2 * (join + k)] - mix[2 * (join + k - 1)]));
      EXPECT_LT(worst, 1e-3f) << "at " << join;
      EXPECT_LT(step, 0.04f) << "at " << join;  // the 480 Hz tone itself steps by at most 0.0314
    }
    // Every 100-sample period after the intro carries the tone (no gap, no silent tail).
    for (int64_t at = kStart; at + 100 <= int64_t(mix.size() / 2); at += 100)
      ASSERT_GT(MaxAbs(mix, size_t(2 * at), size_t(2 * (at + 100))), 0.45f) << at;
  }
}

size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

TEST_F(KitSound, StreamedMusicKeepsBoundedMemoryOverTenMinutes) {
  constexpr int64_t kStart = 48000, kLength = 4 * 48000;
  const int h = LoadOgg(soundtest::LoopPiece(kStart, kLength, 0), {kStart, kLength}, 3);
  ASSERT_NE(h, -1);
  ASSERT_EQ(DxPlaySound(h, kDxPlayLoop, 1), 0);
  std::vector<float> block(2 * 48000);
  auto pullSeconds = [&](int seconds) {
    float loudest = 0;
    for (int s = 0; s < seconds; ++s) {
      kit::testing::PullAudio(block.data(), 48000);
      loudest = std::max(loudest, MaxAbs(block));
    }
    return loudest;
  };
  pullSeconds(60);
  const size_t warm = HeapInUse();
  EXPECT_GT(pullSeconds(540), 0.45f);
  const size_t after = HeapInUse();
  EXPECT_LT(after, warm + 256 * 1024) << "heap grew from " << warm << " to " << after;
}

// A sound decoded whole is held as long as it stays loaded, so it keeps its samples and no spare room (growing
// past the declared length once left the buffer near twice the sound).
TEST_F(KitSound, SoundsHoldTheirSamplesAndNoMore) {
  constexpr int kFrames = 30000;
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    const char* fileName;
    int mode;
    int64_t bytes;
  };
  const std::vector<float> tone = soundtest::LoopPiece(kFrames / 2, kFrames / 2, 0);
  const std::vector<uint8_t> ogg = kit::EncodeOggVorbis(tone.data(), int64_t(tone.size()), 1, 48000, 0.6f, {});
  const Case kCases[] = {
      {"WAV in memory", ConstantWav(kFrames, 1000), "a.wav", 0, int64_t(kFrames) * 2 * 4},
      {"OGG in memory", ogg, "b.ogg", 0, int64_t(kFrames) * 2 * 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const int64_t before = kit::testing::KitMemoryUse().soundBytes;
    const int h = LoadBytes(c.file, c.fileName, c.mode);
    ASSERT_NE(h, -1);
    EXPECT_EQ(kit::testing::KitMemoryUse().soundBytes - before, c.bytes);
    DxDeleteHandle(h, 0);
    handles_.pop_back();
    EXPECT_EQ(kit::testing::KitMemoryUse().soundBytes, before);
  }
}

TEST_F(KitSound, AsynchronousLoadIsNotPlayableUntilReady) {
  const std::u16string path = dir_.Write("async.wav", ConstantWav(4800, 16384));
  DxSetAsyncLoad(1);
  const int h = Load(path);
  ASSERT_NE(h, -1);
  const int bad = Load(dir_.Write("bad.wav", {'n', 'o', 'p', 'e', 0, 0, 0, 0}));
  ASSERT_NE(bad, -1);  // failures of an asynchronous load show in its state
  EXPECT_EQ(DxSetSoundVolume(h, 64), 0);  // kept for the first play
  kit::testing::FinishPendingLoads();
  EXPECT_EQ(DxGetAsyncLoadState(h), 0);
  EXPECT_EQ(DxGetAsyncLoadState(bad), -1);
  EXPECT_EQ(DxPlaySound(bad, kDxPlayOnce, 1), -1);
  ASSERT_EQ(DxPlaySound(h, kDxPlayOnce, 1), 0);
  EXPECT_NEAR(kit::testing::PullAudio(16)[0], 0.5f * std::sqrt(64 / 255.0f), 1e-4f);
}

TEST_F(KitSound, DamagedOrUnsupportedFilesAreRefused) {
  std::vector<uint8_t> noFormat = Wav(1, 48000, 16, {1, 2, 3});
  noFormat[12] = 'x';  // the fmt chunk loses its name
  struct Case { const char* name; std::vector<uint8_t> bytes; };
  const Case kCases[] = {
      {"empty", {}},
      {"not a sound", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
      {"24-bit", Wav(1, 48000, 24, {})},
      {"three channels", Wav(3, 48000, 16, {0, 0, 0})},
      {"rate 0", Wav(1, 0, 16, {0})},
      {"wrong block alignment", Wav(2, 48000, 16, {0, 0}, -1, 3)},
      {"no fmt chunk", noFormat},
      {"OggS but no stream", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadBytes(c.bytes, "bad.snd"), -1);
    EXPECT_EQ(LoadBytes(c.bytes, "bad.snd", 3), -1);
  }
  EXPECT_EQ(Load(u"/no/such/folder/sound.wav"), -1);
  EXPECT_EQ(DxLoadSoundFile(u"", 1, -1), -1);
  EXPECT_EQ(DxSetSoundLoadMode(4), -1);
}

TEST_F(KitSound, DataChunkLongerThanTheFilePlaysWhatIsThere) {
  const int h = LoadBytes(Wav(1, 48000, 16, std::vector<int>(480, 8192), 1 << 30), "cut.wav");
  ASSERT_NE(h, -1);
  EXPECT_EQ(DxGetSoundLengthMs(h), 10);
}

}  // namespace

// The talk characters: registering the shipped characters (their settings files read and parsed, their
// pictures loaded; and again with every picture already cached), and building a character's draw object
// when the layout shows it (a new-format body and face, and an old-format cell), with heap allocations; and
// the game talk layer's voice start, the extra cost of a voiced message's frame; and a script asking again and
// again for a picture the full image cache refuses, or for one it holds, under several spellings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/layer/InputFunctionLayer.h"
#include "advtalk/layer/MoskADV.h"
#include "advtalk/script/lua_binder.h"
#include "bench/alloc_counter.h"
#include "bench/headless_screen.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/file_mount.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "kit/dx_file.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/script_files.h"
#include "tests/support/test_talk_layer.h"

namespace {

namespace fs = std::filesystem;

// The headless kit and a talk layer over a scratch copy of the shipped talk folder; regData.lua is left
// empty so each benchmark registers the characters itself.
struct ShippedTalk {
  testsupport::ScriptFiles files;
  testsupport::TestTalkLayer layer;

  ShippedTalk() {
    StartHeadlessScreen();
    const fs::path data = QUILLMOOR_GAME_DATA;
    for (const auto& entry : fs::recursive_directory_iterator(data / "talk")) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files.Add(fs::relative(entry.path(), data).generic_string(),
                {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
    files.Add(ScriptHost::kLibraryScript, testsupport::WithBom(""));
    files.Add(ScriptHost::kCharacterScript, testsupport::WithBom(""));
    layer.layout->record = false;
  }
  ~ShippedTalk() {
    layer.GetHost().Close();
    layer.GetDrawList()->Clear();
    layer.ReleaseImages();
    DxShutdown();
  }
  void Register() {
    layer.LoadCharaSetting("Varnette", "talk/chara/varnette", "ヴァルネット");
    layer.LoadCharaSetting("Ottilie", "talk/chara/ottilie", "オティーリエ");
  }
};

// Cold: both settings files of each character parsed and its five pictures decoded and uploaded.
void BM_RegisterDemoCharacters(benchmark::State& state) {
  ShippedTalk talk;
  if (!talk.layer.Setup()) return state.SkipWithError("set-up failed");
  for (auto _ : state) {
    talk.Register();
    state.PauseTiming();
    talk.layer.ReleaseImages();
    state.ResumeTiming();
  }
  talk.Register();
  if (talk.layer.FindChara("Varnette").images.size() != 3) state.SkipWithError("Varnette not registered");
}
BENCHMARK(BM_RegisterDemoCharacters)->Unit(benchmark::kMillisecond);

// Warm: the pictures come from the image cache, so this is the settings files' read and parse.
void BM_RegisterDemoCharactersCached(benchmark::State& state) {
  ShippedTalk talk;
  if (!talk.layer.Setup()) return state.SkipWithError("set-up failed");
  talk.Register();
  for (auto _ : state) talk.Register();
}
BENCHMARK(BM_RegisterDemoCharactersCached)->Unit(benchmark::kMicrosecond);

// Arg 0: Varnette's face 3 (new format: a group of body and face); 1: Ottilie's face 2 (old format: one
// cell) at position 2, where the anchor is measured from the right.
void BM_CreateCharaObject(benchmark::State& state) {
  ShippedTalk talk;
  if (!talk.layer.Setup()) return state.SkipWithError("set-up failed");
  talk.Register();
  const bool old = state.range(0) == 1;
  const int position = old ? 2 : 0;
  talk.layer.active(old ? "Ottilie" : "Varnette", position, old ? 2 : 3);
  const long before = HeapAllocations();
  for (auto _ : state) {
    DrawObjectPtr object = talk.layer.CreateCharaObject(position, CADVPoint(960, 1040), false);
    benchmark::DoNotOptimize(object.get());
  }
  state.counters["new_per_object"] =
      static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
  state.SetLabel(old ? "old format" : "new format");
}
BENCHMARK(BM_CreateCharaObject)->Arg(0)->Arg(1);

// The 3 s shipped voice started again and again: the voice before it stopped and released, the file read
// and decoded whole into a new player, its volume set and its play started.
void BM_PlayVoice(benchmark::State& state) {
  StartHeadlessScreen();
  const uint8_t savedSound = g_SoundEnabled;
  g_SoundEnabled = 1;
  {
    testsupport::ScriptFiles files;
    std::ifstream in(fs::path(QUILLMOOR_GAME_DATA) / "voice/Varnette_002.wav", std::ios::binary);
    files.Add("voice/Varnette_002.wav", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    MoskADV layer(std::make_shared<DrawPhysicalLayer>(), std::make_shared<FontPhysicalLayer>(),
                  MakeInputFunctionLayer());
    int frames = 0;
    for (auto _ : state) {
      frames = layer.PlayVoice(u"Varnette", 2);
      benchmark::DoNotOptimize(frames);
    }
    if (frames != 180) state.SkipWithError("the voice did not load");
    layer.Reset();
  }
  g_SoundEnabled = savedSound;
  DxShutdown();
}
BENCHMARK(BM_PlayVoice)->Unit(benchmark::kMicrosecond);

// A run-length TGA of one colour: 128-pixel runs, so a huge picture is a small file.
std::string FlatRleTga(int width, int height) {
  std::string out = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, char(width), char(width >> 8), char(height),
                     char(height >> 8), 32, 0x28};
  for (size_t left = size_t(width) * size_t(height); left > 0;) {
    const size_t run = std::min<size_t>(left, 128);
    out += {char(0x80 | (run - 1)), char(0x40), char(0x80), char(0xC0), char(0xFF)};
    left -= run;
  }
  return out;
}

// One try a round, as a script's pcall(CreateImage) in a loop makes them, of a picture the cache has no room
// for. Arg 0: a 1920 x 1080 PNG; 1: a 16384 x 2048 run-length TGA (128 MiB of pixels from 1.3 MB of file).
void BM_RefusedTalkImageAskedAgain(benchmark::State& state) {
  StartHeadlessScreen();
  {
    testsupport::ScriptFiles files;
    const bool huge = state.range(0) == 1;
    const char* path = huge ? "talk/huge.tga" : "talk/full_hd.png";
    if (huge) {
      files.Add(path, FlatRleTga(16384, 2048));
    } else {
      const std::vector<uint8_t> png = fixtures::FlatRgbaPng(1920, 1080, 200);
      files.Add(path, std::string(png.begin(), png.end()));
    }
    files.Add(ScriptHost::kLibraryScript, testsupport::WithBom(""));
    files.Add(ScriptHost::kCharacterScript, testsupport::WithBom(""));
    testsupport::TestTalkLayer layer;
    layer.layout->record = false;
    if (!layer.Setup()) return state.SkipWithError("set-up failed");
    layer.SetImageCacheCap(layer.ImageCacheBytes() + (size_t(1) << 20));
    int64_t refusals = 0;
    for (auto _ : state) {
      try {
        benchmark::DoNotOptimize(layer.CreateImage(path));
      } catch (const LuaMessageError&) {
        ++refusals;
      }
    }
    state.counters["refusals"] = static_cast<double>(refusals);
    state.SetLabel(huge ? "16384 x 2048 TGA" : "1920 x 1080 PNG");
    layer.GetHost().Close();
    layer.ReleaseImages();
  }
  DxShutdown();
}
BENCHMARK(BM_RefusedTalkImageAskedAgain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A picture already cached, asked for again: the path resolved and the file it opens looked up (no open), in
// the game's layout (the data folder mounted by its name). Arg 0: the spelling that loaded it; 1: another
// case, which the lookup matches folder by folder; 2: through the data folder's own name.
void BM_CachedTalkImageAskedAgain(benchmark::State& state) {
  StartHeadlessScreen();
  {
    testsupport::ScriptFiles files;
    const std::vector<uint8_t> png = fixtures::FlatRgbaPng(4, 4, 200);
    files.Add("data/talk/bg/bg02.png", std::string(png.begin(), png.end()));
    files.Add(ScriptHost::kLibraryScript, testsupport::WithBom(""));
    files.Add(ScriptHost::kCharacterScript, testsupport::WithBom(""));
    testsupport::TestTalkLayer layer;
    layer.layout->record = false;
    if (!layer.Setup()) return state.SkipWithError("set-up failed");
    DestroyMounts();
    SetMountSlot(0, u"data", u"");
    MountSlot(0);
    InstallFileHookTable();
    const char* const kSpellings[] = {"talk/bg/bg02.png", "TALK/Bg/BG02.png", "data/talk/bg/bg02.png"};
    void* const image = layer.CreateImage("talk/bg/bg02.png");
    if (!image) return state.SkipWithError("the picture did not load");
    for (auto _ : state) benchmark::DoNotOptimize(layer.CreateImage(kSpellings[state.range(0)]));
    if (layer.CreateImage(kSpellings[state.range(0)]) != image) state.SkipWithError("another entry");
    state.SetLabel(kSpellings[state.range(0)]);
    DxInstallFileHooks(nullptr);
    layer.GetHost().Close();
    layer.ReleaseImages();
  }
  DxShutdown();
}
BENCHMARK(BM_CachedTalkImageAskedAgain)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

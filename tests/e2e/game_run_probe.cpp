// Reads what a whole-program run left behind, apart from the game's own readers: the save files through
// the tests' independent msgpack reader, the screenshot through the PNG decoder. Prints every mismatch
// and exits 1 when there is one.
//   game_run_probe saves <save folder> <play seconds>   the save files after one clear of stage 1_2
//   game_run_probe pixels <png> <x>,<y>,<rrggbb>,<tolerance>...   pixel probes
//   game_run_probe ink <png> <x0>,<y0>,<x1>,<y1>,<rrggbb>,<tolerance>,<least>...   at least <least> pixels
//       of the colour inside each box (x1, y1 excluded): glyphs drawn there
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "kit/testing/images.h"
#include "support/msgpack_bytes.h"
#include "support/read_whole.h"

namespace {

using fixtures::MsgpackReader;
using fixtures::MsgpackValue;

int failures = 0;

void Expect(const char* what, int64_t actual, int64_t expected, int64_t tolerance = 0) {
  const bool ok = actual >= expected - tolerance && actual <= expected + tolerance;
  std::printf("%s %s: %lld (expected %lld)\n", ok ? "ok  " : "FAIL", what, (long long)actual, (long long)expected);
  if (!ok) ++failures;
}

// The element array of a save file (the second object, after the version stamp).
MsgpackValue Elements(const std::string& path) {
  const std::vector<uint8_t> bytes = testsupport::ReadWholeBytes(path);
  MsgpackReader reader(bytes);
  const std::vector<MsgpackValue> objects = reader.ReadAll();
  if (objects.size() != 2) throw std::runtime_error(path + ": expected the stamp and one element array");
  return objects[1];
}

// Element order of save.dat: World, Stage, PlaySeconds, UnlockCounts, ClearedStageCount, StartCounts,
// BestValues, ClearCounts, ..., InfoBlock at 10. Slot 0 is the one a new game takes.
void CheckSaves(const std::string& folder, int playSeconds) {
  const MsgpackValue save = Elements(folder + "/save.dat");
  Expect("World", save[0][0].integer, 1);
  Expect("PlaySeconds", save[2][0].integer, playSeconds, 1);
  for (int stage = 0; stage <= 10; ++stage)
    Expect(("UnlockCounts[0][1][" + std::to_string(stage) + "]").c_str(), save[3][0][1][stage].integer, 2);
  Expect("ClearedStageCount", save[4][0].integer, 1);
  Expect("StartCounts[0][1][2]", save[5][0][1][2].integer, 2);
  Expect("ClearCounts[0][1][2]", save[7][0][1][2].integer, 1);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  Expect("InfoBlock year", save[10][0][0].integer, local.tm_year + 1900);
  Expect("InfoBlock month", save[10][0][1].integer, local.tm_mon + 1);
  Expect("InfoBlock day", save[10][0][2].integer, local.tm_mday);
  // globalsave.dat: SeVolume, BgmVolume, VoiceVolume, StageStarts, ...
  Expect("StageStarts", Elements(folder + "/globalsave.dat")[3].integer, 2);
  // resultsave2.dat: g_StagePlayCounts, the reserved table, the note.
  Expect("g_StagePlayCounts[1][2]", Elements(folder + "/resultsave2.dat")[0][1][2].integer, 2);
}

bool DecodeFile(const std::string& path, kit::testing::RgbaImage& image) {
  const std::vector<uint8_t> bytes = testsupport::ReadWholeBytes(path);
  if (kit::testing::DecodePng(bytes.data(), bytes.size(), image, nullptr)) return true;
  std::printf("FAIL %s is not a PNG\n", path.c_str());
  ++failures;
  return false;
}

bool Near(const uint8_t* p, unsigned rgb, int tolerance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int(p[c]) - int((rgb >> (16 - 8 * c)) & 0xFF)) > tolerance) return false;
  return true;
}

void CheckPixels(const std::string& path, char** probes, int count) {
  kit::testing::RgbaImage image;
  if (!DecodeFile(path, image)) return;
  for (int i = 0; i < count; ++i) {
    int x = 0, y = 0, tolerance = 0;
    unsigned rgb = 0;
    if (std::sscanf(probes[i], "%d,%d,%x,%d", &x, &y, &rgb, &tolerance) != 4 || x < 0 || y < 0 ||
        x >= image.width || y >= image.height) {
      std::printf("FAIL bad probe %s\n", probes[i]);
      ++failures;
      continue;
    }
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    const std::string what = "pixel " + std::to_string(x) + "," + std::to_string(y);
    Expect((what + " red").c_str(), p[0], (rgb >> 16) & 0xFF, tolerance);
    Expect((what + " green").c_str(), p[1], (rgb >> 8) & 0xFF, tolerance);
    Expect((what + " blue").c_str(), p[2], rgb & 0xFF, tolerance);
  }
}

void CheckInk(const std::string& path, char** boxes, int count) {
  kit::testing::RgbaImage image;
  if (!DecodeFile(path, image)) return;
  for (int i = 0; i < count; ++i) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, tolerance = 0, least = 0;
    unsigned rgb = 0;
    if (std::sscanf(boxes[i], "%d,%d,%d,%d,%x,%d,%d", &x0, &y0, &x1, &y1, &rgb, &tolerance, &least) != 7 ||
        x0 < 0 || y0 < 0 || x1 > image.width || y1 > image.height || x0 >= x1 || y0 >= y1) {
      std::printf("FAIL bad box %s\n", boxes[i]);
      ++failures;
      continue;
    }
    int found = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) found += Near(&image.rgba[(size_t(y) * image.width + x) * 4], rgb, tolerance);
    const bool ok = found >= least;
    std::printf("%s box %s: %d pixels of the colour\n", ok ? "ok  " : "FAIL", boxes[i], found);
    if (!ok) ++failures;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  try {
    if (mode == "saves" && argc == 4) CheckSaves(argv[2], std::atoi(argv[3]));
    else if (mode == "pixels" && argc >= 4) CheckPixels(argv[2], argv + 3, argc - 3);
    else if (mode == "ink" && argc >= 4) CheckInk(argv[2], argv + 3, argc - 3);
    else return std::fprintf(stderr, "usage: game_run_probe saves <folder> <seconds> | pixels|ink <png> <probe>...\n"), 2;
  } catch (const std::exception& e) {
    std::printf("FAIL %s\n", e.what());
    return 1;
  }
  return failures ? 1 : 0;
}

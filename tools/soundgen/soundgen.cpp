// soundgen DATA_DIR: writes the demo effects into DATA_DIR/SE/ (16-bit mono WAV) and the demo music into
// DATA_DIR/BGM/ (OGG Vorbis whose LOOPSTART/LOOPLENGTH comments skip the one-bar intro when looping; the
// long boss tracks carry none and mark the game's own loop start with a tick).
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "kit/file_write.h"
#include "kit/ogg_encode.h"
#include "synth.h"

namespace {

using soundgen::Tone;
using soundgen::Wave;

struct Effect {
  const char* name;
  Tone tones[3];
  int count;
};

const Effect kEffects[] = {
    {"aqua_dash", {{0, 300, 900, 0.25, Wave::Noise, 0.3}, {0, 400, 1200, 0.25, Wave::Sine, 0.4}}, 2},
    {"aqua_groundpunch", {{0, 160, 50, 0.35, Wave::Sine, 0.9}, {0, 200, 80, 0.2, Wave::Noise, 0.4}}, 2},
    {"bane", {{0, 200, 900, 0.3, Wave::Triangle, 0.6}}, 1},
    {"biribiri", {{0, 900, 700, 0.4, Wave::Square, 0.3}, {0, 1, 1, 0.4, Wave::Noise, 0.2}}, 2},
    {"bomb", {{0, 120, 30, 0.7, Wave::Noise, 0.9}, {0, 90, 40, 0.5, Wave::Sine, 0.8}}, 2},
    {"brakeblock", {{0, 1, 1, 0.25, Wave::Noise, 0.6}, {0, 300, 150, 0.2, Wave::Square, 0.3}}, 2},
    {"crystalbreak", {{0, 2400, 1800, 0.3, Wave::Sine, 0.4}, {0.03, 3100, 2600, 0.3, Wave::Sine, 0.3}, {0, 1, 1, 0.15, Wave::Noise, 0.3}}, 3},
    {"directchange", {{0, 700, 1100, 0.09, Wave::Square, 0.35}}, 1},
    {"freeze", {{0, 1800, 2400, 0.5, Wave::Sine, 0.4}, {0.05, 2700, 3300, 0.45, Wave::Sine, 0.25}}, 2},
    {"gravitychange", {{0, 1200, 200, 0.5, Wave::Triangle, 0.6}}, 1},
    {"hpkaihuku", {{0, 660, 660, 0.12, Wave::Sine, 0.5}, {0.1, 880, 880, 0.12, Wave::Sine, 0.5}, {0.2, 1320, 1320, 0.2, Wave::Sine, 0.5}}, 3},
    {"ice", {{0, 3000, 2000, 0.25, Wave::Sine, 0.4}}, 1},
    {"lift_on", {{0, 220, 330, 0.2, Wave::Triangle, 0.6}}, 1},
    {"menudecide", {{0, 880, 880, 0.08, Wave::Square, 0.3}, {0.07, 1320, 1320, 0.15, Wave::Square, 0.3}}, 2},
    {"menuopen", {{0, 500, 1000, 0.15, Wave::Triangle, 0.5}}, 1},
    {"page", {{0, 1, 1, 0.12, Wave::Noise, 0.25}}, 1},
    {"puni", {{0, 400, 250, 0.1, Wave::Sine, 0.7}}, 1},
    {"secretmoon", {{0, 523, 523, 0.2, Wave::Sine, 0.4}, {0.12, 659, 659, 0.2, Wave::Sine, 0.4}, {0.24, 1046, 1046, 0.4, Wave::Sine, 0.4}}, 3},
    {"stageclear", {{0, 523, 523, 0.25, Wave::Square, 0.3}, {0.2, 784, 784, 0.25, Wave::Square, 0.3}, {0.4, 1046, 1046, 0.6, Wave::Square, 0.3}}, 3},
    {"stageonfocus", {{0, 1000, 1000, 0.06, Wave::Sine, 0.4}}, 1},
    {"stagestart", {{0, 440, 880, 0.3, Wave::Square, 0.3}, {0.15, 660, 1320, 0.3, Wave::Square, 0.25}}, 2},
    {"switch_counton", {{0, 1500, 1500, 0.05, Wave::Square, 0.3}}, 1},
    {"switchtimeend", {{0, 800, 400, 0.3, Wave::Square, 0.3}}, 1},
    {"titledecide", {{0, 660, 990, 0.15, Wave::Triangle, 0.6}, {0.08, 990, 1320, 0.2, Wave::Sine, 0.4}}, 2},
    {"titlefocus", {{0, 1200, 1200, 0.05, Wave::Sine, 0.5}}, 1},
    // The puzzle stage's own effects.
    {"1UP", {{0, 784, 784, 0.1, Wave::Square, 0.3}, {0.1, 1046, 1046, 0.1, Wave::Square, 0.3}, {0.2, 1568, 1568, 0.2, Wave::Square, 0.3}}, 3},
    {"blockopen", {{0, 300, 600, 0.2, Wave::Triangle, 0.5}, {0, 1, 1, 0.1, Wave::Noise, 0.2}}, 2},
    {"charge", {{0, 200, 1200, 0.6, Wave::Sine, 0.4}}, 1},
    {"charge_end", {{0, 1200, 1200, 0.15, Wave::Square, 0.3}, {0, 1, 1, 0.1, Wave::Noise, 0.3}}, 2},
    {"floorbrake", {{0, 1, 1, 0.3, Wave::Noise, 0.5}, {0, 180, 90, 0.25, Wave::Square, 0.3}}, 2},
    {"floorbrake_first", {{0, 1, 1, 0.15, Wave::Noise, 0.4}, {0, 260, 200, 0.12, Wave::Square, 0.25}}, 2},
    {"goal", {{0, 659, 659, 0.15, Wave::Triangle, 0.5}, {0.12, 880, 880, 0.15, Wave::Triangle, 0.5}, {0.24, 1318, 1318, 0.35, Wave::Triangle, 0.5}}, 3},
    {"menufocus", {{0, 1400, 1400, 0.04, Wave::Sine, 0.45}}, 1},
    {"swing", {{0, 1, 1, 0.2, Wave::Noise, 0.35}, {0, 600, 250, 0.2, Wave::Sine, 0.3}}, 2},
};

struct Music {
  const char* name;
  soundgen::Piece piece;
  // Above 0: a long track of at least this many seconds, with no loop comments and a tick at `tick`
  // seconds, for music whose loop start the game sets itself.
  double longSeconds = 0;
  double tick = 0;
};

// Each track its own key, chords or tempo. The two layers of a piece ("x" and "x_w") share notes, tempo and
// length, so a cut between them stays in step; only their timbre differs.
const Music kMusic[] = {
    {"title", {45, {0, 5, 7, 5}, 96, false}},
    {"stageselect", {45, {0, 5, 7, 5}, 96, true, 1}},  // the title's second layer
    {"stage", {43, {0, 3, 5, 7}, 128, true}},
    {"ending", {48, {0, 9, 5, 7}, 84, false}},
    {"water_stage01", {50, {0, 5, 3, 7}, 110, true}},
    {"stage_athletic", {47, {0, 7, 9, 5}, 140, false}},
    {"stage_athletic_w", {47, {0, 7, 9, 5}, 140, false, 1}},
    {"summerstage01", {49, {0, 4, 9, 7}, 120, false}},
    {"summerstage01_w", {49, {0, 4, 9, 7}, 120, false, 1}},
    {"world04_sweet", {52, {0, 5, 9, 7}, 104, false}},
    {"world04_sweet_w", {52, {0, 5, 9, 7}, 104, false, 1}},
    {"world04_water", {46, {0, 8, 3, 7}, 100, true}},
    {"world04_water_w", {46, {0, 8, 3, 7}, 100, true, 1}},
    {"utukusisugitasekai", {44, {0, 9, 4, 7}, 88, false}},
    {"utukusisugitasekai_w", {44, {0, 9, 4, 7}, 88, false, 1}},
    {"world06_castle", {40, {0, 1, 5, 7}, 116, true}},
    {"world05_snow", {53, {0, 2, 5, 7}, 92, false}},
    {"laststage", {41, {0, 3, 8, 7}, 150, true}},
    {"invinsible", {55, {0, 2, 4, 7}, 170, false}},
    {"shop", {51, {0, 5, 2, 7}, 108, false, 1}},
    {"stageclear", {48, {0, 5, 7, 0}, 132, false}},
    {"epiloguetalk", {42, {0, 8, 5, 7}, 76, false, 1}},
    {"staffroll", {45, {0, 7, 5, 9}, 90, false}},
    {"boss_world01", {38, {0, 1, 3, 7}, 144, true}},
    {"boss_world02", {39, {0, 6, 3, 7}, 148, true, 1}},
    {"boss_world03", {37, {0, 3, 6, 5}, 152, true}},
    {"boss_world05", {36, {0, 1, 6, 7}, 156, true}, 50.0, 44.393},
    {"boss_world06", {35, {0, 3, 1, 7}, 160, true, 1}, 51.0, 47.117},
    {"Wendle goes to the moon", {57, {0, 4, 7, 11}, 124, false, 1}},
};

bool WriteMusic(const std::filesystem::path& root, const Music& m) {
  int64_t loopStart = -1, loopLength = -1;
  std::vector<float> stereo = m.longSeconds > 0 ? soundgen::RenderLongPiece(m.piece, m.longSeconds, {m.tick})
                                                : soundgen::RenderPiece(m.piece, loopStart, loopLength);
  const std::string path = (root / "BGM" / (std::string(m.name) + ".ogg")).string();
  if (kit::EncodeOggVorbisFile(path, stereo.data(), int64_t(stereo.size() / 2), 2, soundgen::kRate, 0.3f,
                               {loopStart, loopLength}))
    return true;
  std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen DATA_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(root / "SE", ec);
  std::filesystem::create_directories(root / "BGM", ec);
  for (const Effect& e : kEffects) {
    std::vector<float> mono;
    for (int i = 0; i < e.count; ++i) soundgen::AddTone(mono, e.tones[i]);
    soundgen::Normalise(mono, 0.7f);  // several effects at once must not clip the mix
    if (!kit::WriteFileWhole((root / "SE" / (std::string(e.name) + ".wav")).string(),
                              soundgen::WavFile(mono, soundgen::kRate))) {
      std::fprintf(stderr, "soundgen: cannot write %s.wav\n", e.name);
      return 1;
    }
  }
  // One thread a track: encoding dominates the build step, and the tracks are independent.
  std::atomic<bool> ok{true};
  std::vector<std::thread> workers;
  for (const Music& m : kMusic) workers.emplace_back([&root, &ok, &m] { if (!WriteMusic(root, m)) ok = false; });
  for (std::thread& t : workers) t.join();
  if (!ok) return 1;
  return 0;
}

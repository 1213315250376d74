// soundgen DATA_DIR: writes the demo effects into DATA_DIR/SE/ (16-bit mono WAV) and the demo music into
// DATA_DIR/BGM/ (OGG Vorbis whose LOOPSTART/LOOPLENGTH comments skip the one-bar intro when looping).
#include <cstdio>
#include <filesystem>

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
};

struct Music {
  const char* name;
  soundgen::Piece piece;
};

const Music kMusic[] = {
    {"title", {45, {0, 5, 7, 5}, 96, false}},
    {"stageselect", {45, {0, 5, 7, 5}, 96, true}},  // the title's second layer: same length, so they stay in step
    {"stage", {43, {0, 3, 5, 7}, 128, true}},
    {"ending", {48, {0, 9, 5, 7}, 84, false}},
};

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
  for (const Music& m : kMusic) {
    int64_t loopStart = 0, loopLength = 0;
    std::vector<float> stereo = soundgen::RenderPiece(m.piece, loopStart, loopLength);
    const std::string path = (root / "BGM" / (std::string(m.name) + ".ogg")).string();
    if (!kit::EncodeOggVorbisFile(path, stereo.data(), int64_t(stereo.size() / 2), 2, soundgen::kRate, 0.3f,
                                  {loopStart, loopLength})) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

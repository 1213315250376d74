// soundgen SOUNDS_TXT DATA_DIR: writes the effects and music content/sounds/sounds.txt lists: effects into
// DATA_DIR/SE/ (16-bit mono WAV) and music into DATA_DIR/BGM/ (OGG Vorbis whose LOOPSTART/LOOPLENGTH comments
// skip the one-bar intro when looping).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/file_write.h"
#include "kit/ogg_encode.h"
#include "synth.h"

namespace {

using soundgen::Tone;
using soundgen::Wave;

struct Effect {
  std::string name;
  std::vector<Tone> tones;
};

struct Music {
  std::string name;
  soundgen::Piece piece;
};

struct SoundList {
  std::vector<Effect> effects;
  std::vector<Music> music;
};

bool ParseWave(const std::string& word, Wave& wave) {
  static const std::pair<const char*, Wave> kWaves[] = {
      {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"noise", Wave::Noise}};
  for (const auto& [name, kind] : kWaves) {
    if (word == name) {
      wave = kind;
      return true;
    }
  }
  return false;
}

// One line of the list into list; false for a line it does not understand.
bool ParseLine(const std::string& line, SoundList& list) {
  std::istringstream in(line);
  std::string kind;
  if (!(in >> kind) || kind[0] == '#') return true;
  if (kind == "effect") return static_cast<bool>(in >> list.effects.emplace_back().name);
  if (kind == "tone") {
    Tone tone{};
    std::string wave;
    if (list.effects.empty() || !(in >> tone.at >> tone.startHz >> tone.endHz >> tone.seconds >> wave >> tone.volume))
      return false;
    if (!ParseWave(wave, tone.wave)) return false;
    list.effects.back().tones.push_back(tone);
    return true;
  }
  if (kind == "music") {
    Music m{};
    std::string mode;
    soundgen::Piece& p = m.piece;
    if (!(in >> m.name >> p.rootNote >> p.chords[0] >> p.chords[1] >> p.chords[2] >> p.chords[3] >> p.beatsPerMinute >> mode))
      return false;
    if (mode != "major" && mode != "minor") return false;
    p.minor = mode == "minor";
    list.music.push_back(m);
    return true;
  }
  return false;
}

bool ReadSoundList(const char* path, SoundList& list) {
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "soundgen: cannot read %s\n", path);
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (!ParseLine(line, list)) {
      std::fprintf(stderr, "soundgen: %s:%d: cannot read \"%s\"\n", path, number, line.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soundgen SOUNDS_TXT DATA_DIR\n");
    return 2;
  }
  SoundList list;
  if (!ReadSoundList(argv[1], list)) return 1;
  const std::filesystem::path root(argv[2]);
  std::error_code ec;
  std::filesystem::create_directories(root / "SE", ec);
  std::filesystem::create_directories(root / "BGM", ec);
  for (const Effect& e : list.effects) {
    std::vector<float> mono;
    for (const Tone& tone : e.tones) soundgen::AddTone(mono, tone);
    soundgen::Normalise(mono, 0.7f);  // several effects at once must not clip the mix
    if (!kit::WriteFileWhole((root / "SE" / (e.name + ".wav")).string(),
                              soundgen::WavFile(mono, soundgen::kRate))) {
      std::fprintf(stderr, "soundgen: cannot write %s.wav\n", e.name.c_str());
      return 1;
    }
  }
  for (const Music& m : list.music) {
    int64_t loopStart = 0, loopLength = 0;
    std::vector<float> stereo = soundgen::RenderPiece(m.piece, loopStart, loopLength);
    const std::string path = (root / "BGM" / (m.name + ".ogg")).string();
    if (!kit::EncodeOggVorbisFile(path, stereo.data(), int64_t(stereo.size() / 2), 2, soundgen::kRate, 0.3f,
                                  {loopStart, loopLength})) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

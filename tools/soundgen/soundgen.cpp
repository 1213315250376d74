// soundgen SOUNDS_TXT DATA_DIR: writes the effects, voices and music the list (content/sounds/sounds.txt)
// names: effects into DATA_DIR/SE/ and voices into DATA_DIR/voice/ (16-bit mono WAV), music into
// DATA_DIR/BGM/ (OGG Vorbis whose LOOPSTART/LOOPLENGTH comments skip the one-bar intro when looping; long
// tracks carry none and mark the game's own loop start with a tick).
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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
  // Above 0: a long track of at least this many seconds, with no loop comments and a tick at `tick`
  // seconds, for music whose loop start the game sets itself.
  double longSeconds = 0;
  double tick = 0;
};

// A voice line of an exact length: the game counts its frames from the sample count.
struct Voice {
  std::string name;
  double seconds = 0, lowHz = 0, highHz = 0;
};

struct SoundList {
  std::vector<Effect> effects;
  std::vector<Voice> voices;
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

bool ParseTone(std::istringstream& in, SoundList& list) {
  Tone tone{};
  std::string wave;
  if (list.effects.empty() || !(in >> tone.at >> tone.startHz >> tone.endHz >> tone.seconds >> wave >> tone.volume))
    return false;
  if (!ParseWave(wave, tone.wave)) return false;
  list.effects.back().tones.push_back(tone);
  return true;
}

bool ParseMusic(std::istringstream& in, SoundList& list) {
  Music m;
  soundgen::Piece& p = m.piece;
  std::string mode;
  if (!(in >> std::quoted(m.name) >> p.rootNote >> p.chords[0] >> p.chords[1] >> p.chords[2] >> p.chords[3] >>
        p.beatsPerMinute >> mode >> p.timbre))
    return false;
  if ((mode != "major" && mode != "minor") || (p.timbre != 0 && p.timbre != 1)) return false;
  p.minor = mode == "minor";
  std::string word;
  if (in >> word && (word != "long" || !(in >> m.longSeconds >> m.tick) || m.longSeconds <= 0)) return false;
  list.music.push_back(m);
  return true;
}

bool ParseVoice(std::istringstream& in, SoundList& list) {
  Voice v;
  if (!(in >> std::quoted(v.name) >> v.seconds >> v.lowHz >> v.highHz)) return false;
  if (v.seconds <= 0 || v.seconds > 600 || v.lowHz <= 0 || v.highHz < v.lowHz) return false;
  list.voices.push_back(v);
  return true;
}

// One line of the list into list; false for a line it does not understand.
bool ParseLine(const std::string& line, SoundList& list) {
  std::istringstream in(line);
  std::string kind;
  if (!(in >> kind) || kind[0] == '#') return true;
  bool ok = false;
  if (kind == "effect") ok = static_cast<bool>(in >> std::quoted(list.effects.emplace_back().name));
  if (kind == "tone") ok = ParseTone(in, list);
  if (kind == "music") ok = ParseMusic(in, list);
  if (kind == "voice") ok = ParseVoice(in, list);
  std::string rest;
  return ok && !(in >> rest);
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

bool WriteEffect(const std::filesystem::path& root, const Effect& e) {
  std::vector<float> mono;
  for (const Tone& tone : e.tones) soundgen::AddTone(mono, tone);
  soundgen::Normalise(mono, 0.7f);  // several effects at once must not clip the mix
  const std::string path = (root / "SE" / (e.name + ".wav")).string();
  if (kit::WriteFileWhole(path, soundgen::WavFile(mono, soundgen::kRate))) return true;
  std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
  return false;
}

// Each voice gets its own syllables from its name (FNV-1a), the same on every build.
uint32_t NameSeed(const std::string& name) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  return hash;
}

bool WriteVoice(const std::filesystem::path& root, const Voice& v) {
  const std::vector<float> mono = soundgen::RenderVoice(v.seconds, v.lowHz, v.highHz, NameSeed(v.name));
  const std::string path = (root / "voice" / (v.name + ".wav")).string();
  if (kit::WriteFileWhole(path, soundgen::WavFile(mono, soundgen::kRate))) return true;
  std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
  return false;
}

bool WriteMusic(const std::filesystem::path& root, const Music& m) {
  int64_t loopStart = -1, loopLength = -1;
  std::vector<float> stereo = m.longSeconds > 0 ? soundgen::RenderLongPiece(m.piece, m.longSeconds, {m.tick})
                                                : soundgen::RenderPiece(m.piece, loopStart, loopLength);
  const std::string path = (root / "BGM" / (m.name + ".ogg")).string();
  if (kit::EncodeOggVorbisFile(path, stereo.data(), int64_t(stereo.size() / 2), 2, soundgen::kRate, 0.3f,
                               {loopStart, loopLength}))
    return true;
  std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
  return false;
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
  std::filesystem::create_directories(root / "voice", ec);
  for (const Effect& e : list.effects)
    if (!WriteEffect(root, e)) return 1;
  for (const Voice& v : list.voices)
    if (!WriteVoice(root, v)) return 1;
  // One thread a track: encoding dominates the build step, and the tracks are independent.
  std::atomic<bool> ok{true};
  std::vector<std::thread> workers;
  for (const Music& m : list.music) workers.emplace_back([&root, &ok, &m] { if (!WriteMusic(root, m)) ok = false; });
  for (std::thread& t : workers) t.join();
  return ok ? 0 : 1;
}

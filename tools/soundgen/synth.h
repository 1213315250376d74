// Tiny synthesiser for the demo sounds: enveloped tones with a pitch sweep, and short looping pieces of a
// bass line and an arpeggio over four chords.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 48000;

enum class Wave { Sine, Square, Triangle, Noise };

// One tone of an effect: starts `at` seconds in, sweeps from startHz to endHz, decays exponentially.
struct Tone {
  double at, startHz, endHz, seconds;
  Wave wave;
  double volume;
};

// Mixes a tone into mono samples, growing them as needed.
void AddTone(std::vector<float>& mono, const Tone& tone);

// Scales the samples so the loudest one has the given magnitude.
void Normalise(std::vector<float>& samples, float peak);

// A 16-bit mono PCM WAV file's bytes.
std::vector<uint8_t> WavFile(const std::vector<float>& mono, int rate);

// A voice line of exactly round(seconds x kRate) samples: syllable-like bursts of a triangle tone with a
// sine partial an octave up, each at a pitch drawn (from seed) inside lowHz..highHz and gliding a little,
// separated by short pauses, with silence at both ends.
std::vector<float> RenderVoice(double seconds, double lowHz, double highHz, uint32_t seed);

struct Piece {
  int rootNote;         // MIDI note of the bass root
  int chords[4];        // semitones above the root, one chord per bar
  double beatsPerMinute;
  bool minor;
  // 0: square arpeggio under a sine lead; 1: sine arpeggio under a square lead, the same notes and timing, so
  // two layers of one piece differ only in colour.
  int timbre = 0;
};

// Interleaved stereo: one bar of pad as the intro, then four bars that loop seamlessly (notes that ring past
// the loop end are folded back onto its start). loopStart and loopLength are in frames.
std::vector<float> RenderPiece(const Piece& piece, int64_t& loopStart, int64_t& loopLength);

// Interleaved stereo of at least `seconds`: the piece's loop part repeated, with a short loud tick starting at
// each time of `ticks` (seconds), so a loop point set by the game can be heard and measured.
std::vector<float> RenderLongPiece(const Piece& piece, double seconds, const std::vector<double>& ticks);

}  // namespace soundgen

// The demo sounds' synthesiser.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Equal-tempered pitch of a MIDI note number: note 69 gives 440 Hz and every 12 notes doubles it,
// so 81 gives 880 Hz.
double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double Oscillator(Wave wave, double phase, uint32_t& noise) {
  // Only the fractional part of phase counts, so callers may pass ever-growing phases such as hz ×
  // t.
  double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * p);
    case Wave::Square: return p < 0.5 ? 0.6 : -0.6;
    // Rises from -1 at p = 0 to 1 at p = 0.5 and falls back to -1 at p = 1; p = 0.25 gives 0.
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Noise:
      // A linear congruential step on the caller's state; the top 24 bits over 2^23 give 0..2,
      // shifted to -1..1.
      noise = noise * 1664525u + 1013904223u;
      return static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
  }
  return 0;
}

// A note into a circular stereo buffer of `frames` frames (the loop), panned 0 (left) .. 1 (right).
void AddNote(std::vector<float>& stereo, int64_t frames, int64_t start, double note, double seconds, Wave wave,
             double volume, double pan) {
  const int64_t length = static_cast<int64_t>(seconds * kRate);
  const double hz = NoteHz(note);
  // Each note restarts its noise state, so noise notes repeat identically.
  uint32_t noise = 7;
  for (int64_t i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / kRate;
    // A 5 ms linear attack, an exponential decay reaching e^-3 at the note's end, and a 480-frame
    // (10 ms) fade so the note ends at zero.
    double env = std::min(1.0, t / 0.005) * std::exp(-3.0 * t / seconds) * std::min(1.0, (length - i) / 480.0);
    double s = Oscillator(wave, hz * t, noise) * env * volume;
    // Wrapping the index modulo the loop length folds a note that rings past the end onto the
    // loop's start, which keeps the loop seamless.
    int64_t at = (start + i) % frames;
    stereo[2 * at] += static_cast<float>(s * (1.0 - pan));
    stereo[2 * at + 1] += static_cast<float>(s * pan);
  }
}

// The four looping bars of a piece, in a buffer of `loopLength` frames.
std::vector<float> RenderLoop(const Piece& piece, int64_t bar, int64_t loopLength) {
  const double beat = 60.0 / piece.beatsPerMinute;
  // Semitones from root to third: 3 in minor, 4 in major.
  const int third = piece.minor ? 3 : 4;
  const Wave arpeggio = piece.timbre == 0 ? Wave::Square : Wave::Sine;
  const Wave lead = piece.timbre == 0 ? Wave::Sine : Wave::Square;
  const double arpeggioVolume = piece.timbre == 0 ? 0.08 : 0.16;
  const double leadVolume = piece.timbre == 0 ? 0.12 : 0.06;
  std::vector<float> loop(2 * loopLength, 0.0f);
  for (int c = 0; c < 4; ++c) {
    const double root = piece.rootNote + piece.chords[c];
    const int tones[] = {0, third, 7, 12};
    // Bass: four quarter notes a bar, alternating an octave below the root and the root, centred;
    // root 48 with chord 0 gives 36, 48, 36, 48.
    for (int q = 0; q < 4; ++q)
      AddNote(loop, loopLength, c * bar + q * bar / 4, root - (q % 2 ? 0 : 12), beat * 0.9, Wave::Triangle, 0.35, 0.5);
    // Arpeggio: eight eighth notes an octave up cycling root, third, fifth, octave, panned left;
    // in that major example 60, 64, 67, 72 twice.
    for (int e = 0; e < 8; ++e)
      AddNote(loop, loopLength, c * bar + e * bar / 8, root + 12 + tones[e % 4], beat * 0.6, arpeggio,
              arpeggioVolume, 0.3);
    // Lead: one note a bar two octaves up for three beats, panned right; tones[c % 3] gives root,
    // third, fifth, then root again in bar four.
    AddNote(loop, loopLength, c * bar, root + 24 + tones[c % 3], 3 * beat, lead, leadVolume, 0.75);
  }
  return loop;
}

// Frames in four beats: at 120 beats a minute, 4 × 0.5 s × 48000 = 96000.
int64_t BarFrames(const Piece& piece) { return static_cast<int64_t>(4 * 60.0 / piece.beatsPerMinute * kRate); }

}  // namespace

void AddTone(std::vector<float>& mono, const Tone& tone) {
  const size_t start = static_cast<size_t>(tone.at * kRate);
  const size_t length = static_cast<size_t>(tone.seconds * kRate);
  // The buffer only grows, so tones overlapping in time add together.
  if (mono.size() < start + length) mono.resize(start + length, 0.0f);
  double phase = 0;
  uint32_t noise = 12345;
  for (size_t i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / length;
    // Exponential sweep over the tone's fraction t, so equal times give equal pitch ratios: 440 to
    // 880 Hz is about 622 Hz halfway.
    double hz = tone.startHz * std::pow(tone.endHz / tone.startHz, t);
    // Phase is accumulated rather than taken as hz × time so the waveform stays continuous while
    // the pitch moves.
    phase += hz / kRate;
    // 96-sample (2 ms) attack and release around a decay reaching e^-4 at the tone's end.
    double env = std::min(1.0, i / 96.0) * std::exp(-4.0 * t) * std::min(1.0, (length - i) / 96.0);
    mono[start + i] += static_cast<float>(Oscillator(tone.wave, phase, noise) * env * tone.volume);
  }
}

void Normalise(std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  // An all-silent buffer is left as it is rather than divided by zero.
  if (loudest > 0.0f)
    for (float& s : samples) s *= peak / loudest;
}

std::vector<float> RenderVoice(double seconds, double lowHz, double highHz, uint32_t seed) {
  uint32_t state = seed;
  auto random = [&state] {  // 0..1
    state = state * 1664525u + 1013904223u;
    // The top 24 bits over 2^24, so the value lies in 0 up to but not including 1.
    return static_cast<double>(state >> 8) / 16777216.0;
  };
  std::vector<float> mono;
  constexpr double kEdge = 0.05;  // silence kept at each end, seconds
  // A new syllable starts only while more than 0.06 s remains before the trailing silence.
  for (double at = kEdge; at < seconds - kEdge - 0.06;) {
    // Lasts 0.09..0.17 s, cut short so it never runs into the trailing 0.05 s of silence.
    const double syllable = std::min(0.09 + 0.08 * random(), seconds - kEdge - at);
    const double startHz = lowHz + (highHz - lowHz) * random();
    // The glide ends within ±12% of the starting pitch, clamped back into lowHz..highHz.
    const double endHz = std::clamp(startHz * (0.88 + 0.24 * random()), lowHz, highHz);
    AddTone(mono, {at, startHz, endHz, syllable, Wave::Triangle, 0.7});
    AddTone(mono, {at, 2 * startHz, 2 * endHz, syllable, Wave::Sine, 0.2});
    // A pause of 0.03..0.08 s before the next syllable.
    at += syllable + 0.03 + 0.05 * random();
  }
  Normalise(mono, 0.8f);
  // Resizing after normalising trims or pads with silence to exactly round(seconds × kRate)
  // samples; 1.5 s gives 72000.
  mono.resize(static_cast<size_t>(std::llround(seconds * kRate)), 0.0f);
  return mono;
}

std::vector<uint8_t> WavFile(const std::vector<float>& mono, int rate) {
  std::vector<uint8_t> b;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
  };
  // Data chunk size: two bytes a sample.
  const uint32_t data = static_cast<uint32_t>(mono.size() * 2);
  tag("RIFF");
  // The RIFF size counts all that follows this field: 36 bytes of "WAVE", fmt chunk and data
  // header, plus the data.
  put(36 + data, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  // Format 1 (PCM), then one channel.
  put(1, 2);
  put(1, 2);
  put(static_cast<uint32_t>(rate), 4);
  // Byte rate at two bytes a mono frame, then block align 2 and 16 bits a sample.
  put(static_cast<uint32_t>(rate * 2), 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(data, 4);
  // Clamped to -1..1, scaled by 32767 and written as the two little-endian bytes of the
  // two's-complement value.
  for (float s : mono) put(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767)), 2);
  return b;
}

std::vector<float> RenderPiece(const Piece& piece, int64_t& loopStart, int64_t& loopLength) {
  const double beat = 60.0 / piece.beatsPerMinute;
  const int64_t bar = BarFrames(piece);
  // Looping resumes after the one-bar intro, so the loop starts at frame `bar` and spans four
  // bars; the buffer is five bars long.
  loopStart = bar;
  loopLength = 4 * bar;
  std::vector<float> intro(2 * bar, 0.0f);
  // The intro pad is the first chord's triad an octave above the root, held for the whole bar and
  // folded into a one-bar buffer.
  for (int n : {0, piece.minor ? 3 : 4, 7})
    AddNote(intro, bar, 0, piece.rootNote + 12 + piece.chords[0] + n, 4 * beat, Wave::Triangle, 0.12, 0.5);
  const std::vector<float> loop = RenderLoop(piece, bar, loopLength);
  intro.insert(intro.end(), loop.begin(), loop.end());
  return intro;
}

std::vector<float> RenderLongPiece(const Piece& piece, double seconds, const std::vector<double>& ticks) {
  const int64_t loopLength = 4 * BarFrames(piece);
  const std::vector<float> loop = RenderLoop(piece, BarFrames(piece), loopLength);
  // The loop is appended whole, so the length is a multiple of four bars, at or just past
  // `seconds`.
  std::vector<float> out;
  while (static_cast<double>(out.size() / 2) < seconds * kRate) out.insert(out.end(), loop.begin(), loop.end());
  // A 10 ms burst of a 3 kHz square at full scale: far above the music, with a sharp onset.
  for (double tick : ticks) {
    // Ticks overwrite both channels rather than mixing, and frames past the end are skipped.
    const size_t at = static_cast<size_t>(tick * kRate);
    for (size_t i = 0; i < kRate / 100 && at + i < out.size() / 2; ++i) {
      // Integer division flips the sign every kRate / 3000 = 16 frames.
      const float s = ((i * 3000 / kRate) % 2 == 0) ? 0.9f : -0.9f;
      out[2 * (at + i)] = out[2 * (at + i) + 1] = s;
    }
  }
  return out;
}

}  // namespace soundgen

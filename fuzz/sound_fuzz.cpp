// Fuzzes the sound loaders through the file hooks, as the game's files reach them: the WAV reader and the
// OGG opening and decoding, each decoded whole and streamed, then played and mixed for a moment.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/dx_sound.h"
#include "kit/testing/audio.h"
#include "kit/testing/headless.h"

namespace {

// An open handle over the current input; pos stays within 0..size because Seek refuses targets
// outside it and Read advances only by bytes actually copied.
struct MemoryFile {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// Set at the start of each input, so every Open during that input reads the same bytes from
// position 0.
const uint8_t* input = nullptr;
size_t inputSize = 0;

void* Open(const char16_t*, int, int, int) { return new MemoryFile{input, inputSize, 0}; }
int Close(void* s) {
  delete static_cast<MemoryFile*>(s);
  return 0;
}
int64_t Tell(void* s) { return static_cast<int64_t>(static_cast<MemoryFile*>(s)->pos); }
int Seek(void* s, int64_t offset, int origin) {
  auto* f = static_cast<MemoryFile*>(s);
  // Origins 0, 1 and 2 count from the start, the current position and the end; for example, size
  // 10 at pos 4 with offset -6 from origin 1 gives -2, so the call returns -1 and pos stays at 4.
  int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(f->pos) : int64_t(f->size);
  if (origin < 0 || origin > 2 || base + offset < 0 || base + offset > int64_t(f->size)) return -1;
  f->pos = size_t(base + offset);
  return 0;
}
size_t Read(void* buffer, size_t block, size_t count, void* s) {
  auto* f = static_cast<MemoryFile*>(s);
  if (block == 0) return 0;
  // Only whole blocks are copied and counted, as fread counts them: with size 10, pos 7 and block
  // 4, (10-7)/4 is 0, so nothing is read and the last 3 bytes cannot be reached in blocks of 4.
  size_t blocks = std::min(count, (f->size - f->pos) / block);
  std::memcpy(buffer, f->data + f->pos, blocks * block);
  f->pos += blocks * block;
  return blocks;
}
int Eof(void* s) {
  auto* f = static_cast<MemoryFile*>(s);
  return f->pos >= f->size ? -1 : 0;
}

// Only the first six hooks are given; the rest of the table is null.
const stFileHookTable kHooks = {Open, Close, Tell, Seek, Read, Eof, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// A handle of -1 means the loader refused the bytes; otherwise the sound is queried, looped,
// played once, mixed for the given number of frames and released.
void LoadPlayAndMix(int mode, int frames) {
  DxSetSoundLoadMode(mode);
  int h = DxLoadSoundFile(u"fuzz.snd", 2, -1);
  if (h == -1) return;
  DxGetSoundLengthMs(h);
  DxSetSoundLoopStartSamples(h, 7);
  DxPlaySound(h, kDxPlayLoop, 1);
  DxPlaySound(h, kDxPlayOnce, 1);
  kit::testing::PullAudio(frames);
  DxDeleteHandle(h, 0);
}

}  // namespace

// The hooks are installed once for the process, so each sound file the kit opens reads the current
// input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kit::testing::EnableHeadless();
  DxSetLogEnabled(0);
  DxInstallFileHooks(&kHooks);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  input = data;
  inputSize = size;
  // The same bytes go through both load modes, and the second is mixed for more frames.
  LoadPlayAndMix(0, 2048);
  LoadPlayAndMix(3, 6000);
  return 0;
}

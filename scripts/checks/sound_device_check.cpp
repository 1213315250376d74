// The real audio path without a sound card: started with SDL's disk audio driver (and dummy video), the kit
// opens its device, plays the demo music and an effect through the SDL callback and the feeder thread, and
// SDL writes what the device would have played into a file that sound.sh then inspects.
#include <cstdio>
#include <string>

#include "kit/dx_graphics.h"
#include "kit/dx_sound.h"
#include "kit/dx_system.h"
#include "kit/dx_time.h"

int main(int argc, char** argv) {
  if (argc != 2 || DxInit() != 0) return 1;
  const std::string data = argv[1];
  auto wide = [](const std::string& s) { return std::u16string(s.begin(), s.end()); };
  const int effect = DxLoadSoundFile(wide(data + "/SE/bomb.wav").c_str(), 3, -1);
  DxSetSoundLoadMode(3);
  const int music = DxLoadSoundFile(wide(data + "/BGM/title.ogg").c_str(), 3, -1);
  DxSetSoundLoadMode(0);
  if (effect == -1 || music == -1) return 1;
  DxPlaySound(music, kDxPlayLoop, 1);
  DxWaitMs(1000);
  DxPlaySound(effect, kDxPlayOnce, 1);
  DxWaitMs(1000);
  DxShutdown();
  return 0;
}

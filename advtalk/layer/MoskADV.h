// MoskADV: this game's talk layer. Talks run over a puzzle stage, so each update first runs the object
// world's activation pass; the layer adds the game's screen layout (MoskADVDrawLayer), voices, music
// changes that act at once, and the script names of the game (cinderADV and the game services scripts may
// call: the screen wipe and the effect spawner of the object world).
//
// Draw draws the talk draw list only: every scene that draws a talk has run the stage's effect pass before,
// and running it here again would age the effect records two frames a frame and queue them twice.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "advtalk/layer/BasicADVLayer.h"

class MoskADVDrawLayer;
namespace SoundPlayer {
class CSoundPlayer;
}

class MoskADV : public BasicADVLayer {
 public:
  // Units of the voice path buffer, the terminator included; a longer path is refused, not cut (a cut path
  // could name another file).
  static constexpr size_t kVoicePathCapacity = 100;
  // Frames a second: a voice's length in frames is its length in seconds times this, rounded up.
  static constexpr double kFramesPerSecond = 60.0;

  MoskADV(std::shared_ptr<IDrawPhysicalLayer> drawLayer, std::shared_ptr<IFontPhysicalLayer> fontLayer,
          std::shared_ptr<InputFunctionLayer> buttons);
  ~MoskADV() override;

  void Update() override;
  void Draw() override;
  // Plays the music at once, also while the script is run to its end (each call in turn).
  void CHANGESPIRITBGM(int id) override;
  // Stops the voice still playing, then plays "voice/<speaker>_<number, 3 digits at least>.wav" once in the
  // voice group at the settings' voice volume; its length in frames, or -1 when it did not load. The path is
  // resolved as every path a script names (ResolveScriptPath: one that climbs out of the game's data or holds
  // a colon is refused with a text message), and the bytes the load reads are charged to the run.
  int PlayVoice(const std::u16string& speaker, int number) override;
  std::shared_ptr<ADVDrawLayer> GetDrawLayer() override;
  void RegisterLuaExtension(lua_State* L) override;
  void Reset() override;

  // ---- The script interface of the game (Lua class cinderADV) ----
  void setMessagePos(int x, int y);
  void resetMessagePos();
  void setEndingMode(int frames);
  void setDefaultMode(int frames);

  const std::shared_ptr<MoskADVDrawLayer>& GetLayout() const { return layout_; }
  // The voice now playing; null when none.
  SoundPlayer::CSoundPlayer* GetVoice() const { return voice_; }

 private:
  void ReleaseVoice();

  std::shared_ptr<MoskADVDrawLayer> layout_;
  SoundPlayer::CSoundPlayer* voice_ = nullptr;  // owned
};

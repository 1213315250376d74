// What menu screens play and draw, for their tests: the shared effect players loaded with a short sound
// (which of them played since the last look), and a font in slot 0 that records each string it is asked
// to draw instead of queueing glyphs. The sounds' release also releases the music a screen may have
// started on its way out.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/CFontSprite2D.h"
#include "engine/font.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "kit/dx_sound.h"
#include "records/bgm.h"
#include "records/shared_sounds.h"
#include "support/sound_fixtures.h"

namespace testsupport {

class EffectSounds {
 public:
  EffectSounds() {
    ReleaseBgm();
    ReleaseGameSounds();
    g_SoundEnabled = 1;
    const std::u16string path = dir_.Write("se.wav", soundtest::ConstantWav(4800, 100));
    for (auto& [player, name] : Players()) *player = LoadSound(path, nullptr, false);
  }
  ~EffectSounds() {
    ReleaseBgm();
    ReleaseGameSounds();
    g_SoundEnabled = 0;
  }
  // The names of the players started since the last call ("cursor", "decide", "cancel", "menu"), in that
  // order, joined by spaces; each is stopped again.
  std::string Played() {
    std::string names;
    for (auto& [player, name] : Players()) {
      if ((*player)->GetState() != 1) continue;
      (*player)->Stop();
      names += names.empty() ? name : " " + name;
    }
    return names;
  }

 private:
  static std::vector<std::pair<SoundPlayer::CSoundPlayer**, std::string>> Players() {
    return {{&g_SeCursor, "cursor"}, {&g_SeDecide, "decide"}, {&g_SeCancel, "cancel"}, {&g_SeMenuOpen, "menu"}};
  }
  soundtest::ScratchDir dir_;
};

struct DrawnText {
  std::u16string text;
  int x, y;
  bool operator==(const DrawnText&) const = default;
};

class RecordingFont : public Tarvo::CFontSprite2D {
 public:
  void DrawString(const char16_t* text, int x, int y, uint16_t, uint32_t) override { drawn.push_back({text, x, y}); }
  void DrawStringProportional(const char16_t* text, int x, int y, uint16_t, uint32_t) override {
    drawn.push_back({text, x, y});
  }
  std::vector<DrawnText> drawn;
};

// Puts a recording font in slot 0 for the life of the object.
class RecordedText {
 public:
  RecordedText() {
    auto font = std::make_unique<RecordingFont>();
    font_ = font.get();
    g_Fonts[0] = std::move(font);
  }
  ~RecordedText() { g_Fonts[0].reset(); }
  std::vector<DrawnText>& Drawn() { return font_->drawn; }
  // The first string drawn that equals text; null when none was.
  const DrawnText* Find(const std::u16string& text) const {
    for (const DrawnText& d : font_->drawn)
      if (d.text == text) return &d;
    return nullptr;
  }

 private:
  RecordingFont* font_;
};

}  // namespace testsupport

// Loads short scratch sounds into the game's shared effect players, so a test reads in the kit's sound
// log which effects the code under test played. Restores the players and the sound switch when done.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "kit/testing/sound_log.h"
#include "support/sound_fixtures.h"

class EffectSoundLog {
 public:
  EffectSoundLog() {
    savedEnabled_ = g_SoundEnabled;
    g_SoundEnabled = 1;
    kit::testing::StartSoundLog();
  }
  ~EffectSoundLog() {
    kit::testing::StopSoundLog();
    for (auto& [slot, player] : loaded_) {
      player->Release();
      *slot = nullptr;
    }
    g_SoundEnabled = savedEnabled_;
  }
  EffectSoundLog(const EffectSoundLog&) = delete;
  EffectSoundLog& operator=(const EffectSoundLog&) = delete;

  // Puts a player of a short sound named `name` into *slot (which must be empty).
  void Load(SoundPlayer::CSoundPlayer** slot, const std::string& name) {
    const std::u16string path = dir_.Write(name, soundtest::ConstantWav(480, 4096));
    *slot = LoadSound(path, nullptr, false);
    loaded_.emplace_back(slot, *slot);
    paths_.emplace_back(name, std::string(path.begin(), path.end()));  // scratch paths are ASCII
  }

  // Plays of the sound loaded under `name` since the log started.
  int Count(const std::string& name) const {
    for (const auto& [n, path] : paths_) {
      if (n == name) return kit::testing::SoundLogCount(path);
    }
    return 0;
  }

 private:
  soundtest::ScratchDir dir_;
  uint8_t savedEnabled_ = 0;
  std::vector<std::pair<SoundPlayer::CSoundPlayer**, SoundPlayer::CSoundPlayer*>> loaded_;
  std::vector<std::pair<std::string, std::string>> paths_;
};

// ADVLayer: the talk layer's abstract base: the talk draw list, the talk buttons, the message-window setting
// and the log of the last messages, with the hooks a concrete talk layer fills (music, sounds, voices).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "advtalk/draw/stMessageWindowSetting.h"

class ADVDrawList;
class IDrawPhysicalLayer;
class IFontPhysicalLayer;
class InputFunctionLayer;

struct stMessageLogEntry {
  std::string SpeakerName;  // markup; empty for a message without speaker
  std::string SpeakerKey;   // the first speaker's registered name
  std::string Text;         // markup
};

// The last kCapacity messages, newest first; a new entry replaces the oldest once it is full. Entries keep
// their strings' storage when replaced, so a full log appends without allocating for texts no longer than
// the ones they replace.
class MessageLog {
 public:
  static constexpr size_t kCapacity = 20;

  void Append(std::string_view speakerName, std::string_view speakerKey, std::string_view text);
  void Clear() { count_ = 0; }
  size_t Count() const { return count_; }
  // Entry 0 is the newest; null for an index outside the count.
  const stMessageLogEntry* Entry(size_t index) const;

 private:
  std::array<stMessageLogEntry, kCapacity> entries_;
  size_t newest_ = 0;  // slot of entry 0 when count_ > 0
  size_t count_ = 0;
};

class ADVLayer {
 public:
  ADVLayer(std::shared_ptr<IDrawPhysicalLayer> drawLayer, std::shared_ptr<IFontPhysicalLayer> fontLayer,
           std::shared_ptr<InputFunctionLayer> buttons);
  ADVLayer(const ADVLayer&) = delete;
  ADVLayer& operator=(const ADVLayer&) = delete;

  // Called at the end of every update.
  virtual void OnUpdate() {}
  virtual ~ADVLayer();
  virtual void Update() = 0;
  virtual void Draw() = 0;
  // Changes the music to the id; does nothing here.
  virtual void CHANGESPIRITBGM(int id) { (void)id; }
  // An operation nothing calls.
  virtual void Unused() {}
  virtual void PlaySoundEffect(int id) { (void)id; }
  // Plays the speaker's voice of that number; its length in frames, or -1 when there is none.
  virtual int PlayVoice(const std::u16string& speaker, int number);
  // Called before the script goes on while a message is still busy, and when the backlog closes.
  virtual void OnAdvance() {}

  const std::shared_ptr<ADVDrawList>& GetDrawList() const { return drawList_; }
  const std::shared_ptr<InputFunctionLayer>& GetButtons() const { return buttons_; }
  stMessageWindowSetting& GetSetting() { return setting_; }
  const MessageLog& GetLog() const { return log_; }

 protected:
  std::shared_ptr<ADVDrawList> drawList_;
  std::shared_ptr<InputFunctionLayer> buttons_;
  stMessageWindowSetting setting_;
  MessageLog log_;
};

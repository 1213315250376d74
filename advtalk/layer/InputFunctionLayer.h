// The talk buttons: 13 logical buttons made from player 1's pad buttons, keys and newly pressed directions,
// each with edge, hold and auto-repeat states. Updated once a frame, after the engine's input sampling.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Bit numbers of stButtonState::State, as TestState takes them.
enum : int {
  kTalkStateIdle = 0,      // not down now and not down before
  kTalkStatePressed = 1,   // down now, not before
  kTalkStateHeld = 2,      // down now and before
  kTalkStateReleased = 3,  // down before, not now
  kTalkStateDown = 4,
  kTalkStateUp = 5,
  kTalkStateRepeat = 6,    // the first frame down, then every interval once the delay has passed
};

constexpr int kTalkButtonCount = 13;

struct stButtonState {
  uint8_t State = 0;       // the kTalkState* bits
  uint8_t Current = 0;     // raw input of this update, 0 or 1
  uint8_t Previous = 0;    // raw input of the update before
  uint8_t HoldCount = 0;   // frames down in a row; set back to the delay on each repeat after the first
  uint8_t RepeatDelay = 0;     // frames
  uint8_t RepeatInterval = 0;  // frames; 0 means no repeat after the first frame
};

class InputFunctionLayer {
 public:
  /// Every record idle with repeat delay 30 and interval 10; every list empty.
  InputFunctionLayer();
  virtual ~InputFunctionLayer();

  /// Binds player 1's pad button (a pad-layout index) to the button.
  virtual void AddPadCode(int button, int padButtonIndex);
  /// Binds a DirectInput scan code (1..255) to the button; 0 binds nothing, others are refused and logged.
  virtual void AddKeyCode(int button, int scanCode);
  /// Buttons 4..12 are also down while `otherButton`'s own pad, key or direction input is.
  virtual void AddAlias(int button, int otherButton);
  virtual void ClearPadCodes();
  virtual void ClearKeyCodes();
  virtual void ClearAliases();
  /// Samples every button from the input read this frame: buttons 4..12, then 0..3.
  virtual void Update();
  /// The state bits of a button; 0 for an index outside 0..12.
  virtual uint8_t GetState(int button) const;
  /// Whether state bit `bit` (0..7) is set; false for any other bit or button.
  virtual bool TestState(int button, int bit) const;
  virtual void SetRepeat(int button, uint8_t delay, uint8_t interval);
  /// Every button idle, as if nothing had been down; the bindings and repeat settings stay.
  void ResetStates();
  /// What a button is bound to; empty for an index outside 0..12.
  const std::vector<int>& PadCodes(int button) const;
  const std::vector<int>& KeyCodes(int button) const;
  const std::vector<int>& Aliases(int button) const;

 private:
  bool OwnRawInput(int button) const;
  bool DirectionPressed(int button) const;
  static void SetFromRaw(stButtonState& state, bool down);

  std::array<stButtonState, kTalkButtonCount> buttons_;
  std::array<std::vector<int>, kTalkButtonCount> padCodes_;
  std::array<std::vector<int>, kTalkButtonCount> keyCodes_;
  std::array<std::vector<int>, kTalkButtonCount> aliases_;
};

/// A new layer with the default repeat settings, shared by the talk manager and the talk layer.
std::shared_ptr<InputFunctionLayer> MakeInputFunctionLayer();

// The one rule by which every button the kit reports (keys, mouse buttons, pad buttons) meets the game,
// which reads input once a frame while the window's events and the tests' injections change it at any time.
#pragma once

namespace kit::detail {

// A button as its sources last set it, and whether it went down since the last read. A read reports the
// button down when it is down now or went down since the read before, and clears that mark: a press and a
// release that both fall between two reads (a quick click, a touchpad tap) read down, then up.
// A release and a press between two reads of a held button read as held: no hand lets go and presses again
// within a frame, and a caller that sets a whole state afresh (every key up, then the held ones down) must
// not make presses of it.
class ButtonLatch {
 public:
  void Set(bool down) {
    if (down && !down_) wentDown_ = true;
    down_ = down;
  }
  bool Read() {
    const bool reported = down_ || wentDown_;
    wentDown_ = false;
    return reported;
  }

 private:
  bool down_ = false;
  bool wentDown_ = false;
};

}  // namespace kit::detail

// Replay files of timed input for checks of the whole program: one event a line, "<frame> <event>", '#'
// starting a comment, frames ascending. The parser takes the text whole or refuses it whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class ReplayEventKind { Mouse, Button, Key, PadConnect, PadButton, PadAxis, PadHat, Wheel, WaitScene, Quit, Player };

// One event. The values by kind: Mouse x, y (virtual-screen pixels); Button a = 0 left, 1 right, 2 middle;
// Key a = DirectInput scan code; Pad* pad = 1..4 with a = button, or a, b = axis x, y (-1000..1000, negative y
// up), or a = hat in hundredths of a degree (-1 centred); Wheel a = notches; WaitScene a = scene; Player a, b =
// the player record's position in stage pixels.
struct ReplayEvent {
  int frame = 0;  // main-loop turn counted from 1, leaving out turns spent waiting
  ReplayEventKind kind = ReplayEventKind::Quit;
  int pad = 0;
  int a = 0, b = 0;
  bool down = false;  // Button, Key, PadButton: down; PadConnect: connected
  bool operator==(const ReplayEvent&) const = default;
};

// Parses a replay file. On failure `events` is left empty and `error` reads "line N: <reason>".
bool ParseInputReplay(std::string_view text, std::vector<ReplayEvent>& events, std::string& error);

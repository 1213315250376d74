// The replay file parser: a line is split into words, the frame read first, then the event word picks a
// small reader for the rest. Every number is range-checked; anything unknown refuses the whole file.
#include "engine/input_replay.h"

#include <charconv>
#include <cstdint>

#include "engine/key_names.h"

namespace {

// Every reader throws this for a line it refuses. ParseInputReplay catches it, empties the events
// and puts "line N: " in front of reason.
struct LineError {
  std::string reason;
};

using Words = std::vector<std::string_view>;

// Bound of a `player` coordinate: far past any stage, and exact as a float.
constexpr int kMaxPlayerCoordinate = 1000000;

// Longest quote of a word in a refusal line, in characters: a replay may hold a token of megabytes.
constexpr size_t kMaxQuotedCharacters = 80;

// The word in double quotes, cut after its first 80 UTF-8 characters with a note saying so.
std::string Quoted(std::string_view word) {
  // characters counts lead bytes, meaning any byte not of the form 10xxxxxx. end stops on the lead
  // byte of the 81st character, so the cut never splits a multi-byte character. For example, a
  // word of 100 ASCII letters keeps its first 80 and reports 100 bytes.
  size_t characters = 0, end = 0;
  for (; end < word.size(); ++end) {
    const bool startsCharacter = (static_cast<unsigned char>(word[end]) & 0xC0) != 0x80;
    if (startsCharacter && ++characters > kMaxQuotedCharacters) break;
  }
  // Reaching the end means the word has at most 80 characters, so it is quoted whole with no note.
  if (end == word.size()) return "\"" + std::string(word) + "\"";
  return "\"" + std::string(word.substr(0, end)) + "...\" (cut, " + std::to_string(word.size()) + " bytes in all)";
}

// Space, tab and carriage return all separate words, so CRLF files leave no '\r' on the last word.
// Runs of separators give no empty words. The views point into line.
Words SplitWords(std::string_view line) {
  Words words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A decimal integer (optional '-') within [low, high]; "0x" hex too when allowed.
int Number(std::string_view word, int low, int high, const char* what, bool allowHex = false) {
  // The value is parsed as 64-bit so that a bound as high as INT32_MAX (used for frames) can be
  // checked before narrowing. Digits past the int64 range make from_chars fail, and the word is
  // then refused as not a number.
  int64_t value = 0;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  int base = 10;
  // The prefix is stripped only when digits follow it. A lone "0x" stays base 10 and fails at the
  // 'x'.
  if (allowHex && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    first += 2;
    base = 16;
  }
  const auto [end, ec] = std::from_chars(first, last, value, base);
  // end != last refuses trailing text such as "12a". first == last refuses an empty span.
  // from_chars takes no '+', so "+5" is refused as well.
  if (ec != std::errc() || end != last || first == last)
    throw LineError{std::string(what) + " " + Quoted(word) + " is not a number"};
  // The range is checked on the 64-bit value, so the cast below never truncates.
  if (value < low || value > high)
    throw LineError{std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                    std::to_string(high)};
  return static_cast<int>(value);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only ASCII A..Z fold to lower case; every other byte must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A key's name as the key-configuration screen shows it, or its scan code in decimal or hex.
int KeyCode(std::string_view word) {
  // A leading digit always means a scan code. So "1" reads as code 1 (ESCAPE), not as the key
  // named "1" (code 2). Keys named with digits can only be given by number.
  if (!word.empty() && word[0] >= '0' && word[0] <= '9') return Number(word, 0, 255, "key code", true);
  // The scan runs through codes 1..255 and the first matching name wins. "\\" names both 43 and
  // 125, so the name "\\" always gives 43.
  for (int code = 1; code < 256; ++code) {
    const std::u16string name = GetKeyName(code);
    if (name == u"unknown") continue;
    // The table's names are all ASCII, so copying each char16_t into a char keeps them unchanged.
    std::string ascii(name.begin(), name.end());
    if (EqualsIgnoringCase(ascii, word)) return code;
  }
  throw LineError{"unknown key " + Quoted(word)};
}

bool DownOrUp(std::string_view word) {
  // Only lower-case "down" and "up" are accepted.
  if (word == "down") return true;
  if (word == "up") return false;
  throw LineError{"expected down or up, not " + Quoted(word)};
}

void Expect(const Words& w, size_t count) {
  if (w.size() != count)
    throw LineError{Quoted(w[1]) + " takes " + std::to_string(count - 2) + " values"};
}

void ReadPad(const Words& w, ReplayEvent& e) {
  // Checking four words first makes reading w[2] and w[3] valid. Expect then checks the exact
  // count for each pad event.
  if (w.size() < 4) throw LineError{"\"pad\" takes a pad number and an event"};
  e.pad = Number(w[2], 1, 4, "pad");
  const std::string_view what = w[3];
  if (what == "connect" || what == "disconnect") {
    Expect(w, 4);
    e.kind = ReplayEventKind::PadConnect;
    // For PadConnect, down holds "connected".
    e.down = what == "connect";
  } else if (what == "button") {
    Expect(w, 6);
    e.kind = ReplayEventKind::PadButton;
    e.a = Number(w[4], 0, 31, "pad button");
    e.down = DownOrUp(w[5]);
  } else if (what == "axis") {
    Expect(w, 6);
    e.kind = ReplayEventKind::PadAxis;
    e.a = Number(w[4], -1000, 1000, "axis x");
    e.b = Number(w[5], -1000, 1000, "axis y");
  } else if (what == "hat") {
    Expect(w, 5);
    e.kind = ReplayEventKind::PadHat;
    // -1 is centred. 35999 is just under a full turn in hundredths of a degree.
    e.a = Number(w[4], -1, 35999, "hat");
  } else {
    throw LineError{"unknown pad event " + Quoted(what)};
  }
}

int MouseButton(std::string_view word) {
  if (word == "left") return 0;
  if (word == "right") return 1;
  if (word == "middle") return 2;
  throw LineError{"unknown mouse button " + Quoted(word)};
}

ReplayEvent ReadEvent(const Words& w) {
  ReplayEvent e;
  // Callers pass only non-empty word lists, so w[0] exists. A frame of 0 or less is refused.
  e.frame = Number(w[0], 1, INT32_MAX, "frame");
  if (w.size() < 2) throw LineError{"a frame without an event"};
  const std::string_view word = w[1];
  if (word == "mouse") {
    Expect(w, 4);
    e.kind = ReplayEventKind::Mouse;
    // Bounded to the 1920 x 1080 virtual screen.
    e.a = Number(w[2], 0, 1919, "mouse x");
    e.b = Number(w[3], 0, 1079, "mouse y");
  } else if (word == "button") {
    Expect(w, 4);
    e.kind = ReplayEventKind::Button;
    e.a = MouseButton(w[2]);
    e.down = DownOrUp(w[3]);
  } else if (word == "key") {
    Expect(w, 4);
    e.kind = ReplayEventKind::Key;
    e.a = KeyCode(w[2]);
    e.down = DownOrUp(w[3]);
  } else if (word == "pad") {
    ReadPad(w, e);
  } else if (word == "wheel") {
    Expect(w, 3);
    e.kind = ReplayEventKind::Wheel;
    e.a = Number(w[2], -1000, 1000, "wheel");
  } else if (word == "wait") {
    Expect(w, 4);
    if (w[2] != "scene") throw LineError{"\"wait\" takes \"scene\" and a scene number"};
    e.kind = ReplayEventKind::WaitScene;
    e.a = Number(w[3], 0, 255, "scene");
  } else if (word == "player") {
    Expect(w, 4);
    e.kind = ReplayEventKind::Player;
    e.a = Number(w[2], -kMaxPlayerCoordinate, kMaxPlayerCoordinate, "player x");
    e.b = Number(w[3], -kMaxPlayerCoordinate, kMaxPlayerCoordinate, "player y");
  } else if (word == "quit") {
    Expect(w, 2);
    e.kind = ReplayEventKind::Quit;
  } else {
    throw LineError{"unknown event " + Quoted(word)};
  }
  return e;
}

}  // namespace

bool ParseInputReplay(std::string_view text, std::vector<ReplayEvent>& events, std::string& error) {
  events.clear();
  error.clear();
  // A UTF-8 byte-order mark, as some editors write one, is no part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNumber = 0;
  size_t start = 0;
  // The loop uses <= so that a last line without '\n' is still read. A trailing '\n' gives one
  // final empty line, which is skipped. start then passes size and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Blank and comment-only lines are counted too, so N matches the line in an editor.
    ++lineNumber;
    // '#' cuts wherever it appears, even inside a word: "12#x" reads as "12".
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const Words words = SplitWords(line);
    if (words.empty()) continue;
    try {
      const ReplayEvent event = ReadEvent(words);
      // Frames may repeat; events of the same frame keep their file order.
      if (!events.empty() && event.frame < events.back().frame)
        throw LineError{"frame " + std::to_string(event.frame) + " comes after frame " +
                        std::to_string(events.back().frame)};
      events.push_back(event);
    } catch (const LineError& e) {
      // The whole file is refused, so events parsed from earlier lines are dropped.
      events.clear();
      error = "line " + std::to_string(lineNumber) + ": " + e.reason;
      return false;
    }
  }
  return true;
}

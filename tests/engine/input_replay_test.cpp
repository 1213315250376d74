// The replay file parser: every event kind, comments and blank lines, and the files it refuses whole with
// the number of the offending line.
#include "engine/input_replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using K = ReplayEventKind;

// Each line holds a frame number, an event word and its values. A # starts a comment, blank lines
// are skipped and a CRLF ending is accepted. Key names and hex or decimal codes become one code:
// "z" and 0x2C both give 0x2C, and PageUp gives 201. Mouse buttons left and middle become 0 and 2.
// Pad numbers stay as written, and "connect" sets the flag that "disconnect" clears.
TEST(InputReplay, ReadsEveryEventKind) {
  const char* text =
      "# a comment line\n"
      "\n"
      "1 mouse 960 540   # trailing comment\r\n"
      "2 button left down\n"
      "2 button middle up\n"
      "3 key z down\n"
      "3 key PageUp up\n"
      "4 key 0x2C down\n"
      "4 key 200 up\n"
      "5 pad 1 connect\n"
      "5 pad 4 disconnect\n"
      "6 pad 2 button 31 down\n"
      "6 pad 2 axis -1000 1000\n"
      "7 pad 3 hat 9000\n"
      "7 pad 3 hat -1\n"
      "8 wheel -3\n"
      "9 wait scene 3\n"
      "9 player 1180 -480\n"
      "9 quit";
  std::vector<ReplayEvent> events;
  std::string error;
  ASSERT_TRUE(ParseInputReplay(text, events, error)) << error;
  const std::vector<ReplayEvent> expected = {
      {1, K::Mouse, 0, 960, 540, false},  {2, K::Button, 0, 0, 0, true},      {2, K::Button, 0, 2, 0, false},
      {3, K::Key, 0, 0x2C, 0, true},      {3, K::Key, 0, 201, 0, false},      {4, K::Key, 0, 0x2C, 0, true},
      {4, K::Key, 0, 200, 0, false},      {5, K::PadConnect, 1, 0, 0, true},  {5, K::PadConnect, 4, 0, 0, false},
      {6, K::PadButton, 2, 31, 0, true},  {6, K::PadAxis, 2, -1000, 1000, false}, {7, K::PadHat, 3, 9000, 0, false},
      {7, K::PadHat, 3, -1, 0, false},    {8, K::Wheel, 0, -3, 0, false},     {9, K::WaitScene, 0, 3, 0, false},
      {9, K::Player, 0, 1180, -480, false}, {9, K::Quit, 0, 0, 0, false},
  };
  // Checking the size first keeps the loop below from indexing past the end of events.
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(events[i], expected[i]) << "event " << i;
}

// A refusal returns false and empties events, which is seeded with one element to prove the
// clearing. The error starts with the number of the line it names.
TEST(InputReplay, RefusesBadFilesWholeWithTheLineNumber) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  const Case kCases[] = {
      {"frames going back", "5 quit\n4 quit\n", "line 2: frame 4 comes after frame 5"},
      {"frame 0", "0 quit\n", "line 1: frame 0 is outside"},
      {"unknown word", "1 quit\n# c\n2 jump\n", "line 3: unknown event \"jump\""},
      {"unknown key name", "1 key nokey down\n", "line 1: unknown key \"nokey\""},
      {"key code too large", "1 key 0x100 down\n", "line 1: key code 256 is outside 0..255"},
      {"mouse off the screen", "1 mouse 1920 0\n", "line 1: mouse x 1920 is outside 0..1919"},
      {"pad 5", "1 pad 5 connect\n", "line 1: pad 5 is outside 1..4"},
      {"pad button 32", "1 pad 1 button 32 down\n", "line 1: pad button 32 is outside 0..31"},
      {"axis past 1000", "1 pad 1 axis 0 1001\n", "line 1: axis y 1001 is outside -1000..1000"},
      {"neither down nor up", "1 button left press\n", "line 1: expected down or up"},
      {"missing value", "1 mouse 5\n", "line 1: \"mouse\" takes 2 values"},
      {"not a number", "1 wheel 2x\n", "line 1: wheel \"2x\" is not a number"},
      {"frame overflow", "99999999999 quit\n", "line 1: frame 99999999999 is outside"},
      {"player off every stage", "1 player 0 1000001\n", "line 1: player y 1000001 is outside"},
      {"player without y", "1 player 5\n", "line 1: \"player\" takes 2 values"},
      {"wait without scene", "1 wait title 0\n", "line 1: \"wait\" takes \"scene\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<ReplayEvent> events = {ReplayEvent{}};
    std::string error;
    EXPECT_FALSE(ParseInputReplay(c.text, events, error));
    EXPECT_TRUE(events.empty());
    // rfind(prefix, 0) == 0 is a starts-with test, so any text after the expected prefix is
    // allowed.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(InputReplay, AByteOrderMarkIsSkipped) {
  std::vector<ReplayEvent> events;
  std::string error;
  EXPECT_TRUE(ParseInputReplay("\xEF\xBB\xBF" "1 quit\n", events, error)) << error;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, ReplayEventKind::Quit);
  EXPECT_FALSE(ParseInputReplay("1 quit\n\xEF\xBB\xBF" "2 quit\n", events, error)) << "only at the start";
}

// A refusal quotes at most the first 80 characters of a word, cut on a character boundary: a 10 MB token
// once went whole into the log line.
TEST(InputReplay, RefusalsQuoteAtMostEightyCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // 10 << 20 is 10485760 bytes, which is the total the refusals report.
  const std::string huge(10 << 20, 'z');
  std::string japanese;
  // 81 characters of 3 bytes each make 243 bytes. Cutting at 80 characters keeps the first 240
  // bytes, which ends on a character boundary.
  for (int i = 0; i < 81; ++i) japanese += "日";
  const std::string eighty = std::string(80, 'z');
  const Case kCases[] = {
      {"a 10 MB event", "1 " + huge + "\n",
       "line 1: unknown event \"" + eighty + "...\" (cut, 10485760 bytes in all)"},
      {"a 10 MB number", "1 wheel " + std::string(10 << 20, '7') + "\n",
       "line 1: wheel \"" + std::string(80, '7') + "...\" (cut, 10485760 bytes in all) is not a number"},
      {"a 10 MB key", "1 key " + huge + " down\n", "line 1: unknown key \"" + eighty + "...\" (cut, 10485760 bytes in all)"},
      {"81 three-byte characters", "1 button left " + japanese + "\n",
       "line 1: expected down or up, not \"" + japanese.substr(0, 240) + "...\" (cut, 243 bytes in all)"},
      {"exactly 80 characters stay whole", "1 pad 1 " + eighty + "\n", "line 1: unknown pad event \"" + eighty + "\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<ReplayEvent> events;
    std::string error;
    EXPECT_FALSE(ParseInputReplay(c.text, events, error));
    // These cases compare the whole message, so the cut marker and the byte total must match
    // exactly.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace

// KeyMap.ini: what each entry binds (by name, not by its place in the file), the ranges that keep the
// reset values and the log lines naming what the file says, the file as written and read back, the names
// of the keys, and the talk buttons following every change.
#include "gameflow/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advtalk/ADVManager.h"
#include "advtalk/layer/InputFunctionLayer.h"
#include "engine/game_folders.h"
#include "engine/input.h"
#include "engine/key_names.h"
#include "kit/dx_log.h"
#include "kit/testing/file_write.h"
#include "support/temp_folder.h"

namespace {

class KeyMap : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetKeyMapState();
    ResetInputState();
    g_SaveFolder = folder_.WidePath() + u"/";
    DxSetLogFolder(folder_.WidePath().c_str());
  }
  void TearDown() override {
    DxSetLogFolder(nullptr);
    g_SaveFolder.clear();
    ResetInputState();
    ResetKeyMapState();
  }
  void Load(const std::string& entries) {
    folder_.Write("KeyMap.ini", "[PLAYER1]\r\n" + entries);
    EXPECT_TRUE(LoadKeyMap());
  }

  testsupport::TempFolder folder_;
};

// The text of each line about KeyMap.ini in a piece of the log, its time stamp left off (other lines come
// from the talk engine starting up).
std::vector<std::string> KeyMapLines(const std::string& log) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
    const size_t text = log.find("KeyMap.ini: ", start);
    if (text < end) lines.push_back(log.substr(text, end - text));
  }
  return lines;
}

const char kResetFile[] =
    "[PLAYER1]\r\nPADNO=0\r\nKEYBOARD=1\r\nDECIDE=0\r\nCANCEL=1\r\nMAGIC=8\r\nSPIRIT=7\r\nATTACK=2\r\n"
    "CHANGESPIRIT=8\r\nCHANGEMAGIC=7\r\nMENU=4\r\nKEY_UP=200\r\nKEY_DOWN=208\r\nKEY_RIGHT=205\r\n"
    "KEY_LEFT=203\r\nKEY_DECIDE=44\r\nKEY_CANCEL=45\r\nKEY_MAGIC=44\r\nKEY_SPIRIT=45\r\nKEY_ATTACK=46\r\n"
    "KEY_CHANGESPIRIT=31\r\nKEY_CHANGEMAGIC=32\r\nKEY_MENU=1\r\n";

}  // namespace

TEST_F(KeyMap, WithoutAFileTheLoadDefaultsApply) {
  g_PadCount = 1;
  EXPECT_TRUE(LoadKeyMap());
  EXPECT_EQ(g_PadBindings[0][6], 0);  // magic and spirit load as 0 and 1, not their reset values 8 and 7
  EXPECT_EQ(g_PadBindings[0][7], 1);
  for (int slot : {4, 6}) EXPECT_EQ(g_KeyBindings[0][slot], 0x2C);  // Z
  for (int slot : {5, 7}) EXPECT_EQ(g_KeyBindings[0][slot], 0x2D);  // X
  EXPECT_EQ(g_PlayerPadNo[0], 0);
  EXPECT_EQ(g_PlayerKeyboard[0], 1);
  EXPECT_EQ(g_PlayerPadNo[1], 255);
}

// Each value the file holds but the game cannot take as it stands gets one log line naming it as written
// (cut, and escaped as the log escapes), whatever number the reader made of it.
TEST_F(KeyMap, EntriesAndTheirRanges) {
  struct Case {
    const char* name;
    int padCount;
    std::string entry;
    int padNo, padSlot4, keySlot0;
    std::string logged;  // the line's text after its time stamp; empty: nothing about the file is logged
  };
  std::string accents;  // 20 two-byte characters: the cut at 32 bytes of "x" and them falls inside one
  for (int i = 0; i < 20; ++i) accents += "\xC3\xA9";  // e acute
  const Case kCases[] = {
      {"no pad", 2, "PADNO=-1\r\n", 255, 0, 200, ""},
      {"a pad beyond those in use", 2, "PADNO=5\r\n", 255, 0, 200, ""},
      {"a pad in use", 2, "PADNO=1\r\n", 1, 0, 200, ""},
      {"pad 0 with no pad in use", 0, "PADNO=0\r\n", 255, 0, 200, ""},
      {"a pad number below -1", 2, "PADNO=-5\r\n", 255, 0, 200,
       "KeyMap.ini: PADNO=-5 is outside -1..3; 255 is kept"},
      {"a pad number past 32 bits", 2, "PADNO=-99999999999\r\n", 255, 0, 200,
       "KeyMap.ini: PADNO=-99999999999 is outside -1..3; 255 is kept"},
      {"a pad number in hex", 2, "PADNO=0x1\r\n", 0, 0, 200,
       "KeyMap.ini: PADNO=0x1 is not a decimal number; read as 0"},
      {"the unused keyboard flag in words", 1, "KEYBOARD=yes\r\n", 0, 0, 200,
       "KeyMap.ini: KEYBOARD=yes is not a decimal number; read as 0"},
      {"a key code past 255", 1, "KEY_UP=300\r\n", 0, 0, 200,
       "KeyMap.ini: KEY_UP=300 is outside 0..255; 200 is kept"},
      {"a negative key code", 1, "KEY_UP=-3\r\n", 0, 0, 200,
       "KeyMap.ini: KEY_UP=-3 is outside 0..255; 200 is kept"},
      {"a key code past 32 bits", 1, "KEY_UP=5000000000\r\n", 0, 0, 200,
       "KeyMap.ini: KEY_UP=5000000000 is outside 0..255; 200 is kept"},
      {"a key code of 400 digits, cut", 1, "KEY_UP=" + std::string(400, '9') + "\r\n", 0, 0, 200,
       "KeyMap.ini: KEY_UP=" + std::string(32, '9') + "... (400 bytes) is outside 0..255; 200 is kept"},
      {"a key code with an exponent", 1, "KEY_UP=1e9\r\n", 0, 0, 1,
       "KeyMap.ini: KEY_UP=1e9 is not a decimal number; read as 1"},
      {"a key code in hex", 1, "KEY_UP=0x2d\r\n", 0, 0, 0,
       "KeyMap.ini: KEY_UP=0x2d is not a decimal number; read as 0"},
      {"a key code and a NUL", 1, std::string("KEY_UP=2\0\r\n", 11), 0, 0, 2,
       "KeyMap.ini: KEY_UP=2\\x00 is not a decimal number; read as 2"},
      {"a key name for a code", 1, "KEY_UP=UP\r\n", 0, 0, 0,
       "KeyMap.ini: KEY_UP=UP is not a decimal number; read as 0"},
      {"a key code with a tail, past 255", 1, "KEY_UP=300x\r\n", 0, 0, 200,
       "KeyMap.ini: KEY_UP=300x is outside 0..255; 200 is kept"},
      {"letters cut on a character's start", 1, "KEY_UP=x" + accents + "\r\n", 0, 0, 0,
       "KeyMap.ini: KEY_UP=x" + accents.substr(0, 30) + "... (41 bytes) is not a decimal number; read as 0"},
      {"key code 0 (none)", 1, "KEY_UP=0\r\n", 0, 0, 0, ""},
      {"key code 255", 1, "KEY_UP=255\r\n", 0, 0, 255, ""},
      {"a pad button past 19", 1, "DECIDE=25\r\n", 0, 0, 200,
       "KeyMap.ini: DECIDE=25 is outside 0..19 and 255; 0 is kept"},
      {"pad button 19", 1, "DECIDE=19\r\n", 0, 19, 200, ""},
      {"pad button 255 (none)", 1, "DECIDE=255\r\n", 0, 255, 200, ""},
      {"a negative pad button", 1, "DECIDE=-1\r\n", 0, 0, 200,
       "KeyMap.ini: DECIDE=-1 is outside 0..19 and 255; 0 is kept"},
      {"a pad button with a sign and a tail", 1, "DECIDE=+3.5\r\n", 0, 3, 200,
       "KeyMap.ini: DECIDE=+3.5 is not a decimal number; read as 3"},
      {"names in lower case, a plus sign", 1, "decide = +3\r\nkey_up = 17\r\n", 0, 3, 17, ""},
  };

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_PadCount = c.padCount;
    const size_t logBefore = folder_.Read("Log.txt").size();
    Load(c.entry);
    EXPECT_EQ(g_PlayerPadNo[0], c.padNo);
    EXPECT_EQ(g_PadBindings[0][4], c.padSlot4);
    EXPECT_EQ(g_KeyBindings[0][0], c.keySlot0);
    EXPECT_EQ(g_PlayerKeyboard[0], 1);
    const std::string logged = folder_.Read("Log.txt").substr(logBefore);
    EXPECT_EQ(KeyMapLines(logged), c.logged.empty() ? std::vector<std::string>{} : std::vector{c.logged}) << logged;
  }
}

TEST_F(KeyMap, LeftAndRightComeBackInTheirOwnSlots) {
  ResetKeyBindings();
  std::swap(g_KeyBindings[0][2], g_KeyBindings[0][3]);  // left on the right arrow, right on the left arrow
  g_KeyBindings[0][9] = 0x39;
  ASSERT_TRUE(SaveKeyMap());
  ResetKeyBindings();
  LoadKeyMap();
  EXPECT_EQ(g_KeyBindings[0][2], 0xCD);
  EXPECT_EQ(g_KeyBindings[0][3], 0xCB);
  EXPECT_EQ(g_KeyBindings[0][9], 0x39);
}

TEST_F(KeyMap, TheResetValuesAreWrittenAndReadBack) {
  g_PadCount = 1;
  ResetKeyBindings();
  ASSERT_TRUE(SaveKeyMap());
  EXPECT_EQ(folder_.Read("KeyMap.ini"), kResetFile);
  int keys[20], pads[20];
  std::copy(std::begin(g_KeyBindings[0]), std::end(g_KeyBindings[0]), keys);
  std::copy(std::begin(g_PadBindings[0]), std::end(g_PadBindings[0]), pads);
  ResetKeyMapState();
  LoadKeyMap();
  EXPECT_TRUE(std::equal(std::begin(keys), std::end(keys), g_KeyBindings[0]));
  EXPECT_TRUE(std::equal(std::begin(pads), std::end(pads), g_PadBindings[0]));  // MAGIC=8, SPIRIT=7 kept
  EXPECT_EQ(g_PlayerPadNo[0], 0);

  g_PlayerPadNo[0] = 255;
  ASSERT_TRUE(SaveKeyMap());
  EXPECT_NE(folder_.Read("KeyMap.ini").find("\r\nPADNO=-1\r\n"), std::string::npos);
}

TEST_F(KeyMap, AFailedWriteLeavesTheOldFile) {
  folder_.Write("KeyMap.ini", "old");
  ResetKeyBindings();
  kit::testing::FailNextFileWrite(kit::testing::WriteStep::Write);
  EXPECT_FALSE(SaveKeyMap());
  EXPECT_EQ(folder_.Read("KeyMap.ini"), "old");
  g_SaveFolder.clear();
  EXPECT_FALSE(SaveKeyMap());
}

// What each talk button is bound to: keys, pad buttons and aliases, in the order they were added.
struct TalkBinding {
  std::vector<int> keys, pads, aliases;
  bool operator==(const TalkBinding&) const = default;
};

std::vector<TalkBinding> TalkBindings() {
  const InputFunctionLayer& buttons = *ADVManager::GetInstance()->GetButtons();
  std::vector<TalkBinding> bindings;
  for (int b = 0; b < kTalkButtonCount; ++b) bindings.push_back({buttons.KeyCodes(b), buttons.PadCodes(b), buttons.Aliases(b)});
  return bindings;
}

TEST_F(KeyMap, TheTalkButtonsFollowEveryResetAndLoad) {
  // Buttons 0..12: up, down, right, left, decide, cancel, hide, skip, skip to the end, none, auto, backlog,
  // reload.
  const std::vector<TalkBinding> kReset = {
      {{0xC8}, {}, {}}, {{0xD0}, {}, {}}, {{0xCD}, {}, {}}, {{0xCB}, {}, {}},
      {{0x2C}, {0}, {}}, {{0x2D}, {1}, {}}, {{0x2D, 0x17}, {1}, {}}, {{0x20, 0x1D, 0x9D}, {7}, {}},
      {{0x01, 0x01}, {4}, {}}, {}, {{0x1F, 0x39}, {8}, {}}, {{0xC8}, {}, {0}}, {}};
  const std::vector<TalkBinding> kLoaded = {
      {{17}, {}, {}}, {{18}, {}, {}}, {{19}, {}, {}}, {{20}, {}, {}},
      {{21}, {10}, {}}, {{22}, {11}, {}}, {{22, 0x17}, {11}, {}}, {{27, 0x1D, 0x9D}, {16}, {}},
      {{28, 0x01}, {17}, {}}, {}, {{26, 0x39}, {15}, {}}, {{17}, {}, {0}}, {}};
  ResetKeyBindings();
  EXPECT_EQ(TalkBindings(), kReset);
  Load("DECIDE=10\r\nCANCEL=11\r\nMAGIC=12\r\nSPIRIT=13\r\nATTACK=14\r\nCHANGESPIRIT=15\r\n"
       "CHANGEMAGIC=16\r\nMENU=17\r\nKEY_UP=17\r\nKEY_DOWN=18\r\nKEY_RIGHT=19\r\nKEY_LEFT=20\r\n"
       "KEY_DECIDE=21\r\nKEY_CANCEL=22\r\nKEY_MAGIC=23\r\nKEY_SPIRIT=24\r\nKEY_ATTACK=25\r\n"
       "KEY_CHANGESPIRIT=26\r\nKEY_CHANGEMAGIC=27\r\nKEY_MENU=28\r\n");
  EXPECT_EQ(TalkBindings(), kLoaded);
  // The lists are cleared before each binding, so binding again adds nothing.
  ADVManager::GetInstance()->BindKeys();
  EXPECT_EQ(TalkBindings(), kLoaded);
  ResetKeyBindings();
  EXPECT_EQ(TalkBindings(), kReset);
}

TEST(GetKeyName, Names) {
  struct Case { int code; std::u16string name; };
  const Case kCases[] = {{13, u"unknown"}, {43, u"\\"}, {125, u"\\"}, {200, u"UP"}, {0, u"unknown"},
                         {256, u"unknown"}, {-1, u"unknown"}, {1, u"ESCAPE"}, {11, u"0"}, {201, u"PageUp"},
                         {221, u"APPS"}, {222, u"unknown"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(std::u16string(GetKeyName(c.code)), c.name);
  }
}

TEST(KeyConfigStepSlot, StepsPastTheUsedSlotsBindNoSlot) {
  EXPECT_EQ(KeyConfigStepSlot(0), 0);
  EXPECT_EQ(KeyConfigStepSlot(11), 11);
  for (int step : {12, 13, -1}) EXPECT_EQ(KeyConfigStepSlot(step), kBindingSlots);
}

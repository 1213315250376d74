// The kit's one scancode table against the DirectInput scan-code list.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/testing/input.h"

namespace {

// One key as SDL names it, with the DirectInput code the kit must produce for that position.
struct KeyCase {
  const char* sdlKeyName;
  int directInputCode;
};

// DirectInput's scan codes of a standard keyboard (the DIK_ constants), keyed by the name SDL gives the
// same key position.
const KeyCase kDirectInputCodes[] = {
    {"Escape", 0x01}, {"1", 0x02}, {"2", 0x03}, {"3", 0x04}, {"4", 0x05}, {"5", 0x06}, {"6", 0x07},
    {"7", 0x08}, {"8", 0x09}, {"9", 0x0A}, {"0", 0x0B}, {"-", 0x0C}, {"=", 0x0D}, {"Backspace", 0x0E},
    {"Tab", 0x0F}, {"Q", 0x10}, {"W", 0x11}, {"E", 0x12}, {"R", 0x13}, {"T", 0x14}, {"Y", 0x15},
    {"U", 0x16}, {"I", 0x17}, {"O", 0x18}, {"P", 0x19}, {"[", 0x1A}, {"]", 0x1B}, {"Return", 0x1C},
    {"Left Ctrl", 0x1D}, {"A", 0x1E}, {"S", 0x1F}, {"D", 0x20}, {"F", 0x21}, {"G", 0x22}, {"H", 0x23},
    {"J", 0x24}, {"K", 0x25}, {"L", 0x26}, {";", 0x27}, {"'", 0x28}, {"`", 0x29}, {"Left Shift", 0x2A},
    {"\\", 0x2B}, {"Z", 0x2C}, {"X", 0x2D}, {"C", 0x2E}, {"V", 0x2F}, {"B", 0x30}, {"N", 0x31},
    {"M", 0x32}, {",", 0x33}, {".", 0x34}, {"/", 0x35}, {"Right Shift", 0x36}, {"Keypad *", 0x37},
    {"Left Alt", 0x38}, {"Space", 0x39}, {"CapsLock", 0x3A}, {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D},
    {"F4", 0x3E}, {"F5", 0x3F}, {"F6", 0x40}, {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44},
    {"Numlock", 0x45}, {"ScrollLock", 0x46}, {"Keypad 7", 0x47}, {"Keypad 8", 0x48}, {"Keypad 9", 0x49},
    {"Keypad -", 0x4A}, {"Keypad 4", 0x4B}, {"Keypad 5", 0x4C}, {"Keypad 6", 0x4D}, {"Keypad +", 0x4E},
    {"Keypad 1", 0x4F}, {"Keypad 2", 0x50}, {"Keypad 3", 0x51}, {"Keypad 0", 0x52}, {"Keypad .", 0x53},
    {"F11", 0x57}, {"F12", 0x58}, {"F13", 0x64}, {"F14", 0x65}, {"F15", 0x66}, {"Keypad =", 0x8D},
    {"Keypad Enter", 0x9C}, {"Right Ctrl", 0x9D}, {"Keypad /", 0xB5}, {"PrintScreen", 0xB7},
    {"Right Alt", 0xB8}, {"Pause", 0xC5}, {"Home", 0xC7}, {"Up", 0xC8}, {"PageUp", 0xC9}, {"Left", 0xCB},
    {"Right", 0xCD}, {"End", 0xCF}, {"Down", 0xD0}, {"PageDown", 0xD1}, {"Insert", 0xD2},
    {"Delete", 0xD3}, {"Left GUI", 0xDB}, {"Right GUI", 0xDC}, {"Application", 0xDD},
};

// Every listed name must map to exactly its listed code.
TEST(ScancodeTable, MatchesTheDirectInputCodes) {
  for (const KeyCase& c : kDirectInputCodes) {
    SCOPED_TRACE(c.sdlKeyName);
    EXPECT_EQ(kit::testing::DirectInputCodeOfKeyName(c.sdlKeyName), c.directInputCode);
  }
}

// The table itself must list every letter, digit and F1..F12, and the kit must give each a
// positive code. This way, a name dropped from the list cannot hide a missing mapping.
TEST(ScancodeTable, CoversEveryLetterDigitAndFunctionKey) {
  std::set<std::string> listed;
  for (const KeyCase& c : kDirectInputCodes) listed.insert(c.sdlKeyName);
  std::vector<std::string> required;
  for (char c = 'A'; c <= 'Z'; ++c) required.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) required.emplace_back(1, c);
  for (int f = 1; f <= 12; ++f) required.push_back("F" + std::to_string(f));
  for (const std::string& name : required) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(listed.count(name));
    EXPECT_GT(kit::testing::DirectInputCodeOfKeyName(name), 0);
  }
}

// Every code the kit can produce must be either one from the standard list or one of the extras
// below; the test fails on any other code.
TEST(ScancodeTable, EveryProducedCodeIsADirectInputCode) {
  std::set<int> known;
  for (const KeyCase& c : kDirectInputCodes) known.insert(c.directInputCode);
  // Codes of keys beyond the standard keyboard: ISO extra key, Japanese keys, media and web keys, power.
  const int kExtras[] = {0x56, 0x70, 0x73, 0x79, 0x7B, 0x7D, 0x90, 0x94, 0x99, 0xA0, 0xA1, 0xA2, 0xA4, 0xAE,
                         0xB0, 0xB2, 0xB3, 0xDE, 0xDF, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED};
  known.insert(std::begin(kExtras), std::end(kExtras));
  // Goes over the codes the kit's table actually produces, rather than names looked up one by one.
  for (int code : kit::testing::MappedDirectInputCodes()) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(known.count(code));
  }
}

TEST(ScancodeTable, UnknownNamesHaveNoCode) {
  // A name SDL does not use must give -1, not 0, so callers can tell it apart from a real code.
  EXPECT_EQ(kit::testing::DirectInputCodeOfKeyName("No Such Key"), -1);
  EXPECT_EQ(kit::testing::DirectInputCodeOfKeyName("F20"), -1);  // a real key DirectInput has no code for
}

}  // namespace

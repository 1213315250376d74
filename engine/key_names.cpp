// The key name table, by DirectInput scan code.
#include "engine/key_names.h"

namespace {

// A scan code and its display name, the same name the key-configuration screen shows.
struct KeyName {
  int code;
  const char16_t* name;
};

// Entries ascend by code, and codes missing from the table have no name. "\\" appears twice, at 43
// and 125, so a search by name finds 43. Every name is ASCII, which the replay parser relies on
// when it narrows each character to a byte.
const KeyName kKeyNames[] = {
    {1, u"ESCAPE"}, {2, u"1"}, {3, u"2"}, {4, u"3"}, {5, u"4"}, {6, u"5"}, {7, u"6"}, {8, u"7"}, {9, u"8"},
    {10, u"9"}, {11, u"0"}, {12, u"MINUS"}, {14, u"BACK"}, {15, u"TAB"}, {16, u"Q"}, {17, u"W"}, {18, u"E"},
    {19, u"R"}, {20, u"T"}, {21, u"Y"}, {22, u"U"}, {23, u"I"}, {24, u"O"}, {25, u"P"}, {26, u"["},
    {27, u"]"}, {28, u"RETURN"}, {29, u"LCONTROL"}, {30, u"A"}, {31, u"S"}, {32, u"D"}, {33, u"F"},
    {34, u"G"}, {35, u"H"}, {36, u"J"}, {37, u"K"}, {38, u"L"}, {39, u";"}, {42, u"LSHIFT"}, {43, u"\\"},
    {44, u"Z"}, {45, u"X"}, {46, u"C"}, {47, u"V"}, {48, u"B"}, {49, u"N"}, {50, u"M"}, {51, u","},
    {52, u"."}, {53, u"/"}, {54, u"RSHIFT"}, {55, u"MULTIPLY"}, {56, u"LALT"}, {57, u"SPACE"},
    {58, u"CAPSLOCK"}, {59, u"F1"}, {60, u"F2"}, {61, u"F3"}, {62, u"F4"}, {63, u"F5"}, {64, u"F6"},
    {65, u"F7"}, {66, u"F8"}, {67, u"F9"}, {68, u"F10"}, {69, u"NUMLOCK"}, {70, u"SCROLL"},
    {71, u"NUMPAD7"}, {72, u"NUMPAD8"}, {73, u"NUMPAD9"}, {74, u"SUBTRACT"}, {75, u"NUMPAD4"},
    {76, u"NUMPAD5"}, {77, u"NUMPAD6"}, {78, u"ADD"}, {79, u"NUMPAD1"}, {80, u"NUMPAD2"}, {81, u"NUMPAD3"},
    {82, u"NUMPAD0"}, {83, u"DECIMAL"}, {87, u"F11"}, {88, u"F12"}, {112, u"KANA"}, {121, u"CONVERT"},
    {125, u"\\"}, {144, u"^"}, {145, u"@"}, {146, u":"}, {148, u"KANJI"}, {157, u"RCONTROL"},
    {181, u"DIVIDE"}, {184, u"RALT"}, {197, u"PAUSE"}, {199, u"HOME"}, {200, u"UP"}, {201, u"PageUp"},
    {203, u"LEFT"}, {205, u"RIGHT"}, {207, u"END"}, {208, u"DOWN"}, {209, u"PageDown"}, {210, u"INSERT"},
    {211, u"DELETE"}, {219, u"LWIN"}, {220, u"RWIN"}, {221, u"APPS"},
};

}  // namespace

// A linear search that returns the first entry with the code. Codes 0, codes outside 0..255 and
// unlisted codes all fall through to "unknown", which KeyCode skips. The pointer is to a string
// literal and stays valid for the whole run.
const char16_t* GetKeyName(int scanCode) {
  for (const KeyName& key : kKeyNames)
    if (key.code == scanCode) return key.name;
  return u"unknown";
}

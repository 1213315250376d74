// Key bindings as the game sets them: the reset values, and KeyMap.ini read through the kit's INI reader and
// written whole.
#include "gameflow/key_map.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "advtalk/ADVManager.h"
#include "engine/game_folders.h"
#include "engine/input.h"
#include "kit/dx_log.h"
#include "kit/ini_file.h"
#include "records/save_files.h"

uint8_t g_KeyConfigOpen;

namespace {

constexpr const char* kKeyMapFile = "KeyMap.ini";
constexpr const char* kKeyMapSection = "PLAYER1";

// A KeyMap.ini entry and the slot it binds. The file lists right before left, so the slot comes from this
// table, never from the reading order.
struct KeyMapEntry {
  const char* name;
  int slot;
  int loadDefault;  // the value a missing entry gives
};

// Pad buttons of decide to menu; magic and spirit load as 0 and 1, unlike their reset values 8 and 7.
const KeyMapEntry kPadEntries[] = {
    {"DECIDE", kButtonIndexDecide, 0},
    {"CANCEL", kButtonIndexCancel, 1},
    {"MAGIC", kButtonIndexMagic, 0},
    {"SPIRIT", kButtonIndexSpirit, 1},
    {"ATTACK", kButtonIndexAttack, 2},
    {"CHANGESPIRIT", kButtonIndexChangeSpirit, 8},
    {"CHANGEMAGIC", kButtonIndexChangeMagic, 7},
    {"MENU", kButtonIndexMenu, 4},
};
const KeyMapEntry kKeyEntries[] = {
    {"KEY_UP", kButtonIndexUp, 200},
    {"KEY_DOWN", kButtonIndexDown, 208},
    {"KEY_RIGHT", kButtonIndexRight, 205},
    {"KEY_LEFT", kButtonIndexLeft, 203},
    {"KEY_DECIDE", kButtonIndexDecide, 44},
    {"KEY_CANCEL", kButtonIndexCancel, 45},
    {"KEY_MAGIC", kButtonIndexMagic, 44},
    {"KEY_SPIRIT", kButtonIndexSpirit, 45},
    {"KEY_ATTACK", kButtonIndexAttack, 46},
    {"KEY_CHANGESPIRIT", kButtonIndexChangeSpirit, 31},
    {"KEY_CHANGEMAGIC", kButtonIndexChangeMagic, 32},
    {"KEY_MENU", kButtonIndexMenu, 1},
};
constexpr int kPadEntryCount = int(std::size(kPadEntries));
constexpr int kKeyEntryCount = int(std::size(kKeyEntries));

std::u16string KeyMapPath() { return g_SaveFolder + u"KeyMap.ini"; }

// A logged value shows at most this many bytes of what the file says: a line names the entry, not a dump.
constexpr size_t kLoggedValueBytes = 32;

// The value as the file writes it, cut at a character's start so the cut adds no broken UTF-8 (the log
// escapes control bytes and any it finds).
std::string WrittenForLog(const kit::IniInteger& read) {
  const std::string& text = read.written;
  if (text.size() <= kLoggedValueBytes) return text;
  size_t cut = kLoggedValueBytes;
  for (int back = 0; back < 3 && cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80; ++back) --cut;
  return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

// The line names the value as written: the number read from it may be only its leading digits, or the
// reader's stand-in for one past 32 bits.
void LogKept(const kit::IniInteger& read, const char* range, int kept) {
  kit::LogAddUtf8(std::string(kKeyMapFile) + ": " + read.key + "=" + WrittenForLog(read) + " is outside " +
                  range + "; " + std::to_string(kept) + " is kept");
}

// A value with more than digits ("1e9", "0x2d") counts by its leading digits alone, as the INI reader
// takes it; the line says what that made of it.
void LogIfNotDecimal(const kit::IniInteger& read) {
  if (read.decimal) return;
  kit::LogAddUtf8(std::string(kKeyMapFile) + ": " + read.key + "=" + WrittenForLog(read) +
                  " is not a decimal number; read as " + std::to_string(read.value));
}

// Pads are numbered 0..g_PadCount-1; anything else means no pad. A negative number would index the pad
// tables from below, so it is no pad too (-1 is how the file writes none; lower values are logged).
void TakePadNumber(const kit::IniInteger& read) {
  const int64_t padNo = read.value;
  if (padNo < -1) LogKept(read, "-1..3", kUnboundPadButton);
  else LogIfNotDecimal(read);
  if (padNo < 0 || padNo >= g_PadCount) g_PlayerPadNo[0] = kUnboundPadButton;
  else if (padNo < 4) g_PlayerPadNo[0] = uint8_t(padNo);
}

void TakePadButton(const KeyMapEntry& entry, const kit::IniInteger& read) {
  int& slot = g_PadBindings[0][entry.slot];
  if (read.value == kUnboundPadButton || (read.value >= 0 && read.value <= 19)) {
    slot = int(read.value);
    LogIfNotDecimal(read);
  } else {
    LogKept(read, "0..19 and 255", slot);
  }
}

// Key codes index the 256-entry key state: a code outside 0..255 keeps the reset value.
void TakeKey(const KeyMapEntry& entry, const kit::IniInteger& read) {
  int& slot = g_KeyBindings[0][entry.slot];
  if (read.value >= 0 && read.value <= 255) {
    slot = int(read.value);
    LogIfNotDecimal(read);
  } else {
    LogKept(read, "0..255", slot);
  }
}

}  // namespace

void ResetKeyMapState() {
  ResetKeyBindingState();
  g_KeyConfigOpen = 0;
  InitKeyConfigScreen();
}

void ResetKeyBindings() {
  for (int player = 1; player < 4; ++player) {
    g_PlayerPadNo[player] = kUnboundPadButton;
    g_PlayerKeyboard[player] = 0;
  }
  std::fill(std::begin(g_PadBindings[0]), std::end(g_PadBindings[0]), kUnboundPadButton);
  std::fill(std::begin(g_KeyBindings[0]), std::end(g_KeyBindings[0]), 0);
  // Pad buttons from decide to menu in button order (magic and spirit differ from KeyMap.ini's defaults);
  // keys as KeyMap.ini's defaults.
  static const int kPadSlotsDecideToMenu[] = {0, 1, 8, 7, 2, 8, 7, 4};
  std::copy(std::begin(kPadSlotsDecideToMenu), std::end(kPadSlotsDecideToMenu),
            &g_PadBindings[0][kButtonIndexDecide]);
  for (const KeyMapEntry& e : kKeyEntries) g_KeyBindings[0][e.slot] = e.loadDefault;
  g_PlayerPadNo[0] = 0;
  g_PlayerKeyboard[0] = 1;
  ADVManager::GetInstance()->BindKeys();
}

bool LoadKeyMap() {
  ResetKeyBindings();
  // PADNO, KEYBOARD (read and not used: player 1 always has the keyboard), the pad entries, the key entries.
  std::array<kit::IniInteger, 2 + kPadEntryCount + kKeyEntryCount> values;
  values[0] = {"PADNO", 0};
  values[1] = {"KEYBOARD", 0};
  for (int i = 0; i < kPadEntryCount; ++i) values[2 + i] = {kPadEntries[i].name, kPadEntries[i].loadDefault};
  for (int i = 0; i < kKeyEntryCount; ++i)
    values[2 + kPadEntryCount + i] = {kKeyEntries[i].name, kKeyEntries[i].loadDefault};
  std::string failure;
  if (!g_SaveFolder.empty() && !kit::ReadIniIntegers(KeyMapPath(), kKeyMapSection, values, &failure))
    KeepInaccessibleFile(kKeyMapFile, failure);
  TakePadNumber(values[0]);
  LogIfNotDecimal(values[1]);
  for (int i = 0; i < kPadEntryCount; ++i) TakePadButton(kPadEntries[i], values[2 + i]);
  for (int i = 0; i < kKeyEntryCount; ++i) TakeKey(kKeyEntries[i], values[2 + kPadEntryCount + i]);
  g_PlayerKeyboard[0] = 1;
  ADVManager::GetInstance()->BindKeys();
  return true;
}

bool SaveKeyMap() {
  std::string text = "[PLAYER1]\r\n";
  const auto line = [&text](const char* name, int value) {
    text += std::string(name) + "=" + std::to_string(value) + "\r\n";
  };
  line("PADNO", int8_t(g_PlayerPadNo[0]));
  line("KEYBOARD", g_PlayerKeyboard[0]);
  for (const KeyMapEntry& entry : kPadEntries) line(entry.name, g_PadBindings[0][entry.slot]);
  for (const KeyMapEntry& entry : kKeyEntries) line(entry.name, g_KeyBindings[0][entry.slot]);
  return WriteSaveFolderFile(kKeyMapFile, std::vector<uint8_t>(text.begin(), text.end()));
}

int KeyConfigStepSlot(int step) { return step >= 0 && step < kLogicalButtonCount ? step : kBindingSlots; }

// The title's paged list: its step, its cursor across pages and its drawing. It has no content of its own,
// so each row shows its number in the whole list.
#include "gameflow/title_list.h"

#include <string>

#include "engine/encoding.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/sound_player.h"
#include "gameflow/title_scene.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"

// Start values live in ResetTitleListScreen.
int g_TitleListCursor;
int g_TitleListPage;
int g_TitleListPageCount;
int g_TitleListOffset;

namespace {

constexpr int kEntriesPerPage = 8;
constexpr uint16_t kTextPriority = 33200;
constexpr uint32_t kTextColor = 0xFF202020u;
constexpr int kRowX = 1160, kRowHeight = 60, kCursorX = 1120;

// A fresh press, or the repeat of a long hold: from 10 frames on, every eighth frame.
bool Repeated(int button) {
  const int hold = g_ButtonHoldFrames[button];
  return hold == 1 || (hold >= 10 && hold % 8 == 0);
}

// The highest milestone reached opens its number of pages; with none the count is left as it was.
void UpdatePageCount() {
  const int* flags = g_GlobalSaveData.MilestoneFlags;
  if (flags[24] >= 1) g_TitleListPageCount = 4;
  else if (flags[16] >= 1) g_TitleListPageCount = 3;
  else if (flags[8] >= 1) g_TitleListPageCount = 2;
}

// Reaching or passing the page count wraps to the first page, so a count of 0 or 1 keeps page 0.
void NextPage() {
  ++g_TitleListPage;
  if (g_TitleListPage >= g_TitleListPageCount) g_TitleListPage = 0;
}

void DrawText(const std::u16string& text, int x, int y) {
  if (g_Fonts[0]) g_Fonts[0]->DrawString(text.c_str(), x, y, kTextPriority, kTextColor);
}

}  // namespace

void UpdateTitleListScreen() {
  UpdatePageCount();
  if (ButtonPressed(kButtonIndexChangeSpirit)) NextPage();
  if (Repeated(kButtonIndexRight)) MoveTitleListCursor(+1);
  else if (Repeated(kButtonIndexLeft)) MoveTitleListCursor(-1);
  if (g_ButtonEdges[0].Pressed & (kButtonDecide | kButtonCancel)) {
    g_TitleState.SubState = title_sub_state::kMenu;
    g_TitleState.FrameCounter = 0;
    PlaySharedEffect(g_SeCancel);
  }
  if (ButtonHeld(kButtonIndexDown)) g_TitleListOffset += 10;
  if (ButtonHeld(kButtonIndexUp)) g_TitleListOffset -= 10;
}

void MoveTitleListCursor(int delta) {
  g_TitleListCursor += delta;
  if (g_TitleListCursor >= kEntriesPerPage) {
    g_TitleListCursor = 0;
    NextPage();
  } else if (g_TitleListCursor < 0) {
    g_TitleListCursor = kEntriesPerPage - 1;
    if (--g_TitleListPage < 0) {
      g_TitleListPage = g_TitleListPageCount - 1;
      // Fewer than two pages: there is no other page to step back to.
      if (g_TitleListPage <= 0) g_TitleListCursor = g_TitleListPage = 0;
    }
  }
  PlaySharedEffect(g_SeCursor);
}

void DrawTitleListScreen() {
  const int pages = g_TitleListPageCount > 0 ? g_TitleListPageCount : 1;
  const std::string page = "PAGE " + std::to_string(g_TitleListPage + 1) + " / " + std::to_string(pages);
  DrawText(AsciiToWide(page), kRowX, g_TitleListOffset - kRowHeight);
  for (int row = 0; row < kEntriesPerPage; ++row) {
    const int number = g_TitleListPage * kEntriesPerPage + row + 1;
    const int y = g_TitleListOffset + row * kRowHeight;
    DrawText(AsciiToWide("No." + std::to_string(number)), kRowX, y);
    if (row == g_TitleListCursor) DrawText(u">", kCursorX, y);
  }
}

void ResetTitleListScreen() {
  g_TitleListCursor = g_TitleListPage = g_TitleListPageCount = 0;
  g_TitleListOffset = 100;
}

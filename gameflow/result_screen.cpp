// The result menu of the puzzle stage, a sub-state nothing in the game enters: resume, restart, leave or
// the options, by mouse or by the logical buttons, with a yes/no page before restarting or leaving. It
// has no picture of its own.
#include <cmath>

#include "engine/input.h"
#include "engine/sound_player.h"
#include "engine/wipe.h"
#include "gameflow/key_map.h"
#include "gameflow/puzzle_stage_scene.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "stageworld/stage_play_state.h"
#include "stageworld/stage_sounds.h"

namespace {

// The order of the entries is the order the cursor steps through, and the cursor wraps modulo
// kResultEntries.
enum ResultEntry : int { kResume, kRestart, kLeave, kOptions, kResultEntries };
constexpr int kAnswerYes = 0;
constexpr float kHitRadius = 25.0f;
// OpenPage zeroes ResultFrames and each update raises it before the page runs. The yes/no page
// therefore takes a decide only on the third update after it opens, so the press that opened it is
// never read as an answer.
constexpr int kAnswerDelayFrames = 3;

cStagePlayState& S = g_StagePlayState;


// Counts only on the frame the left button goes down (hold count 1), and only within kHitRadius,
// measured as straight-line distance in virtual mouse coordinates.
bool ClickedNear(float x, float y) {
  return g_MouseHoldFrames[0] == 1 && std::hypot(g_MouseVirtualX - x, g_MouseVirtualY - y) <= kHitRadius;
}

void OpenPage(int page) {
  S.ResultPage = page;
  S.ResultFrames = 0;
}

void Resume() { g_StagePlaySubState = kStageEdit; }

void Leave() {
  PlaySe(g_SeMenuDecideStage);
  cWipeManagerObj.WipeSet(LeftBlind);
  g_StagePlaySubState = kStageToSelect;
}

void Decide() {
  switch (S.ResultCursor) {
    case kResume: Resume(); return;
    case kRestart: {
      // Restarting needs at least two lives in the current slot. With no slot value, or fewer
      // lives, the cancel sound plays and the menu stays.
      const int* lives = SlotValue(g_SaveData.Lives, g_SaveData.CurrentSlot);
      if (!lives || *lives < 2) {
        PlaySe(g_SeCancel);
        return;
      }
      [[fallthrough]];
    }
    case kLeave:
      PlaySe(g_SeMenuDecideStage);
      // ResultCursor is left as it was, so the yes/no page can tell a restart from a leave.
      OpenPage(result_page::kYesNo);
      return;
    case kOptions:
      g_KeyConfigOpen = 0;
      OpenOptionsOverlay();
      // The sub-state is saved before it is overwritten, so the options state has a state to
      // return to.
      S.SavedSubState = g_StagePlaySubState;
      g_StagePlaySubState = kStageOptions;
      return;
    default: return;
  }
}

void MenuPage() {
  // These two fixed spots act at once, with no yes/no page, and the return skips the buttons on
  // that frame.
  if (ClickedNear(638, 201)) {
    S.RestartStage();
    return;
  }
  if (ClickedNear(638, 277)) {
    Leave();
    return;
  }
  if (ButtonPressed(kButtonIndexUp) || ButtonPressed(kButtonIndexDown)) {
    // Up adds kResultEntries - 1, which is one step back: from kResume (0) it reaches (0 + 3) % 4
    // = kOptions. When up and down are both pressed, up wins.
    S.ResultCursor = (S.ResultCursor + (ButtonPressed(kButtonIndexUp) ? kResultEntries - 1 : 1)) % kResultEntries;
    PlaySe(g_SeMenuFocus);
  }
  if (ButtonPressed(kButtonIndexDecide)) Decide();
}

void YesNoPage() {
  int& answer = S.ResultAnswers[0];
  if (ButtonPressed(kButtonIndexUp) || ButtonPressed(kButtonIndexDown)) {
    // Flips between 0 and 1. The reset value 2 becomes 0 (yes) on the first flip.
    answer = answer == kAnswerYes ? 1 : kAnswerYes;
    PlaySe(g_SeMenuFocus);
  }
  if (ButtonPressed(kButtonIndexCancel) || ButtonPressed(kButtonIndexMenu)) {
    PlaySe(g_SeCancel);
    OpenPage(result_page::kMenu);
    return;
  }
  if (!ButtonPressed(kButtonIndexDecide) || S.ResultFrames < kAnswerDelayFrames) return;
  // Any answer other than yes resumes, including an untouched 2.
  if (answer != kAnswerYes) Resume();
  else if (S.ResultCursor == kRestart) S.RestartStage();
  else Leave();
}

}  // namespace

void cStagePlayState::ResetResultScreen() {
  ResultFrames = ResultCounter = ResultCursor = 0;
  ResultPage = result_page::kMenu;
  ResultAnswers[0] = 2;
  ResultAnswers[1] = 1;
  ResultAnswers[2] = 2;
  ResultValue = 65;
  ResultX = 360.0f;
  ResultY = 44.0f;
}

void cStagePlayState::UpdateResultScreen() {
  ++ResultFrames;
  // A right click on its first frame cancels from either page.
  if (g_MouseHoldFrames[1] == 1) {
    PlaySe(g_SeCancel);
    Resume();
    return;
  }
  if (ResultPage == result_page::kMenu) MenuPage();
  else YesNoPage();
}

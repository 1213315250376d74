// The talk reached in a whole game: stage 1_1's talk trigger, reached by the replay's `player` line and an
// up press, plays talk_01 to its end, and the stage is then cleared. Played in process through the real
// start-up and main loop (kit headless) from the shipped recording, one turn at a time.
//
// The recordings run3_talk.txt and run3b_talk_revealed.txt are written by this file's driver: set
// QUILLMOOR_RECORD_REPLAYS to a folder and run TalkReplay.RecordsTheTalkRuns (skipped otherwise).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "advtalk/ADVManager.h"
#include "advtalk/layer/ADVDrawLayer.h"
#include "advtalk/layer/BasicADVLayer.h"
#include "engine/frame_pump.h"
#include "kit/testing/input.h"
#include "records/save_data.h"
#include "records/save_files.h"
#include "shell/app_shell.h"
#include "shell/input_replay_player.h"
#include "stageworld/stage_play_state.h"
#include "support/golden_image.h"
#include "support/replayed_game.h"

namespace {

namespace kt = kit::testing;
using testsupport::ScopedEnv;

const std::string kReplays = QUILLMOOR_GOLDEN_DATA "/replay/";
constexpr int kDownKey = 208, kDecideKey = 44;
constexpr int kTurnBound = 20000;
constexpr int kClosingWait = 30;

// Title, start, the story, stage select, marker 1 (stage 1_1), then the player set at the talk trigger's foot
// and an up press. The driver plays on from here.
constexpr const char* kPrefix =
    "1 mouse 830 600               # over the title's start button\n"
    "2 wait scene 0                # the title\n"
    "30 button left down           # start: the story\n"
    "31 button left up\n"
    "50 button left down           # past the story\n"
    "51 button left up\n"
    "52 wait scene 3               # stage select, after the wipe\n"
    "150 mouse 670 590             # over marker 1 (stage 1_1), once the map is ready\n"
    "160 button left down\n"
    "161 button left up\n"
    "162 wait scene 5              # the puzzle stage\n"
    "300 player 1180 480           # at the foot of the talk trigger beside the board\n"
    "301 key 200 down              # up: the trigger starts talk_01\n"
    "303 key 200 up                # held two frames: a button counts as held from its second\n";
constexpr int kUpPressFrame = 301;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The frames of a recording's lines with this event (the words after the frame, comments left out).
std::vector<int> FramesOf(const std::string& recording, const std::string& event) {
  std::vector<int> frames;
  std::istringstream lines(recording);
  for (std::string line; std::getline(lines, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    int frame = 0;
    std::string rest, word;
    if (!(words >> frame)) continue;
    while (words >> word) rest += (rest.empty() ? "" : " ") + word;
    if (rest == event) frames.push_back(frame);
  }
  return frames;
}

const TalkControl& Control() { return ADVManager::GetInstance()->GetLayer()->GetControl(); }

// The talk's second message stands whole: nothing of it is left to reveal.
bool SecondMessageRevealed() {
  BasicADVLayer* layer = ADVManager::GetInstance()->GetLayer();
  return layer && layer->GetLog().Count() == 2 && layer->GetDrawLayer()->GetMessageWait() == 0;
}

class TalkReplay : public testsupport::ReplayedGame {
 protected:
  // Starts the game replaying text (written to a file of the scratch folder).
  void StartReplaying(const std::string& text) {
    input_ = std::make_unique<ScopedEnv>("QUILLMOOR_INPUT", folder_.Write("replay.txt", text));
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(InputReplayActive()) << Log();
  }

  ScopedEnv headless_{"QUILLMOOR_HEADLESS", "1"};
  std::unique_ptr<ScopedEnv> input_;
};

// The recorded run: the puzzle stage's sub-state changes come where the recording's presses put them, the
// revealed second message matches the golden picture, and the clear lands in save.dat.
TEST_F(TalkReplay, TheRecordedTalkRunPlaysAsRecorded) {
  const std::string recording = ReadText(kReplays + "run3_talk.txt");
  const std::string cut = ReadText(kReplays + "run3b_talk_revealed.txt");
  const std::vector<int> ups = FramesOf(recording, "key 200 down");
  const std::vector<int> decides = FramesOf(recording, "key 44 down");
  const std::vector<int> cutQuit = FramesOf(cut, "quit");
  ASSERT_EQ(ups.size(), 1u);
  ASSERT_FALSE(decides.empty());
  ASSERT_EQ(cutQuit.size(), 1u);
  StartReplaying(recording);

  std::map<int, int> subStateAt;  // frame -> the sub-state the frame left the stage in, at each change
  int subState = -1, revealedAt = 0;
  bool talkSeen = false;
  for (int turn = 0; turn < kTurnBound && UpdateFrame(); ++turn) {
    RunMainLoopTurn();
    const int frame = InputReplayFrame();
    if (g_Scene == kScenePuzzleStage && g_StagePlaySubState != subState) {
      subState = g_StagePlaySubState;
      subStateAt[frame] = subState;
    }
    talkSeen |= subState == kStageTalk;
    if (talkSeen && !revealedAt && SecondMessageRevealed()) {
      revealedAt = frame;
      testsupport::ExpectBackBufferMatchesGolden(kReplays + "../talk_01_second_message.png", 8, 64);
    }
  }
  // The trigger sees up held on the press's second frame (the buttons count held frames from there).
  EXPECT_EQ(subStateAt[ups[0] + 1], kStageTalk) << "the talk starts on the frame the trigger sees the press\n"
                                                << Log();
  // talk_01 closes with a 30-frame wait after its last message: the talk ends when that has run out.
  EXPECT_EQ(subStateAt[decides.back() + kClosingWait + 1], kStageEdit) << "the talk ends after its last decide";
  int talks = 0;
  for (const auto& [frame, state] : subStateAt) talks += state == kStageTalk;
  EXPECT_EQ(talks, 1);
  EXPECT_EQ(revealedAt + 1, cutQuit[0]) << "the cut recording quits after the frame that reveals the message";
  bool clearedAfterTalk = false;
  for (const auto& [frame, state] : subStateAt) clearedAfterTalk |= state == kStageClear && frame > decides.back();
  EXPECT_TRUE(clearedAfterTalk);
  EXPECT_EQ(g_Scene, kSceneStageSelect);
  ShutDownGame();

  // save.dat as the game's reader decodes it.
  const std::string bytes = folder_.Read("save/save.dat");
  auto saved = std::make_unique<stSaveData>();
  SaveFileError error;
  ASSERT_TRUE(DecodeSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *saved, error));
  const int* cleared = StageValue(saved->ClearCounts, 0, 1, 1);
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(*cleared, 1);
  EXPECT_EQ(saved->ClearedStageCount[0], 1);
}

// The driver that writes both recordings.
class TalkRecorder {
 public:
  void Add(int frame, const std::string& event, const std::string& comment = "") {
    std::string line = std::to_string(frame) + " " + event;
    if (!comment.empty()) line += std::string(line.size() < 30 ? 30 - line.size() : 1, ' ') + "# " + comment;
    lines_ += line + "\n";
  }
  const std::string& Lines() const { return lines_; }

 private:
  std::string lines_;
};

TEST_F(TalkReplay, RecordsTheTalkRuns) {
  const char* out = std::getenv("QUILLMOOR_RECORD_REPLAYS");
  if (!out) GTEST_SKIP() << "QUILLMOOR_RECORD_REPLAYS=<folder> writes the talk recordings";
  StartReplaying(kPrefix);
  TalkRecorder rec;
  int heldKey = 0, talkEnd = 0, revealed = 0, clearFrames = 0, closeClick = 0;
  // Presses the key on the next frame, or lets the held one go first (presses need a frame up between).
  auto press = [&](int frame, int key, const std::string& comment) {
    if (heldKey) {
      kt::SetKeyDown(heldKey, false);
      rec.Add(frame, "key " + std::to_string(heldKey) + " up");
      heldKey = 0;
      return;
    }
    kt::SetKeyDown(key, true);
    rec.Add(frame, "key " + std::to_string(key) + " down", comment);
    heldKey = key;
  };
  for (int turn = 0; turn < kTurnBound && UpdateFrame(); ++turn) {
    RunMainLoopTurn();
    const int next = InputReplayFrame() + 1;
    if (next > 500 && !heldKey && g_StagePlaySubState != kStageTalk && !revealed) break;
    if (closeClick && g_Scene == kSceneStageSelect) break;
    if (g_Scene != kScenePuzzleStage || next <= kUpPressFrame + 2) continue;
    if (g_StagePlaySubState == kStageTalk) {
      if (!revealed && SecondMessageRevealed()) revealed = next - 1;
      const TalkControl& c = Control();
      if (c.mode == kTalkModeChoice) press(next, c.selected < 0 ? kDownKey : kDecideKey, "the choice");
      else if (heldKey || (!c.finished && !c.busy && c.waitCounter == 0)) press(next, kDecideKey, "");
      continue;
    }
    if (heldKey) press(next, 0, "");
    if (!talkEnd && g_StagePlaySubState == kStageEdit && revealed) {
      talkEnd = next - 1;
      const int start = talkEnd + 30;
      rec.Add(start, "mouse 220 974", "the start button: the robot runs to Ottilie");
      rec.Add(start + 1, "button left down");
      rec.Add(start + 2, "button left up");
    }
    if (g_StagePlaySubState == kStageClear && ++clearFrames == 200 && !closeClick) {
      closeClick = next;
      rec.Add(next, "button left down", "closes the clear sequence");
      rec.Add(next + 1, "button left up");
      rec.Add(next + 2, "wait scene 3", "stage select again");
      rec.Add(next + 100, "quit");
    }
    // The mouse lines the replay injects from the recording, injected here the same way.
    if (talkEnd && next == talkEnd + 30) kt::SetMousePosition(ReplayVirtualToWindowX(220), ReplayVirtualToWindowY(974));
    if (talkEnd && next == talkEnd + 31) kt::SetMouseButtons(1);
    if (talkEnd && next == talkEnd + 32) kt::SetMouseButtons(0);
    if (closeClick && next == closeClick) kt::SetMouseButtons(1);
    if (closeClick && next == closeClick + 1) kt::SetMouseButtons(0);
  }
  ASSERT_GT(revealed, 0) << Log();
  ASSERT_GT(closeClick, 0) << Log();
  ASSERT_EQ(g_Scene, kSceneStageSelect) << Log();
  ShutDownGame();

  const std::string head =
      "# Title, start, the story, stage select, stage 1_1; the player set at the foot of the talk trigger beside\n"
      "# the board and an up press start talk_01, decide presses play it out (a down press at the choice), the\n"
      "# stage resumes and its start button clears it, the clear's click returns to stage select, quit.\n";
  std::ofstream(std::string(out) + "/run3_talk.txt") << head << kPrefix << rec.Lines();
  // The cut: the same inputs up to the frame that reveals talk_01's second message whole; quitting on the
  // next frame leaves that frame as the last one presented (the screenshot).
  std::string cutLines;
  std::istringstream all(std::string(kPrefix) + rec.Lines());
  for (std::string line; std::getline(all, line);)
    if (std::atoi(line.c_str()) <= revealed) cutLines += line + "\n";
  std::ofstream(std::string(out) + "/run3b_talk_revealed.txt")
      << "# The talk run cut where talk_01's second message stands fully revealed: its screenshot shows it.\n"
      << cutLines << revealed + 1 << " quit\n";
}

}  // namespace

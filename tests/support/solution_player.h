// The solution player: reads a stage's solution file (one move a line) and turns it into mouse input
// frames in virtual-screen pixels, then plays those frames through the real frame (the pump's
// UpdateFrame, then RunMainLoopTurn) with the mouse injected into the kit, one frame per turn.
//
// Solution lines; a place is `slot <n>` (tool slot 0..7) or `<column> <row>` (board cell 0..11, 0..8):
//   drag <place> <column> <row>   press on the place, move to the cell's centre in steps, release
//   turn <place>                  a 5-frame click
//   start                         a click on the start button
//   wait <frames>                 frames with the mouse up
// Blank lines and text after '#' are ignored.
#pragma once

#include <cmath>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/async_loader.h"
#include "engine/frame_pump.h"
#include "kit/testing/handles.h"
#include "kit/testing/input.h"
#include "records/save_data.h"
#include "shell/app_shell.h"
#include "stageworld/stage_play_state.h"

namespace testsupport {

struct SolutionPoint {
  float x = 0, y = 0;
};

// One frame of input: where the mouse is and whether the left button is down.
struct SolutionFrame {
  SolutionPoint mouse;
  bool left = false;
};

// Held frames of a drag after the press: 16 or more, so a piece that can also turn reads it as a drag.
inline constexpr int kDragSteps = 16;
inline constexpr int kTurnFrames = 5;
inline constexpr SolutionPoint kStartButton{220, 974};
inline constexpr int kMaxWaitFrames = 60 * 60;

inline SolutionPoint CellCentre(int column, int row) {
  return {column * 80.0f + 140.0f, row * 80.0f + 140.0f};
}

namespace solution_detail {

// A whole non-negative number no larger than `most`.
inline bool ReadNumber(const std::string& word, int most, int& value) {
  if (word.empty() || word.size() > 6 || word.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(word);
  return value <= most;
}

inline bool ReadCell(const std::vector<std::string>& words, size_t& at, SolutionPoint& point) {
  int column = 0, row = 0;
  if (at + 2 > words.size() || !ReadNumber(words[at], 11, column) || !ReadNumber(words[at + 1], 8, row)) return false;
  at += 2;
  point = CellCentre(column, row);
  return true;
}

inline bool ReadPlace(const std::vector<std::string>& words, size_t& at, SolutionPoint& point) {
  if (at < words.size() && words[at] == "slot") {
    int slot = 0;
    if (at + 2 > words.size() || !ReadNumber(words[at + 1], kToolSlotCount - 1, slot)) return false;
    at += 2;
    point = {kToolSlotPlaces[slot][0], kToolSlotPlaces[slot][1]};
    return true;
  }
  return ReadCell(words, at, point);
}

inline void Click(std::vector<SolutionFrame>& frames, SolutionPoint at, int held) {
  frames.push_back({at, false});
  for (int i = 0; i < held; ++i) frames.push_back({at, true});
  frames.push_back({at, false});
}

inline void Drag(std::vector<SolutionFrame>& frames, SolutionPoint from, SolutionPoint to) {
  frames.push_back({from, false});
  frames.push_back({from, true});
  for (int i = 1; i <= kDragSteps; ++i)
    frames.push_back({{from.x + (to.x - from.x) * i / kDragSteps, from.y + (to.y - from.y) * i / kDragSteps}, true});
  frames.push_back({to, false});
}

// Appends the frames of one line; false (with a reason) for a line that is not a move.
inline bool AddMove(const std::string& line, std::vector<SolutionFrame>& frames, std::string& reason) {
  std::istringstream in(line);
  const std::vector<std::string> words{std::istream_iterator<std::string>(in), {}};
  if (words.empty()) return true;
  const std::string& verb = words[0];
  size_t at = 1;
  SolutionPoint from, to;
  bool ok = false;
  if (verb == "drag") {
    ok = ReadPlace(words, at, from) && ReadCell(words, at, to);
    if (ok && at == words.size()) Drag(frames, from, to);
  } else if (verb == "turn") {
    ok = ReadPlace(words, at, from);
    if (ok && at == words.size()) Click(frames, from, kTurnFrames);
  } else if (verb == "start") {
    ok = true;
    if (at == words.size()) Click(frames, kStartButton, 1);
  } else if (verb == "wait") {
    int count = 0;
    ok = at < words.size() && ReadNumber(words[at++], kMaxWaitFrames, count);
    if (ok && at == words.size()) frames.insert(frames.end(), size_t(count), SolutionFrame{{1500, 500}, false});
  } else {
    reason = "unknown move \"" + verb + "\"";
    return false;
  }
  if (!ok) return reason = "bad " + verb + " arguments", false;
  if (at != words.size()) return reason = "extra words after " + verb, false;
  return true;
}

}  // namespace solution_detail

// The input frames of a whole solution; false with "line N: reason" at the first line that is not a move.
inline bool SolutionToFrames(const std::string& text, std::vector<SolutionFrame>& frames, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::string reason;
    if (!solution_detail::AddMove(line, frames, reason)) {
      error = "line " + std::to_string(number) + ": " + reason;
      return false;
    }
  }
  return true;
}

// Lets every load finish before a frame, so what the frame sees loaded never depends on how busy the
// machine is (the replay does the same).
inline void FinishLoadsBeforeFrame() {
  for (int round = 0; round < 1000; ++round) {
    const bool threadsIdle = kit::testing::WaitForLoadingThreadsIdle(10000);
    kit::testing::RunFinishedLoads();
    if (threadsIdle && g_AsyncLoaders.empty()) return;
    UpdateAsyncLoaders();
  }
}

// Plays frames through the real frame, the mouse injected in window pixels (the configured window size
// against the 1920 x 1080 virtual screen). `afterFrame` runs after each turn with the frame's index.
// False when the pump ends the loop.
inline bool PlaySolutionFrames(const std::vector<SolutionFrame>& frames,
                               const std::function<void(size_t)>& afterFrame = {}) {
  const float width = g_GlobalSaveData.ScreenWidth > 0 ? static_cast<float>(g_GlobalSaveData.ScreenWidth) : 1920.0f;
  const float height = g_GlobalSaveData.ScreenHeight > 0 ? static_cast<float>(g_GlobalSaveData.ScreenHeight) : 1080.0f;
  for (size_t i = 0; i < frames.size(); ++i) {
    kit::testing::SetMousePosition(static_cast<int>(std::lround(frames[i].mouse.x * width / 1920.0f)),
                                   static_cast<int>(std::lround(frames[i].mouse.y * height / 1080.0f)));
    kit::testing::SetMouseButtons(frames[i].left ? 1 : 0);
    FinishLoadsBeforeFrame();
    if (!UpdateFrame()) return false;
    RunMainLoopTurn();
    if (afterFrame) afterFrame(i);
  }
  return true;
}

}  // namespace testsupport

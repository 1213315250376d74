// The screen wipe: one process-wide cover that scenes and talk scripts start by pattern number, and that
// every scene's drawing advances by one frame through DrawTransition after queuing its own sprites.
#pragma once

// Pattern numbers scripts know by name; the other numbers up to 17 are valid patterns without a name.
enum WipePaternNum : int {
  None = 0,            // uncover from dark, then idle
  NoneWhite = 1,       // uncover from white, then idle
  Normal = 2,          // fade to dark and hold
  LeftSide = 3,
  Check = 4,
  LeftFeed = 5,
  LeftBlind = 6,       // dark columns from the left; scenes cover hand-overs with it
  LeftFeed_white = 7,
  LeftBlind_White = 10,
  Blank = 18,          // idle: nothing drawn
};

class cWipeManager {
 public:
  static constexpr int kIdlePattern = Blank;

  // Restarts the wipe from frame 0 with the given pattern.
  void WipeSet(int pattern);

  int Frame = 0;                 // frames since the pattern was started; advances while idle too
  int Pattern = kIdlePattern;    // 0..17 run, 18 and above draw nothing
  float OffsetX = 0.0f;
  float OffsetY = 0.0f;
  float RowY[4] = {};            // cloud-row positions of patterns 13 and 14
  int Alpha = 0;                 // 0..255, the cover's alpha where a pattern keeps one
  int Unused = 0;
  int ColumnFrames = 0;          // frames one column of patterns 6 and 10 takes to grow
};

// The one wipe (the script global of the same name).
extern cWipeManager cWipeManagerObj;

// Alpha := clamp(Alpha + step, 0, 255).
void AddWipeAlpha(int step);

// Queues the wipe on top of every other sprite and advances it by one frame.
void DrawTransition();

// Back to idle, for tests.
void ResetWipe();

// The effects patterns 15 to 17 scatter over their backdrop: motes (15 and 16) and risers (17). They live in
// the stage world's effect pool, with the values of their effect record here.
enum class WipeEffect { Mote, Riser };
struct WipeEffectSpawn {
  WipeEffect effect;
  float x, y;
  float speed;
  int angle;  // 16-bit turn
  int subKind;
  int alpha;
  int alphaStep;
  float scaleX, scaleY;
  int parameter;
};
// Installed by the game's hooks (the stage world spawns into its pools), and not part of the wipe's state
// (ResetWipe leaves it). With none installed the patterns draw their backdrop alone; their random numbers
// are drawn all the same.
using WipeEffectSpawner = void (*)(const WipeEffectSpawn& spawn);
void SetWipeEffectSpawner(WipeEffectSpawner spawner);

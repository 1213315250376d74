// What the puzzle stage queues: the edit symbols and hover highlight of a piece, the loading backdrop, the
// side panel during and after a talk, and the cell highlight at the board's edges.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/async_loader.h"
#include "engine/font.h"
#include "engine/image_slots.h"
#include "puzzle_scene_fixture.h"

namespace {

using PuzzleDraw = PuzzleSceneTest;

// Reports "still loading" until told otherwise.
class HeldLoader : public Tarvo::Resource::IAsyncLoader {
 public:
  int status = 1;
  void SetOnFinished(std::function<void()> callback) override { onFinished_ = std::move(callback); }
  std::function<void()> GetOnFinished() override { return onFinished_; }
  void Update() override {}
  int GetStatus() override { return status; }

 private:
  std::function<void()> onFinished_;
};

// Eight cases, attributes 0 to 3 against both fragile states. A movable piece queues two sprites,
// cut at (0,160) and (1,321). A turnable piece queues the (27,321) sprite and a fragile one the
// (53,321) sprite. The total must match, so nothing else is queued.
TEST_F(PuzzleDraw, EditSymbolsFollowTheAttributeAndTheFragileState) {
  // The mouse is parked far from the piece so no hover highlight joins the queue and spoils the
  // count.
  g_MouseVirtualX = g_MouseVirtualY = 1500;
  for (int attribute = 0; attribute <= 3; ++attribute) {
    for (int fragile : {fragile_state::kSturdy, fragile_state::kFragile}) {
      SCOPED_TRACE(testing::Message() << "attribute " << attribute << " fragile " << fragile);
      cEnemyObjectBase piece;
      piece.ParameterA = static_cast<float>(attribute);
      piece.FragileState = fragile;
      piece.SetPosition(300.7f, 500.2f);
      // Added to y before the symbols are placed: the 503.2 behind the expected 463 is 500.2 + 3.
      piece.DrawOffsetY = 3;
      g_DrawQueue.clear();
      piece.DrawEditSymbols();
      const bool movable = attribute >= 2, rotatable = attribute == 1 || attribute == 3;
      EXPECT_EQ(Find(kObjectSheetSet, 0, 160) != nullptr, movable);
      EXPECT_EQ(Find(kObjectSheetSet, 1, 321) != nullptr, movable);
      EXPECT_EQ(Find(kObjectSheetSet, 27, 321) != nullptr, rotatable);
      EXPECT_EQ(Find(kObjectSheetSet, 53, 321) != nullptr, fragile == fragile_state::kFragile);
      EXPECT_EQ(g_DrawQueue.size(), size_t(movable) * 2 + size_t(rotatable) + size_t(fragile));
      for (const stDrawCommand& c : g_DrawQueue) {
        EXPECT_EQ(c.Priority, 39747);
        EXPECT_EQ(c.Color, 0xDC404040u);
      }
      if (movable) {
        EXPECT_EQ(Find(kObjectSheetSet, 0, 160)->Image.Destination.x, 260.0f);  // whole pixels of 300.7 - 40
        EXPECT_EQ(Find(kObjectSheetSet, 0, 160)->Image.Destination.y, 463.0f);  // whole pixels of 503.2 - 40
      }
    }
  }
}

// With the mouse 10 pixels from the centre, each call grows HighlightScale by 0.05 (16 calls reach
// 0.8) and turns HighlightAngle by 40 (16 calls reach 640). With the mouse away, each call shrinks
// the scale by 0.1, so 8 calls bring 0.8 to 0 and the highlight sprite is gone.
TEST_F(PuzzleDraw, HoverHighlightGrowsOverSixteenFramesAndShrinksOverEight) {
  cEnemyObjectBase piece;
  piece.ParameterA = 2;
  piece.SetPosition(500, 500);
  g_MouseVirtualX = g_MouseVirtualY = 510;
  // DrawEditSymbols both steps the animation and queues, so clearing first leaves Find only the
  // last call's commands.
  for (int i = 0; i < 16; ++i) {
    g_DrawQueue.clear();
    piece.DrawEditSymbols();
  }
  EXPECT_FLOAT_EQ(piece.HighlightScale, 0.8f);
  EXPECT_EQ(piece.HighlightAngle, 640);
  const stDrawCommand* highlight = Find(kObjectSheetSet, 622, 1002);
  ASSERT_NE(highlight, nullptr);
  EXPECT_NEAR(highlight->Image.Destination.w, 139.2f, 1e-3f);
  EXPECT_EQ(highlight->Priority, 39717);
  g_MouseVirtualX = 1500;
  for (int i = 0; i < 8; ++i) {
    g_DrawQueue.clear();
    piece.DrawEditSymbols();
  }
  EXPECT_EQ(piece.HighlightScale, 0.0f);
  EXPECT_EQ(Find(kObjectSheetSet, 622, 1002), nullptr);

  piece.ParameterA = 0;  // not editable: no highlight, but the scale still shrinks
  // Starting at 0.5 shows a single shrink step of 0.1, down to 0.4.
  piece.HighlightScale = 0.5f;
  g_MouseVirtualX = 510;
  g_DrawQueue.clear();
  piece.DrawEditSymbols();
  EXPECT_EQ(Find(kObjectSheetSet, 622, 1002), nullptr);
  EXPECT_FLOAT_EQ(piece.HighlightScale, 0.4f);
}

// A request that never finishes keeps the stage loading, so the frame queues just two commands:
// the wipe sheet's backdrop cell first, then the cursor sprite at (6,484). Once the loader reports
// 0, the next frame queues the side panel and the board frame.
TEST_F(PuzzleDraw, WhileImagesLoadOnlyTheBackdropAndTheCursorAreQueued) {
  // Fills the wipe sheet's set so the backdrop command has an image set to point at.
  LoadImageSet(u"img/dot/object.png", kWipeSheetSet, 0, 1, 0);
  auto loader = std::make_shared<HeldLoader>();
  g_StagePlayState.ImageLoadList.Add(InitLoaderRequest(loader, nullptr, nullptr));
  Frame(700, 600);
  ASSERT_EQ(g_DrawQueue.size(), 2u);
  EXPECT_EQ(g_DrawQueue[0].Type, kDrawSheetCell);
  EXPECT_EQ(g_DrawQueue[0].ImageSet, &g_ImageSets[kWipeSheetSet]);
  EXPECT_EQ(g_DrawQueue[0].Priority, 42767);
  EXPECT_NE(Find(kObjectSheetSet, 6, 484), nullptr);
  loader->status = 0;
  Frame(700, 600);
  EXPECT_NE(Find(kMainSet, 0, 0), nullptr) << "the panel on the first loaded frame";
  EXPECT_NE(Find(kMainSet, 0, 1080), nullptr) << "the board frame";
}

// In the talk sub-state the panel is not queued and PanelAlpha stays at 120. Back in edit, an
// alpha of 20 becomes 80 in one draw, and the panel's colour carries that 80 as its top byte,
// 0x50.
TEST_F(PuzzleDraw, NoPanelDuringATalkAndAlphaHeld) {
  g_StagePlayState.PanelAlpha = 120;
  g_StagePlaySubState = kStageTalk;
  DrawPuzzleStageScene();
  EXPECT_EQ(Find(kMainSet, 0, 0), nullptr);
  EXPECT_EQ(g_StagePlayState.PanelAlpha, 120);
  g_StagePlaySubState = kStageEdit;
  g_StagePlayState.PanelAlpha = 20;
  DrawPuzzleStageScene();
  ASSERT_NE(Find(kMainSet, 0, 0), nullptr);
  EXPECT_EQ(g_StagePlayState.PanelAlpha, 80);
  EXPECT_EQ(Find(kMainSet, 0, 0)->Color, 0x50FFFFFFu);
}

// The mark snaps the mouse to 80-pixel cells from (100,100) and stays on the 12 by 9 board. 1059
// gives 100 + 11 * 80 = 980 and 819 gives 100 + 8 * 80 = 740. 1060 and 820 would begin a
// thirteenth column or tenth row, so they are held to the last cell. 99, 1061 and 821 show no
// mark.
TEST_F(PuzzleDraw, CellHighlightStaysOnTheBoard) {
  struct Case {
    float mx, my;
    bool shown;
    float x, y;
  };
  const Case kCases[] = {
      {100, 100, true, 100, 100},  {1059, 819, true, 980, 740}, {1060, 500, true, 980, 500},
      {500, 820, true, 500, 740},  {99, 500, false, 0, 0},      {1061, 500, false, 0, 0},
      {500, 821, false, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.mx << ", " << c.my);
    g_MouseVirtualX = c.mx;
    g_MouseVirtualY = c.my;
    DrawPuzzleStageScene();
    const stDrawCommand* mark = Find(kObjectSheetSet, 80, 160);
    ASSERT_EQ(mark != nullptr, c.shown);
    if (!mark) continue;
    EXPECT_EQ(mark->Image.Destination.x, c.x);
    EXPECT_EQ(mark->Image.Destination.y, c.y);
    EXPECT_EQ(mark->Priority, 40767);
  }
}

// Every tooltip character, line breaks aside, must have a glyph in the font file from the game
// data folder, and the index one past the last button must give null.
TEST_F(PuzzleDraw, EveryTooltipCharacterHasAGlyphInTheShippedTooltipFont) {
  const std::string path = std::string(QUILLMOOR_GAME_DATA) + "/font_shortm.lfw";
  auto font = LoadSpriteFont(std::u16string(path.begin(), path.end()).c_str());
  ASSERT_NE(font, nullptr);
  for (int button = 0; button < kButtonCount; ++button) {
    for (const char16_t* c = SidePanelTooltip(button); *c; ++c) {
      if (*c == u'\n') continue;
      EXPECT_NE(font->FindGlyph(*c), nullptr) << "button " << button << " character U+" << std::hex << int(*c);
    }
  }
  EXPECT_EQ(SidePanelTooltip(kButtonCount), nullptr);
}

}  // namespace

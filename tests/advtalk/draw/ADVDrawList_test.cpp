// The talk draw list on a headless kit with the real physical layers: which objects reach the kit's draw
// log and in what order, hiding, the font hooks around each object, and the step pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/DrawEffect.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/pool_baseline.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/draw_log.h"
#include "kit/testing/headless.h"
#include "kit/testing/images.h"

namespace {

// The real font layer, recording the hooks and the calls the objects make on it.
class RecordingFontLayer : public FontPhysicalLayer {
 public:
  void BeginObjectDraw() override { events.push_back("begin"); }
  void EndObjectDraw() override { events.push_back("end"); }
  void FinishObjectDraw() override { events.push_back("finish"); }
  void DrawGlyph(const char* utf8, float x, float y, int layer, uint32_t color) override {
    events.push_back(std::string("glyph ") + utf8);
    FontPhysicalLayer::DrawGlyph(utf8, x, y, layer, color);
  }
  bool SetColor(uint32_t color) override {
    events.push_back("color");
    return FontPhysicalLayer::SetColor(color);
  }
  bool SelectFont(uint16_t size, uint16_t style) override {
    events.push_back("font " + std::to_string(size));
    return FontPhysicalLayer::SelectFont(size, style);
  }
  std::vector<std::string> events;
};

constexpr int kCell = 8;  // objects 'a', 'b', ... draw the 8x8 cells at x = 0, 8, ... of one sheet

class ADVDrawListTest : public PoolBaselineTest {
 protected:
  void SetUp() override {
    PoolBaselineTest::SetUp();
    DxShutdown();
    ResetDrawQueueState();
    kit::testing::EnableHeadless();
    ASSERT_EQ(DxSetScreenMode(320, 240, 32, 60), 0);
    ASSERT_EQ(DxInit(), 0);
    kit::testing::RgbaImage pixels;
    pixels.width = 64;
    pixels.height = 8;
    pixels.rgba.assign(64 * 8 * 4, 0xFF);
    sheet_.Handles = {kit::testing::MakeImage(pixels)};
    sheet_.BlendKind = 1;
    font_ = std::make_shared<RecordingFontLayer>();
    list_ = std::make_unique<ADVDrawList>(std::make_shared<DrawPhysicalLayer>(), font_);
  }
  void TearDown() override {
    list_.reset();
    font_.reset();
    kit::testing::StopDrawLog();
    ResetDrawQueueState();
    DxShutdown();
    PoolBaselineTest::TearDown();
  }

  // An image object drawing cell `name - 'a'`, stepped once so its current rectangle is set.
  std::shared_ptr<ImageDrawObject> Object(char name) {
    auto object = MakeImageDrawObject(CADVPoint(10, 10), &sheet_, CADVRect(float((name - 'a') * kCell), 0, kCell, kCell),
                                      0xFFFFFFFF, false);
    object->Step(false);
    return object;
  }

  // Draws the list, runs the frame's sprite sort and execution, and names what the kit drew, back to front
  // ('w' for a sprite queued outside the list).
  std::string Drawn(const std::vector<uint16_t>& wipePriorities = {}) {
    ResetDrawQueueState();
    list_->Draw();
    for (uint16_t priority : wipePriorities)
      DrawImageOfSetEx(&sheet_, {56, 0, 8, 8}, {0, 0, 8, 8}, priority, 0, 0.5f, 0.5f, 0xFFFFFFFF, 0);
    kit::testing::StartDrawLog();
    SortDrawQueue();
    ExecuteDrawQueue();
    std::string names;
    for (const kit::testing::DrawCall& call : kit::testing::DrawLog())
      if (call.op == "quad") names += call.srcX == 56 ? 'w' : char('a' + call.srcX / kCell);
    kit::testing::StopDrawLog();
    return names;
  }

  stImageSet sheet_;
  std::shared_ptr<RecordingFontLayer> font_;
  std::unique_ptr<ADVDrawList> list_;
};

}  // namespace

TEST_F(ADVDrawListTest, OrderAndVisibility) {
  using Objects = std::vector<std::shared_ptr<ImageDrawObject>>;
  struct Case { const char* name; void (*run)(ADVDrawList&, const Objects&); const char* drawn; };
  const Case kCases[] = {
      {"the same object twice keeps its first priority",
       [](ADVDrawList& l, const Objects& o) { l.Add(0, o[0]); l.Add(5, o[1]); l.Add(9, o[0]); }, "ba"},
      {"SetPriority moves it", [](ADVDrawList& l, const Objects& o) { l.Add(0, o[0]); l.Add(5, o[1]); l.SetPriority(9, o[0]); }, "ab"},
      {"SetPriority lists an unlisted object", [](ADVDrawList& l, const Objects& o) { l.SetPriority(2, o[2]); }, "c"},
      {"equal priorities draw in the order added", [](ADVDrawList& l, const Objects& o) { l.Add(2, o[0]); l.Add(2, o[1]); }, "ab"},
      {"moved to a priority, after the entries there",
       [](ADVDrawList& l, const Objects& o) { l.Add(7, o[2]); l.Add(2, o[0]); l.Add(2, o[1]); l.SetPriority(2, o[2]); }, "abc"},
      {"the same priority leaves it in place",
       [](ADVDrawList& l, const Objects& o) { l.Add(2, o[0]); l.Add(2, o[1]); l.SetPriority(2, o[0]); }, "ab"},
      {"priority -1 draws in front of 0", [](ADVDrawList& l, const Objects& o) { l.Add(-1, o[0]); l.Add(0, o[1]); }, "ba"},
      {"a hidden priority is not drawn", [](ADVDrawList& l, const Objects& o) { l.Add(3, o[0]); l.Add(4, o[1]); l.HidePriority(3); }, "b"},
      {"shown again, drawn as it now is",
       [](ADVDrawList& l, const Objects& o) { l.Add(3, o[0]); l.HidePriority(3); o[0]->SetSrcRect().p.x = 3 * kCell; l.ShowPriority(3); }, "d"},
      {"Clear keeps the hidden set",
       [](ADVDrawList& l, const Objects& o) { l.HidePriority(3); l.Add(3, o[0]); l.Clear(); l.Add(3, o[1]); l.Add(4, o[2]); }, "c"},
      {"flagged deleted: not drawn in the frame it is flagged",
       [](ADVDrawList& l, const Objects& o) { l.Add(0, o[0]); l.Add(1, o[1]); o[0]->SetDelete(0); }, "b"},
      {"RemovePriority of an empty priority does nothing",
       [](ADVDrawList& l, const Objects& o) { l.Add(1, o[0]); l.RemovePriority(2); }, "a"},
      {"RemovePriority removes every entry there",
       [](ADVDrawList& l, const Objects& o) { l.Add(1, o[0]); l.Add(1, o[1]); l.Add(2, o[2]); l.RemovePriority(1); }, "c"},
      {"Remove", [](ADVDrawList& l, const Objects& o) { l.Add(1, o[0]); l.Add(1, o[1]); l.Remove(o[0]); l.Remove(o[2]); }, "b"},
      {"an empty pointer is never listed",
       [](ADVDrawList& l, const Objects& o) { l.Add(0, nullptr); l.SetPriority(0, nullptr); l.Remove(nullptr); }, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    list_ = std::make_unique<ADVDrawList>(std::make_shared<DrawPhysicalLayer>(), font_);
    const Objects objects = {Object('a'), Object('b'), Object('c')};
    c.run(*list_, objects);
    EXPECT_EQ(Drawn(), c.drawn);
  }
}

// Talk layer -20 is sprite priority 0x7FFF, the wipe's: queued before the wipe, it stays under it. Layer -21
// and below sort after the wipe and so draw over it.
TEST_F(ADVDrawListTest, ScreenWipeAgainstScriptPriorities) {
  list_->Add(-20, Object('a'));
  list_->Add(-21, Object('b'));
  EXPECT_EQ(Drawn({0x7FFF, 0x7FFE}), "awwb");
}

TEST_F(ADVDrawListTest, ObjectsWithoutImagesQueueNothing) {
  list_->Add(0, MakeNullDrawObject());
  auto noImage = MakeImageDrawObject(CADVPoint(0, 0), nullptr, CADVRect(0, 0, 8, 8), 0xFFFFFFFF, false);
  noImage->Step(false);
  list_->Add(1, noImage);
  ResetDrawQueueState();
  list_->Draw();
  EXPECT_TRUE(g_DrawQueue.empty());
  EXPECT_EQ(font_->events.size(), 6u) << "the hooks still run around each";
}

// A font marker sets the colour and then the font, even when its own alpha is 0; the hooks wrap each object.
TEST_F(ADVDrawListTest, HooksAndFontMarkers) {
  auto marker = MakeTextCHANGESPIRITObject(26, 0, 0xFF00FF00);
  marker->SetAlpha(0);
  marker->Step(false);
  auto glyph = MakeTextDrawObject(CADVPoint(4, 4), "a", 1);
  glyph->Step(false);
  list_->Add(0, marker);
  list_->Add(1, glyph);
  list_->Draw();
  const std::vector<std::string> expected = {"begin", "color", "font 26", "end", "finish",
                                             "begin", "glyph a", "end", "finish"};
  EXPECT_EQ(font_->events, expected);
}

TEST_F(ADVDrawListTest, StepPassErasesFlaggedEntriesAndStepsTheRestOnce) {
  auto a = Object('a'), b = Object('b'), c = Object('c'), d = Object('d');
  list_->Add(3, a);
  list_->Add(1, b);
  list_->Add(2, c);
  list_->Add(4, d);
  b->SetDelete(0);
  c->SetDelete(0);
  DrawEffect e;
  e.move(0, 30, 30, 0, 0);
  a->SetDrawEffect(e);
  list_->StepObjects(true);
  EXPECT_EQ(list_->Size(), 2u);
  EXPECT_FALSE(list_->Contains(b.get()));
  EXPECT_FALSE(list_->Contains(c.get()));
  EXPECT_EQ(a->GetCount(), 1);
  EXPECT_EQ(d->GetCount(), 2);
  EXPECT_EQ(b->GetCount(), 1) << "a flagged object is not stepped";
  EXPECT_EQ(a->CurrentRect().p.x, 40) << "stepped with the finish flag";
  EXPECT_EQ(Drawn(), "da");
}

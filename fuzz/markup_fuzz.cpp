// libFuzzer target: message markup texts. Parsing may throw only the markup error; anything else escapes
// and aborts the run. A text that parses is built as a sentence and as a string, with and without a wrap
// rectangle, over a font layer of fixed advances; the font layer must be as it was after each Build. The
// sentence is then stepped (once with skip) and drawn into the sprite queue.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/draw/stMessageWindowSetting.h"
#include "advtalk/markup/MessageMarkupError.h"
#include "advtalk/markup/MessageParser.h"
#include "advtalk/markup/message_tags.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/draw_queue.h"
#include "engine/encoding.h"
#include "engine/image_set.h"

namespace {

// Knows the sizes 26 and 12; a glyph is a size wide, half that when ASCII. Drawing queues one sprite per
// character after reading its whole sequence, so a glyph read past its bytes shows under ASan.
class FixedFontLayer : public IFontPhysicalLayer {
 public:
  void DrawGlyph(const char* utf8, float x, float y, int layer, uint32_t color) override {
    char16_t unit = 0;
    if (!Utf8ToUtf16Unit(utf8, &unit)) return;
    static stImageSet sheet = [] {
      stImageSet s;
      s.Handles = {930000};
      return s;
    }();
    DrawImageOfSet(&sheet, {0, 0, 1, 1}, {x, y, float(size_), float(size_)}, TalkLayerPriority(layer), color, 0);
  }
  void MeasureGlyph(const char* utf8, int* advance, int* height) override {
    const int width = utf8 && static_cast<unsigned char>(utf8[0]) < 0x80 ? size_ / 2 : size_;
    if (advance) *advance = width;
    if (height) *height = size_;
  }
  bool SelectFont(uint16_t size, uint16_t style) override {
    if (size != 26 && size != 12) return false;
    size_ = size;
    style_ = style;
    return true;
  }
  bool SetColor(uint32_t color) override {
    color_ = color;
    return true;
  }
  uint16_t GetFontSize() override { return size_; }
  uint16_t GetFontStyle() override { return style_; }
  uint32_t GetColor() override { return color_; }

 private:
  uint16_t size_ = 26, style_ = 0;
  uint32_t color_ = 0xFFFFFFFF;
};

struct World {
  World() {
    font = std::make_shared<FixedFontLayer>();
    list = std::make_unique<ADVDrawList>(std::make_shared<DrawPhysicalLayer>(), font);
    SetGameMessageWindowValues(setting);
    setting.SentenceEndSpace = 8;
  }
  std::shared_ptr<FixedFontLayer> font;
  std::unique_ptr<ADVDrawList> list;
  stMessageWindowSetting setting;
};

struct FontState {
  uint16_t size, style;
  uint32_t color;
  bool operator==(const FontState&) const = default;
};
FontState StateOf(IFontPhysicalLayer& font) { return {font.GetFontSize(), font.GetFontStyle(), font.GetColor()}; }

void BuildAndShow(World& world, const MessageStructureList& nodes, const CADVRect* wrap) {
  const FontState before = StateOf(*world.font);
  CADVRect out;
  auto sentence = MakeSentStringDrawObject(CADVPoint(318, 504), &world.setting);
  sentence->Build(nodes, *world.list, 0xFFFFFFFF, 30, wrap, out);
  if (!(StateOf(*world.font) == before)) __builtin_trap();
  auto string = MakeStringDrawObject(CADVPoint(40, 40));
  string->Build(nodes, *world.list, world.setting, wrap, out);
  if (!(StateOf(*world.font) == before)) __builtin_trap();
  world.list->Add(0, sentence);
  world.list->Add(1, string);
  for (int frame = 0; frame < 4; ++frame) {
    world.list->StepObjects(frame == 2);
    world.list->Draw();
    SortDrawQueue();
    g_DrawQueue.clear();
  }
  world.list->Clear();
  if (!(StateOf(*world.font) == before)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  MessageParser parser(std::string(reinterpret_cast<const char*>(data), size));
  MessageStructureList nodes;
  try {
    parser.ParseAll(nodes);
  } catch (const MessageMarkupError& e) {
    if (e.Offset() > size) __builtin_trap();
    return 0;
  }
  const CADVRect wrap(320, 520, 655, 160);
  BuildAndShow(world, nodes, &wrap);
  BuildAndShow(world, nodes, nullptr);
  return 0;
}

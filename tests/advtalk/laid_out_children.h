// Reads back what a Build made, one child a word: 'c'@x,y#reveal for a character, icon@x,y#reveal for an
// icon, M(size,style,colour) for a font marker (read by drawing it into a recording font layer). A
// PrintTo for built objects, so a failing layout test prints the layout.
#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "advtalk/draw/CompositeDrawObject.h"
#include "advtalk/draw/EffectList.h"
#include "advtalk/draw/draw_objects.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"

// Records the last SetColor and SelectFont; measures every glyph as 10 wide.
class RecordingFontLayer : public IFontPhysicalLayer {
 public:
  void DrawGlyph(const char*, float, float, int, uint32_t) override {}
  void MeasureGlyph(const char*, int* advance, int* height) override {
    if (advance) *advance = 10;
    if (height) *height = size;
  }
  bool SelectFont(uint16_t s, uint16_t st) override {
    size = s;
    style = st;
    return true;
  }
  bool SetColor(uint32_t c) override {
    color = c;
    return true;
  }
  uint16_t GetFontSize() override { return size; }
  uint16_t GetFontStyle() override { return style; }
  uint32_t GetColor() override { return color; }
  uint16_t size = 0, style = 0;
  uint32_t color = 0;
};

inline std::string MarkerWord(IDrawObject& marker) {
  RecordingFontLayer font;
  DrawPhysicalLayer draw;
  marker.Draw(draw, font, marker.CurrentRect(), 0, 0, 0);
  char word[48];
  std::snprintf(word, sizeof word, "M(%d,%d,%08X)", font.size, font.style, unsigned(font.color));
  return word;
}

inline std::string ChildWord(IDrawObject& child, bool withPlace) {
  if (dynamic_cast<TextCHANGESPIRITObject*>(&child)) return MarkerWord(child);
  std::string word;
  if (auto* text = dynamic_cast<TextDrawObject*>(&child)) word = "'" + text->Bytes() + "'";
  else if (dynamic_cast<ImageDrawObject*>(&child)) word = "icon";
  else word = "?";
  if (!withPlace) return word;
  char place[48];
  std::snprintf(place, sizeof place, "@%g,%g", child.GetRect().p.x, child.GetRect().p.y);
  word += place;
  if (child.TimedEffects()) word += "#" + std::to_string(LastEndFrame(*child.TimedEffects()));
  return word;
}

// Every child in order, separated by spaces; characters and icons with their place and reveal frame.
inline std::string DescribeChildren(const CompositeDrawObject& object, bool withPlace = true) {
  std::string out;
  for (const DrawObjectPtr& child : object.Children()) {
    if (!out.empty()) out += ' ';
    out += ChildWord(*child, withPlace);
  }
  return out;
}

inline void PrintTo(const CompositeDrawObject& object, std::ostream* os) { *os << DescribeChildren(object); }

// IFontPhysicalLayer / FontPhysicalLayer: the glyph service the talk engine draws text through. Fonts are
// registered by size, selected by size and style (style bit 15: proportional layout) and drawn one UTF-8
// character at a time at the priority of the talk layer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/CFontSprite2D.h"
#include "engine/graphic_cache.h"

class IFontPhysicalLayer {
 public:
  virtual ~IFontPhysicalLayer() = default;
  // Frame hooks around each talk object's draw; they do nothing here.
  virtual void BeginObjectDraw() {}
  virtual void EndObjectDraw() {}
  virtual void FinishObjectDraw() {}
  virtual void DrawGlyph(const char* utf8, float x, float y, int layer, uint32_t color) = 0;
  virtual void MeasureGlyph(const char* utf8, int* advance, int* height) = 0;
  virtual bool SelectFont(uint16_t size, uint16_t style) = 0;
  virtual bool SetColor(uint32_t color) = 0;
  virtual uint16_t GetFontSize() = 0;
  virtual uint16_t GetFontStyle() = 0;
  virtual uint32_t GetColor() = 0;
};

class FontPhysicalLayer : public IFontPhysicalLayer {
 public:
  static constexpr uint16_t kProportionalStyle = 0x8000;

  FontPhysicalLayer() = default;
  // Gives the sheets' images back, waiting for one still loading.
  ~FontPhysicalLayer() override;
  FontPhysicalLayer(const FontPhysicalLayer&) = delete;
  FontPhysicalLayer& operator=(const FontPhysicalLayer&) = delete;

  void DrawGlyph(const char* utf8, float x, float y, int layer, uint32_t color) override;
  void MeasureGlyph(const char* utf8, int* advance, int* height) override;
  bool SelectFont(uint16_t size, uint16_t style) override;
  bool SetColor(uint32_t color) override;
  uint16_t GetFontSize() override { return size_; }
  uint16_t GetFontStyle() override { return style_; }
  uint32_t GetColor() override { return color_; }

  // Loads an "LFW" table (".tga" sheets) as the font of this size, style 0; a size already registered
  // succeeds without loading. The font belongs to this layer alone, never to a g_Fonts slot. The table is
  // read at once (measuring needs only the table); the sheet images load in the background and are
  // finished by FinishSheetLoads, which the first glyph drawn runs if nobody ran it before. The kit's
  // asynchronous loading is left off, as a synchronous load leaves it.
  bool RegisterFont(const char16_t* path, uint16_t size);
  // Finishes the sheets still loading at once, so no glyph is ever queued over a sheet that has not
  // arrived: a talk is about to draw.
  void FinishSheetLoads();

 private:
  uint16_t size_ = 0;
  uint16_t style_ = 0;
  uint32_t color_ = 0xFFFFFFFF;
  Tarvo::CFontSprite2D* selected_ = nullptr;  // one of fonts_
  std::unordered_map<uint32_t, std::unique_ptr<Tarvo::CFontSprite2D>> fonts_;
  // Holds the sheets' image references for as long as the fonts live.
  Tarvo::Resource::AsyncLoadResourceList sheetLoads_;
  bool sheetsPending_ = false;
};

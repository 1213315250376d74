// IDrawPhysicalLayer / DrawPhysicalLayer: the image service the talk engine draws through. Images are image
// sets allocated one per image and owned by the caller until ReleaseImage; drawing queues sprites at the
// priority of the talk layer.
#pragma once

#include <cstdint>
#include <string>

#include "engine/draw_queue.h"

struct stImageSet;
namespace kit {
struct ImageFileBytes;
}

// Sprite priority of talk layer L: 32967 + 10 L, wrapped to 16 bits.
uint16_t TalkLayerPriority(int layer);
// Radians to 16-bit turn units, 65535 to the turn after removing whole turns (toward zero); negative angles
// stay negative.
int RadiansToTurnUnits(double radians);

class IDrawPhysicalLayer {
 public:
  virtual ~IDrawPhysicalLayer() = default;
  virtual stImageSet* CreateRenderImage(int width, int height) = 0;
  virtual stImageSet* LoadImage(const char16_t* path) = 0;
  // The size LoadImage(path) would give, from the file's header alone, nothing decoded: 0 with the size; 1
  // when the header is of no kind the loader reads (the load fails too); -1 when the file does not open
  // (the load fails the same way), with why in *reason (empty where the open logged it). *bytes: what was
  // read, and what LoadImage would read.
  virtual int ReadImageSize(const char16_t* path, int* width, int* height, std::string* reason,
                            kit::ImageFileBytes* bytes) = 0;
  virtual void ReleaseImage(stImageSet* image) = 0;
  virtual void DrawImage(stImageSet* image, const SpriteRect& destination, int layer, const SpriteRect& source,
                         int unused, uint8_t flip) = 0;
  virtual void DrawImageAt(stImageSet* image, float x, float y, int layer, const SpriteRect& source,
                           int unused, uint8_t flip) = 0;
  virtual void DrawImageRotated(stImageSet* image, const SpriteRect& destination, int layer,
                                const SpriteRect& source, uint32_t color, double radians, uint8_t flip) = 0;
  virtual void DrawImageRotatedAt(stImageSet* image, float x, float y, int layer, const SpriteRect& source,
                                  uint32_t color, double radians, uint8_t flip) = 0;
};

class DrawPhysicalLayer : public IDrawPhysicalLayer {
 public:
  stImageSet* CreateRenderImage(int width, int height) override;
  stImageSet* LoadImage(const char16_t* path) override;
  int ReadImageSize(const char16_t* path, int* width, int* height, std::string* reason,
                    kit::ImageFileBytes* bytes) override;
  void ReleaseImage(stImageSet* image) override;
  void DrawImage(stImageSet* image, const SpriteRect& destination, int layer, const SpriteRect& source,
                 int unused, uint8_t flip) override;
  void DrawImageAt(stImageSet* image, float x, float y, int layer, const SpriteRect& source, int unused,
                   uint8_t flip) override;
  void DrawImageRotated(stImageSet* image, const SpriteRect& destination, int layer, const SpriteRect& source,
                        uint32_t color, double radians, uint8_t flip) override;
  void DrawImageRotatedAt(stImageSet* image, float x, float y, int layer, const SpriteRect& source,
                          uint32_t color, double radians, uint8_t flip) override;
};

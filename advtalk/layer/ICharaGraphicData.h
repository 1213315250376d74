// ICharaGraphicData and its two kinds: the pictures of a registered character as the talk layer keeps them,
// made from the settings files' descriptions with their images loaded through the layer's image cache.
#pragma once

#include <cstdint>

struct stImageSet;

class ICharaGraphicData {
 public:
  virtual ~ICharaGraphicData() = default;
  // First face number of this picture.
  virtual int GetFaceStartNum() = 0;
  virtual int GetFaceNum() = 0;
};

// A body template and a sheet of faces (one-pixel border and gaps between cells). Images are the cache's.
struct stNewFormatCharaGraphicData : ICharaGraphicData {
  stImageSet* BodyImage = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t HeightSpace = 0;
  int32_t SideFaceNum = 1;
  int32_t CenterX = 0;
  int32_t FaceNum = 0;
  int32_t FaceStartNum = 0;
  stImageSet* FaceImage = nullptr;
  int32_t FaceX = 0;
  int32_t FaceY = 0;
  int32_t FaceWidth = 0;
  int32_t FaceHeight = 0;

  int GetFaceStartNum() override { return FaceStartNum; }
  int GetFaceNum() override { return FaceNum; }
};

// One sheet of whole-character cells, no border.
struct stOldFormatCharaGraphicData : ICharaGraphicData {
  stImageSet* Image = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t SideFaceNum = 1;
  int32_t CenterX = 0;
  int32_t FaceNum = 0;
  int32_t FaceStartNum = 0;

  int GetFaceStartNum() override { return FaceStartNum; }
  int GetFaceNum() override { return FaceNum; }
};

// The stage file model: one msgpack value of positional arrays ("stage/<world>_<stage>.dsm") read whole and
// turned into CStageModel, its maps (CMapModel), chips (CMapChip) and placed objects (CObjectChip). The
// loaders build the stage from the model and drop it; a file that cannot be read leaves the model empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMapChip {
 public:
  int Value = 0;  // 0 empty; 1..499 a hit box; 500 and above nothing
  virtual ~CMapChip() = default;
};

// Field names follow the record's elements; the unnamed ones are kept and unused.
class CObjectChip {
 public:
  int ObjectId = 0;  // element 3: eMapObjectId; 300 the player start
  int Column = 0;    // element 16
  int Row = 0;       // element 17
  int Element0 = 0, Element1 = 0, Element2 = 0;
  int Element4 = 0, Element5 = 0, Element6 = 0, Element7 = 0, Element8 = 0;
  float Speed = 0.0f;       // element 9
  float State = 0.0f;       // element 10
  float ParameterA = 0.0f;  // element 11
  float ParameterB = 0.0f;  // element 12
  int Element13 = 0, Element14 = 0, Element15 = 0;
  virtual ~CObjectChip() = default;
};

class CMapModel {
 public:
  int Element1 = 0;
  int BackgroundId = 0;  // element 2
  int MapIndex = 0;      // element 4; 0 is the main map
  int Element6 = 0;
  int Element9 = 0;
  int ChipSetId = 0;  // element 10; 0 = use the background id
  int Element11 = 0;
  int Height = 0;  // element 3
  int Width = 0;   // element 12
  std::string Element7;
  std::string Name;  // element 0
  std::vector<std::unique_ptr<CObjectChip>> Objects;
  std::vector<std::unique_ptr<CMapChip>> Chips;  // row by row from the top left
  virtual ~CMapModel() = default;
};

class CStageModel {
 public:
  std::string Element3;
  std::string Title;  // element 2
  int Element1 = 0;
  int Element4 = 0;
  std::vector<std::unique_ptr<CMapModel>> Maps;
  CStageModel() = default;
  CStageModel(CStageModel&&) = default;
  CStageModel& operator=(CStageModel&&) = default;
  virtual ~CStageModel() = default;
};

// Files larger than this are refused before they are read.
inline constexpr int64_t kMaxStageFileBytes = 16 * 1024 * 1024;
// Deepest msgpack nesting accepted; the format itself needs five levels.
inline constexpr int kMaxStageNesting = 32;

class CStageInfo {
 public:
  CStageModel Model;

  virtual ~CStageInfo() = default;
  // Reads the whole file through the file layer and converts it. False, with the model empty and one log
  // line naming the path and the reason, when the file is missing, too large, malformed or of wrong types.
  bool Load(const std::u16string& path);
  // The same over bytes in memory; error receives the reason ("map 0, object 4, element 10: float
  // expected") without the path.
  bool LoadFromBytes(const uint8_t* data, size_t size, std::string& error);
  // The first map of index 0, or null.
  CMapModel* FindMainMap();
};

// "stage/<world>_<stage>.dsm", the path of a stage file in the data folder.
std::u16string StageFilePath(int world, int stage);

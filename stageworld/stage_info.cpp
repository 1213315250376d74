// The stage file reader: the file read whole, its first msgpack value taken through the checked view (which
// refuses counts and lengths the bytes cannot hold), then the positional records converted with the view's
// accessors, whose errors name the record and element.
#include "stageworld/stage_info.h"

#include <limits>
#include <new>
#include <vector>

#include "engine/msgpack_view.h"
#include "engine/whole_file.h"
#include "kit/dx_log.h"
#include "kit/dx_text.h"

namespace {

using loader::MsgpackArray;
using loader::MsgpackValue;

// One record's elements, read with the view's checked accessors; errors name the place ("map 0, object 4,
// element 10"). A missing element keeps the default.
class Record {
 public:
  // `name_` is declared before `elements_`, so it is already built when its text labels the array
  // read. Reordering the members would break this.
  Record(const MsgpackValue& value, std::string name)
      : name_(std::move(name)), elements_(value.Array(name_.c_str())) {}
  uint32_t Size() const { return elements_.Size(); }
  const std::string& Name() const { return name_; }

  void Int(uint32_t i, int& out) const {
    // The bounds passed are int's full range, so the cast to int cannot narrow.
    if (i < Size())
      out = static_cast<int>(elements_[i].Int(Place(i).c_str(), std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
  }
  void Float(uint32_t i, float& out) const {
    if (i < Size()) out = elements_[i].Float(Place(i).c_str());
  }
  void Text(uint32_t i, std::string& out) const {
    if (i < Size()) out = elements_[i].Text(Place(i).c_str());
  }
  // Each record of the element's list (none when it is missing), named prefix + its index.
  template <class Read>
  void List(uint32_t i, const std::string& prefix, Read read) const {
    // A missing list element reads as an empty list.
    if (i >= Size()) return;
    const MsgpackArray list = elements_[i].Array(Place(i).c_str());
    // Each inner record is named by the prefix and its index, for example "map 0, object 4".
    for (uint32_t j = 0; j < list.Size(); ++j) read(list[j], prefix + std::to_string(j));
  }

 private:
  // For example, "map 0, object 4, element 10".
  std::string Place(uint32_t i) const { return name_ + ", element " + std::to_string(i); }

  std::string name_;
  MsgpackArray elements_;
};

std::unique_ptr<CObjectChip> ReadObject(const MsgpackValue& value, std::string name) {
  const Record r(value, std::move(name));
  auto chip = std::make_unique<CObjectChip>();
  // The table keeps positions 0..8 in file order. Position 3 is the object id.
  int* const ints[9] = {&chip->Element0, &chip->Element1, &chip->Element2, &chip->ObjectId, &chip->Element4,
                        &chip->Element5, &chip->Element6, &chip->Element7, &chip->Element8};
  // Trailing elements the record lacks keep CObjectChip's defaults.
  for (uint32_t i = 0; i < 9; ++i) r.Int(i, *ints[i]);
  r.Float(9, chip->Speed);
  r.Float(10, chip->State);
  r.Float(11, chip->ParameterA);
  r.Float(12, chip->ParameterB);
  r.Int(13, chip->Element13);
  r.Int(14, chip->Element14);
  r.Int(15, chip->Element15);
  r.Int(16, chip->Column);
  r.Int(17, chip->Row);
  return chip;
}

std::unique_ptr<CMapModel> ReadMap(const MsgpackValue& value, std::string name) {
  const Record r(value, std::move(name));
  auto map = std::make_unique<CMapModel>();
  r.Text(0, map->Name);
  r.Int(1, map->Element1);
  r.Int(2, map->BackgroundId);
  r.Int(3, map->Height);
  r.Int(4, map->MapIndex);
  // Each chip record holds its value in element 0 and is named, for example, "map 0, chip 2".
  r.List(5, r.Name() + ", chip ", [&](const MsgpackValue& chip, std::string chipName) {
    map->Chips.push_back(std::make_unique<CMapChip>());
    Record(chip, std::move(chipName)).Int(0, map->Chips.back()->Value);
  });
  r.Int(6, map->Element6);
  r.Text(7, map->Element7);
  r.List(8, r.Name() + ", object ", [&](const MsgpackValue& object, std::string objectName) {
    map->Objects.push_back(ReadObject(object, std::move(objectName)));
  });
  r.Int(9, map->Element9);
  r.Int(10, map->ChipSetId);
  r.Int(11, map->Element11);
  r.Int(12, map->Width);
  return map;
}

void ReadStage(const MsgpackValue& value, CStageModel& model) {
  const Record r(value, "top level");
  // The top level's first element is the list of maps, each named "map " plus its index.
  r.List(0, "map ", [&](const MsgpackValue& map, std::string name) { model.Maps.push_back(ReadMap(map, std::move(name))); });
  r.Int(1, model.Element1);
  r.Text(2, model.Title);
  r.Text(3, model.Element3);
  r.Int(4, model.Element4);
}

void Parse(const uint8_t* data, size_t size, CStageModel& model) {
  // The size checks run before the reader is built. The reader is also given kMaxStageNesting as a
  // limit.
  if (size == 0) throw loader::MsgpackError("", "", "the file is empty");
  if (size > static_cast<size_t>(kMaxStageFileBytes)) throw loader::MsgpackError("", "", "the file is larger than 16 MiB");
  loader::MsgpackReader reader(data, size, kMaxStageNesting);
  ReadStage(reader.Next(nullptr), model);  // bytes after the first value are ignored
}

}  // namespace

bool CStageInfo::LoadFromBytes(const uint8_t* data, size_t size, std::string& error) {
  // The model is emptied first, so a failed load never leaves a previous stage in place.
  Model = CStageModel{};
  CStageModel read;
  try {
    // Parsing goes into a local model, so a partly read stage never reaches Model.
    Parse(data, size, read);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  } catch (const std::exception& e) {  // a MsgpackError naming the place and the reason
    error = e.what();
    return false;
  }
  Model = std::move(read);
  return true;
}

bool CStageInfo::Load(const std::u16string& path) {
  Model = CStageModel{};
  std::string error;
  const loader::WholeFile file = loader::ReadWholeFile(path.c_str(), kMaxStageFileBytes);
  if (!file.Read()) {
    // A file over the cap gets the same message as Parse's size check.
    error = file.failure == loader::kAboveTheCap ? "the file is larger than 16 MiB" : file.failure;
  } else if (LoadFromBytes(file.bytes.data(), file.bytes.size(), error)) {
    return true;
  }
  std::string line;
  // Non-ASCII characters become '?' so that the log line is plain bytes.
  for (char16_t c : path) line += c < 0x80 ? static_cast<char>(c) : '?';  // stage paths are ASCII
  kit::LogAddUtf8(line + ": " + error);
  return false;
}

CMapModel* CStageInfo::FindMainMap() {
  // Returns the first map in file order with index 0. After a failed load the model is empty, so
  // this gives null.
  for (const auto& map : Model.Maps)
    if (map->MapIndex == 0) return map.get();
  return nullptr;
}

std::u16string StageFilePath(int world, int stage) {
  char16_t path[64];
  // For example, world 2, stage 5 gives "stage/2_5.dsm".
  DxFormatString(path, std::size(path), u"stage/%d_%d.dsm", world, stage);
  return path;
}

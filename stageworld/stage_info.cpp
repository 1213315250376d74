// The stage file reader: a structural walk that refuses counts and lengths the bytes cannot hold, then
// msgpack's unpack under limits taken from the size, then the conversion of the positional records with
// checked accessors that name the record and element of a type error.
#include "stageworld/stage_info.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include <msgpack.hpp>

#include "engine/read_file.h"
#include "kit/dx_log.h"
#include "kit/dx_text.h"

namespace {

struct StageError {
  std::string reason;
};

// Walks the first msgpack value of the bytes without building it. msgpack reserves an array's elements
// from its header before reading them, so five bytes could ask for gigabytes: every count here must fit
// in the bytes that remain (each element takes at least one byte), and nesting stops at the limit.
class StructureWalk {
 public:
  StructureWalk(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  void Run() {
    std::vector<uint64_t> open;  // elements still owed by each open container
    open.push_back(1);
    while (!open.empty()) {
      if (open.back() == 0) {
        open.pop_back();
        continue;
      }
      --open.back();
      const uint64_t children = Item();
      if (children == 0) continue;
      if (open.size() > static_cast<size_t>(kMaxStageNesting)) throw StageError{"nested too deeply"};
      open.push_back(children);
    }
  }

 private:
  uint8_t Byte() {
    if (pos_ >= size_) throw StageError{"the data ends inside a value"};
    return data_[pos_++];
  }
  uint64_t BigEndian(int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | Byte();
    return v;
  }
  void Skip(uint64_t bytes) {
    if (bytes > size_ - pos_) throw StageError{"a length runs past the end of the data"};
    pos_ += static_cast<size_t>(bytes);
  }
  uint64_t Container(uint64_t elements) {
    if (elements > size_ - pos_) throw StageError{"a container promises more elements than bytes remain"};
    return elements;
  }
  // Consumes one item's header and payload; returns the number of child values that follow it.
  uint64_t Item() {
    const uint8_t b = Byte();
    if (b <= 0x7F || b >= 0xE0 || b == 0xC0 || b == 0xC2 || b == 0xC3) return 0;
    if ((b & 0xF0) == 0x80) return Container(uint64_t(b & 0x0F) * 2);
    if ((b & 0xF0) == 0x90) return Container(b & 0x0F);
    if ((b & 0xE0) == 0xA0) return Skip(b & 0x1F), 0;
    switch (b) {
      case 0xC4: case 0xD9: return Skip(BigEndian(1)), 0;
      case 0xC5: case 0xDA: return Skip(BigEndian(2)), 0;
      case 0xC6: case 0xDB: return Skip(BigEndian(4)), 0;
      case 0xC7: return Skip(BigEndian(1) + 1), 0;
      case 0xC8: return Skip(BigEndian(2) + 1), 0;
      case 0xC9: return Skip(BigEndian(4) + 1), 0;
      case 0xCA: return Skip(4), 0;
      case 0xCB: return Skip(8), 0;
      case 0xCC: case 0xD0: return Skip(1), 0;
      case 0xCD: case 0xD1: return Skip(2), 0;
      case 0xCE: case 0xD2: return Skip(4), 0;
      case 0xCF: case 0xD3: return Skip(8), 0;
      case 0xD4: return Skip(2), 0;
      case 0xD5: return Skip(3), 0;
      case 0xD6: return Skip(5), 0;
      case 0xD7: return Skip(9), 0;
      case 0xD8: return Skip(17), 0;
      case 0xDC: return Container(BigEndian(2));
      case 0xDD: return Container(BigEndian(4));
      case 0xDE: return Container(BigEndian(2) * 2);
      case 0xDF: return Container(BigEndian(4) * 2);
      default: throw StageError{"a byte that starts no msgpack value"};
    }
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// One record's elements with the accessors of the four field types. A missing element keeps the default.
class Record {
 public:
  Record(const msgpack::object& o, std::string name) : name_(std::move(name)) {
    if (o.type != msgpack::type::ARRAY) throw StageError{name_ + ": array expected"};
    elements_ = o.via.array;
  }
  uint32_t Size() const { return elements_.size; }
  const std::string& Name() const { return name_; }

  void Int(uint32_t i, int& out) const {
    if (i >= elements_.size) return;
    const msgpack::object& o = elements_.ptr[i];
    if (o.type == msgpack::type::POSITIVE_INTEGER && o.via.u64 <= uint64_t(std::numeric_limits<int>::max())) {
      out = static_cast<int>(o.via.u64);
    } else if (o.type == msgpack::type::NEGATIVE_INTEGER && o.via.i64 >= std::numeric_limits<int>::min()) {
      out = static_cast<int>(o.via.i64);
    } else {
      Fail(i, "integer within 32 bits expected");
    }
  }
  void Float(uint32_t i, float& out) const {
    if (i >= elements_.size) return;
    const msgpack::object& o = elements_.ptr[i];
    double v = 0.0;
    if (o.type == msgpack::type::POSITIVE_INTEGER) v = static_cast<double>(o.via.u64);
    else if (o.type == msgpack::type::NEGATIVE_INTEGER) v = static_cast<double>(o.via.i64);
    else if (o.type == msgpack::type::FLOAT32 || o.type == msgpack::type::FLOAT64) v = o.via.f64;
    else Fail(i, "float expected");
    // A double beyond the float range becomes an infinity here rather than through an undefined cast.
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
      v = v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    out = static_cast<float>(v);
  }
  void Text(uint32_t i, std::string& out) const {
    if (i >= elements_.size) return;
    const msgpack::object& o = elements_.ptr[i];
    if (o.type == msgpack::type::STR) out.assign(o.via.str.ptr, o.via.str.size);
    else if (o.type == msgpack::type::BIN) out.assign(o.via.bin.ptr, o.via.bin.size);
    else Fail(i, "string expected");
  }
  // The element as an array (empty when missing).
  msgpack::object_array List(uint32_t i) const {
    if (i >= elements_.size) return {};
    const msgpack::object& o = elements_.ptr[i];
    if (o.type != msgpack::type::ARRAY) Fail(i, "array expected");
    return o.via.array;
  }

 private:
  [[noreturn]] void Fail(uint32_t i, const char* what) const {
    throw StageError{name_ + ", element " + std::to_string(i) + ": " + what};
  }

  std::string name_;
  msgpack::object_array elements_{};
};

std::unique_ptr<CObjectChip> ReadObject(const msgpack::object& o, const std::string& name) {
  const Record r(o, name);
  auto chip = std::make_unique<CObjectChip>();
  int* const ints[9] = {&chip->Element0, &chip->Element1, &chip->Element2, &chip->ObjectId, &chip->Element4,
                        &chip->Element5, &chip->Element6, &chip->Element7, &chip->Element8};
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

std::unique_ptr<CMapModel> ReadMap(const msgpack::object& o, const std::string& name) {
  const Record r(o, name);
  auto map = std::make_unique<CMapModel>();
  r.Text(0, map->Name);
  r.Int(1, map->Element1);
  r.Int(2, map->BackgroundId);
  r.Int(3, map->Height);
  r.Int(4, map->MapIndex);
  const msgpack::object_array chips = r.List(5);
  map->Chips.reserve(chips.size);
  for (uint32_t i = 0; i < chips.size; ++i) {
    const Record chip(chips.ptr[i], name + ", chip " + std::to_string(i));
    map->Chips.push_back(std::make_unique<CMapChip>());
    chip.Int(0, map->Chips.back()->Value);
  }
  r.Int(6, map->Element6);
  r.Text(7, map->Element7);
  const msgpack::object_array objects = r.List(8);
  map->Objects.reserve(objects.size);
  for (uint32_t i = 0; i < objects.size; ++i)
    map->Objects.push_back(ReadObject(objects.ptr[i], name + ", object " + std::to_string(i)));
  r.Int(9, map->Element9);
  r.Int(10, map->ChipSetId);
  r.Int(11, map->Element11);
  r.Int(12, map->Width);
  return map;
}

void ReadStage(const msgpack::object& o, CStageModel& model) {
  const Record r(o, "top level");
  const msgpack::object_array maps = r.List(0);
  model.Maps.reserve(maps.size);
  for (uint32_t i = 0; i < maps.size; ++i) model.Maps.push_back(ReadMap(maps.ptr[i], "map " + std::to_string(i)));
  r.Int(1, model.Element1);
  r.Text(2, model.Title);
  r.Text(3, model.Element3);
  r.Int(4, model.Element4);
}

void Parse(const uint8_t* data, size_t size, CStageModel& model) {
  if (size == 0) throw StageError{"the file is empty"};
  if (size > static_cast<size_t>(kMaxStageFileBytes)) throw StageError{"the file is larger than 16 MiB"};
  StructureWalk(data, size).Run();
  const msgpack::unpack_limit limit(size, size, size, size, size, kMaxStageNesting);
  size_t offset = 0;  // bytes after the first value are ignored
  const msgpack::object_handle handle =
      msgpack::unpack(reinterpret_cast<const char*>(data), size, offset, nullptr, nullptr, limit);
  ReadStage(handle.get(), model);
}

}  // namespace

bool CStageInfo::LoadFromBytes(const uint8_t* data, size_t size, std::string& error) {
  Model = CStageModel{};
  CStageModel read;
  try {
    Parse(data, size, read);
  } catch (const StageError& e) {
    error = e.reason;
    return false;
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  } catch (const std::exception& e) {  // msgpack's parse, type and limit errors
    error = e.what();
    return false;
  }
  Model = std::move(read);
  return true;
}

bool CStageInfo::Load(const std::u16string& path) {
  Model = CStageModel{};
  std::string error;
  Tarvo::File::SyncReadFile file(path);
  const int64_t size = file.IsValid() ? file.GetSize() : -1;
  if (!file.IsValid()) {
    error = "cannot be opened";
  } else if (size < 0 || size > kMaxStageFileBytes) {
    error = "the file is larger than 16 MiB";
  } else {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A file shorter than its reported size is parsed from what was read.
    const uint32_t got = size > 0 ? file.Read(bytes.data(), static_cast<uint32_t>(size)) : 0;
    if (LoadFromBytes(bytes.data(), got, error)) return true;
  }
  std::string line;
  for (char16_t c : path) line += c < 0x80 ? static_cast<char>(c) : '?';  // stage paths are ASCII
  kit::LogAddUtf8(line + ": " + error);
  return false;
}

CMapModel* CStageInfo::FindMainMap() {
  for (const auto& map : Model.Maps)
    if (map->MapIndex == 0) return map.get();
  return nullptr;
}

std::u16string StageFilePath(int world, int stage) {
  char16_t path[64];
  DxFormatString(path, std::size(path), u"stage/%d_%d.dsm", world, stage);
  return path;
}

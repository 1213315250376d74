// The checked msgpack view over msgpack-cxx; see msgpack_view.h.
#include "engine/msgpack_view.h"

#include <cmath>
#include <limits>
#include <vector>

#include <msgpack.hpp>

namespace loader {
namespace {

const msgpack::object& ObjectOf(const void* object) { return *static_cast<const msgpack::object*>(object); }

const char kNoData[1] = {};

std::string Place(const std::string& record, const std::string& element) {
  if (record.empty() || element.empty()) return record + element;
  return record + ", " + element;
}

struct WalkRefusal {
  const char* reason;
};

// Walks one msgpack value without building it, so a malformed one is refused with its own reason before
// msgpack reserves anything: msgpack sizes an array from its header before reading the elements, so five
// bytes could ask for gigabytes. Every count must fit the bytes that remain (each element takes at least
// one byte), every length must end inside the data, and nesting stops at maxDepth.
class StructureWalk {
 public:
  StructureWalk(const uint8_t* data, size_t size, size_t start, int maxDepth)
      : data_(data), size_(size), pos_(start), maxDepth_(size_t(maxDepth)) {}

  // Throws a WalkRefusal.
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
      if (open.size() > maxDepth_) throw WalkRefusal{"nested too deeply"};
      open.push_back(children);
    }
  }

 private:
  uint8_t Byte() {
    if (pos_ >= size_) throw WalkRefusal{"the data ends inside a value"};
    return data_[pos_++];
  }
  uint64_t BigEndian(int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | Byte();
    return v;
  }
  void Skip(uint64_t bytes) {
    if (bytes > size_ - pos_) throw WalkRefusal{"a length runs past the end of the data"};
    pos_ += static_cast<size_t>(bytes);
  }
  uint64_t Container(uint64_t elements) {
    if (elements > size_ - pos_) throw WalkRefusal{"a container promises more elements than bytes remain"};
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
      default: throw WalkRefusal{"a byte that starts no msgpack value"};
    }
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_;
  size_t maxDepth_;
};

}  // namespace

MsgpackError::MsgpackError(const std::string& record, const std::string& element, const std::string& reason)
    : std::runtime_error(Place(record, element).empty() ? reason : Place(record, element) + ": " + reason),
      reason_(reason) {}

bool MsgpackValue::IsArray() const { return ObjectOf(object_).type == msgpack::type::ARRAY; }

uint64_t MsgpackValue::UInt(const char* element, uint64_t max) const {
  const msgpack::object& o = ObjectOf(object_);
  if (o.type != msgpack::type::POSITIVE_INTEGER) Fail(element, "non-negative integer expected");
  if (o.via.u64 > max) Fail(element, "integer up to " + std::to_string(max) + " expected");
  return o.via.u64;
}

int64_t MsgpackValue::Int(const char* element, int64_t min, int64_t max) const {
  const msgpack::object& o = ObjectOf(object_);
  const bool inRange = o.type == msgpack::type::POSITIVE_INTEGER
                           ? max >= 0 && o.via.u64 <= uint64_t(max)
                           : o.type == msgpack::type::NEGATIVE_INTEGER && o.via.i64 >= min && o.via.i64 <= max;
  if (!inRange) Fail(element, "integer within " + std::to_string(min) + ".." + std::to_string(max) + " expected");
  return o.type == msgpack::type::POSITIVE_INTEGER ? int64_t(o.via.u64) : o.via.i64;
}

float MsgpackValue::Float(const char* element) const {
  const msgpack::object& o = ObjectOf(object_);
  double v = 0.0;
  if (o.type == msgpack::type::POSITIVE_INTEGER) v = static_cast<double>(o.via.u64);
  else if (o.type == msgpack::type::NEGATIVE_INTEGER) v = static_cast<double>(o.via.i64);
  else if (o.type == msgpack::type::FLOAT32 || o.type == msgpack::type::FLOAT64) v = o.via.f64;
  else Fail(element, "float expected");
  // Converting a double beyond the float range is undefined; it becomes the infinity of its sign.
  if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
    return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

std::string MsgpackValue::Text(const char* element) const {
  const msgpack::object& o = ObjectOf(object_);
  if (o.type == msgpack::type::STR) return std::string(o.via.str.ptr, o.via.str.size);
  if (o.type == msgpack::type::BIN) return std::string(o.via.bin.ptr, o.via.bin.size);
  Fail(element, "string expected");
}

MsgpackArray MsgpackValue::Array(const char* element) const {
  const msgpack::object& o = ObjectOf(object_);
  if (o.type != msgpack::type::ARRAY) Fail(element, "array expected");
  return MsgpackArray(o.via.array.ptr, o.via.array.size, record_);
}

void MsgpackValue::Fail(const char* element, const std::string& reason) const {
  throw MsgpackError(record_, element ? element : "", reason);
}

MsgpackValue MsgpackArray::operator[](uint32_t i) const {
  return MsgpackValue(static_cast<const msgpack::object*>(elements_) + i, record_);
}

struct MsgpackReader::State {
  const char* data;
  size_t size;
  size_t offset = 0;
  int maxDepth;
  msgpack::unpack_limit limit;
  msgpack::object_handle current;
};

MsgpackReader::MsgpackReader(const uint8_t* data, size_t size, int maxDepth)
    : state_(new State{data ? reinterpret_cast<const char*>(data) : kNoData, data ? size : 0, 0, maxDepth,
                       msgpack::unpack_limit(size, size, size, size, size, size_t(maxDepth)), {}}) {}

MsgpackReader::~MsgpackReader() = default;

MsgpackValue MsgpackReader::Next(const char* record) {
  State& s = *state_;
  if (!record) record = "";
  try {
    StructureWalk(reinterpret_cast<const uint8_t*>(s.data), s.size, s.offset, s.maxDepth).Run();
  } catch (const WalkRefusal& refusal) {
    throw MsgpackError(record, "", refusal.reason);
  }
  try {
    s.current = msgpack::unpack(s.data, s.size, s.offset, nullptr, nullptr, s.limit);
  } catch (const std::exception& e) {  // msgpack's own limits, kept as a second wall behind the walk
    throw MsgpackError(record, "", e.what());
  }
  return MsgpackValue(&s.current.get(), record);
}

}  // namespace loader

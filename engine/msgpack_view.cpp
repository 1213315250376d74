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
  // Consumes one item's header and payload; returns the number of child values that follow it.
  uint64_t Item() {
    const MsgpackHead head = ReadMsgpackHead(data_, size_, pos_);
    switch (head.fault) {
      case MsgpackHead::Fault::kNone: break;
      case MsgpackHead::Fault::kCut: throw WalkRefusal{"the data ends inside a value"};
      case MsgpackHead::Fault::kPastTheEnd: throw WalkRefusal{"a length runs past the end of the data"};
      case MsgpackHead::Fault::kNoItem: throw WalkRefusal{"a byte that starts no msgpack value"};
    }
    pos_ += head.bytes;
    if (head.children > size_ - pos_) throw WalkRefusal{"a container promises more elements than bytes remain"};
    return head.children;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_;
  size_t maxDepth_;
};

}  // namespace

namespace {

uint64_t BigEndian(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

// Lead bytes 0xC0..0xDF: the kind, the bytes of a big-endian length or count after the lead byte, and the
// fixed payload after that.
struct LeadForm {
  MsgpackHead::Kind kind;
  int lengthBytes;
  int payload;
};
using K = MsgpackHead::Kind;
constexpr LeadForm kLeadForms[32] = {
    {K::kNil, 0, 0},       {K::kNil, -1, 0},      {K::kBoolean, 0, 0},   {K::kBoolean, 0, 0},    // C0..C3
    {K::kBinary, 1, 0},    {K::kBinary, 2, 0},    {K::kBinary, 4, 0},    {K::kExtension, 1, 1},  // C4..C7
    {K::kExtension, 2, 1}, {K::kExtension, 4, 1}, {K::kFloat, 0, 4},     {K::kFloat, 0, 8},      // C8..CB
    {K::kInteger, 0, 1},   {K::kInteger, 0, 2},   {K::kInteger, 0, 4},   {K::kInteger, 0, 8},    // CC..CF
    {K::kInteger, 0, 1},   {K::kInteger, 0, 2},   {K::kInteger, 0, 4},   {K::kInteger, 0, 8},    // D0..D3
    {K::kExtension, 0, 2}, {K::kExtension, 0, 3}, {K::kExtension, 0, 5}, {K::kExtension, 0, 9},  // D4..D7
    {K::kExtension, 0, 17}, {K::kString, 1, 0},   {K::kString, 2, 0},    {K::kString, 4, 0},     // D8..DB
    {K::kArray, 2, 0},     {K::kArray, 4, 0},     {K::kMap, 2, 0},       {K::kMap, 4, 0},        // DC..DF
};

// An integer's value from its payload; signed encodings of a value of 0 or more count as non-negative.
void ReadInteger(uint8_t lead, const uint8_t* payload, MsgpackHead& head) {
  if (lead <= 0x7F) {
    head.unsignedValue = lead;
  } else if (lead >= 0xE0) {
    head.negative = true;
    head.signedValue = int8_t(lead);
  } else if (lead <= 0xCF) {
    head.unsignedValue = BigEndian(payload, 1 << (lead - 0xCC));
  } else {
    const int bytes = 1 << (lead - 0xD0);
    const uint64_t raw = BigEndian(payload, bytes);
    const int shift = 64 - 8 * bytes;  // sign-extend from the encoding's width
    const int64_t v = int64_t(raw << shift) >> shift;
    head.negative = v < 0;
    if (v < 0) head.signedValue = v;
    else head.unsignedValue = uint64_t(v);
  }
}

}  // namespace

MsgpackHead ReadMsgpackHead(const uint8_t* data, size_t size, size_t at) {
  MsgpackHead head;
  if (!data || at >= size) return head.fault = MsgpackHead::Fault::kCut, head;
  const uint8_t b = data[at];
  LeadForm form{K::kInteger, 0, 0};
  if (b <= 0x7F || b >= 0xE0) form = {K::kInteger, 0, 0};
  else if (b <= 0x8F) form = {K::kMap, 0, 0}, head.children = uint64_t(b & 0x0F) * 2;
  else if (b <= 0x9F) form = {K::kArray, 0, 0}, head.children = b & 0x0F;
  else if (b <= 0xBF) form = {K::kString, 0, b & 0x1F};
  else form = kLeadForms[b - 0xC0];
  head.kind = form.kind;
  if (form.lengthBytes < 0) return head.fault = MsgpackHead::Fault::kNoItem, head.bytes = 1, head;
  if (size_t(form.lengthBytes) > size - at - 1) return head.fault = MsgpackHead::Fault::kCut, head;
  const uint64_t length = BigEndian(data + at + 1, form.lengthBytes);
  uint64_t payload = uint64_t(form.payload);
  if (form.lengthBytes > 0 && form.kind == K::kArray) head.children = length;
  else if (form.lengthBytes > 0 && form.kind == K::kMap) head.children = length * 2;
  else payload += length;
  const size_t header = 1 + size_t(form.lengthBytes);
  head.bytes = header + size_t(payload);
  if (payload > size - at - header) return head.fault = MsgpackHead::Fault::kPastTheEnd, head;
  if (form.kind == K::kInteger) ReadInteger(b, data + at + 1, head);
  return head;
}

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

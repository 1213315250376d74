// The checked msgpack view over msgpack-cxx; see msgpack_view.h.
#include "engine/msgpack_view.h"

#include <msgpack.hpp>

namespace loader {
namespace {

const msgpack::object& ObjectOf(const void* object) { return *static_cast<const msgpack::object*>(object); }

const char kNoData[1] = {};

}  // namespace

MsgpackError::MsgpackError(const std::string& record, const std::string& element, const std::string& reason)
    : std::runtime_error(record + ": " + (element.empty() ? reason : element + " " + reason)), reason_(reason) {}

bool MsgpackValue::IsArray() const { return ObjectOf(object_).type == msgpack::type::ARRAY; }

uint64_t MsgpackValue::UInt(const char* element, uint64_t max) const {
  const msgpack::object& o = ObjectOf(object_);
  if (o.type != msgpack::type::POSITIVE_INTEGER) Fail(element, "is not a non-negative integer");
  if (o.via.u64 > max) Fail(element, "is above " + std::to_string(max));
  return o.via.u64;
}

std::string MsgpackValue::Text(const char* element) const {
  const msgpack::object& o = ObjectOf(object_);
  if (o.type == msgpack::type::STR) return std::string(o.via.str.ptr, o.via.str.size);
  if (o.type == msgpack::type::BIN) return std::string(o.via.bin.ptr, o.via.bin.size);
  Fail(element, "is not text");
}

MsgpackArray MsgpackValue::Array(const char* element) const {
  const msgpack::object& o = ObjectOf(object_);
  if (o.type != msgpack::type::ARRAY) Fail(element, "is not an array");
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
  msgpack::unpack_limit limit;
  msgpack::object_handle current;
};

MsgpackReader::MsgpackReader(const uint8_t* data, size_t size, int maxDepth)
    : state_(new State{data ? reinterpret_cast<const char*>(data) : kNoData, data ? size : 0, 0,
                       msgpack::unpack_limit(size, size, size, size, size, size_t(maxDepth)), {}}) {}

MsgpackReader::~MsgpackReader() = default;

MsgpackValue MsgpackReader::Next(const char* record) {
  State& s = *state_;
  try {
    s.current = msgpack::unpack(s.data, s.size, s.offset, nullptr, nullptr, s.limit);
  } catch (const std::exception& e) {  // msgpack's own: short data, bad bytes, a limit passed
    throw MsgpackError(record, "", e.what());
  }
  return MsgpackValue(&s.current.get(), record);
}

}  // namespace loader

// A checked view of msgpack data, the way the game's loaders read msgpack files: a reader unpacks the
// stream's top-level records one by one, and typed accessors either answer a value in range or throw a
// MsgpackError naming the record, the element and the reason ("map 0, object 4: float expected").
// msgpack itself stays inside msgpack_view.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace loader {

// Malformed data; loaders catch it at the top and log or return what(): "record, element: reason", leaving
// out an empty record or element.
class MsgpackError : public std::runtime_error {
 public:
  MsgpackError(const std::string& record, const std::string& element, const std::string& reason);
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

class MsgpackArray;

// The head of the msgpack item at data[at], read by hand for readers that walk bytes: its kind, how many
// bytes it takes (header and payload of a scalar, the header alone of an array or map), how many values
// follow it as its elements (twice the pairs of a map) and an integer's value.
struct MsgpackHead {
  enum class Fault {
    kNone,
    kCut,        // the data ends before the header does
    kPastTheEnd, // the payload runs past the end (bytes is still the item's full size)
    kNoItem,     // the lead byte starts no msgpack item
  };
  enum class Kind { kNil, kBoolean, kInteger, kFloat, kString, kBinary, kExtension, kArray, kMap };
  Fault fault = Fault::kNone;
  Kind kind = Kind::kNil;
  size_t bytes = 0;
  uint64_t children = 0;
  // An integer read whole: negative ones in signedValue, the others (whatever their encoding) in
  // unsignedValue.
  bool negative = false;
  uint64_t unsignedValue = 0;
  int64_t signedValue = 0;
};
MsgpackHead ReadMsgpackHead(const uint8_t* data, size_t size, size_t at);

// One element of the reader's current record; valid until the reader unpacks the next one.
class MsgpackValue {
 public:
  bool IsArray() const;
  // A non-negative integer no larger than max.
  uint64_t UInt(const char* element, uint64_t max = UINT64_MAX) const;
  // An integer of any encoding within min..max.
  int64_t Int(const char* element, int64_t min, int64_t max) const;
  // A float32, float64 or integer element as a float; a double beyond the float range is an infinity.
  float Float(const char* element) const;
  // A str or bin element's bytes.
  std::string Text(const char* element) const;
  MsgpackArray Array(const char* element) const;
  // Throws the error of this value's record, for the checks a format adds of its own.
  [[noreturn]] void Fail(const char* element, const std::string& reason) const;

 private:
  friend class MsgpackArray;
  friend class MsgpackReader;
  MsgpackValue(const void* object, const char* record) : object_(object), record_(record) {}

  const void* object_;  // a msgpack::object in the reader's zone
  const char* record_;
};

class MsgpackArray {
 public:
  uint32_t Size() const { return size_; }
  // Element i, i below Size().
  MsgpackValue operator[](uint32_t i) const;

 private:
  friend class MsgpackValue;
  MsgpackArray(const void* elements, uint32_t size, const char* record)
      : elements_(elements), size_(size), record_(record) {}

  const void* elements_;
  uint32_t size_;
  const char* record_;
};

// The top-level records of a msgpack stream in memory (which must outlive the reader). Each record is walked
// before it is unpacked: every element needs at least one byte, so a container promising more elements than
// bytes remain, a length running past the end or containers nested deeper than maxDepth are refused before
// a forged header can reserve memory, and the error says which of these it was.
class MsgpackReader {
 public:
  static constexpr int kMaxDepth = 32;

  MsgpackReader(const uint8_t* data, size_t size, int maxDepth = kMaxDepth);
  ~MsgpackReader();
  MsgpackReader(const MsgpackReader&) = delete;
  MsgpackReader& operator=(const MsgpackReader&) = delete;

  // Unpacks the next record, named record in errors (null or empty for none); throws MsgpackError when
  // the stream ends or is malformed. Bytes after the last record read are never looked at. The previous
  // record's values are invalid afterwards.
  MsgpackValue Next(const char* record);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace loader

// The checked msgpack view: typed accessors, errors naming record, element and reason, and the limits that
// keep forged counts and deep nesting from costing memory or stack.
#include "engine/msgpack_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "support/msgpack_bytes.h"

namespace {

using fixtures::MsgpackBytes;
using loader::MsgpackError;
using loader::MsgpackReader;
using loader::MsgpackValue;

// Nesting arrays `depth` deep, the innermost holding a 1.
MsgpackBytes Nested(int depth) {
  // Each Array(1) opens one more single-element level, so Nested(2) is two one-element array heads
  // followed by the positive fixint 1: two levels of nesting around one integer.
  MsgpackBytes m;
  for (int i = 0; i < depth; ++i) m.Array(1);
  return m.UInt(1);
}

// Takes the value by copy and replaces it with element 0 of each array in turn, so every level is
// entered through the checked Array accessor until a non-array is reached, which is then read as
// an unsigned integer.
uint64_t Innermost(MsgpackValue v) {
  while (v.IsArray()) v = v.Array("a level")[0];
  return v.UInt("the value");
}

TEST(MsgpackView, ReadsRecordsInTurnWithTypedAccessors) {
  MsgpackBytes m;
  // 300 and 65535 need the two-byte unsigned encoding while the element count and 0 fit in
  // single-byte fix forms, so one stream mixes short and long heads.
  m.UInt(300).Array(3).Str("name").UInt(65535).Array(0);
  MsgpackReader reader(m.bytes.data(), m.bytes.size());
  // The second argument is an inclusive maximum: 300 passes a bound of exactly 300, and the same
  // bound style gives the "integer up to 65535 expected" error below.
  EXPECT_EQ(reader.Next("first").UInt("the number", 300), 300u);
  const loader::MsgpackArray fields = reader.Next("second").Array("the fields");
  ASSERT_EQ(fields.Size(), 3u);
  EXPECT_EQ(fields[0].Text("the name"), "name");
  EXPECT_EQ(fields[1].UInt("a unit", 0xFFFF), 65535u);
  EXPECT_EQ(fields[2].Array("the list").Size(), 0u);

  // Signed integers of any width, and floats from either float width or an integer; a double beyond the
  // float range is the infinity of its sign rather than an undefined conversion.
  MsgpackBytes numbers;
  // 0xCB heads a float64 and 0xCA a float32; the two doubles differ only in the sign bit, and both
  // lie far beyond float's largest finite value.
  numbers.Int32(INT32_MIN).Int32(-5).BigEndian(0xCB, 0x7E37E43C8800759Cull, 8).BigEndian(0xCB, 0xFE37E43C8800759Cull, 8);
  numbers.Int32(3).BigEndian(0xCA, 0x3FC00000u, 4);
  MsgpackReader signedReader(numbers.bytes.data(), numbers.bytes.size());
  // Int takes inclusive minimum and maximum bounds, so INT32_MIN is accepted when it is also the
  // minimum.
  EXPECT_EQ(signedReader.Next("a").Int("n", INT32_MIN, INT32_MAX), INT32_MIN);
  EXPECT_EQ(signedReader.Next("b").Int("n", -5, 0), -5);
  EXPECT_EQ(signedReader.Next("c").Float("f"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(signedReader.Next("d").Float("f"), -std::numeric_limits<float>::infinity());
  // An integer record read through Float converts to the float value, here 3 to 3.0f.
  EXPECT_EQ(signedReader.Next("e").Float("f"), 3.0f);
  // The float32 bits 0x3FC00000 are 1.5 in IEEE single precision.
  EXPECT_EQ(signedReader.Next("f").Float("f"), 1.5f);
}

TEST(MsgpackView, BadDataThrowsWithRecordElementAndReason) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // A plain function pointer, which the capture-free lambdas below convert to.
    uint64_t (*read)(MsgpackReader&);
    const char* what;
  };
  auto u16 = [](MsgpackReader& r) { return r.Next("rec").UInt("the unit", 0xFFFF); };
  auto length = [](MsgpackReader& r) { return uint64_t(r.Next("rec").Array("the list").Size()); };
  auto innermost = [](MsgpackReader& r) { return Innermost(r.Next("rec")); };
  auto int8 = [](MsgpackReader& r) { return uint64_t(r.Next("rec").Int("the delta", -1, 1)); };
  auto real = [](MsgpackReader& r) { return uint64_t(r.Next("rec").Float("the speed")); };
  // Errors tied to an accessor read "record, element: reason"; errors found while walking raw
  // bytes name only the record.
  const Case cases[] = {
      {"value above its maximum", MsgpackBytes().UInt(65536).bytes, u16, "rec, the unit: integer up to 65535 expected"},
      {"negative integer", MsgpackBytes().Int(-1).bytes, u16, "rec, the unit: non-negative integer expected"},
      {"text where an array belongs", MsgpackBytes().Str("x").bytes, length, "rec, the list: array expected"},
      {"a stream that ends", {}, u16, "rec: the data ends inside a value"},
      {"a cut stream", {0x92, 0x01, 0xDC}, length, "rec: the data ends inside a value"},
      {"a string longer than the bytes left", {0x91, 0xD9, 0x05, 'a'}, length, "rec: a length runs past the end of the data"},
      {"a byte that starts nothing", {0x91, 0xC1}, length, "rec: a byte that starts no msgpack value"},
      {"an integer below its minimum", MsgpackBytes().Int(-2).bytes, int8, "rec, the delta: integer within -1..1 expected"},
      {"an integer above its maximum", MsgpackBytes().UInt(2).bytes, int8, "rec, the delta: integer within -1..1 expected"},
      {"text where a float belongs", MsgpackBytes().Str("1.5").bytes, real, "rec, the speed: float expected"},
      {"a count larger than the bytes left", {0xDD, 0xFF, 0xFF, 0xFF, 0xF0, 0x01}, length, "rec: a container promises more elements than bytes remain"},
      {"a nesting past the limit", Nested(MsgpackReader::kMaxDepth + 1).bytes, innermost, "rec: nested too deeply"},
  };
  // A fresh reader per case, so one case's failure cannot leave another reading mid-stream.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MsgpackReader reader(c.bytes.data(), c.bytes.size());
    try {
      c.read(reader);
      // Returning without an exception is itself a failure, so each case proves the read throws.
      ADD_FAILURE() << "no error";
    } catch (const MsgpackError& e) {
      EXPECT_STREQ(e.what(), c.what);
    }
  }
  // Exactly kMaxDepth levels still decode to the innermost 1, so the limit is inclusive and one
  // level more is refused.
  const MsgpackBytes deepest = Nested(MsgpackReader::kMaxDepth);
  MsgpackReader atTheLimit(deepest.bytes.data(), deepest.bytes.size());
  EXPECT_EQ(Innermost(atTheLimit.Next("rec")), 1u);
}

// The head decoder the byte-walking readers share: sizes, element counts, integer values whatever their
// encoding (a signed encoding of a non-negative value is non-negative), and the three ways a head fails.
TEST(MsgpackHead, KindsSizesValuesAndFaults) {
  using Fault = loader::MsgpackHead::Fault;
  using Kind = loader::MsgpackHead::Kind;
  // bytes is the head's size in the data; children counts the elements a container head promises.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    Fault fault;
    Kind kind;
    size_t size;
    uint64_t children;
    int64_t value;  // integers only
  };
  // A fixmap of two pairs promises 4 children because keys and values count separately. The
  // array32 head {0xDD,0,1,0,0} counts 0x00010000 = 65536 and measures only its 5 head bytes,
  // while str8 and ext8 sizes include their payloads: for ext8, 1 length + 1 type + 1 data + the
  // lead byte gives 4. A float64 head with only 3 bytes present reports the 9 it needs as
  // kPastTheEnd; a str16 with one of its two length bytes is kCut; 0xC1 is the byte msgpack leaves
  // unused.
  const Case cases[] = {
      {"positive fixint", {0x7F}, Fault::kNone, Kind::kInteger, 1, 0, 127},
      {"negative fixint", {0xE0}, Fault::kNone, Kind::kInteger, 1, 0, -32},
      {"uint64", {0xCF, 0, 0, 0, 1, 0, 0, 0, 0}, Fault::kNone, Kind::kInteger, 9, 0, int64_t(1) << 32},
      {"int16 negative", {0xD1, 0x80, 0x00}, Fault::kNone, Kind::kInteger, 3, 0, -32768},
      {"int32 holding 5", {0xD2, 0, 0, 0, 5}, Fault::kNone, Kind::kInteger, 5, 0, 5},
      {"fixmap of two pairs", {0x82}, Fault::kNone, Kind::kMap, 1, 4, 0},
      {"array32 header only", {0xDD, 0, 1, 0, 0}, Fault::kNone, Kind::kArray, 5, 65536, 0},
      {"str8 with its bytes", {0xD9, 2, 'a', 'b'}, Fault::kNone, Kind::kString, 4, 0, 0},
      {"ext8: type byte and data", {0xC7, 1, 9, 0}, Fault::kNone, Kind::kExtension, 4, 0, 0},
      {"no data", {}, Fault::kCut, Kind::kNil, 0, 0, 0},
      {"cut length", {0xDA, 0}, Fault::kCut, Kind::kString, 0, 0, 0},
      {"payload past the end", {0xCB, 0, 0}, Fault::kPastTheEnd, Kind::kFloat, 9, 0, 0},
      {"the unused lead byte", {0xC1}, Fault::kNoItem, Kind::kNil, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const loader::MsgpackHead head = loader::ReadMsgpackHead(c.bytes.data(), c.bytes.size(), 0);
    EXPECT_EQ(head.fault, c.fault);
    EXPECT_EQ(head.kind, c.kind);
    EXPECT_EQ(head.bytes, c.size);
    EXPECT_EQ(head.children, c.children);
    if (c.kind == Kind::kInteger) {
      // negative picks which field carries the integer, so int32 holding 5 is compared through
      // unsignedValue.
      EXPECT_EQ(head.negative ? head.signedValue : int64_t(head.unsignedValue), c.value);
    }
  }
}

}  // namespace

// The checked msgpack view: typed accessors, errors naming record, element and reason, and the limits that
// keep forged counts and deep nesting from costing memory or stack.
#include "engine/msgpack_view.h"

#include <gtest/gtest.h>

#include "support/msgpack_bytes.h"

namespace {

using fixtures::MsgpackBytes;
using loader::MsgpackError;
using loader::MsgpackReader;
using loader::MsgpackValue;

// Nesting arrays `depth` deep, the innermost holding a 1.
MsgpackBytes Nested(int depth) {
  MsgpackBytes m;
  for (int i = 0; i < depth; ++i) m.Array(1);
  return m.UInt(1);
}

uint64_t Innermost(MsgpackValue v) {
  while (v.IsArray()) v = v.Array("a level")[0];
  return v.UInt("the value");
}

TEST(MsgpackView, ReadsRecordsInTurnWithTypedAccessors) {
  MsgpackBytes m;
  m.UInt(300).Array(3).Str("name").UInt(65535).Array(0);
  MsgpackReader reader(m.bytes.data(), m.bytes.size());
  EXPECT_EQ(reader.Next("first").UInt("the number", 300), 300u);
  const loader::MsgpackArray fields = reader.Next("second").Array("the fields");
  ASSERT_EQ(fields.Size(), 3u);
  EXPECT_EQ(fields[0].Text("the name"), "name");
  EXPECT_EQ(fields[1].UInt("a unit", 0xFFFF), 65535u);
  EXPECT_EQ(fields[2].Array("the list").Size(), 0u);
}

TEST(MsgpackView, BadDataThrowsWithRecordElementAndReason) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint64_t (*read)(MsgpackReader&);
    const char* what;
  };
  auto u16 = [](MsgpackReader& r) { return r.Next("rec").UInt("the unit", 0xFFFF); };
  auto length = [](MsgpackReader& r) { return uint64_t(r.Next("rec").Array("the list").Size()); };
  auto innermost = [](MsgpackReader& r) { return Innermost(r.Next("rec")); };
  const Case cases[] = {
      {"value above its maximum", MsgpackBytes().UInt(65536).bytes, u16, "rec: the unit is above 65535"},
      {"negative integer", MsgpackBytes().Int(-1).bytes, u16, "rec: the unit is not a non-negative integer"},
      {"text where an array belongs", MsgpackBytes().Str("x").bytes, length, "rec: the list is not an array"},
      {"a stream that ends", {}, u16, "rec: insufficient bytes"},
      {"a cut stream", {0x92, 0x01}, length, "rec: insufficient bytes"},
      {"a count larger than the bytes left", {0xDD, 0xFF, 0xFF, 0xFF, 0xF0, 0x01}, length, "rec: array size overflow"},
      {"a nesting past the limit", Nested(MsgpackReader::kMaxDepth + 1).bytes, innermost, "rec: depth size overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MsgpackReader reader(c.bytes.data(), c.bytes.size());
    try {
      c.read(reader);
      ADD_FAILURE() << "no error";
    } catch (const MsgpackError& e) {
      EXPECT_STREQ(e.what(), c.what);
    }
  }
  const MsgpackBytes deepest = Nested(MsgpackReader::kMaxDepth);
  MsgpackReader atTheLimit(deepest.bytes.data(), deepest.bytes.size());
  EXPECT_EQ(Innermost(atTheLimit.Next("rec")), 1u);
}

}  // namespace

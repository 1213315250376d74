// The bounded byte cursor: little-endian values, and every read or count that would pass the end refused.
#include "engine/byte_cursor.h"

#include <gtest/gtest.h>

namespace {

using loader::ByteCursor;

// Seven bytes, so a 4-byte then a 2-byte read leaves exactly one.
const uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};

TEST(ByteCursor, ReadsInRangeAndFailsForGoodPastTheEnd) {
  struct Case {
    const char* name;
    size_t size;
    uint32_t (*read)(ByteCursor&);
    uint32_t expected;
    bool ok;
    size_t remaining;
  };
  // In the first case U32 gives 0x04030201 and U16 gives 0x0605, shifted to 0x060500; 7 - 6 leaves
  // 1. Every failing case expects a result of 0 and Remaining 0, so a failed read also empties the
  // cursor, and later reads such as the U8 after a too-long Skip still fail.
  const Case cases[] = {
      {"u32 then u16", 7, [](ByteCursor& c) { return c.U32() + (uint32_t(c.U16()) << 8); }, 0x04030201 + 0x060500, true, 1},
      {"u8 at the last byte", 7, [](ByteCursor& c) { c.Skip(6); return uint32_t(c.U8()); }, 0x07, true, 0},
      {"cut stream: u32 from three bytes", 3, [](ByteCursor& c) { return c.U32(); }, 0, false, 0},
      {"cut stream: u16 from one byte", 1, [](ByteCursor& c) { return uint32_t(c.U16()); }, 0, false, 0},
      {"take more than is left", 7, [](ByteCursor& c) { return uint32_t(c.Take(8) != nullptr); }, 0, false, 0},
      {"a failed read stays failed", 7, [](ByteCursor& c) { c.Skip(8); return uint32_t(c.U8()); }, 0, false, 0},
      {"no data", 0, [](ByteCursor& c) { return uint32_t(c.U8()); }, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteCursor cursor(kBytes, c.size);
    EXPECT_EQ(c.read(cursor), c.expected);
    EXPECT_EQ(cursor.Ok(), c.ok);
    EXPECT_EQ(cursor.Remaining(), c.remaining);
  }
  // Null data reports no bytes whatever size it is given.
  ByteCursor null(nullptr, 100);
  EXPECT_EQ(null.Remaining(), 0u);
}

TEST(ByteCursor, HoldsRefusesACountLargerThanTheBytesLeft) {
  struct Case {
    const char* name;
    size_t skipped;
    uint64_t count;
    size_t recordSize;
    bool holds;
  };
  // After skipping 1 of 7 bytes, 6 remain: 3 records of 2 fit exactly, 4 need 8. UINT64_MAX / 2 +
  // 1 times 2 wraps to 0 in 64 bits, so a plain product would pass the size check; Holds must
  // still refuse it.
  const Case cases[] = {
      {"exactly the bytes left", 1, 3, 2, true},
      {"one record more than the bytes left", 1, 4, 2, false},
      {"a count that would wrap a 64-bit product", 0, UINT64_MAX / 2 + 1, 2, false},
      {"no records in no bytes", 7, 0, 16, true},
      {"one record in no bytes", 7, 1, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteCursor cursor(kBytes, sizeof kBytes);
    cursor.Skip(c.skipped);
    EXPECT_EQ(cursor.Holds(c.count, c.recordSize), c.holds);
  }
}

}  // namespace

// Colour numbers read from text with 32-bit strtoul rules, through SetColor as scripts call it.
#include <gtest/gtest.h>

#include "advtalk/draw/color_number.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/pool_baseline.h"

using ColorNumberTest = PoolBaselineTest;

TEST_F(ColorNumberTest, SetColorReadsCNotation) {
  struct Case { const char* text; uint32_t color; };
  // Base prefixes follow C rules: "010" is octal 8, while "08" stops after "0" since 8 is no octal
  // digit. Values past 32 bits saturate to 0xFFFFFFFF, and a minus sign negates in unsigned
  // arithmetic, so "-0x10" gives 0xFFFFFFF0.
  const Case kCases[] = {
      {"0xFF102030", 0xFF102030}, {"255", 255},         {"010", 8},          {"08", 0},
      {"  0x10", 16},             {"\t+42", 42},        {"0X1f", 31},        {"0x", 0},
      {"0xg", 0},                 {"12abc", 12},        {"abc", 0},          {"", 0},
      {nullptr, 0},               {"0x100000000", 0xFFFFFFFF}, {"4294967296", 0xFFFFFFFF},
      {"4294967295", 0xFFFFFFFF}, {"-1", 0xFFFFFFFF},   {"-0x10", 0xFFFFFFF0}, {"-4294967296", 0xFFFFFFFF},
      {"99999999999999999999999", 0xFFFFFFFF}, {"- 1", 0},
  };
  auto object = MakeNullDrawObject();
  for (const Case& c : kCases) {
    // A null text is replaced by a label, since the trace cannot print a null pointer.
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(ParseColorNumber(c.text), c.color);
    // The known non-zero colour proves that SetColor also overwrites it with 0 for empty, null or
    // unparsable text.
    object->SetColorValue(0x12345678);
    object->SetColor(c.text);
    EXPECT_EQ(object->GetColor(), c.color);
  }
}

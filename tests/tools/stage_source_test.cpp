// The stage writer: the same bytes on every run, the shortest integer forms and float32, and file:line
// errors for bad sources.
#include "tools/stagewriter/stage_source.h"

#include <gtest/gtest.h>

namespace {

// Describes a 3 by 2 map with three chips and two objects, one named by class and one by number,
// with state values that include 2.5. The "# header" after the stage line is a comment.
const char* kSource =
    "stage 1 3   # header\nbackground 10\nmap 3 2 index 0 chips \"#\"=1 \"=\"=300 \".\"=0\n#=.\n...\n"
    "object NormalKarakuriRobo 1 1 state 6 A 2\nobject 80 0 1 state 2.5 v12 1\n";

// Compiling the same source twice must give identical bytes. The head fixes the start of the
// msgpack output, where 300 takes the uint16 form CD 01 2C while values below 128 take one byte.
// Each float32 begins with CA, so counting CA bytes counts the floats: eight for the two objects.
TEST(StageSource, DeterministicShortestIntegersFloat32) {
  std::vector<uint8_t> a, b;
  std::string error;
  ASSERT_TRUE(stagewriter::CompileStageSource(kSource, "s", a, error)) << error;
  ASSERT_TRUE(stagewriter::CompileStageSource(kSource, "s", b, error)) << error;
  EXPECT_EQ(a, b);
  // [[map...]: the map starts 9D (13 elements), "", 0, background 10, height 2, index 0.
  const std::vector<uint8_t> head = {0x95, 0x91, 0x9D, 0xA0, 0x00, 0x0A, 0x02, 0x00, 0x96, 0x91, 0x01, 0x91, 0xCD, 0x01, 0x2C};
  ASSERT_GE(a.size(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(a.begin(), a.begin() + long(head.size())), head);
  int float32s = 0;
  for (uint8_t byte : a) float32s += byte == 0xCA;
  EXPECT_EQ(float32s, 8);  // four floats per object
}

TEST(StageSource, BadSourcesNameFileAndLine) {
  struct Case {
    const char* name;
    std::string source;
    const char* error;
  };
  const std::string head = "stage 1 1\nbackground 0\nmap 2 1 index 0 chips \".\"=0\n";
  const Case cases[] = {
      {"unknown class", head + "..\nobject Nobody 0 0\n", "x.txt:5: unknown object \"Nobody\""},
      {"unknown value", head + "..\nobject 1 0 0 colour 3\n", "x.txt:5: unknown object value \"colour\""},
      {"row too short", head + ".\n", "x.txt:4: grid row of 1 characters, expected 2"},
      {"no legend", head + ".#\n", "x.txt:4: character '#' has no legend entry"},
      {"grid cut", "stage 1 1\nmap 2 2 index 0 chips \".\"=0\n..\n", "x.txt:3: the grid ends after 1 rows"},
      {"not a number", head + "..\nobject 1 a 0\n", "x.txt:5: \"a\" is not an integer"},
      {"no stage line", "map 0 0 index 0 chips\n", "x.txt:1: no \"stage\" line"},
      {"unknown statement", "stage 1 1\nwall 3\n", "x.txt:2: unknown statement \"wall\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(stagewriter::CompileStageSource(c.source, "x.txt", out, error));
    EXPECT_EQ(error, c.error);
  }
}

// "drag slot" sets fromSlot and takes its place from the numbers that follow. A plain drag takes a
// place and then a target, and wait takes a frame count. An unknown move quotes the whole line and
// gives its number.
TEST(StageSource, SolutionMoves) {
  std::vector<stagewriter::SolutionMove> moves;
  std::string error;
  ASSERT_TRUE(stagewriter::ParseSolution("drag slot 2 4 5\ndrag 3 7 5 2\nturn 1 2\nwait 30\nstart\n", "s", moves, error));
  ASSERT_EQ(moves.size(), 5u);
  EXPECT_TRUE(moves[0].fromSlot);
  EXPECT_EQ(moves[0].place[0], 2);
  EXPECT_EQ(moves[1].place[1], 7);
  EXPECT_EQ(moves[1].target[0], 5);
  EXPECT_EQ(moves[3].frames, 30);
  EXPECT_FALSE(stagewriter::ParseSolution("start\njump 3\n", "s", moves, error));
  EXPECT_EQ(error, "s:2: unknown move \"jump 3\"");
}

}  // namespace

// The save-file byte formats: golden bytes built by the tests' own writer, the independent reader over
// what the game writes, a random round trip, and the lenient and refused inputs of the two readers.
#include "records/save_files.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "support/msgpack_bytes.h"

namespace {

using fixtures::MsgpackBytes;
using fixtures::MsgpackReader;
using fixtures::MsgpackValue;

// A stored member as the file lays it out: its ints in row-major order and its array lengths.
struct Member {
  // Points at the member's first int inside the record; the member's ints sit there one after
  // another, Count() of them, and the Member owns none of them.
  int* values;
  // Empty for a plain int, which then counts as one value and is written with no array header.
  std::vector<uint32_t> dims;
  // Multiplies the lengths, so {3, 20, 60} gives 3600 ints and an empty list gives 1.
  size_t Count() const {
    size_t n = 1;
    for (uint32_t d : dims) n *= d;
    return n;
  }
};

// save.dat's twenty elements, written out here apart from the game's own table.
std::vector<Member> SaveLayout(stSaveData& s) {
  // A member's place in this list is its element index in the file, so the order matters. The
  // pointers point into s, so the result is only usable while s lives. Reserved17, element 17, is
  // the only member with no lengths.
  return {{s.World, {3}}, {s.Stage, {3}}, {s.PlaySeconds, {3}}, {&s.UnlockCounts[0][0][0], {3, 20, 60}},
          {s.ClearedStageCount, {3}}, {&s.StartCounts[0][0][0], {3, 20, 60}},
          {&s.BestValues[0][0][0], {3, 20, 10}}, {&s.ClearCounts[0][0][0], {3, 20, 60}},
          {&s.SecondClearMarks[0][0][0], {3, 20, 60}}, {&s.SelectMapCells[0][0][0][0], {3, 10, 30, 100}},
          {&s.InfoBlock[0][0], {3, 100}}, {s.Reserved11, {3}}, {s.Gems, {3}}, {s.GemsEarned, {3}},
          {&s.CollectedFlags[0][0][0][0], {3, 20, 10, 3}}, {&s.ShopPurchases[0][0], {3, 100}},
          {s.RetryCount, {3}}, {&s.Reserved17, {}}, {s.GemsSpent, {3}}, {s.ProgressMark, {3}}};
}

// Fourteen elements: SlotBlock is element 7, and Reserved10, with room for 30, is element 10; the
// global-settings tests below rely on both indices.
std::vector<Member> GlobalLayout(stGlobalSaveData& g) {
  return {{&g.SeVolume, {}}, {&g.BgmVolume, {}}, {&g.VoiceVolume, {}}, {&g.StageStarts, {}},
          {&g.TotalPlaySeconds, {}}, {&g.ScreenMode, {}}, {&g.Reserved6, {}}, {&g.SlotBlock[0][0], {10, 100}},
          {&g.Reserved8, {}}, {&g.Reserved9, {}}, {g.Reserved10, {30}}, {g.Reserved11, {30}},
          {g.MilestoneFlags, {50}}, {&g.EnjoyMode, {}}};
}

// Writes one array header per level and one int at the leaf. Because next is passed by reference,
// it moves on across sibling arrays. For dims {3, 100}: a header of 3, then three headers of 100,
// each followed by 100 ints, 300 ints in all.
void WriteLevel(MsgpackBytes& m, const Member& member, size_t level, const int*& next) {
  if (level == member.dims.size()) {
    m.Int32(*next++);
    return;
  }
  // Each level's header carries that level's full length, so the expected file always has every
  // array at full size.
  m.ArrayHeader(member.dims[level]);
  for (uint32_t i = 0; i < member.dims[level]; ++i) WriteLevel(m, member, level + 1, next);
}

// The file as the format rules say it must be: the stamp, the element array, every member at full size.
std::vector<uint8_t> ExpectedFile(const std::vector<Member>& layout) {
  MsgpackBytes m;
  // The stamp comes first as its own object, then one array with one entry per layout member.
  m.Int32(kSaveVersionStamp).ArrayHeader(uint32_t(layout.size()));
  for (const Member& member : layout) {
    // Each member starts reading at its own first int, because members need not lie next to each
    // other in the record.
    const int* next = member.values;
    WriteLevel(m, member, 0, next);
  }
  return m.bytes;
}

// Values on each side of the points where the shortest msgpack integer form changes width, as the
// cases below show: 127 is one byte and 128 is cc 80, -32 is one byte and -33 is d0 df.
const int kEveryWidth[] = {0,      127,    128,    255,   256,    65535, 65536, INT_MAX,
                           -1,     -32,    -33,    -128,  -129,   -32768, -32769, INT_MIN};

// Turns each byte into two lower-case hex digits and a space, so failures print readable bytes and
// expected strings end in a space.
std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  char b[4];
  for (uint8_t byte : bytes) {
    // Four chars hold the two digits, the space and the terminator.
    std::snprintf(b, sizeof b, "%02x ", byte);
    out += b;
  }
  return out;
}

}  // namespace

TEST(SaveFileBytes, IntegersTakeTheirShortestForm) {
  struct Case { int value; std::vector<uint8_t> bytes; };
  // Each value with its shortest form: 200 needs the one-byte unsigned form cc c8, -129 the
  // two-byte signed form d1 ff 7f, and 999999 the four-byte unsigned form.
  const Case kCases[] = {
      {999999, {0xce, 0x00, 0x0f, 0x42, 0x3f}}, {200, {0xcc, 0xc8}}, {127, {0x7f}}, {128, {0xcc, 0x80}},
      {65535, {0xcd, 0xff, 0xff}}, {65536, {0xce, 0x00, 0x01, 0x00, 0x00}}, {0, {0x00}}, {-1, {0xff}},
      {-32, {0xe0}}, {-33, {0xd0, 0xdf}}, {-128, {0xd0, 0x80}}, {-129, {0xd1, 0xff, 0x7f}},
      {-32768, {0xd1, 0x80, 0x00}}, {-32769, {0xd2, 0xff, 0xff, 0x7f, 0xff}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    auto record = std::make_unique<stSaveData>();
    // Every other member stays zero, so the file's last bytes are known apart from this value.
    record->Reserved17 = c.value;
    const std::vector<uint8_t> file = EncodeSaveFile(*record);
    // Element 17 is the one plain int; only two zero triples (93 00 00 00) follow it.
    const std::vector<uint8_t> tail(file.end() - long(c.bytes.size() + 8), file.end() - 8);
    EXPECT_EQ(Hex(tail), Hex(c.bytes));
    EXPECT_EQ(Hex(MsgpackBytes().Int32(c.value).bytes), Hex(c.bytes));  // the tests' own writer agrees
  }
}

TEST(SaveFileBytes, CraftedSaveFileMatchesByteForByte) {
  auto record = std::make_unique<stSaveData>();
  size_t k = 0;
  // k runs on across members rather than restarting, so the widths fall at different places in
  // each element.
  for (const Member& member : SaveLayout(*record))
    for (size_t i = 0; i < member.Count(); ++i) member.values[i] = kEveryWidth[k++ % std::size(kEveryWidth)];
  const std::vector<uint8_t> written = EncodeSaveFile(*record);
  const std::vector<uint8_t> expected = ExpectedFile(SaveLayout(*record));
  // The sizes are checked first so that std::mismatch never reads past the end of expected.
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected) << "first difference at byte "
                                   << std::mismatch(written.begin(), written.end(), expected.begin()).first - written.begin();
}

TEST(SaveFileBytes, FirstStartFiles) {
  auto save = std::make_unique<stSaveData>();
  // The values are set in g_SaveData and then copied into the heap record that is encoded.
  ResetSaveState();  // the program-start values
  *save = g_SaveData;
  const std::vector<uint8_t> saveFile = EncodeSaveFile(*save);
  // The size of the file when every member holds its start value.
  EXPECT_EQ(saveFile.size(), 114163u);
  EXPECT_TRUE(saveFile == ExpectedFile(SaveLayout(*save)));

  stGlobalSaveData global;
  global.SetDefaults();
  const std::vector<uint8_t> globalFile = EncodeGlobalSaveFile(global);
  EXPECT_EQ(globalFile.size(), 1166u);
  EXPECT_TRUE(globalFile == ExpectedFile(GlobalLayout(global)));
  // The stamp fills bytes 0 to 4; byte 5 is 9e, an array of 14, and the next three bytes are the
  // first three elements as one-byte ints.
  EXPECT_EQ(Hex({globalFile.begin() + 5, globalFile.begin() + 9}), "9e 41 41 50 ");  // volumes 65, 65, 80

  int zeros[kSaveWorlds][kSaveShortStages] = {};
  MsgpackBytes result;
  // The result file is the stamp, then one array of three: two tables and the note.
  result.Int32(kSaveVersionStamp).ArrayHeader(3);
  for (int table = 0; table < 2; ++table) {
    // Twenty rows need the three-byte header dc 00 14. Each row is 9a and ten zero bytes, 11
    // bytes, so the size is 5 + 1 + 2 * (3 + 220) + 1 = 453.
    result.ArrayHeader(20);
    for (int w = 0; w < 20; ++w) result.Raw({0x9a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }
  // An empty string is the single byte a0.
  result.String("");
  const std::vector<uint8_t> resultFile = EncodeResultSaveFile(zeros, zeros, "");
  EXPECT_EQ(resultFile.size(), 453u);
  EXPECT_TRUE(resultFile == result.bytes);
}

TEST(SaveFileBytes, ResultNoteAndAchievements) {
  int counts[kSaveWorlds][kSaveShortStages] = {};
  counts[1][3] = 2;
  // The lengths sit on each side of the msgpack string-length limits of 31, 255 and 65535, so each
  // string form is written at least once.
  for (size_t length : {31u, 32u, 255u, 256u, 70000u}) {
    SCOPED_TRACE(length);
    const std::string note(length, 'n');
    const std::vector<uint8_t> file = EncodeResultSaveFile(counts, counts, note);
    MsgpackReader reader(file);
    const std::vector<MsgpackValue> objects = reader.ReadAll();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(reader.AllShortest());
    // The count set at [1][3] is read back from the first table.
    EXPECT_EQ(objects[1][0][1][3].integer, 2);
    EXPECT_EQ(objects[1][2].text, note);
  }
  // The values come out sorted ascending, whatever order they were given in.
  EXPECT_EQ(Hex(EncodeAchievements({70000, 3, 200})),
            Hex(MsgpackBytes().ArrayHeader(3).Int32(3).Int32(200).Int32(70000).bytes));
  // No achievements gives 90, an empty array.
  EXPECT_EQ(Hex(EncodeAchievements({})), "90 ");
}

TEST(SaveFileBytes, RandomRoundTripKeepsStoredMembersAndLeavesTheOthers) {
  // A fixed seed, so a failing run repeats.
  std::mt19937 random(20200831);
  auto written = std::make_unique<stSaveData>();
  for (const Member& member : SaveLayout(*written))
    for (size_t i = 0; i < member.Count(); ++i) member.values[i] = int(random());
  const std::vector<uint8_t> file = EncodeSaveFile(*written);

  // The independent reader finds every value at its place in the file.
  MsgpackReader reader(file);
  const std::vector<MsgpackValue> objects = reader.ReadAll();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_TRUE(reader.AllShortest());
  EXPECT_EQ(objects[0].integer, kSaveVersionStamp);
  // Each index picks the last cell of its member, so a shift anywhere in the element would move
  // this value.
  EXPECT_EQ(objects[1][3][2][19][59].integer, written->UnlockCounts[2][19][59]);
  EXPECT_EQ(objects[1][9][1][9][29][99].integer, written->SelectMapCells[1][9][29][99]);
  EXPECT_EQ(objects[1][14][0][4][7][2].integer, written->CollectedFlags[0][4][7][2]);
  EXPECT_EQ(objects[1][17].integer, written->Reserved17);

  auto read = std::make_unique<stSaveData>();
  // These fields are not stored in the file; their marker values must survive the decode
  // unchanged.
  read->Lives[1] = 77;
  read->PlayerX[2] = 1.5f;
  read->Multipliers[0][5] = 2.0f;
  read->WorkingGems = 12;
  SaveFileError error;
  ASSERT_TRUE(DecodeSaveFile(file.data(), file.size(), *read, error)) << error.reason;
  std::vector<Member> a = SaveLayout(*written), b = SaveLayout(*read);
  // Compares each member's whole block of ints between the written and the read record.
  for (size_t e = 0; e < a.size(); ++e)
    EXPECT_EQ(std::memcmp(a[e].values, b[e].values, a[e].Count() * sizeof(int)), 0) << "element " << e;
  EXPECT_EQ(read->Lives[1], 77);
  EXPECT_EQ(read->PlayerX[2], 1.5f);
  EXPECT_EQ(read->Multipliers[0][5], 2.0f);
  EXPECT_EQ(read->WorkingGems, 12);
}

namespace {

// A save.dat: the stamp, then an element array with the given elements written by the callback.
std::vector<uint8_t> SaveFileWith(uint32_t elements, const std::function<void(MsgpackBytes&, uint32_t)>& element) {
  MsgpackBytes m;
  m.Int32(kSaveVersionStamp).ArrayHeader(elements);
  // The callback gets the element index and writes that element, whatever its shape.
  for (uint32_t e = 0; e < elements; ++e) element(m, e);
  return m.bytes;
}

// Element e of a full-size file whose every int is e + 1.
void FullElement(MsgpackBytes& m, uint32_t e) {
  // Allocated once and reused; only the layout's lengths are read, never its values.
  static auto shapes = std::make_unique<stSaveData>();  // only the layout's lengths are used
  const Member member = SaveLayout(*shapes)[e];
  // Every int holds e + 1, so a loaded value shows which element it came from: UnlockCounts,
  // element 3, reads 4.
  std::vector<int> values(member.Count(), int(e + 1));
  const int* next = values.data();
  // A Member is built over the vector, so WriteLevel reads these values and not the record's.
  WriteLevel(m, {values.data(), member.dims}, 0, next);
}

}  // namespace

TEST(SaveFileRead, LenientShapes) {
  auto record = std::make_unique<stSaveData>();
  SaveFileError error;

  // Five elements: 0..4 load, the rest stays.
  record->BestValues[0][0][0] = 999999;
  // Gems is element 12, past the five elements in the file, so it must keep 44.
  record->Gems[2] = 44;
  std::vector<uint8_t> file = SaveFileWith(5, FullElement);
  ASSERT_TRUE(DecodeSaveFile(file.data(), file.size(), *record, error)) << error.reason;
  EXPECT_EQ(record->UnlockCounts[2][19][59], 4);
  EXPECT_EQ(record->ClearedStageCount[1], 5);
  EXPECT_EQ(record->BestValues[0][0][0], 999999);
  EXPECT_EQ(record->Gems[2], 44);

  // Short arrays at every level fill their leading entries.
  file = SaveFileWith(4, [](MsgpackBytes& m, uint32_t e) {
    if (e == 0) m.ArrayHeader(2).Int32(7).Int32(8);
    else if (e == 3) m.ArrayHeader(1).ArrayHeader(2).ArrayHeader(0).ArrayHeader(3).Int32(1).Int32(2).Int32(3);
    else m.ArrayHeader(0);
  });
  record->World[2] = 9;
  // Element 3 is [[[], [1, 2, 3]]]: row [0][0] stays as it was, row [0][1] gets 1, 2, 3 in its
  // first three cells, and cell [0][1][3] keeps 33.
  record->UnlockCounts[0][1][3] = 33;
  ASSERT_TRUE(DecodeSaveFile(file.data(), file.size(), *record, error)) << error.reason;
  EXPECT_EQ(record->World[0], 7);
  EXPECT_EQ(record->World[1], 8);
  EXPECT_EQ(record->World[2], 9);
  EXPECT_EQ(record->UnlockCounts[0][1][2], 3);
  EXPECT_EQ(record->UnlockCounts[0][1][3], 33);
  EXPECT_EQ(record->UnlockCounts[0][0][0], 4);  // from the five-element file: the empty array left it

  // Twenty-five elements: the five extra ones, of any type, are ignored.
  file = SaveFileWith(25, [](MsgpackBytes& m, uint32_t e) {
    if (e < 20) FullElement(m, e);
    else if (e == 20) m.Raw({0x81, 0xa1, 'k', 0xcb, 0, 0, 0, 0, 0, 0, 0, 0});  // {"k": 0.0}
    else m.String("extra");
  });
  ASSERT_TRUE(DecodeSaveFile(file.data(), file.size(), *record, error)) << error.reason;
  // ProgressMark is element 19, so it holds 20.
  EXPECT_EQ(record->ProgressMark[2], 20);

  // Any integer encoding whose value fits 32 bits.
  file = SaveFileWith(1, [](MsgpackBytes& m, uint32_t) {
    // cd 00 05 is a two-byte unsigned 5, and d2 ff ff ff ff is a four-byte signed -1.
    m.ArrayHeader(3).Raw({0xcd, 0x00, 0x05}).Raw({0xd2, 0xff, 0xff, 0xff, 0xff});
    // An eight-byte unsigned form whose value still fits 32 bits.
    m.BigEndian(0xcf, INT_MAX, 8);
  });
  ASSERT_TRUE(DecodeSaveFile(file.data(), file.size(), *record, error)) << error.reason;
  EXPECT_EQ(record->World[0], 5);
  EXPECT_EQ(record->World[1], -1);
  EXPECT_EQ(record->World[2], INT_MAX);
}

TEST(SaveFileRead, RefusedFilesSayWhereAndWhy) {
  const std::vector<uint8_t> good = SaveFileWith(20, FullElement);
  // Keeps the first n bytes of the full twenty-element file.
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
  auto withElement0 = [](std::initializer_list<uint8_t> raw) {
    return SaveFileWith(1, [raw](MsgpackBytes& m, uint32_t) { m.Raw(raw); });
  };
  struct Case { const char* name; std::vector<uint8_t> file; const char* reason; size_t offset; };
  // Offsets traced: the stamp is bytes 0 to 4, the element header dc 00 14 is bytes 5 to 7, and
  // each of elements 0 to 2 is four bytes from 8. Element 3 opens with 93 at 20, so its inner
  // header starts at 21. In the deep case, elements 0 to 19 fill bytes 8 to 27, and the eighth 91
  // of the extra element sits at 35; an element that is otherwise ignored is still held to the
  // depth limit.
  const Case kCases[] = {
      {"empty", {}, "empty", 0},
      {"first object negative", MsgpackBytes().Int32(-5).ArrayHeader(0).bytes, "not a positive integer", 0},
      {"first object a string", MsgpackBytes().String("20200831").ArrayHeader(0).bytes, "not a positive", 0},
      {"another stamp", MsgpackBytes().Int32(20200830).ArrayHeader(0).bytes, "version stamp 20200830", 0},
      {"cut in the stamp", cut(3), "inside the version stamp", 0},
      {"cut after the stamp", cut(5), "ends before the record", 5},
      {"cut in the header", cut(6), "inside an item", 5},
      {"cut between two ints", cut(10), "element 0: the data ends before the record", 10},
      {"cut in an array header", cut(22), "element 3: the data ends inside an item", 21},
      {"cut in element 9", cut(30000), "element 9: the data ends before the record", 30000},
      {"cut before the last byte", cut(good.size() - 1), "element 19", good.size() - 1},
      {"record a map", MsgpackBytes().Int32(kSaveVersionStamp).Raw({0x80}).bytes, "a map", 5},
      {"record an integer", MsgpackBytes().Int32(kSaveVersionStamp).Int32(3).bytes, "not an array", 5},
      {"element a float", withElement0({0xca, 0, 0, 0, 0}), "element 0: a float where an array", 6},
      {"int a float", withElement0({0x93, 0, 0xca, 0, 0, 0, 0, 0}), "a float where an integer", 8},
      {"array one longer", withElement0({0x94, 0, 0, 0, 0}), "an array of 4 where at most 3", 6},
      {"array for an int", withElement0({0x93, 0x90, 0, 0}), "an array where an integer", 7},
      {"int for an array", SaveFileWith(4, [](MsgpackBytes& m, uint32_t e) {
         if (e < 3) m.ArrayHeader(0); else m.ArrayHeader(1).Int32(1);
       }), "element 3: an integer where an array", 10},
      {"2^31", withElement0({0x91, 0xce, 0x80, 0, 0, 0}), "above 2147483647", 7},
      {"-2^31 - 1", withElement0({0x91, 0xd3, 0xff, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff}), "below", 7},
      {"a byte that starts nothing", withElement0({0x91, 0xc1}), "starts no msgpack item", 7},
      {"nested deeper than 8", SaveFileWith(21, [](MsgpackBytes& m, uint32_t e) {
         if (e == 17) m.Int32(0);
         else if (e < 20) m.ArrayHeader(0);
         else m.Raw({0x91, 0x91, 0x91, 0x91, 0x91, 0x91, 0x91, 0x91});
       }), "deeper than 8", 35},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto record = std::make_unique<stSaveData>();
    SaveFileError error;
    // Every refusal must give back false together with a reason and the byte offset where the
    // reader stopped.
    EXPECT_FALSE(DecodeSaveFile(c.file.data(), c.file.size(), *record, error));
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
    EXPECT_EQ(error.offset, c.offset) << error.reason;
  }
}

TEST(SaveFileRead, GlobalSettingsFollowTheSameRules) {
  stGlobalSaveData global;
  global.SetDefaults();
  SaveFileError error;
  // Three elements load the three volumes; the elements after them keep their earlier values.
  std::vector<uint8_t> file = MsgpackBytes().Int32(kSaveVersionStamp).ArrayHeader(3).Int32(10).Int32(20).Int32(30).bytes;
  ASSERT_TRUE(DecodeGlobalSaveFile(file.data(), file.size(), global, error)) << error.reason;
  EXPECT_EQ(global.SeVolume, 10);
  EXPECT_EQ(global.BgmVolume, 20);
  EXPECT_EQ(global.VoiceVolume, 30);
  EXPECT_EQ(global.StageStarts, 0);

  // Element 7 is SlotBlock, [[2], []]; element 5, ScreenMode, gets 6.
  file = MsgpackBytes().Int32(kSaveVersionStamp).ArrayHeader(8).Int32(1).Int32(2).Int32(3).Int32(4).Int32(5)
             .Int32(6).Int32(7).ArrayHeader(2).ArrayHeader(1).Int32(2).ArrayHeader(0).bytes;
  ASSERT_TRUE(DecodeGlobalSaveFile(file.data(), file.size(), global, error)) << error.reason;
  EXPECT_EQ(global.SlotBlock[0][0], 2);
  EXPECT_EQ(global.ScreenMode, 6);

  file = MsgpackBytes().Int32(kSaveVersionStamp).ArrayHeader(11).Int32(1).Int32(2).Int32(3).Int32(4).Int32(5)
             .Int32(6).Int32(7).ArrayHeader(0).Int32(0).Int32(0).ArrayHeader(31).bytes;
  // Element 10 has room for 30 values, so a header of 31 is refused even though no values follow
  // it.
  EXPECT_FALSE(DecodeGlobalSaveFile(file.data(), file.size(), global, error));
  EXPECT_NE(error.reason.find("element 10: an array of 31 where at most 30"), std::string::npos) << error.reason;
  // c3 is msgpack true at byte 6, the first byte of element 0, where the reader wants an array or
  // an integer.
  file = MsgpackBytes().Int32(kSaveVersionStamp).ArrayHeader(1).Raw({0xc3}).bytes;
  EXPECT_FALSE(DecodeGlobalSaveFile(file.data(), file.size(), global, error));
  EXPECT_EQ(error.offset, 6u);
}

// Signed encodings follow the value rule like the others: a positive int64 beyond 32 bits is refused rather
// than cut down to 32 bits, and a stamp written as a signed integer is still the stamp.
TEST(SaveFileRead, SignedEncodingsAreReadByTheirValue) {
  std::vector<uint8_t> file = MsgpackBytes().Int32(kSaveVersionStamp).ArrayHeader(1).ArrayHeader(1).bytes;
  // A signed eight-byte form whose big-endian value is 2^32, at byte 7, inside element 0's
  // one-entry array.
  file.insert(file.end(), {0xd3, 0, 0, 0, 1, 0, 0, 0, 0});
  auto record = std::make_unique<stSaveData>();
  SaveFileError error;
  EXPECT_FALSE(DecodeSaveFile(file.data(), file.size(), *record, error));
  EXPECT_NE(error.reason.find("element 0: an integer above 2147483647"), std::string::npos) << error.reason;
  EXPECT_EQ(error.offset, 7u);

  // The stamp is written in the four-byte signed form here and must still match.
  file = MsgpackBytes().BigEndian(0xd2, kSaveVersionStamp, 4).ArrayHeader(1).ArrayHeader(1).Raw({0xd3, 0, 0, 0, 0, 0, 0, 0, 9}).bytes;
  ASSERT_TRUE(DecodeSaveFile(file.data(), file.size(), *record, error)) << error.reason;
  EXPECT_EQ(record->World[0], 9);
}

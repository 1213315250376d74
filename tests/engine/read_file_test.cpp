// The read-file kinds: reads and seeks at the edges of a memory block and of an archive entry that does not
// start at offset 0, the cached size of disk files, and the hook table's read arithmetic; and the font
// tables' read file over the kit's file-read handles, opened at once and in the background.
#include "engine/read_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/CReadFile.h"
#include "engine/file_mount.h"
#include "engine/scene_frame.h"
#include "kit/dx_graphics.h"
#include "kit/testing/handles.h"
#include "support/memory_files.h"
#include "support/temp_folder.h"
#include "tools/pack/pack_writer.h"

namespace {

using Tarvo::File::IReadFile;
using testsupport::TempFolder;

const std::string kTen = "0123456789";

enum class Op { Read, Seek };
struct Step {
  const char* name;
  Op op;
  int64_t amount;  // bytes to read, or the seek offset
  int origin;
  int64_t result;  // bytes read, or 1/0 for the seek's result
  int64_t tell;
  bool eof;
  const char* bytes;  // what a read returns
};

const Step kSteps[] = {
    {"read from the start", Op::Read, 4, 0, 4, 4, false, "0123"},
    {"seek from the end", Op::Seek, -2, 2, 1, 8, false, ""},
    {"read across the end", Op::Read, 4, 0, 2, 10, true, "89"},
    {"read at the end", Op::Read, 1, 0, 0, 10, true, ""},
    {"seek clears end of file", Op::Seek, 0, 1, 1, 10, false, ""},
    {"seek before the start clamps", Op::Seek, -100, 0, 1, 0, false, ""},
    {"seek past the end clamps", Op::Seek, 100, 1, 1, 10, false, ""},
    {"bad origin keeps the position", Op::Seek, 3, 7, 0, 10, false, ""},
    {"huge offset does not overflow", Op::Seek, INT64_MAX, 1, 1, 10, false, ""},
    {"most negative offset", Op::Seek, INT64_MIN, 2, 1, 0, false, ""},
    {"read the middle", Op::Seek, 5, 0, 1, 5, false, ""},
    {"read up to the end exactly", Op::Read, 5, 0, 5, 10, false, "56789"},
};

// Plays the steps on the file; the end-of-file flag is checked where the file keeps one.
template <class File, size_t N>
void PlaySteps(File& file, const Step (&steps)[N]) {
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.op == Op::Read) {
      char buffer[16] = {};
      EXPECT_EQ(file.Read(buffer, static_cast<uint32_t>(s.amount)), s.result);
      EXPECT_EQ(std::string(buffer), s.bytes);
    } else {
      EXPECT_EQ(file.Seek(s.amount, s.origin), s.result == 1);
    }
    EXPECT_EQ(file.Tell(), s.tell);
    if constexpr (requires { file.IsEOF(); }) {
      EXPECT_EQ(file.IsEOF(), s.eof);
    }
  }
}

void RunSteps(IReadFile& file) {
  ASSERT_TRUE(file.IsValid());
  EXPECT_EQ(file.GetSize(), 10);
  PlaySteps(file, kSteps);
}

TEST(ReadFileEdges, MemoryFile) {
  Tarvo::File::MemoryReadFile file(kTen.data(), 10);
  EXPECT_TRUE(file.IsMemory());
  RunSteps(file);
}

TEST(ReadFileEdges, ArchiveEntryAtAnOffset) {
  TempFolder dir;
  std::vector<uint8_t> ten(kTen.begin(), kTen.end());
  std::string archive = dir.WriteBytes("a.bin", pack::WritePackArchive({{"PAD", std::vector<uint8_t>(37, 'x')},
                                                                        {"TEN.TXT", ten},
                                                                        {"AFTER", {'y', 'y'}}}));
  CZephyArchiveFileList table(testsupport::Wide(archive), u"");
  ASSERT_TRUE(table.Load());
  ASSERT_EQ(table.GetCount(), 3);
  EXPECT_EQ(table.GetEntryOffset(1), 8u + 3 * 80 + 37);
  EXPECT_EQ(table.GetEntrySize(1), 10u);
  EXPECT_EQ(table.GetEntrySize(3), 0u);
  EXPECT_EQ(table.GetEntryArchivePath(-1), u"");
  std::unique_ptr<IReadFile> file(table.OpenEntry(u"ten.txt", 0, 1, 0));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetName(), testsupport::Wide(archive));
  RunSteps(*file);
}

// Entries read through one archive file each keep their own position, and stay readable after the list
// that opened them is gone.
TEST(ReadFileEdges, ArchiveEntriesInterleaveAndOutliveTheirList) {
  TempFolder dir;
  std::string archive = dir.WriteBytes("a.bin", pack::WritePackArchive({{"A", {'a', 'b', 'c', 'd'}},
                                                                        {"B", {'1', '2', '3', '4'}}}));
  std::unique_ptr<IReadFile> a, b;
  {
    CZephyArchiveFileList table(testsupport::Wide(archive), u"");
    ASSERT_TRUE(table.Load());
    a.reset(table.OpenEntry(u"a", 0, 1, 0));
    b.reset(table.OpenEntry(u"b", 0, 1, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
  }
  char buffer[8] = {};
  ASSERT_EQ(a->Read(buffer, 2), 2u);
  ASSERT_EQ(b->Read(buffer + 2, 3), 3u);
  ASSERT_EQ(a->Read(buffer + 5, 8 - 5), 2u) << "the read stops at the entry's end";
  EXPECT_EQ(std::string(buffer, 7), "ab123cd");
  EXPECT_TRUE(a->IsEOF());
  EXPECT_FALSE(b->IsEOF());
}

TEST(ReadFileEdges, DiskFileSizeIsMeasuredOnceAndKeepsThePosition) {
  TempFolder dir;
  std::string path = dir.Write("f.txt", kTen);
  Tarvo::File::SyncDirectReadFile file(DxOpenRawFile(testsupport::Wide(path).c_str(), 0, 1, 0),
                                       testsupport::Wide(path));
  char buffer[4] = {};
  ASSERT_EQ(file.Read(buffer, 3), 3u);
  EXPECT_EQ(file.GetSize(), 10);
  EXPECT_EQ(file.Tell(), 3);
  dir.Write("f.txt", kTen + kTen);  // a second measurement would see 20
  EXPECT_EQ(file.GetSize(), 10);
  EXPECT_EQ(file.Tell(), 3);
}

TEST(ReadFileEdges, SyncReadFileOnAnEmptyPathOpensNothing) {
  ResetFileMountState();
  Tarvo::File::SyncReadFile file(u"");
  EXPECT_FALSE(file.IsValid());
  EXPECT_EQ(file.Read(nullptr, 4), 0u);
  EXPECT_EQ(file.GetSize(), -1);
  EXPECT_EQ(file.Tell(), -1);
  EXPECT_FALSE(file.Seek(0, 0));
  Tarvo::File::SyncDirectReadFile closed(nullptr, u"x");
  EXPECT_EQ(closed.GetSize(), -1);
  EXPECT_FALSE(closed.Seek(0, 0));
}

TEST(FileHookRead, WholeBlocksOnly) {
  const std::string bytes(37, 'b');
  Tarvo::File::MemoryReadFile file(bytes.data(), 37);
  char buffer[64];
  EXPECT_EQ(FileHookRead(buffer, 4, 10, &file), 9u);
  EXPECT_EQ(FileHookEof(&file), -1);
  EXPECT_EQ(FileHookSeek(&file, 0, 0), 0);
  EXPECT_EQ(FileHookEof(&file), 0);
  EXPECT_EQ(FileHookRead(buffer, 0, 10, &file), 0u);
  EXPECT_EQ(FileHookRead(buffer, 4, 10, nullptr), 0u);
  EXPECT_EQ(FileHookRead(buffer, SIZE_MAX, 2, &file), 0u);  // block size times count would overflow
  EXPECT_EQ(FileHookTell(nullptr), -1);
  EXPECT_EQ(FileHookSeek(nullptr, 0, 0), -1);
  EXPECT_EQ(FileHookEof(nullptr), -1);
  EXPECT_EQ(FileHookClose(nullptr), 0);
}

// Through the kit's handles, which hold the file whole: a seek outside it is refused and moves nothing.
TEST(CReadFile, ReadsSeeksAndTellsThroughTheKitsHandles) {
  using kit::testing::HandleKind;
  const int handlesBefore = kit::testing::LiveHandles(HandleKind::File);
  TempFolder dir;
  const std::u16string path = testsupport::Wide(dir.Write("ten.lfw", kTen));
  // The file keeps no end-of-file flag, so the steps leave it false.
  const Step kCalls[] = {
      {"read from the start", Op::Read, 4, 0, 4, 4, false, "0123"},
      {"seek from the end", Op::Seek, -2, 2, 1, 8, false, ""},
      {"read across the end", Op::Read, 4, 0, 2, 10, false, "89"},
      {"read at the end", Op::Read, 1, 0, 0, 10, false, ""},
      {"seek past the end is refused", Op::Seek, 1, 1, 0, 10, false, ""},
      {"seek before the start is refused", Op::Seek, -1, 0, 0, 10, false, ""},
      {"bad origin", Op::Seek, 0, 3, 0, 10, false, ""},
      {"seek from the start", Op::Seek, 5, 0, 1, 5, false, ""},
      {"read up to the end exactly", Op::Read, 5, 0, 5, 10, false, "56789"},
  };
  {
    Tarvo::CReadFile file(path);
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(file.GetSize(), 10);
    EXPECT_EQ(file.GetName(), path);
    EXPECT_EQ(kit::testing::LiveHandles(HandleKind::File), handlesBefore + 1);
    PlaySteps(file, kCalls);
  }
  EXPECT_EQ(kit::testing::LiveHandles(HandleKind::File), handlesBefore) << "the handle closes with the file";
}

// A file that does not open answers as not open; an empty path opens nothing, not even through the hooks,
// and the size is asked for only of a file that opened.
TEST(CReadFile, NotOpen) {
  fixtures::MemoryFiles files;
  struct Case {
    const char* name;
    std::u16string path;
    int opens;
  };
  const Case kCases[] = {{"missing file", u"font/none.lfw", 1}, {"empty path", u"", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const int opensBefore = files.Opens();
    Tarvo::CReadFile file(c.path);
    EXPECT_EQ(files.Opens() - opensBefore, c.opens);
    EXPECT_FALSE(file.IsValid());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_EQ(file.GetName(), c.path);
    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_FALSE(file.Seek(0, 0));
    EXPECT_EQ(file.Tell(), -1);
  }
}

// With asynchronous loading on, the open runs on the loading threads: the handle comes back at once, reads
// wait for the open, and a file that will not open keeps its handle but shows size -1 and reads nothing.
TEST(CReadFile, OpenedWhileAsynchronousLoadingIsOn) {
  fixtures::MemoryFiles files;
  files.Add(u"font/ten.lfw", std::vector<uint8_t>(kTen.begin(), kTen.end()));
  DxSetAsyncLoad(1);
  {
    Tarvo::CReadFile file(u"font/ten.lfw");
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(file.GetSize(), 10);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 16), 10u);
    EXPECT_EQ(std::string(buffer), kTen);
    Tarvo::CReadFile missing(u"font/none.lfw");
    EXPECT_TRUE(missing.IsValid());
    EXPECT_EQ(missing.GetSize(), -1);
    EXPECT_EQ(missing.Read(buffer, 4), 0u);
    EXPECT_EQ(missing.Tell(), -1);
  }
  DxSetAsyncLoad(0);
  kit::testing::FinishPendingLoads();
  kit::testing::StopLoadWorkers();
}

}  // namespace

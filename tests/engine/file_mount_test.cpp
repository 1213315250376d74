// Mounts and OpenReadFile: where each path is found in a fixture of an archive mount and a folder mount,
// the compressed-name lists, broken archives and lists, the hook table, and opening from many threads.
#include "engine/file_mount.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/scene_frame.h"
#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/testing/handles.h"
#include "support/msgpack_bytes.h"
#include "support/temp_folder.h"
#include "tools/pack/pack_writer.h"

namespace {

using fixtures::MsgpackBytes;
using Tarvo::File::IReadFile;
using testsupport::TempFolder;
using testsupport::Wide;

// Raw bytes of a string, used for archive entries and test files.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

struct ListItem {
  std::string name;
  uint32_t a, b;
};
// Writes a msgpack array holding one three-element array per item: the name as a str, then a and b
// as unsigned ints. This is the layout ParseCompressionList reads.
std::vector<uint8_t> CompressionList(const std::vector<ListItem>& items) {
  MsgpackBytes m;
  m.Array(static_cast<uint32_t>(items.size()));
  for (const ListItem& item : items) m.Array(3).Str(item.name).UInt(item.a).UInt(item.b);
  return m.bytes;
}

// GetSize may be negative, so the size is clamped to 0. The string is then shrunk to the count
// Read returns, so a short read leaves no trailing zeros.
std::string ReadAll(IReadFile& file) {
  std::string s(static_cast<size_t>(std::max<int64_t>(file.GetSize(), 0)), '\0');
  s.resize(file.Read(s.data(), static_cast<uint32_t>(s.size())));
  return s;
}

// base/one.bin over base/one/, base/two/ alone (two.bin is missing), loose files at the root of base, and a
// sibling folder whose name starts with the base folder's.
class MountFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFileMountState();
    // SetMountSlot ignores slot changes while g_EngineReady is set, so it is cleared before the
    // slots below are filled.
    g_EngineReady = 0;
    DxInstallFileHooks(nullptr);
    DxSetAsyncLoad(0);
    // The working directory becomes the temporary folder, so relative folder slots resolve inside
    // it. TearDown restores the saved directory.
    oldDir_ = DxDefaultGetCurrentDirectory();
    base_ = Wide(dir_.Path());
    ASSERT_EQ(DxDefaultChangeDirectory(base_.c_str()), 0);
    const std::string longName(72, 'L');  // fills the field: no terminating zero
    // Entries are stored in capitals with backslashes. A.PNG appears twice, and lookups expect the
    // first copy. The lower-case name is expected never to match. COMPRESSION.DAT lists
    // img/listed.png for this mount.
    dir_.WriteBytes("one.bin", pack::WritePackArchive({
                                   {"IMG\\A.PNG", Bytes("one.bin:a")},
                                   {"IMG\\ONLYARC.PNG", Bytes("one.bin:onlyarc")},
                                   {"IMG\\A.PNG", Bytes("one.bin:second a")},
                                   {"img\\lower.png", Bytes("one.bin:lower")},
                                   {"IMG\\\x82\xA0.PNG", Bytes("one.bin:sjis")},
                                   {longName, Bytes("one.bin:long")},
                                   {"FONT.LFW", Bytes("LFW font table")},
                                   {"COMPRESSION.DAT", CompressionList({{"img/listed.png", 1, 2}})},
                               }));
    dir_.Write("one/img/loose1.png", "one:loose1");
    dir_.Write("one/img/a.png", "one:a");
    dir_.Write("two/img/a.png", "two:a");
    dir_.Write("two/img/onlyloose.png", "two:onlyloose");
    dir_.Write("two/img/listed.png", "two:listed");
    dir_.Write("two/img/\xE3\x81\x82.png", "two:sjis");
    dir_.Write("two/Mixed/Case.png", "two:mixed");
    dir_.Write("img/root.png", "root");
    dir_.Write("one/2/img/a.png", "claimed by the base folder");  // what "base" + "2/img/a.png" would find
    // A folder beside the base folder whose path begins with the base path. Paths into it must not
    // be treated as paths under the base folder.
    sibling_ = dir_.Path() + "2";
    std::filesystem::create_directories(sibling_ + "/img");
    std::ofstream(sibling_ + "/img/a.png") << "sibling";
    g_BaseDir = base_;
    // Slot 13 has an archive and a folder. Slot 14's archive two.bin is never written, so only its
    // folder mounts, and its trailing backslash is stored as '/'.
    SetMountSlot(13, u"one", u"one.bin");
    SetMountSlot(14, u"two\\", u"two.bin");
    // Every slot is mounted, but only slots 13 and 14 are set, and the tests expect exactly two
    // mounts, in slot order.
    for (int slot = 0; slot < kMountSlotCount; ++slot) MountSlot(slot);
  }
  void TearDown() override {
    DxDefaultChangeDirectory(oldDir_.c_str());
    std::error_code ec;
    // The sibling lies outside the temporary folder, so it is removed here, and errors are
    // ignored.
    std::filesystem::remove_all(sibling_, ec);
    ResetFileMountState();
    DxInstallFileHooks(nullptr);
  }

  TempFolder dir_;
  std::u16string base_, oldDir_;
  std::string sibling_;
};

struct SourceCase {
  const char* name;
  std::u16string path;
  const char* expected;  // null: no file
};

// Where each path is found in the fixture; no two files hold the same bytes, so equal contents mean one file.
std::vector<SourceCase> SourceCases(const std::u16string& base, const std::string& sibling) {
  // Within a mount, archive entries win over loose files (img/a.png reads one.bin), and mount 13
  // is searched before mount 14. A name in a mount's compression list hides later loose copies.
  // Paths under the base folder, with either separator, are looked up as relative paths. The entry
  // stored under narrow bytes is not matched, so the loose file in two/ is opened instead.
  return {
      {"archive entry first", u"img/a.png", "one.bin:a"},
      {"upper case with backslashes", u"IMG\\A.PNG", "one.bin:a"},
      {"mixed separators and case", u"img\\A.png", "one.bin:a"},
      {"under the base folder with '/'", base + u"/img/a.png", "one.bin:a"},
      {"under the base folder with '\\'", base + u"\\img\\a.png", "one.bin:a"},
      {"only in the archive", u"img/onlyarc.png", "one.bin:onlyarc"},
      {"loose beside the archive", u"img/loose1.png", "one:loose1"},
      {"loose beside the archive in another case", u"IMG/Loose1.PNG", "one:loose1"},
      {"through the mount folder's name from the base folder", u"one/img/loose1.png", "one:loose1"},
      {"through the mount folder's name in another case", u"ONE/img/LOOSE1.png", "one:loose1"},
      {"through the mount folder's name, absolute", base + u"/one/img/loose1.png", "one:loose1"},
      {"through the mount folder's name, its archive before the folder", u"one/img/a.png", "one.bin:a"},
      {"through the mount folder's name in capitals, its archive", u"ONE\\IMG\\A.PNG", "one.bin:a"},
      {"through the mount folder's name, absolute, its archive", base + u"/one/img/a.png", "one.bin:a"},
      {"through a folder mounted alone", u"two/img/a.png", "two:a"},
      {"only loose in the second mount", u"img/onlyloose.png", "two:onlyloose"},
      {"listed: a later loose copy is not used", u"img/listed.png", nullptr},
      {"Shift-JIS entry name is not found", u"img/\u3042.png", "two:sjis"},
      {"lower-case entry name is never found", u"img/lower.png", nullptr},
      {"72-byte name without terminator", std::u16string(72, u'l'), "one.bin:long"},
      {"73 units never match a 72-byte name", std::u16string(73, u'l'), nullptr},
      {"root loose file", u"img/root.png", "root"},
      {"loose file in another case", u"IMG/ROOT.PNG", "root"},
      {"mount folder file in another case", u"mixed/case.PNG", "two:mixed"},
      {"sibling of the base folder is opened as it is", Wide(sibling) + u"/img/a.png", "sibling"},
      {"a folder", u"one/img", nullptr},
      {"missing", u"img/missing.png", nullptr},
  };
}

TEST_F(MountFixture, PathsFindTheirSource) {
  ASSERT_EQ(g_Mounts.size(), 2u);
  EXPECT_NE(g_Mounts[0].table, nullptr);
  // Slot 14's archive is missing, so its mount has only a folder.
  EXPECT_EQ(g_Mounts[1].table, nullptr);
  EXPECT_EQ(g_MountSlots[14].dir, u"two/");
  for (const SourceCase& c : SourceCases(base_, sibling_)) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<IReadFile> file(OpenReadFile(c.path.c_str(), 0, 1, 0));
    if (!c.expected) {
      EXPECT_EQ(file, nullptr);
      continue;
    }
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsValid());
    EXPECT_EQ(ReadAll(*file), c.expected);
  }
  EXPECT_EQ(OpenReadFile(nullptr, 0, 1, 0), nullptr);
}

// An identity names the file the open of its path reads, found without opening anything: two paths share one
// exactly when their opens read the same file, and a path that opens nothing has none.
TEST_F(MountFixture, IdentitiesNameTheFileTheOpenReads) {
  // Every pair of cases that has a file is compared, each case with itself included. Equal
  // identities must therefore coincide exactly with equal expected contents.
  const std::vector<SourceCase> cases = SourceCases(base_, sibling_);
  for (const SourceCase& a : cases) {
    const std::u16string identity = ReadFileIdentity(a.path.c_str());
    EXPECT_EQ(identity.empty(), a.expected == nullptr) << a.name;
    if (!a.expected) continue;
    for (const SourceCase& b : cases) {
      if (!b.expected) continue;
      SCOPED_TRACE(std::string(a.name) + " / " + b.name);
      EXPECT_EQ(identity == ReadFileIdentity(b.path.c_str()), std::string(a.expected) == b.expected);
    }
  }
  EXPECT_EQ(ReadFileIdentity(nullptr), u"");
}

TEST_F(MountFixture, ArchiveOnlySkipsLooseFiles) {
  // With g_ArchiveOnly set, loose files are neither opened nor given an identity, while archive
  // entries still open.
  g_ArchiveOnly = 1;
  std::unique_ptr<IReadFile> loose(OpenReadFile(u"img/loose1.png", 0, 1, 0));
  std::unique_ptr<IReadFile> root(OpenReadFile(u"img/root.png", 0, 1, 0));
  std::unique_ptr<IReadFile> entry(OpenReadFile(u"img/a.png", 0, 1, 0));
  EXPECT_EQ(loose, nullptr);
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(ReadFileIdentity(u"img/loose1.png"), u"");
  EXPECT_EQ(ReadFileIdentity(u"img/root.png"), u"");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(ReadAll(*entry), "one.bin:a");
}

TEST_F(MountFixture, MemoryRegistryComesFirst) {
  // The handle holds root.png's bytes and is registered under img/a.png, a name the archive also
  // holds.
  int handle = DxOpenFileHandle(u"img/root.png", 0);
  ASSERT_NE(handle, 0);
  {
    std::lock_guard<std::mutex> lock(g_MemoryFileMutex);
    g_MemoryFileRegistry[u"img/a.png"] = handle;
  }
  // The absolute path under the base folder still reaches the registry entry. The base prefix is
  // therefore dropped before the registry is searched, and the registry is consulted before the
  // archive.
  std::unique_ptr<IReadFile> file(OpenReadFile((base_ + u"/img/a.png").c_str(), 0, 1, 0));
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->IsMemory());
  EXPECT_EQ(ReadAll(*file), "root");
  const std::u16string registered = ReadFileIdentity(u"img/a.png");
  EXPECT_EQ(ReadFileIdentity((base_ + u"/img/a.png").c_str()), registered);
  EXPECT_NE(ReadFileIdentity(u"img/root.png"), registered) << "the registry's file, not the one it was read from";
  DxCloseFileHandle(handle);  // a closed handle has no memory: the search goes on to the archive
  file.reset(OpenReadFile(u"img/a.png", 0, 1, 0));
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->IsMemory());
  EXPECT_NE(ReadFileIdentity(u"img/a.png"), registered);
}

TEST_F(MountFixture, SlotsAreFixedOnceTheEngineIsReady) {
  g_EngineReady = 1;
  // The engine is ready, so this slot change is ignored.
  SetMountSlot(0, u"late", u"late.bin");
  g_EngineReady = 0;
  EXPECT_EQ(g_MountSlots[0].dir, u"");
  SetMountSlot(16, u"x", u"x.bin");  // outside the table: ignored
  SetMountSlot(-1, u"x", u"x.bin");
  // DestroyMounts empties the mount list that SetUp built.
  DestroyMounts();
  EXPECT_TRUE(g_Mounts.empty());
}

TEST_F(MountFixture, KitLoadsComeThroughTheHooks) {
  InstallFileHookTable();
  // With the hook table installed, kit file calls resolve names through the mounts. 9 is the
  // length of one.bin:a.
  EXPECT_EQ(DxGetFileSize(u"img/a.png"), 9);
  const int font = DxOpenFileHandle(u"font.lfw", 0);
  ASSERT_NE(font, 0);
  // 14 is the length of the FONT.LFW entry, found under its lower-case name.
  EXPECT_EQ(DxGetFileSize(u"font.lfw"), 14);
  char buffer[32] = {};
  EXPECT_EQ(DxReadFileHandle(buffer, sizeof buffer, font), 14);
  EXPECT_STREQ(buffer, "LFW font table");
  // Seeking 4 from origin 0 puts the position at 4.
  EXPECT_EQ(DxSeekFileHandle(font, 4, 0), 0);
  EXPECT_EQ(DxTellFileHandle(font), 4);
  EXPECT_EQ(DxCloseFileHandle(font), 0);
  // A name that no mount holds gives handle 0 and size -1.
  EXPECT_EQ(DxOpenFileHandle(u"nothing.lfw", 0), 0);
  EXPECT_EQ(DxGetFileSize(u"nothing.lfw"), -1);
}

TEST_F(MountFixture, HookTableSlots) {
  InstallFileHookTable();
  char16_t cwd[512];
  // The call returns 0 and writes the kit's current directory.
  EXPECT_EQ(FileHookGetDir(cwd, 512), 0);
  EXPECT_EQ(std::u16string(cwd), DxDefaultGetCurrentDirectory());
  char16_t tiny[4];
  // A 4-unit buffer keeps three units and the terminator.
  FileHookGetDir(tiny, 4);
  EXPECT_EQ(std::u16string(tiny).size(), 3u);
  void* stream = FileHookOpen(u"img/onlyarc.png", 0, 0, 0);
  ASSERT_NE(stream, nullptr);
  // Seeking 0 from origin 2 lands at the end: 15 is the length of one.bin:onlyarc.
  EXPECT_EQ(FileHookSeek(stream, 0, 2), 0);
  EXPECT_EQ(FileHookTell(stream), 15);
  EXPECT_EQ(FileHookClose(stream), 0);
}

// Archives that lie about themselves are refused, and the folder is still mounted. One whose table names
// data past its end has been cut short: refused whole, as unreadable, with its size and the size it needs.
TEST(BrokenArchive, CountsOffsetsAndSizesAreChecked) {
  ResetFileMountState();
  TempFolder dir;
  g_BaseDir = dir.WidePath();
  // The offsets below follow this layout: "PACK", a 4-byte little-endian entry count, then 80-byte
  // entries, then the data. Each entry is a 72-byte name field followed by a 4-byte offset and a
  // 4-byte size.
  std::vector<uint8_t> huge = Bytes("PACK");
  // A count of 0x7FFFFFFF with no table behind it.
  for (uint8_t b : {0xFF, 0xFF, 0xFF, 0x7F}) huge.push_back(b);
  dir.WriteBytes("huge.bin", huge);
  dir.WriteBytes("short.bin", Bytes("PAC"));
  dir.WriteBytes("magic.bin", Bytes(std::string("KCAP\0\0\0\0", 8)));
  const std::vector<uint8_t> good = pack::WritePackArchive({{"GOOD", Bytes("good")}, {"BAD", Bytes("bad")}});
  dir.WriteBytes("good.bin", good);
  std::vector<uint8_t> outside = good;
  // The second entry's data begins at good.size() - 3, so a size of 0xFF needs good.size() - 3 +
  // 0xFF bytes.
  outside[8 + 80 + 76] = 0xFF;  // the second entry's size now runs past the end of the file
  dir.WriteBytes("outside.bin", outside);
  std::vector<uint8_t> offset = pack::WritePackArchive({{"FAR", Bytes("far")}});
  // The offset was 88, just past the one-entry table. Setting its top byte makes it 0xF0000000 +
  // 88, and adding the size 3 gives the expected need.
  offset[8 + 72 + 3] = 0xF0;  // the offset points far beyond the file
  dir.WriteBytes("offset.bin", offset);
  dir.WriteBytes("cut.bin", std::vector<uint8_t>(good.begin(), good.end() - 1));  // the last byte lost
  const char16_t* refused[] = {u"huge.bin", u"short.bin", u"magic.bin", u"missing.bin"};
  for (const char16_t* name : refused) {
    // None of these four loads, and none leaves any entries.
    CZephyArchiveFileList table(dir.WidePath() + u"/" + name, u"");
    EXPECT_FALSE(table.Load());
    EXPECT_EQ(table.GetCount(), 0);
  }
  const std::u16string goodSize = Wide(std::to_string(good.size()));
  const std::pair<const char*, std::u16string> kCutShort[] = {
      {"outside.bin", u"cut short: the file holds " + goodSize + u" bytes, its table needs " +
                           Wide(std::to_string(good.size() - 3 + 0xFF))},
      {"offset.bin", u"cut short: the file holds " + Wide(std::to_string(offset.size())) +
                          u" bytes, its table needs " + Wide(std::to_string(0xF0000000u + 8 + 80 + 3))},
      {"cut.bin", u"cut short: the file holds " + Wide(std::to_string(good.size() - 1)) +
                       u" bytes, its table needs " + goodSize},
  };
  for (const auto& [name, reason] : kCutShort) {
    SCOPED_TRACE(name);
    CZephyArchiveFileList table(dir.WideFile(name), u"");
    EXPECT_FALSE(table.Load());
    EXPECT_TRUE(table.IsUnreadable());
    EXPECT_EQ(table.Refusal(), reason);
    // A cut-short archive finds nothing, not even entries whose data is intact.
    EXPECT_EQ(table.Find(u"good", false), -1);
  }
  CZephyArchiveFileList whole(dir.WidePath() + u"/good.bin", u"");
  ASSERT_TRUE(whole.Load());
  // Find returns the entry's index, and BAD is the second entry.
  EXPECT_EQ(whole.Find(u"bad", false), 1);
  EXPECT_EQ(whole.Find(u"good", true), -1);
  EXPECT_EQ(whole.Find(u"", false), -1);
  EXPECT_EQ(whole.Find(std::u16string(73, u'g'), false), -1) << "longer than any stored name";

  // A refused archive still mounts its folder, stored with a trailing '/'.
  SetMountSlot(0, u"folder", u"huge.bin");
  MountSlot(0);
  ASSERT_EQ(g_Mounts.size(), 1u);
  EXPECT_EQ(g_Mounts[0].table, nullptr);
  EXPECT_EQ(g_Mounts[0].dir, u"folder/");
  ResetFileMountState();
}

// A table that memory cannot hold (reached here through the memory limit, as an allocation failure would
// be) is refused with one log line, and the slot falls back to its folder.
TEST(BrokenArchive, ATableMemoryCannotHoldIsRefused) {
  constexpr size_t kEntries = 5000;  // more than one read of the table
  struct Case {
    const char* name;
    const char* archive;
    size_t limit;
    bool mounted;
  };
  // The limit is compared with the table's bytes: 5000 entries of 80 bytes fit a limit of exactly
  // 400000 and are refused at 399999.
  const Case kCases[] = {
      {"forged count over a sparse 64 MiB file", "sparse.bin", size_t{1} << 20, false},
      {"a real table within the limit", "real.bin", kEntries * 80, true},
      {"the same table one byte over", "real.bin", kEntries * 80 - 1, false},
  };
  TempFolder dir;
  std::vector<pack::PackItem> inputs;
  for (size_t i = 0; i < kEntries; ++i) inputs.push_back({"F" + std::to_string(i), Bytes("x")});
  dir.WriteBytes("real.bin", pack::WritePackArchive(inputs));
  // This count makes a table of 80-byte entries fill a 64 MiB file after the 8-byte header. The
  // count therefore fits the file size, and only the memory limit can refuse it.
  const uint32_t claimed = ((64u << 20) - 8) / 80;  // every byte of the file is table
  dir.WriteBytes("sparse.bin", {'P', 'A', 'C', 'K', uint8_t(claimed), uint8_t(claimed >> 8),
                                uint8_t(claimed >> 16), uint8_t(claimed >> 24)});
  // truncate extends the file with zeros to 64 MiB, so nothing but the header is written.
  ASSERT_EQ(truncate(dir.File("sparse.bin").c_str(), 64 << 20), 0);
  DxSetLogFolder(dir.WidePath().c_str());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetFileMountState();
    g_BaseDir = dir.WidePath();
    SetArchiveTableMemoryLimit(c.limit);
    // Only log lines written by this case are counted.
    const size_t logBefore = dir.Read("Log.txt").size();
    SetMountSlot(0, u"folder", Wide(c.archive).c_str());
    MountSlot(0);
    ASSERT_EQ(g_Mounts.size(), 1u);
    EXPECT_EQ(g_Mounts[0].table != nullptr, c.mounted);
    EXPECT_EQ(g_Mounts[0].dir, u"folder/");
    if (c.mounted) {
      // The lookup uses a lower-case name; F4999 is the last of the 5000 entries.
      EXPECT_EQ(g_Mounts[0].table->Find(u"f4999", false), 4999);
    }
    const std::string logged = dir.Read("Log.txt").substr(logBefore);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), c.mounted ? 0 : 1) << logged;
    if (!c.mounted) {
      EXPECT_NE(logged.find("cannot be held in memory; not mounted."), std::string::npos) << logged;
    }
  }
  DxSetLogFolder(nullptr);
  ResetFileMountState();
}

// What the mounts say of the game folders a start may find, with the start-up's slots 14 and 15 and two
// start-up files: empty when the data can be read, else why not. Every start-up file must open: a start
// with one missing would run white and empty.
TEST(GameData, MountAllSlotsSaysWhyTheDataCannotBeRead) {
  const std::vector<uint8_t> both =
      pack::WritePackArchive({{"IMG\\DOT.BIN", Bytes("dot")}, {"FONT.LFW", Bytes("f")}});
  const std::vector<uint8_t> withDot = pack::WritePackArchive({{"IMG\\DOT.BIN", Bytes("dot")}});
  std::vector<uint8_t> cut = both;
  cut.resize(8 + 80);  // the header's count of two no longer fits
  const std::vector<uint8_t> cutData(both.begin(), both.end() - 1);  // the table whole, the last byte lost
  // The refusal text expected for cutData, which holds one byte fewer than both, whose full size
  // its table needs.
  const std::u16string cutShort = u"data.bin is refused (cut short: the file holds " +
                                  Wide(std::to_string(cutData.size())) + u" bytes, its table needs " +
                                  Wide(std::to_string(both.size())) + u")";
  struct Case {
    const char* name;
    std::function<void(const TempFolder&)> make;
    std::u16string expected;
  };
  // Slot 14 is searched before slot 15, as the first message lists. The files in data2/ do not
  // clear the refusal of a cut-short data.bin, while the same files in data/, the refused
  // archive's own folder, do.
  const Case kCases[] = {
      {"nothing there", [](const TempFolder&) {},
       u"no data archive or folder was found (data2.bin, data2/, data.bin, data/)"},
      {"an empty data.bin", [](const TempFolder& d) { d.Write("data.bin", ""); },
       u"data.bin is refused (not a readable \"PACK\" archive)"},
      {"random bytes", [](const TempFolder& d) { d.Write("data.bin", "\x9c\x01random bytes, no magic"); },
       u"data.bin is refused (not a readable \"PACK\" archive)"},
      {"a data.bin cut inside its table", [&](const TempFolder& d) { d.WriteBytes("data.bin", cut); },
       u"data.bin is refused (the entry count does not fit the file)"},
      {"a data.bin cut inside its data", [&](const TempFolder& d) { d.WriteBytes("data.bin", cutData); }, cutShort},
      {"a data.bin cut inside its data, the files in another slot",
       [&](const TempFolder& d) {
         d.WriteBytes("data.bin", cutData);
         d.Write("data2/font.lfw", "f");
         d.Write("data2/img/dot.bin", "dot");
       },
       cutShort},
      {"a data.bin that cannot be opened, the files in another slot",
       [](const TempFolder& d) {
         // A link named data.bin that points at itself, so opening it fails with the system's loop
         // error, and the message carries that error's text.
         std::filesystem::create_symlink("data.bin", d.File("data.bin"));
         d.Write("data2/font.lfw", "f");
       },
       u"data.bin is refused (Too many levels of symbolic links)"},
      {"an archive without the start-up files",
       [](const TempFolder& d) { d.WriteBytes("data.bin", pack::WritePackArchive({{"OTHER", Bytes("x")}})); },
       u"what was found (data.bin) lacks img/dot.bin, font.lfw"},
      {"an archive with one start-up file", [&](const TempFolder& d) { d.WriteBytes("data.bin", withDot); },
       u"what was found (data.bin) lacks font.lfw"},
      {"an empty data folder", [](const TempFolder& d) { std::filesystem::create_directory(d.File("data")); },
       u"what was found (data/) lacks img/dot.bin, font.lfw"},
      {"every start-up file in the archive", [&](const TempFolder& d) { d.WriteBytes("data.bin", both); }, u""},
      {"the start-up files split between two slots",
       [&](const TempFolder& d) {
         d.WriteBytes("data.bin", withDot);
         d.Write("data2/font.lfw", "f");
       },
       u""},
      {"an empty data.bin beside a folder with one start-up file",
       [](const TempFolder& d) {
         d.Write("data.bin", "");
         d.Write("data/font.lfw", "f");
       },
       u"data.bin is refused (not a readable \"PACK\" archive); what was found (data/) lacks img/dot.bin"},
      {"a data.bin cut short beside a folder with the start-up files",
       [&](const TempFolder& d) {
         d.WriteBytes("data.bin", cutData);
         d.Write("data/font.lfw", "f");
         d.Write("data/img/dot.bin", "dot");
       },
       u""},
  };
  const std::u16string oldDir = DxDefaultGetCurrentDirectory();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetFileMountState();
    TempFolder dir;
    c.make(dir);
    ASSERT_EQ(DxDefaultChangeDirectory(dir.WidePath().c_str()), 0);  // folder slots are relative
    g_BaseDir = dir.WidePath();
    SetMountSlot(14, u"data2", u"data2.bin");
    SetMountSlot(15, u"data", u"data.bin");
    // Each name must open from some mount, in any slot, for the result to be empty, as the split
    // case shows.
    SetStartUpDataFiles({u"img/dot.bin", u"font.lfw"});
    EXPECT_EQ(MountAllSlots(), c.expected);
    DxDefaultChangeDirectory(oldDir.c_str());
  }
  // Without start-up files (an engine started by a test or a tool) only an unopenable archive counts.
  ResetFileMountState();
  EXPECT_EQ(MountAllSlots(), u"");
}

TEST(CompressionList, ElementsAndErrors) {
  // The name alone leaves the values 0; a name may be bin or str.
  MsgpackBytes two;
  // Two elements: a bin name alone, whose values default to 0, and a str name with both values.
  // The narrow str name is converted, so it is looked up as U+3042 followed by .png.
  two.Array(2).Array(1).Bin("b.png").Array(3).Str("\x82\xA0.png").UInt(7).UInt(8);
  CompressedNameMap names = ParseCompressionList(two.bytes, u"test");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[u"b.png"].value1, 0u);
  EXPECT_EQ(names[u"\u3042.png"].value2, 8u);

  MsgpackBytes partial;  // an element that is not an array ends the list
  // The second element, 42, is not an array, so the third is never read.
  partial.Array(3).Array(1).Str("first").UInt(42).Array(1).Str("third");
  names = ParseCompressionList(partial.bytes, u"test");
  EXPECT_EQ(names.size(), 1u);
  EXPECT_EQ(names.count(u"first"), 1u);

  MsgpackBytes wide;
  // The second element's value is 2^40, and only the first element survives.
  wide.Array(2).Array(2).Str("kept").UInt(1).Array(2).Str("value too big").UInt(uint64_t(1) << 40);
  EXPECT_EQ(ParseCompressionList(wide.bytes, u"test").size(), 1u);

  // These are msgpack bytes: 0x92 and 0x91 start arrays of two and one elements, 0xDD starts an
  // array with a 32-bit count and 0xDC one with a 16-bit count. Each of them empties the whole
  // result, unlike a non-array element, which ends the list but keeps what came before.
  const std::vector<uint8_t> broken[] = {
      {},                                   // empty file
      {0x01},                               // not an array
      {0x92, 0x91},                         // cut short
      {0xDD, 0xFF, 0xFF, 0xFF, 0xFF},       // an array claiming 4 billion elements
      {0xDC, 0xFF, 0xFF, 0x91, 0xA1, 'x'},  // 65535 elements claimed, one present
  };
  for (const std::vector<uint8_t>& bytes : broken) EXPECT_TRUE(ParseCompressionList(bytes, u"test").empty());
  // A 600-byte name empties the result, while a 511-byte one is kept.
  EXPECT_TRUE(ParseCompressionList(CompressionList({{std::string(600, 'n'), 0, 0}}), u"test").empty());
  EXPECT_EQ(ParseCompressionList(CompressionList({{std::string(511, 'n'), 0, 0}}), u"test").size(), 1u);
}

// A folder-only mount, named by absolute path with no archive, reads compression.dat from the
// folder itself. x.png is listed there, so it does not open, while the unlisted y.png does.
TEST(CompressionList, FolderMountReadsItsOwnList) {
  ResetFileMountState();
  TempFolder dir;
  g_BaseDir = dir.WidePath();
  dir.WriteBytes("loose/compression.dat", CompressionList({{"x.png", 0, 0}}));
  dir.Write("loose/x.png", "x");
  dir.Write("loose/y.png", "y");
  SetMountSlot(0, (dir.WidePath() + u"/loose").c_str(), u"");
  MountSlot(0);
  ASSERT_EQ(g_Mounts.size(), 1u);
  EXPECT_EQ(g_Mounts[0].compressed.size(), 1u);
  std::unique_ptr<IReadFile> x(OpenReadFile(u"x.png", 0, 1, 0));
  std::unique_ptr<IReadFile> y(OpenReadFile(u"y.png", 0, 1, 0));
  EXPECT_EQ(x, nullptr);
  EXPECT_NE(y, nullptr);
  ResetFileMountState();
}

// Eight threads open and read archive entries and loose files while the kit's loading threads open
// file-read handles through the hooks: every read sees its own bytes (run under ThreadSanitizer in CI).
TEST_F(MountFixture, ThreadsOpenAndReadAtOnce) {
  InstallFileHookTable();
  struct Want {
    const char16_t* path;
    const char* bytes;
  };
  const Want wants[] = {{u"img/a.png", "one.bin:a"},
                        {u"img/onlyarc.png", "one.bin:onlyarc"},
                        {u"img/loose1.png", "one:loose1"},
                        {u"img/onlyloose.png", "two:onlyloose"},
                        {u"img/root.png", "root"}};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  // Each thread cycles through the five paths from its own offset, so different threads read
  // different files at once, archive entries and loose files alike.
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) {
        const Want& w = wants[(t + i) % 5];
        Tarvo::File::SyncReadFile file(w.path);
        std::string got(static_cast<size_t>(std::max<int64_t>(file.GetSize(), 0)), '\0');
        got.resize(file.Read(got.data(), static_cast<uint32_t>(got.size())));
        // A mismatch is counted in the atomic, which is checked only after every thread has
        // joined.
        if (got != w.bytes) ++failures;
      }
    });
  }
  // With async loading on, these 40 handle opens go to the kit's loading threads and run while the
  // reader threads work.
  DxSetAsyncLoad(1);
  std::vector<int> handles;
  for (int i = 0; i < 40; ++i) handles.push_back(DxOpenFileHandle(wants[i % 5].path, 0));
  for (std::thread& thread : threads) thread.join();
  DxSetAsyncLoad(0);
  kit::testing::StopLoadWorkers();
  // The handles are inspected only after the load workers stop. Each must report state 0 and hold
  // its file's bytes in memory.
  for (size_t i = 0; i < handles.size(); ++i) {
    ASSERT_EQ(DxGetAsyncLoadState(handles[i]), 0);
    std::string got(static_cast<size_t>(DxGetFileHandleMemorySize(handles[i])), '\0');
    EXPECT_EQ(DxReadFileHandle(got.data(), static_cast<int64_t>(got.size()), handles[i]),
              static_cast<int64_t>(got.size()));
    EXPECT_EQ(got, wants[i % 5].bytes);
    DxCloseFileHandle(handles[i]);
  }
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace

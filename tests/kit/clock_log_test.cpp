// The kit's clocks (real and manual), its log file with its shares and the PNG writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "kit/dx_log.h"
#include "kit/dx_time.h"
#include "kit/png_write.h"
#include "kit/testing/clock.h"
#include "kit/testing/headless.h"
#include "kit/testing/log.h"
#include "support/temp_folder.h"

namespace {

class ManualClock : public ::testing::Test {
 protected:
  void TearDown() override { kit::testing::UseRealClock(); }
};

TEST_F(ManualClock, ReadsAdvanceAndWaitsAreLogged) {
  kit::testing::UseManualClock(5'000'000, 10);
  EXPECT_EQ(DxGetTimeUs(), 5'000'000);
  EXPECT_EQ(DxGetTimeUs(), 5'000'010);
  EXPECT_EQ(DxGetTickMs(), 5000);
  DxWaitMs(16);
  DxWaitMs(0);
  DxWaitMs(-3);
  EXPECT_EQ(kit::testing::ManualClockNowUs(), 5'000'030 + 16'000);
  EXPECT_EQ(kit::testing::WaitLog(), (std::vector<int>{16, 0, -3}));
  kit::testing::AdvanceClockUs(1'000'000);
  EXPECT_EQ(kit::testing::ManualClockNowUs(), 6'016'030);

  // A spin on the clock ends because each read moves it on.
  const int64_t start = DxGetTimeUs();
  int reads = 0;
  while (DxGetTimeUs() - start < 100) ++reads;
  EXPECT_EQ(reads, 9);
}

TEST_F(ManualClock, TickIsMaskedTo31Bits) {
  kit::testing::UseManualClock((int64_t{1} << 31) * 1000 + 5000, 0);
  EXPECT_EQ(DxGetTickMs(), 5);
}

TEST(RealClock, MonotonicAndNeverZero) {
  kit::testing::UseRealClock();
  int64_t previous = DxGetTimeUs();
  EXPECT_GT(previous, 0);
  for (int i = 0; i < 1000; ++i) {
    int64_t now = DxGetTimeUs();
    ASSERT_GE(now, previous);
    previous = now;
  }
  EXPECT_GE(DxGetTickMs(), 0);
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::testing::EnableHeadless();  // log lines outside the folder go to stderr, not ./Log.txt
  }
  void TearDown() override {
    DxSetLogFolder(nullptr);
    DxSetLogEnabled(1);
    kit::testing::SetLogCap(0);
  }
  testsupport::TempFolder scratch_;
  const std::filesystem::path folder_ = scratch_.Path();
};

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(TempFolder, LogWritesLinesFromManyThreads) {
  DxSetLogFolder(testsupport::Wide(folder_.string()).c_str());
  kit::LogAdd(u"first 日本");
  DxSetLogEnabled(0);
  kit::LogAddUtf8("while off");
  DxSetLogEnabled(1);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) kit::LogAddUtf8("worker " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (auto& thread : threads) thread.join();
  std::vector<std::string> lines = ReadLines(folder_ / "Log.txt");
  ASSERT_EQ(lines.size(), 201u);
  EXPECT_NE(lines[0].find("first 日本"), std::string::npos);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("while off"), std::string::npos);
    if (line.find("worker") != std::string::npos) {
      EXPECT_NE(line.find(" line "), std::string::npos) << line;
    }
  }
}

TEST_F(TempFolder, LogKeepsThePreviousRunsFile) {
  std::ofstream(folder_ / "Log.txt") << "line of the run that crashed\n";
  std::ofstream(folder_ / "Log.prev.txt") << "line of the run before\n";
  DxSetLogFolder(testsupport::Wide(folder_.string()).c_str());
  kit::LogAddUtf8("first of this run");
  // Setting the same folder again in one run goes on in the same file.
  DxSetLogFolder(testsupport::Wide(folder_.string()).c_str());
  kit::LogAddUtf8("second of this run");
  EXPECT_EQ(ReadLines(folder_ / "Log.prev.txt"), std::vector<std::string>{"line of the run that crashed"});
  const std::vector<std::string> lines = ReadLines(folder_ / "Log.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("first of this run"), std::string::npos);
  EXPECT_NE(lines[1].find("second of this run"), std::string::npos);
}

// Log.txt is always valid UTF-8: a replay or script line that is not used to reach the file raw.
TEST_F(TempFolder, LogLinesEscapeControlsAndBytesThatAreNotUtf8) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  const Case kCases[] = {
      {"CR inside a URL", "http://x\r/version.txt", "http://x\\x0D/version.txt"},
      {"NUL does not cut the line", std::string("a\0b", 3), "a\\x00b"},
      {"line feed, tab, escape and DEL", "1\n2\t3\x1b[2J\x7f", "1\\x0A2\\x093\\x1B[2J\\x7F"},
      {"UTF-8 passes unchanged", "日本", "日本"},
      {"four-byte sequence and the last code point", "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
      {"a lone continuation byte", "a\x80" "b", "a\\x80b"},
      {"Latin-1", "caf\xE9", "caf\\xE9"},
      {"Shift-JIS", "\x82\xA0", "\\x82\\xA0"},
      {"cut at the end", "x\xE6\x97", "x\\xE6\\x97"},
      {"cut before an ASCII byte", "\xE6\x97" "a", "\\xE6\\x97a"},
      {"cut before a whole sequence", "\xC3\xC3\xA9", "\\xC3\xC3\xA9"},
      {"overlong two bytes", "\xC0\xAF", "\\xC0\\xAF"},
      {"overlong three bytes", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", "\\xF0\\x8F\\xBF\\xBF"},
      {"a UTF-16 surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"bytes that start nothing", "\xF8\xFE\xFF", "\\xF8\\xFE\\xFF"},
  };
  DxSetLogFolder(testsupport::Wide(folder_.string()).c_str());
  for (const Case& c : kCases) kit::LogAddUtf8(c.text);
  kit::LogAdd(std::u16string(u"wide\0tail", 9));
  const std::vector<std::string> lines = ReadLines(folder_ / "Log.txt");
  ASSERT_EQ(lines.size(), std::size(kCases) + 1);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(lines[i].substr(12), kCases[i].expected);
  }
  EXPECT_EQ(lines.back().substr(12), "wide\\x00tail");
}

// A script or a file can hand the log text of any length: a line keeps 2,048 bytes as written and says how
// long the text was, never ending inside a UTF-8 sequence or an escape.
TEST_F(TempFolder, LongLinesAreCut) {
  const std::string kana = "\xE3\x81\x82";  // three bytes
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const Case kCases[] = {
      {"at the bound", std::string(2048, 'a'), std::string(2048, 'a')},
      {"one byte past", std::string(2049, 'a'), std::string(2048, 'a') + "... (cut, 2049 bytes in all)"},
      {"a 32 KiB name", "regChara " + std::string(32768, 'n'),
       "regChara " + std::string(2039, 'n') + "... (cut, 32777 bytes in all)"},
      {"a sequence across the bound", std::string(2047, 'a') + kana,
       std::string(2047, 'a') + "... (cut, 2050 bytes in all)"},
      // The cut counts the line as written, escapes included, and never splits one.
      {"control bytes", std::string(3000, '\n'),
       [] {
         std::string escaped;
         for (int i = 0; i < 512; ++i) escaped += "\\x0A";
         return escaped + "... (cut, 3000 bytes in all)";
       }()},
      {"an escape across the bound", std::string(2046, 'a') + "\x01",
       std::string(2046, 'a') + "... (cut, 2047 bytes in all)"},
  };
  DxSetLogFolder(testsupport::Wide(folder_.string()).c_str());
  for (const Case& c : kCases) kit::LogAddUtf8(c.text);
  const std::vector<std::string> lines = ReadLines(folder_ / "Log.txt");
  ASSERT_EQ(lines.size(), std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(lines[i].substr(12), kCases[i].expected);
  }
}

// A run's log stops at its cap with one line saying so; nothing is written after it.
TEST_F(TempFolder, ARunsLogStopsAtItsCap) {
  constexpr int64_t kCap = 4096;
  kit::testing::SetLogCap(kCap);
  DxSetLogFolder(testsupport::Wide(folder_.string()).c_str());
  for (int i = 0; i < 1000; ++i) kit::LogAddUtf8("line " + std::to_string(i) + " " + std::string(80, 'x'));
  const std::vector<std::string> lines = ReadLines(folder_ / "Log.txt");
  ASSERT_GT(lines.size(), 10u);
  EXPECT_LE(static_cast<int64_t>(std::filesystem::file_size(folder_ / "Log.txt")), kCap);
  EXPECT_EQ(lines.back().substr(12),
            "The log reached its cap of 4096 bytes; the rest of this run's lines are left out.");
  EXPECT_EQ(lines[lines.size() - 2].find("line " + std::to_string(lines.size() - 2) + " "), 12u);
}

// The lines written in a share's scope stop at its budget with one line saying so; lines outside the scope,
// and lines of other threads while it is open, are not charged; opening it again starts afresh.
TEST_F(TempFolder, AShareOfTheLogStopsItsLinesAtItsBudget) {
  constexpr int64_t kBudget = 1000;
  constexpr int64_t kEntryBytes = 12 + 60 + 1;  // stamp, text, line end
  DxSetLogFolder(testsupport::Wide(folder_.string()).c_str());
  kit::LogShare share;
  share.Open("the flooding source", kBudget);
  {
    const kit::LogShareScope scope(share);
    for (int i = 0; i < 100; ++i) {
      kit::LogAddUtf8("shared " + std::string(i < 10 ? "0" : "") + std::to_string(i) + " " + std::string(50, 's'));
      if (i == 50) std::thread([] { kit::LogAddUtf8("another thread"); }).join();
    }
  }
  kit::LogAddUtf8("outside the scope");
  share.Open("the flooding source", kBudget);
  {
    const kit::LogShareScope scope(share);
    kit::LogAddUtf8("shared again");
  }
  std::vector<std::string> texts;
  for (const std::string& line : ReadLines(folder_ / "Log.txt")) texts.push_back(line.substr(12));
  const size_t kept = kBudget / kEntryBytes;
  ASSERT_EQ(texts.size(), kept + 4) << texts.back();
  EXPECT_EQ(texts[kept - 1].substr(0, 10), "shared " + std::to_string(kept - 1) + " ");
  EXPECT_EQ(texts[kept],
            "Further lines of the flooding source are left out: its share of the log (1000 bytes) is used.");
  EXPECT_EQ(texts[kept + 1], "another thread");
  EXPECT_EQ(texts[kept + 2], "outside the scope");
  EXPECT_EQ(texts[kept + 3], "shared again");
}

// Shares opened in a pool stop together at its part of the run's log with one line saying so, after which
// no share's line or note is written; lines outside the shares go on to the run's cap. A new run's count
// starts the pool afresh.
TEST_F(TempFolder, SharesInAPoolStopTogetherAtItsPart) {
  constexpr int64_t kCap = 40000;
  constexpr int64_t kBudget = 1000;
  constexpr int kSources = 20;
  DxSetLogFolder(testsupport::Wide(folder_.string()).c_str());
  kit::LogSharePool pool("the flooding sources", 25);
  kit::LogShare share;
  const auto flood = [&](int source) {
    share.Open("source " + std::to_string(source), kBudget, &pool);
    const kit::LogShareScope scope(share);
    for (int i = 0; i < 20; ++i) kit::LogAddUtf8("shared " + std::string(60, 's'));
  };
  for (int run = 0; run < 2; ++run) {
    kit::testing::SetLogCap(kCap);
    for (int source = 0; source < kSources; ++source) {
      flood(source);
      kit::LogAddUtf8("outside " + std::to_string(source));
    }
  }
  std::vector<std::string> texts;
  for (const std::string& line : ReadLines(folder_ / "Log.txt")) texts.push_back(line.substr(12));
  const size_t runLines = texts.size() / 2;
  ASSERT_TRUE(std::equal(texts.begin(), texts.begin() + runLines, texts.begin() + runLines, texts.end()))
      << "the second run's pool starts afresh";
  const auto isOutside = [](const std::string& text) { return text.rfind("outside ", 0) == 0; };
  const auto note = std::find(texts.begin(), texts.begin() + runLines,
                              "Further lines of the flooding sources are left out: their part of the log (10000 "
                              "bytes) is used.");
  ASSERT_NE(note, texts.begin() + runLines);
  int64_t pooledBytes = 0;
  for (auto text = texts.begin(); text <= note; ++text)
    if (!isOutside(*text)) pooledBytes += 12 + static_cast<int64_t>(text->size()) + 1;
  EXPECT_LE(pooledBytes, kCap / 4);
  EXPECT_GE(std::count_if(texts.begin(), note, [](const std::string& text) {
              return text.find("its share of the log (1000 bytes) is used.") != std::string::npos;
            }),
            8)
      << "each source keeps its own share inside the pool";
  EXPECT_TRUE(std::all_of(note + 1, texts.begin() + runLines, isOutside));
  EXPECT_EQ(std::count_if(texts.begin(), texts.begin() + runLines, isOutside), kSources);
}

// A folder in place of Log.prev.txt: the previous run's log cannot be kept, yet this run's starts afresh
// (it is never appended to, so each run stays within its cap), and standard error says so once.
TEST_F(TempFolder, ALogThatCannotBeKeptAsideIsStartedAfresh) {
  constexpr int64_t kCap = 2048;
  std::ofstream(folder_ / "Log.txt") << std::string(3000, 'o') << "\n";
  std::filesystem::create_directories(folder_ / "Log.prev.txt" / "full");
  kit::testing::SetLogCap(kCap);
  DxSetLogFolder(testsupport::Wide(folder_.string()).c_str());
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 100; ++i) kit::LogAddUtf8("line " + std::to_string(i));
  DxSetLogFolder(testsupport::Wide(folder_.string()).c_str());  // reopened in the same run: appended to
  kit::LogAddUtf8("after the reopen");
  const std::string err = ::testing::internal::GetCapturedStderr();
  const size_t said = err.find("Log.prev.txt (Is a directory); this run's log starts afresh.");
  EXPECT_NE(said, std::string::npos) << err;
  EXPECT_EQ(err.find("cannot be kept"), err.rfind("cannot be kept")) << "said once: " << err;
  const std::vector<std::string> lines = ReadLines(folder_ / "Log.txt");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().substr(12), "line 0");
  EXPECT_LE(static_cast<int64_t>(std::filesystem::file_size(folder_ / "Log.txt")), kCap);
  EXPECT_NE(lines.back().find("reached its cap"), std::string::npos) << lines.back();
}

// Starts the run's log in game and closes it again with its file removed, so that what is put at Log.txt
// next meets a reopen in the same run.
void StartTheLogAndRemoveItsFile(const std::filesystem::path& game) {
  DxSetLogFolder(testsupport::Wide(game.string()).c_str());
  kit::LogAddUtf8("before the folder change");
  DxSetLogFolder(nullptr);
  std::filesystem::remove(game / "Log.txt");
}

// Writes the lines "one" and "two" to the log in game; what standard error got meanwhile.
std::string WriteTwoLines(const std::filesystem::path& game) {
  DxSetLogFolder(testsupport::Wide(game.string()).c_str());
  ::testing::internal::CaptureStderr();
  kit::LogAddUtf8("one");
  kit::LogAddUtf8("two");
  const std::string err = ::testing::internal::GetCapturedStderr();
  DxSetLogFolder(nullptr);
  return err;
}

// Standard error said once why Log.txt is refused, and took the two lines.
void ExpectRefused(const std::string& err, const std::string& reason) {
  const std::string said = "Log.txt cannot be written (" + reason + "); the log goes to standard error.\n";
  EXPECT_NE(err.find(said), std::string::npos) << err;
  EXPECT_EQ(err.find(said), err.rfind(said)) << "said once: " << err;
  EXPECT_NE(err.find(": one\n"), std::string::npos) << err;
  EXPECT_NE(err.find(": two\n"), std::string::npos) << err;
}

// A symbolic link at Log.txt is never written through, at a run's first open or at a reopen after a folder
// change: with a folder in place of Log.prev.txt the link stayed, and the fresh start truncated (or made)
// the file it points to, outside the folder. The lines go to standard error after one line saying why.
TEST_F(TempFolder, TheLogNeverWritesThroughASymbolicLink) {
  struct Case {
    const char* name;
    bool dangling;
    bool reopened;
  };
  const Case kCases[] = {
      {"a link to a file, at the first open", false, false},
      {"a dangling link, at the first open", true, false},
      {"a link planted before a reopen", false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder scratch;
    const std::filesystem::path game = scratch.File("game"), outside = scratch.File("outside.txt");
    std::filesystem::create_directories(game / "Log.prev.txt" / "full");
    if (!c.dangling) std::ofstream(outside) << "kept\n";
    if (c.reopened) StartTheLogAndRemoveItsFile(game);
    std::filesystem::create_symlink(outside, game / "Log.txt");
    ExpectRefused(WriteTwoLines(game), "it is a symbolic link");
    EXPECT_TRUE(std::filesystem::is_symlink(game / "Log.txt"));
    if (c.dangling) EXPECT_FALSE(std::filesystem::exists(outside));
    else EXPECT_EQ(ReadLines(outside), std::vector<std::string>{"kept"});
  }
}

// A hard link at Log.txt is never written into: O_NOFOLLOW stops only symbolic links, and with a folder in
// place of Log.prev.txt the fresh start truncated and filled the link's target. The run's lines go to a file
// of its own, or, when none can stand at Log.txt, to standard error after one line saying why.
TEST_F(TempFolder, TheLogNeverWritesIntoAHardLinksTarget) {
  struct Case {
    const char* name;
    bool prevTaken;     // a folder stands at Log.prev.txt
    bool reopened;      // the link is planted between two opens of one run
    bool lockedFolder;  // the folder's names cannot change (its mode; root changes them all the same)
    bool hardLink;      // false: Log.txt is only gone before the reopen
    const char* refusal;  // why the lines go to standard error; null when Log.txt takes them
  };
  const Case kCases[] = {
      {"a link moved aside to Log.prev.txt", false, false, false, true, nullptr},
      {"a link that Log.prev.txt cannot take, removed", true, false, false, true, nullptr},
      {"a link planted before a reopen", false, true, false, true, "it is not the file this run started"},
      {"the run's file gone before a reopen, started anew", false, true, false, false, nullptr},
      {"a link in a folder whose names cannot change", true, false, true, true, "Permission denied"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.lockedFolder && geteuid() == 0) continue;
    testsupport::TempFolder scratch;
    const std::filesystem::path game = scratch.File("game"), outside = scratch.File("outside.txt");
    std::filesystem::create_directories(game);
    if (c.prevTaken) std::filesystem::create_directories(game / "Log.prev.txt" / "full");
    std::ofstream(outside) << "kept\n";
    if (c.reopened) StartTheLogAndRemoveItsFile(game);
    if (c.hardLink) std::filesystem::create_hard_link(outside, game / "Log.txt");
    if (c.lockedFolder) std::filesystem::permissions(game, std::filesystem::perms(0555));
    const std::string err = WriteTwoLines(game);
    std::filesystem::permissions(game, std::filesystem::perms(0755));
    EXPECT_EQ(ReadLines(outside), std::vector<std::string>{"kept"});
    if (c.refusal) {
      ExpectRefused(err, c.refusal);
      continue;
    }
    EXPECT_EQ(err.find("cannot be written"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::equivalent(outside, game / "Log.txt"));
    std::vector<std::string> lines = ReadLines(game / "Log.txt");
    for (std::string& line : lines) line = line.substr(std::min<size_t>(12, line.size()));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  }
}

TEST_F(TempFolder, AnUnwritableLogSaysSoOnceAndGoesToStderr) {
  struct Case {
    const char* name;
    std::string folder;
    const char* reason;
  };
  // Folders under both names: the old file cannot be moved aside, nor the new one opened.
  std::filesystem::create_directories(folder_ / "taken" / "Log.txt");
  std::filesystem::create_directories(folder_ / "taken" / "Log.prev.txt" / "full");
  const Case kCases[] = {
      {"missing folder", (folder_ / "missing").string(), "No such file or directory"},
      {"folders in place of both files", (folder_ / "taken").string(), "Is a directory"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DxSetLogFolder(testsupport::Wide(c.folder).c_str());
    ::testing::internal::CaptureStderr();
    kit::LogAddUtf8("one");
    kit::LogAddUtf8("two");
    const std::string err = ::testing::internal::GetCapturedStderr();
    const size_t said = err.find("cannot be written (" + std::string(c.reason) + ")");
    EXPECT_NE(said, std::string::npos) << err;
    EXPECT_EQ(err.find("cannot be written", said + 1), std::string::npos) << "said once: " << err;
    EXPECT_NE(err.find(": one\n"), std::string::npos) << err;
    EXPECT_NE(err.find(": two\n"), std::string::npos) << err;
  }
}

// A line that ends the program reaches standard error exactly once, wherever the log's lines go, and still
// does with the log switched off; the log file gets it as any line.
TEST_F(TempFolder, ALineForTheUserReachesStandardErrorOnce) {
  struct Case {
    const char* name;
    bool folder;
    bool enabled;
  };
  const Case kCases[] = {
      {"the log in its file", true, true},
      {"the log on standard error", false, true},
      {"the log switched off", true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DxSetLogFolder(c.folder ? testsupport::Wide(folder_.string()).c_str() : nullptr);
    DxSetLogEnabled(c.enabled ? 1 : 0);
    ::testing::internal::CaptureStderr();
    kit::LogAddAndTellUser(std::string("The program ends: ") + c.name);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const size_t told = err.find(c.name);
    EXPECT_NE(told, std::string::npos) << err;
    EXPECT_EQ(err.find(c.name, told + 1), std::string::npos) << "once: " << err;
    const std::vector<std::string> lines = ReadLines(folder_ / "Log.txt");
    const bool logged = std::any_of(lines.begin(), lines.end(),
                                    [&c](const std::string& line) { return line.find(c.name) != std::string::npos; });
    EXPECT_EQ(logged, c.folder && c.enabled);
  }
}

TEST_F(TempFolder, PngWriterWritesWholeFilesOnly) {
  const uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
  const std::string path = (folder_ / "shot.png").string();
  ASSERT_TRUE(kit::WritePngFile(path, 2, 2, pixels));
  std::ifstream in(path, std::ios::binary);
  std::string head(8, '\0');
  in.read(head.data(), 8);
  EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  EXPECT_FALSE(kit::WritePngFile((folder_ / "missing" / "x.png").string(), 2, 2, pixels));
  EXPECT_FALSE(kit::WritePngFile(path, 0, 2, pixels));
  EXPECT_TRUE(std::filesystem::exists(path)) << "a refused write leaves the old file";
}

}  // namespace

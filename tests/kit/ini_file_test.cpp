// The INI integer reader: names without regard to case, the first match winning, the value's digits up to
// the first other character with its text kept, defaults for what is missing or empty, and files refused
// whole.
#include "kit/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temp_folder.h"

namespace {

int64_t ValueOf(const std::string& text, const char* key = "KEY_UP", int64_t fallback = 200) {
  kit::IniInteger entry{key, fallback};
  kit::ParseIniIntegers(text, "PLAYER1", {&entry, 1});
  return entry.value;
}

}  // namespace

TEST(ParseIniIntegers, Values) {
  struct Case { const char* name; std::string text; int64_t expected; };
  const Case kCases[] = {
      {"plain", "[PLAYER1]\r\nKEY_UP=17\r\n", 17},
      {"names in lower case, blanks around '='", "[player1]\nkey_up  =  18 \n", 18},
      {"blanks around the section name", "  [ PLAYER1 ]\nKEY_UP=19\n", 19},
      {"digits up to the first other character", "[PLAYER1]\nKEY_UP=12abc\n", 12},
      {"no digits", "[PLAYER1]\nKEY_UP=abc\n", 0},
      {"a lone sign", "[PLAYER1]\nKEY_UP=-\n", 0},
      {"signs", "[PLAYER1]\nKEY_UP=-3\nKEY_DOWN=+4\n", -3},
      {"an empty value takes the default", "[PLAYER1]\nKEY_UP=\t\r\n", 200},
      {"the first of a repeated key wins", "[PLAYER1]\nKEY_UP=1\nKEY_UP=2\n", 1},
      {"a repeated empty key keeps the default", "[PLAYER1]\nKEY_UP=\nKEY_UP=2\n", 200},
      {"only the first section of the name", "[PLAYER1]\nA=1\n[PLAYER1]\nKEY_UP=2\n", 200},
      {"keys of other sections", "[PLAYER2]\nKEY_UP=5\n[PLAYER1]\nKEY_DOWN=6\n", 200},
      {"keys before any section", "KEY_UP=7\n[PLAYER1]\n", 200},
      {"comment lines", "[PLAYER1]\n;KEY_UP=8\n  ; x\nKEY_UP=9\n", 9},
      {"a byte-order mark", "\xEF\xBB\xBF[PLAYER1]\r\nKEY_UP=10\r\n", 10},
      {"a line without '='", "[PLAYER1]\nKEY_UP\nKEY_UP=11\n", 11},
      {"a section line without ']'", "[PLAYER1\nKEY_UP=11\n", 200},
      {"no newline at the end", "[PLAYER1]\nKEY_UP=21", 21},
      {"largest int", "[PLAYER1]\nKEY_UP=2147483647\n", 2147483647},
      {"smallest int", "[PLAYER1]\nKEY_UP=-2147483648\n", -2147483648LL},
      {"past the largest int", "[PLAYER1]\nKEY_UP=2147483648\n", kit::kIniOutOfRange},
      {"past the smallest int", "[PLAYER1]\nKEY_UP=-2147483649\n", -kit::kIniOutOfRange},
      {"very many digits", "[PLAYER1]\nKEY_UP=" + std::string(400, '9') + "\n", kit::kIniOutOfRange},
      {"empty text", "", 200},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValueOf(c.text), c.expected);
  }
}

// The text as written goes back with the value, so a caller's log can name what the file says; one entry
// is read again and again, so a missing key must clear what the last read left.
TEST(ParseIniIntegers, KeepsTheTextAndSaysWhetherItIsDecimal) {
  struct Case { const char* name; std::string value; std::string written; bool decimal; };
  const Case kCases[] = {
      {"digits", "17", "17", true},
      {"a sign, blanks around", " +4\t", "+4", true},
      {"past 32 bits is still decimal", "99999999999", "99999999999", true},
      {"a tail after the digits", "12abc", "12abc", false},
      {"an exponent", "1e9", "1e9", false},
      {"hex", "0x2d", "0x2d", false},
      {"a NUL after the digits", std::string("2\0", 2), std::string("2\0", 2), false},
      {"no digits", "abc", "abc", false},
      {"a lone sign", "-", "-", false},
      {"a missing key", "", "", true},
  };
  kit::IniInteger entry{"KEY_UP", 200};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.value.empty() ? "[PLAYER1]\n" : "[PLAYER1]\nKEY_UP=" + c.value + "\n";
    kit::ParseIniIntegers(text, "PLAYER1", {&entry, 1});
    EXPECT_EQ(entry.written, c.written);
    EXPECT_EQ(entry.decimal, c.decimal);
  }
}

TEST(ParseIniIntegers, FillsEveryEntryInOnePass) {
  kit::IniInteger entries[] = {{"A", 1}, {"B", 2}, {"C", 3}};
  kit::ParseIniIntegers("[S]\nc=30\na=10\n", "s", entries);
  EXPECT_EQ(entries[0].value, 10);
  EXPECT_EQ(entries[1].value, 2);
  EXPECT_EQ(entries[2].value, 30);
}

TEST(ReadIniIntegers, FilesMissingOrTooLargeGiveTheDefaults) {
  testsupport::TempFolder folder;
  kit::IniInteger entry{"KEY_UP", 200};
  kit::ReadIniIntegers(folder.WideFile("missing.ini"), "PLAYER1", {&entry, 1});
  EXPECT_EQ(entry.value, 200);

  folder.Write("small.ini", "\xEF\xBB\xBF[PLAYER1]\nKEY_UP=5\n");
  kit::ReadIniIntegers(folder.WideFile("SMALL.INI"), "PLAYER1", {&entry, 1});  // found ignoring case
  EXPECT_EQ(entry.value, 5);

  std::string big = "[PLAYER1]\nKEY_UP=5\n";
  big.resize(kit::kMaxIniFileBytes + 1, ';');
  folder.Write("big.ini", big);
  kit::ReadIniIntegers(folder.WideFile("big.ini"), "PLAYER1", {&entry, 1});
  EXPECT_EQ(entry.value, 200);
  big.resize(kit::kMaxIniFileBytes);  // exactly the limit is read
  folder.Write("big.ini", big);
  kit::ReadIniIntegers(folder.WideFile("big.ini"), "PLAYER1", {&entry, 1});
  EXPECT_EQ(entry.value, 5);
}

// A file that is there but cannot be read is not a missing one: the caller hears why, so it can keep the
// file from being written over.
TEST(ReadIniIntegers, AFileThatCannotBeReadSaysWhy) {
  testsupport::TempFolder folder;
  ASSERT_EQ(symlink(folder.File("loop.ini").c_str(), folder.File("loop.ini").c_str()), 0);
  ASSERT_EQ(mkfifo(folder.File("fifo.ini").c_str(), 0644), 0);
  folder.Write("folder.ini/inside", "");
  struct Case { const char* name; const char* file; const char* reason; };
  const Case kCases[] = {
      {"a symlink loop", "loop.ini", "Too many levels of symbolic links"},
      {"a FIFO", "fifo.ini", "a FIFO, not a regular file"},
      {"a folder", "folder.ini", "a folder, not a regular file"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    kit::IniInteger entry{"KEY_UP", 200};
    std::string failure;
    EXPECT_FALSE(kit::ReadIniIntegers(folder.WideFile(c.file), "PLAYER1", {&entry, 1}, &failure));
    EXPECT_EQ(failure, c.reason);
    EXPECT_EQ(entry.value, 200);
  }
  kit::IniInteger entry{"KEY_UP", 200};
  std::string failure;
  EXPECT_TRUE(kit::ReadIniIntegers(folder.WideFile("missing.ini"), "PLAYER1", {&entry, 1}, &failure));
  EXPECT_EQ(failure, "");
}

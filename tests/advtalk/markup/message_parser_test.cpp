// MessageParser: the markup grammar and its escapes as node trees, every refused text with the one markup
// error, and the nesting limit.
#include "advtalk/markup/MessageParser.h"

#include <gtest/gtest.h>

#include <string>

#include "advtalk/markup/MessageMarkupError.h"

namespace {

// The tree's description, or "error" when the parse throws the markup error (any other exception fails).
std::string Parse(const std::string& text) {
  MessageParser parser(text);
  MessageStructureList nodes;
  try {
    parser.ParseAll(nodes);
  } catch (const MessageMarkupError& e) {
    // The markup error's what() text is expected to be empty; its reason is read through Reason()
    // instead, as ErrorsCarryReasonAndOffset checks.
    EXPECT_STREQ(e.what(), "");
    // The offset may equal the text's length when the text ends too early, as "ab<red>x" does at
    // offset 8.
    EXPECT_LE(e.Offset(), text.size());
    // Any exception other than MessageMarkupError leaves Parse uncaught and fails the test.
    return "error";
  }
  return DescribeMessageStructures(nodes);
}

// Each tree is DescribeMessageStructures' form: quoted text runs, name(argument)[children], and an
// icon as name(argument) without children.
struct Case {
  const char* name;
  const char* text;
  const char* tree;
};
const Case kCases[] = {
    {"plain text", "abc", R"("abc")"},
    {"empty text", "", ""},
    {"tag then text", "<red>x</red>y", R"(red()["x"] "y")"},
    {"trailing spaces leave the argument", "<size:40  >a</size>", R"(size(40)["a"])"},
    {"a leading space stays", "<size: 40>a</size>", R"(size( 40)["a"])"},
    {"all-space argument", "<size:  />", R"(size()[])"},
    {"escaped < in text", R"(a\<b)", R"("a<b")"},
    {"backslash before > stays", R"(a\>b)", R"("a\>b")"},
    {"backslash before another byte stays", R"(a\b\\c)", R"("a\b\\c")"},
    {"escaped < then a tag", R"(a\<<red>x</red>)", R"("a<" red()["x"])"},
    {"ends right after an escaped <", R"(ab\<)", R"("ab<")"},
    {"two backslashes still escape", R"(\\<)", R"("\<")"},
    {"escaped < twice in a row", R"(\<\<)", R"("<<")"},
    {"escaped : in a name", R"(<a\:b>x</a:b>)", R"(a:b()["x"])"},
    {"escaped > in a name", R"(<a\>b/>)", R"(a>b()[])"},
    {"escaped / in an argument", R"(<c:1\/2>x</c>)", R"(c(1/2)["x"])"},
    {"escaped > in a closing name", R"(<a>b>x</a\>b>)", "error"},
    {"escaped > in both names", R"(<a\>b>x</a\>b>)", R"(a>b()["x"])"},
    {"nested tags", "<a><b>x</b>y</a>z", R"(a()[b()["x"] "y"] "z")"},
    {"empty content", "<red></red>", R"(red()[])"},
    {"empty name closed by </>", "<>x</>", R"(()["x"])"},
    {"self-closed tag", "<red/>x", R"(red()[] "x")"},
    {"icon closed with />", "<icon:star/>", R"(icon(star))"},
    {"icon with empty content", "<icon:star></icon>", R"(icon(star))"},
    {"icon with content", "<icon:star>x</icon>", "error"},
    {"ruby over text", "<rubi:r>base</rubi>", R"(rubi(r)["base"])"},
    {"ruby keeps only its last child", "<rubi:r>a<red>b</red></rubi>", R"(rubi(r)[red()["b"]])"},
    {"multi-byte text", "\xE3\x81\x82<red>\xE3\x81\x84</red>", "\"\xE3\x81\x82\" red()[\"\xE3\x81\x84\"]"},
    {"tag names are case-sensitive", "<Red>x</red>", "error"},
    {"closing name differs", "<a>x</b>", "error"},
    {"missing closing tag", "<a>x", "error"},
    {"text ends after >", "<a>", "error"},
    {"closing tag with no open tag", "</a>", "error"},
    {"slash inside a name", "<a/b>", "error"},
    {"lone <", "<", "error"},
    {"name without delimiter", "<abc", "error"},
    {"argument without delimiter", "<a:xyz", "error"},
    {"/ at the end", "<a/", "error"},
    {"/ after an argument without >", "<a:x/ >", "error"},
    {"closing name without >", "<a>x</a", "error"},
    {"escaped closing >", R"(<a>x</a\>)", "error"},
};

TEST(MessageParser, Grammar) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Parse(c.text), c.tree) << "text: " << c.text;
  }
}

TEST(MessageParser, NullTextIsEmpty) {
  // The cast picks the const char* constructor; a null text parses to no nodes without throwing.
  MessageParser parser(static_cast<const char*>(nullptr));
  MessageStructureList nodes;
  parser.ParseAll(nodes);
  EXPECT_TRUE(nodes.empty());
}

TEST(MessageParser, ErrorsCarryReasonAndOffset) {
  struct Row {
    const char* text;
    size_t offset;
  };
  // Worked offsets: in "<a>x</b>" 6 is the closing name 'b', in "</a>" 2 is the name after "</",
  // "ab<red>x" and "<a:b" end at their lengths 8 and 4, and 9 is the first content byte 'y' of the
  // icon.
  const Row rows[] = {{"<a>x</b>", 6}, {"</a>", 2}, {"ab<red>x", 8}, {"x<icon:i>yz</icon>", 9}, {"<a:b", 4}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    MessageParser parser(r.text);
    MessageStructureList nodes;
    try {
      parser.ParseAll(nodes);
      // Reached only when ParseAll returns, which every row here must not do.
      ADD_FAILURE() << "parsed";
    } catch (const MessageMarkupError& e) {
      EXPECT_EQ(e.Offset(), r.offset);
      EXPECT_STRNE(e.Reason(), "");
    }
  }
}

// Nested(2), for example, gives "<a><a>x</a></a>".
std::string Nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<a>";
  text += "x";
  for (int i = 0; i < levels; ++i) text += "</a>";
  return text;
}

TEST(MessageParser, NestingIsLimited) {
  // Exactly kMaxMessageNesting levels parse; one level more is refused with the markup error.
  EXPECT_NE(Parse(Nested(kMaxMessageNesting)), "error");
  EXPECT_EQ(Parse(Nested(kMaxMessageNesting + 1)), "error");
  // A depth far past the limit must end in the same markup error, not in any other failure.
  EXPECT_EQ(Parse(Nested(100000)), "error");
  std::string rubies;
  // Openings that nest without ever closing must also end in the markup error.
  for (int i = 0; i < 100000; ++i) rubies += "<rubi:r>";
  EXPECT_EQ(Parse(rubies), "error");
}

}  // namespace

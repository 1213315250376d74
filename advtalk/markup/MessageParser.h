// MessageParser: turns one message text (UTF-8 bytes with inline tags) into a list of message structures.
// The delimiters are ASCII, so the parser works on bytes and never splits a multi-byte character.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "advtalk/markup/IMessageStructure.h"

// The two tag names the parser itself knows; every other name goes to the tag handler.
inline constexpr std::string_view kRubiTagName = "rubi";
inline constexpr std::string_view kIconTagName = "icon";

// "rubi" makes a ruby node, "icon" an icon node, any other name (the empty one too) a text-option node
// carrying the name. Names are compared byte for byte.
std::shared_ptr<IMessageStructure> MakeMessageStructure(const std::string& name);

// Tags nest at most this deep; deeper markup is an error, so neither parsing, layout nor releasing a tree
// can run out of stack.
inline constexpr int kMaxMessageNesting = 64;

class MessageParser {
 public:
  // A null text (a nil string from a script) parses as the empty text.
  explicit MessageParser(const char* text) : text_(text ? text : "") {}
  explicit MessageParser(std::string text) : text_(std::move(text)) {}

  // Parses from the cursor to the end and appends every top-level node, in order. Throws MessageMarkupError
  // (and nothing else but std::bad_alloc); `out` then holds the nodes parsed before the error.
  void ParseAll(MessageStructureList& out);
  // Null at the end of the text; a tag after "<"; otherwise the text up to the next unescaped "<".
  std::shared_ptr<IMessageStructure> ParseNode();
  // One tag; the cursor stands after its "<".
  std::shared_ptr<IMessageStructure> ParseTag();
  // The bytes from the cursor to the first unescaped byte of `delimiters`, escapes removed; the cursor is
  // left on that delimiter. With no delimiter left: the rest of the text when `endAllowed`, else an error.
  std::string ReadUntil(std::string_view delimiters, bool endAllowed);

 private:
  [[noreturn]] void Fail(const char* reason) const;
  bool AtEnd() const { return cursor_ >= text_.size(); }
  bool At(char c) const { return cursor_ < text_.size() && text_[cursor_] == c; }
  void Expect(char c, const char* reason);
  void ParseContent(IMessageStructure& node, const std::string& name);

  std::string text_;
  size_t cursor_ = 0;  // byte offset into text_; the start of the text is offset 0
  int depth_ = 0;      // tags open around the cursor
};

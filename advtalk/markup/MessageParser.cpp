// The markup grammar: text up to "<"; "<" name [":" argument] ("/>" | ">" content "</" name ">").
#include "advtalk/markup/MessageParser.h"

#include "advtalk/draw/ADV_allocator.h"
#include "advtalk/markup/MessageMarkupError.h"

std::shared_ptr<IMessageStructure> MakeMessageStructure(const std::string& name) {
  if (name == kRubiTagName) return MakePooled<RubiMessageStructure>();
  if (name == kIconTagName) return MakePooled<IconMessageStructure>();
  return MakePooled<TextOptionMessageStructure>(name);
}

void MessageParser::Fail(const char* reason) const { throw MessageMarkupError(reason, cursor_); }

void MessageParser::Expect(char c, const char* reason) {
  if (!At(c)) Fail(reason);
  ++cursor_;
}

void MessageParser::ParseAll(MessageStructureList& out) {
  while (std::shared_ptr<IMessageStructure> node = ParseNode()) out.push_back(std::move(node));
}

std::shared_ptr<IMessageStructure> MessageParser::ParseNode() {
  if (AtEnd()) return nullptr;
  if (At('<')) {
    ++cursor_;
    return ParseTag();
  }
  return MakePooled<TextMessageStructure>(ReadUntil("<", true));
}

// One pass with a copy cursor, so a text full of escapes costs linear time: the escaped delimiter goes into
// the result without its backslash. The search never starts right after a backslash (it starts at the
// text's first byte or right after a delimiter), so only bytes read by this call can escape.
std::string MessageParser::ReadUntil(std::string_view delimiters, bool endAllowed) {
  bool isDelimiter[256] = {};
  for (char d : delimiters) isDelimiter[static_cast<unsigned char>(d)] = true;
  std::string result;
  size_t copied = cursor_;  // bytes of text_ before this are in result (or were a removed backslash)
  for (size_t i = cursor_; i < text_.size(); ++i) {
    if (!isDelimiter[static_cast<unsigned char>(text_[i])]) continue;
    if (i > copied && text_[i - 1] == '\\') {
      result.append(text_, copied, i - 1 - copied);
      result.push_back(text_[i]);
      copied = i + 1;
      continue;
    }
    result.append(text_, copied, i - copied);
    cursor_ = i;
    return result;
  }
  cursor_ = text_.size();
  if (!endAllowed) Fail("no delimiter before the end of the text");
  result.append(text_, copied, std::string::npos);
  return result;
}

std::shared_ptr<IMessageStructure> MessageParser::ParseTag() {
  if (++depth_ > kMaxMessageNesting) Fail("tags nested too deep");
  std::string name = ReadUntil(":/>", false);
  std::string argument;
  char delimiter = text_[cursor_++];
  if (delimiter == ':') {
    argument = ReadUntil("/>", false);
    argument.erase(argument.find_last_not_of(' ') + 1);  // npos + 1 == 0 clears an all-space argument
    delimiter = text_[cursor_++];
  }
  if (delimiter == '/') Expect('>', "\"/\" not followed by \">\"");
  std::shared_ptr<IMessageStructure> node = MakeMessageStructure(name);
  node->SetArgument(argument);
  if (delimiter == '>') ParseContent(*node, name);
  --depth_;
  return node;
}

// Children up to "</", then the closing name, which must repeat the opening one exactly.
void MessageParser::ParseContent(IMessageStructure& node, const std::string& name) {
  while (!(At('<') && cursor_ + 1 < text_.size() && text_[cursor_ + 1] == '/')) {
    if (AtEnd()) Fail("the text ends inside a tag");
    size_t childStart = cursor_;
    std::shared_ptr<IMessageStructure> child = ParseNode();
    try {
      node.AddChild(std::move(child));
    } catch (const MessageMarkupError& e) {
      throw MessageMarkupError(e.Reason(), childStart);
    }
  }
  cursor_ += 2;
  size_t closingStart = cursor_;
  if (ReadUntil(">", false) != name)
    throw MessageMarkupError("closing name differs from the opening one", closingStart);
  ++cursor_;
}

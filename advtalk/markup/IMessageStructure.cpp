// The node kinds' parse-time operations and the one-line description of a node tree.
#include "advtalk/markup/IMessageStructure.h"

#include <ostream>

#include "advtalk/draw/ADV_allocator.h"
#include "advtalk/markup/MessageMarkupError.h"

// The offset is 0 here. When ParseContent adds a child and this throws, it rethrows the reason at
// the child's own start offset.
void TextMessageStructure::AddChild(std::shared_ptr<IMessageStructure>) {
  throw MessageMarkupError("a text run takes no content", 0);
}

void TextMessageStructure::SetArgument(const std::string&) {
  throw MessageMarkupError("a text run takes no argument", 0);
}

// readingText_ is made once with the Ruby type, so the reading is laid out with ruby size and
// spacing; SetArgument later replaces only its text.
RubiMessageStructure::RubiMessageStructure()
    : readingText_(MakePooled<TextMessageStructure>(std::string(), eMessageType::Ruby)) {}

// reading_ and the reading run's text are always set together, so Reading() and the laid-out text
// agree.
void RubiMessageStructure::SetArgument(const std::string& argument) {
  reading_ = argument;
  readingText_->SetText(argument);
}

// The parser reaches this for "<icon:x>y</icon>"; the self-closing "<icon:x/>" never adds a child.
void IconMessageStructure::AddChild(std::shared_ptr<IMessageStructure>) {
  throw MessageMarkupError("an icon takes no content", 0);
}

namespace {

void Describe(const IMessageStructure& node, std::string& out);

// Nodes are separated by one space, and a null entry is written as the word null.
void DescribeList(const MessageStructureList& nodes, std::string& out) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0) out += ' ';
    if (nodes[i]) Describe(*nodes[i], out);
    else out += "null";
  }
}

// Control bytes and 0x7F become \xHH in upper-case hex, while bytes from 0x80 up are copied
// unchanged so UTF-8 stays readable. For example, a newline 0x0A gives c>>4 = 0 and c&15 = 10,
// which is "\x0A".
void DescribeBytes(const std::string& bytes, std::string& out) {
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c != 0x7F) {
      out += char(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
}

void DescribeTag(const std::string& name, const std::string& argument, std::string& out) {
  DescribeBytes(name, out);
  out += '(';
  DescribeBytes(argument, out);
  out += ')';
}

// The kinds are checked in order, and a node of none of these kinds adds nothing. A ruby node with
// no base prints rubi(reading)[].
void Describe(const IMessageStructure& node, std::string& out) {
  if (auto* text = dynamic_cast<const TextMessageStructure*>(&node)) {
    out += '"';
    DescribeBytes(text->Text(), out);
    out += '"';
  } else if (auto* rubi = dynamic_cast<const RubiMessageStructure*>(&node)) {
    DescribeTag("rubi", rubi->Reading(), out);
    out += '[';
    if (rubi->Base()) Describe(*rubi->Base(), out);
    out += ']';
  } else if (auto* icon = dynamic_cast<const IconMessageStructure*>(&node)) {
    DescribeTag("icon", icon->Name(), out);
  } else if (auto* option = dynamic_cast<const TextOptionMessageStructure*>(&node)) {
    DescribeTag(option->Name(), option->Argument(), out);
    out += '[';
    DescribeList(option->Children(), out);
    out += ']';
  }
}

}  // namespace

std::string DescribeMessageStructures(const MessageStructureList& nodes) {
  std::string out;
  DescribeList(nodes, out);
  return out;
}

// Writes the same one-line description as DescribeMessageStructures.
void PrintTo(const MessageStructureList& nodes, std::ostream* os) { *os << DescribeMessageStructures(nodes); }

// IMessageStructure: a node of parsed message markup, and its four kinds (plain text, ruby, icon, and any
// other tag). Nodes are made by the parser and laid out into draw objects by the message layout.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IMessageStructure;
using MessageStructureList = std::vector<std::shared_ptr<IMessageStructure>>;

class IMessageStructure {
 public:
  virtual ~IMessageStructure() = default;
  // Attaches a node parsed inside this node's tag; throws MessageMarkupError where the kind takes none.
  virtual void AddChild(std::shared_ptr<IMessageStructure> child) = 0;
  // Stores the tag's argument; throws MessageMarkupError where the kind takes none.
  virtual void SetArgument(const std::string& argument) = 0;
};

// A run of plain text. Its bytes are a std::string of their own, so they are always NUL-terminated.
class TextMessageStructure : public IMessageStructure {
 public:
  explicit TextMessageStructure(std::string text = {}) : text_(std::move(text)) {}
  void AddChild(std::shared_ptr<IMessageStructure> child) override;
  void SetArgument(const std::string& argument) override;
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }

 private:
  std::string text_;
};

// "rubi": a reading set above one base node. A later child replaces the base, so the last one remains.
class RubiMessageStructure : public IMessageStructure {
 public:
  RubiMessageStructure();
  void AddChild(std::shared_ptr<IMessageStructure> child) override { base_ = std::move(child); }
  void SetArgument(const std::string& argument) override;
  const std::string& Reading() const { return reading_; }
  const std::shared_ptr<IMessageStructure>& Base() const { return base_; }

 private:
  std::string reading_;
  std::shared_ptr<IMessageStructure> base_;
  std::shared_ptr<TextMessageStructure> readingText_;  // the reading as a text run, for its layout
};

// "icon": an inline picture resolved by name through the icon handler at layout time. Takes no content.
class IconMessageStructure : public IMessageStructure {
 public:
  void AddChild(std::shared_ptr<IMessageStructure> child) override;
  void SetArgument(const std::string& argument) override { name_ = argument; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// Any other tag: the tag handler decides what it changes for its children.
class TextOptionMessageStructure : public IMessageStructure {
 public:
  explicit TextOptionMessageStructure(std::string name) : name_(std::move(name)) {}
  void AddChild(std::shared_ptr<IMessageStructure> child) override { children_.push_back(std::move(child)); }
  void SetArgument(const std::string& argument) override { argument_ = argument; }
  const std::string& Name() const { return name_; }
  const std::string& Argument() const { return argument_; }
  const MessageStructureList& Children() const { return children_; }

 private:
  std::string name_;
  std::string argument_;
  // What the tag handler set at the last layout.
  std::optional<uint16_t> style_;
  std::optional<uint32_t> color_;
  std::optional<uint32_t> size_;
  MessageStructureList children_;
};

// One line per tree, for failing tests: "text" for a run, name(argument)[children] for a tag,
// rubi(reading)[base], icon(name).
std::string DescribeMessageStructures(const MessageStructureList& nodes);
void PrintTo(const MessageStructureList& nodes, std::ostream* os);

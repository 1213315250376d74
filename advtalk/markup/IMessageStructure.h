// IMessageStructure: a node of parsed message markup, and its four kinds (plain text, ruby, icon, and any
// other tag). Nodes are made by the parser from the talk block pools (MakePooled) and laid out into draw
// objects by the message layout (message_layout.cpp).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "advtalk/draw/CADVRect.h"
#include "advtalk/markup/message_layout.h"

class ADVDrawList;
struct stImageSet;
struct stMessageWindowSetting;
class IMessageStructure;
using MessageStructureList = std::vector<std::shared_ptr<IMessageStructure>>;

class IMessageStructure {
 public:
  virtual ~IMessageStructure() = default;
  // The node's size on a line, without making objects: where it starts and how wide it is (no wrapping, no
  // sentence-end space).
  virtual void Measure(const stMessageWindowSetting& setting, ADVDrawList& drawList, const CADVPoint& lineStart,
                       const CADVPoint& cursor, float lineAdvance, CADVRect& out) = 0;
  // Places the node from `cursor`, hands every object it makes to `callback` (none: objects are not made),
  // wraps at the right edge of `wrap` (none: no wrapping) and writes where the node ends to `out`.
  virtual void Layout(const stMessageWindowSetting& setting, ADVDrawList& drawList, const CADVPoint& lineStart,
                      const CADVPoint& cursor, float lineAdvance, const MessageObjectCallback* callback,
                      const CADVRect* wrap, CADVPoint& out) = 0;
  // Attaches a node parsed inside this node's tag; throws MessageMarkupError where the kind takes none.
  virtual void AddChild(std::shared_ptr<IMessageStructure> child) = 0;
  // Stores the tag's argument; throws MessageMarkupError where the kind takes none.
  virtual void SetArgument(const std::string& argument) = 0;
};

// A run of plain text. Its bytes are a std::string of their own, so they are always NUL-terminated.
class TextMessageStructure : public IMessageStructure {
 public:
  // A reading's text is laid out as ruby text (size, style and spacing of readings).
  explicit TextMessageStructure(std::string text = {}, eMessageType type = eMessageType::Main)
      : text_(std::move(text)), type_(type) {}
  void Measure(const stMessageWindowSetting& setting, ADVDrawList& drawList, const CADVPoint& lineStart,
               const CADVPoint& cursor, float lineAdvance, CADVRect& out) override;
  void Layout(const stMessageWindowSetting& setting, ADVDrawList& drawList, const CADVPoint& lineStart,
              const CADVPoint& cursor, float lineAdvance, const MessageObjectCallback* callback,
              const CADVRect* wrap, CADVPoint& out) override;
  void AddChild(std::shared_ptr<IMessageStructure> child) override;
  void SetArgument(const std::string& argument) override;
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }

 private:
  void SelectRunFont(const stMessageWindowSetting& setting, IFontPhysicalLayer& font) const;
  int Spacing(const stMessageWindowSetting& setting) const;

  std::string text_;
  eMessageType type_;
};

// "rubi": a reading set above one base node. A later child replaces the base, so the last one remains.
class RubiMessageStructure : public IMessageStructure {
 public:
  RubiMessageStructure();
  void Measure(const stMessageWindowSetting& setting, ADVDrawList& drawList, const CADVPoint& lineStart,
               const CADVPoint& cursor, float lineAdvance, CADVRect& out) override;
  void Layout(const stMessageWindowSetting& setting, ADVDrawList& drawList, const CADVPoint& lineStart,
              const CADVPoint& cursor, float lineAdvance, const MessageObjectCallback* callback,
              const CADVRect* wrap, CADVPoint& out) override;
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
  void Measure(const stMessageWindowSetting& setting, ADVDrawList& drawList, const CADVPoint& lineStart,
               const CADVPoint& cursor, float lineAdvance, CADVRect& out) override;
  void Layout(const stMessageWindowSetting& setting, ADVDrawList& drawList, const CADVPoint& lineStart,
              const CADVPoint& cursor, float lineAdvance, const MessageObjectCallback* callback,
              const CADVRect* wrap, CADVPoint& out) override;
  void AddChild(std::shared_ptr<IMessageStructure> child) override;
  void SetArgument(const std::string& argument) override { name_ = argument; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  // What the icon handler returned at the last layout (all 0 before the first).
  CADVRect source_;
  uint32_t color_ = 0;
};

// Any other tag: the tag handler decides what it changes for its children.
class TextOptionMessageStructure : public IMessageStructure {
 public:
  explicit TextOptionMessageStructure(std::string name) : name_(std::move(name)) {}
  void Measure(const stMessageWindowSetting& setting, ADVDrawList& drawList, const CADVPoint& lineStart,
               const CADVPoint& cursor, float lineAdvance, CADVRect& out) override;
  void Layout(const stMessageWindowSetting& setting, ADVDrawList& drawList, const CADVPoint& lineStart,
              const CADVPoint& cursor, float lineAdvance, const MessageObjectCallback* callback,
              const CADVRect* wrap, CADVPoint& out) override;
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

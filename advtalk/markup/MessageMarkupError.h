// The one error of the message markup: thrown by the parser and by nodes that refuse a child or an argument.
#pragma once

#include <cstddef>
#include <exception>

// Its what() is empty, so a script's error report shows an empty message as scripts expect; the reason and
// the byte offset into the parsed text are for the caller's log.
class MessageMarkupError : public std::exception {
 public:
  MessageMarkupError(const char* reason, size_t offset) noexcept : reason_(reason), offset_(offset) {}
  const char* what() const noexcept override { return ""; }
  // A static description of what was wrong.
  const char* Reason() const noexcept { return reason_; }
  // Byte offset into the text as given to the parser (escapes are not counted as removed).
  size_t Offset() const noexcept { return offset_; }

 private:
  const char* reason_;
  size_t offset_;
};

// Captures what the process writes to standard output (file descriptor 1; or another descriptor, such as 2
// for the headless log) between construction and Text().
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace testsupport {

class StdoutCapture {
 public:
  explicit StdoutCapture(int fd = 1) : fd_(fd) {
    std::fflush(stdout);
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = dup(fd_);
    if (file_ && saved_ >= 0) dup2(fileno(file_), fd_);
  }
  ~StdoutCapture() { Restore(); }
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Everything written so far; standard output goes back to where it was.
  std::string Text() {
    Restore();
    std::string text;
    if (!file_) return text;
    std::rewind(file_);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, n);
    return text;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
  }

  int fd_;
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

}  // namespace testsupport

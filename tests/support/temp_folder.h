// A temporary folder for one test, removed with everything in it when the test ends, plus small file
// helpers for the fixtures tests write into it.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace testsupport {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmoor-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::u16string WidePath() const { return Wide(path_); }
  std::u16string WideFile(const std::string& name) const { return Wide(File(name)); }

  // Writes bytes exactly as given (no line-end translation).
  void Write(const std::string& name, const std::string& bytes, int mode = 0644) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    chmod(File(name).c_str(), mode);
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(File(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

  // Polls for a file that another process writes; false after timeoutMs.
  bool WaitFor(const std::string& name, int timeoutMs = 5000) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Exists(name)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // A stand-in program: a shell script that records its arguments, one per line, in "<name>.args"
  // (written aside and renamed, so a reader never sees half of it).
  void WriteRecordingProgram(const std::string& name) const {
    Write(name,
          "#!/bin/sh\n"
          "printf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n",
          0755);
  }

  static std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

 private:
  std::string path_;
};

}  // namespace testsupport

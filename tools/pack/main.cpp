// packtool: packs a folder into a "PACK" archive whose entry COMPRESSION.DAT lists the names stored
// compressed (none: this packer stores every file plain). A compression.dat already in the folder is packed
// as it is. Usage: packtool <folder> <archive>
#include <msgpack.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>

#include "tools/pack/pack_writer.h"

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reading to the end sets eofbit and failbit, so only badbit marks a real read failure here.
  return !in.bad();
}

std::vector<uint8_t> EmptyCompressionList() {
  std::stringstream buffer;
  // An empty MessagePack array: the list of compressed names, empty because every entry here is
  // stored plain.
  msgpack::pack(buffer, std::vector<std::string>());
  const std::string bytes = buffer.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Every regular file under the folder, in name order so the archive is the same on every build.
bool CollectItems(const fs::path& folder, const fs::path& archive, std::vector<pack::PackItem>& items) {
  std::vector<fs::path> files;
  // The archive path is compared made absolute and normalised, as main passes it, so an archive
  // written inside the packed folder is not packed into itself.
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file() && fs::absolute(e.path()).lexically_normal() != archive)
      files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::set<std::string> names;
  // Running archive size from the 8-byte header; each entry adds its 80-byte table row plus its
  // data, so files of 10 and 20 bytes give 8 + 160 + 30 = 198.
  uint64_t total = 8;
  for (const fs::path& file : files) {
    const std::string relative = fs::relative(file, folder).generic_string();
    pack::PackItem item{pack::PackEntryName(relative), {}};
    if (item.name.empty()) {
      std::cerr << "packtool: name cannot be stored (not Shift-JIS, or over 71 bytes): " << relative << "\n";
      return false;
    }
    // Upper-casing can map distinct paths such as "a.txt" and "A.TXT" to one stored name, which
    // the set catches.
    if (!names.insert(item.name).second) {
      std::cerr << "packtool: two files share the stored name " << item.name << "\n";
      return false;
    }
    if (!ReadFile(file, item.data)) {
      std::cerr << "packtool: cannot read " << file << "\n";
      return false;
    }
    total += 80 + item.data.size();
    items.push_back(std::move(item));
  }
  // A folder's own compression.dat upper-cases to this name, so the empty list is added only when
  // none was found.
  if (!names.count("COMPRESSION.DAT")) {
    items.push_back({"COMPRESSION.DAT", EmptyCompressionList()});
    total += 80 + items.back().data.size();
  }
  // Table offsets and sizes are 32-bit, so a larger archive could not be addressed.
  if (total > UINT32_MAX) {
    std::cerr << "packtool: the archive would pass 4 GiB\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: packtool <folder> <archive>\n";
    return 2;
  }
  const fs::path folder = argv[1], archive = argv[2];
  std::vector<pack::PackItem> items;
  std::error_code ec;
  // The error_code overload keeps is_directory from throwing on a missing or unreadable path;
  // either failure exits with 1.
  if (!fs::is_directory(folder, ec) || !CollectItems(folder, fs::absolute(archive).lexically_normal(), items)) return 1;
  const std::vector<uint8_t> bytes = pack::WritePackArchive(items);
  // Writing a sibling temporary file and renaming it over the archive leaves any earlier archive
  // intact if the write fails.
  const fs::path temporary = archive.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check makes buffered write errors show in the stream state.
    out.flush();
    if (!out) {
      std::cerr << "packtool: cannot write " << temporary << "\n";
      return 1;
    }
  }
  fs::rename(temporary, archive, ec);
  if (ec) {
    std::cerr << "packtool: cannot replace " << archive << ": " << ec.message() << "\n";
    return 1;
  }
  std::cout << "packtool: " << items.size() << " entries, " << bytes.size() << " bytes -> " << archive << "\n";
  return 0;
}

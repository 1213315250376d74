// imagegen: draws the demo pictures with cairo from content/images/images.txt, at exactly the source
// rectangles the game draws from. Every sheet content/dot/dot.txt names must be drawn there too. Text is set
// in IPA Gothic through cairo; the output depends on nothing but the two files and the font, so two builds
// give the same bytes.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

#include "tools/dotgen/dot_description.h"
#include "tools/imagegen/painters.h"

namespace imagegen {

// A missing or unparseable colour argument gives the fallback instead of failing, so painters can
// leave it out.
Rgba Command::Color(size_t i, const Rgba& fallback) const {
  Rgba c;
  return i < args.size() && ParseColor(args[i], c) ? c : fallback;
}

double Command::Num(size_t i, double fallback) const {
  if (i >= args.size()) return fallback;
  try {
    size_t used = 0;
    // Requiring stod to consume the whole word rejects words like "12px". Exceptions for
    // non-numbers or out-of-range values also give the fallback.
    const double v = std::stod(args[i], &used);
    return used == args[i].size() ? v : fallback;
  } catch (...) {
    return fallback;
  }
}

std::string Command::Word(size_t i, const std::string& fallback) const { return i < args.size() ? args[i] : fallback; }

namespace {

class FontFile {
 public:
  explicit FontFile(const char* path) {
    // Either failure leaves font_ null, which main reports as an unreadable font.
    if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, path, 0, &face_) != 0) return;
    font_ = cairo_ft_font_face_create_for_ft_face(face_, 0);
  }
  // Resources are released in reverse order of creation: the cairo face, then the FreeType face,
  // then the library.
  ~FontFile() {
    if (font_) cairo_font_face_destroy(font_);
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  cairo_font_face_t* font() const { return font_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  cairo_font_face_t* font_ = nullptr;
};

// Words, with "..." taken whole (no escapes); '#' outside quotes ends the line.
bool SplitWords(const std::string& line, std::vector<std::string>& words) {
  for (size_t i = 0; i < line.size();) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      const size_t end = line.find('"', i + 1);
      // An unmatched opening quote fails the whole line.
      if (end == std::string::npos) return false;
      words.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      // An unquoted word runs to the next blank, so a '#' or '"' inside it stays part of the word.
      const size_t end = line.find_first_of(" \t\r", i);
      words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? line.size() : end;
    }
  }
  return true;
}

bool ParseCommand(const std::vector<std::string>& words, Command& command) {
  // Needs a painter name plus x, y, w and h. For example, "wall 80 0 80 80" is an 80 by 80
  // rectangle at (80, 0) with no arguments. Unlike Command::Num, stod here accepts a numeric
  // prefix such as "80px".
  if (words.size() < 5) return false;
  command.painter = words[0];
  try {
    command.x = std::stod(words[1]);
    command.y = std::stod(words[2]);
    command.w = std::stod(words[3]);
    command.h = std::stod(words[4]);
  } catch (...) {
    return false;
  }
  command.args.assign(words.begin() + 5, words.end());
  // A zero or negative width or height rejects the line.
  return command.w > 0 && command.h > 0;
}

// State shared across one description: painters and font come from main, dataDir prefixes every
// output path, and drawn collects each image path started so main can check the sheets against it.
struct Drawing {
  const PainterTable& painters;
  cairo_font_face_t* font;
  std::string dataDir;
  std::set<std::string> drawn;
};

bool DrawDescription(const std::string& text, Drawing& drawing) {
  std::istringstream lines(text);
  std::string line, path;
  std::unique_ptr<Canvas> canvas;
  // Saves the current picture, if any; before the first image line it succeeds without writing.
  auto flush = [&] {
    if (!canvas || canvas->SavePng(drawing.dataDir + "/" + path)) return true;
    std::cerr << "cannot write " << path << "\n";
    return false;
  };
  for (int number = 1; std::getline(lines, line); ++number) {
    std::vector<std::string> words;
    const std::string where = "images description line " + std::to_string(number) + ": ";
    if (!SplitWords(line, words)) {
      std::cerr << where << "unclosed quote\n";
      return false;
    }
    if (words.empty()) continue;
    // Each "image" line saves the previous picture before starting a fresh canvas, so a picture is
    // written when the next one begins or at end of input.
    if (words[0] == "image") {
      if (!flush()) return false;
      int w = 0, h = 0;
      // atoi gives 0 for non-numbers, so these fail the positive-size check too.
      if (words.size() != 4 || (w = std::atoi(words[2].c_str())) <= 0 || (h = std::atoi(words[3].c_str())) <= 0) {
        std::cerr << where << "image needs a path, a width and a height\n";
        return false;
      }
      path = words[1];
      drawing.drawn.insert(path);
      canvas = std::make_unique<Canvas>(w, h, drawing.font);
      continue;
    }
    Command command;
    const auto painter = drawing.painters.find(words[0]);
    // Drawing before any image, an unknown painter or a bad rectangle stops the run, naming the
    // line.
    if (!canvas || painter == drawing.painters.end() || !ParseCommand(words, command)) {
      std::cerr << where << (!canvas ? "drawing before any image" : "unknown painter or bad rectangle") << ": "
                << line << "\n";
      return false;
    }
    // A painter draws only inside its rectangle: a stroke or shadow past it would land in a neighbouring cell.
    cairo_save(canvas->cr());
    cairo_rectangle(canvas->cr(), command.x, command.y, command.w, command.h);
    cairo_clip(canvas->cr());
    painter->second(*canvas, command);
    cairo_restore(canvas->cr());
    // cairo errors stay on the context, so checking after each command names the first line that
    // put it into an error state.
    if (cairo_status(canvas->cr()) != CAIRO_STATUS_SUCCESS) {
      std::cerr << where << "cairo: " << cairo_status_to_string(cairo_status(canvas->cr())) << "\n";
      return false;
    }
  }
  // The last picture has no following image line, so it is saved here.
  return flush();
}

std::string ReadText(const char* path) {
  // An unreadable file yields empty text rather than an error.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace
}  // namespace imagegen

int main(int argc, char** argv) {
  using namespace imagegen;
  // Exit status 2 marks a usage error; 1 marks bad input, an unreadable font, a failed write or an
  // undrawn sheet.
  if (argc != 5) {
    std::cerr << "usage: imagegen <images.txt> <dot.txt> <font.ttf> <data dir>\n";
    return 2;
  }
  // In this function the dot description is used only for the sheet paths that must be drawn.
  std::array<dotgen::Table, dotgen::kTableCount> tables;
  std::string error;
  if (!dotgen::ReadDescription(ReadText(argv[2]), tables, error)) {
    std::cerr << argv[2] << ": " << error << "\n";
    return 1;
  }
  FontFile font(argv[3]);
  if (!font.font()) {
    std::cerr << argv[3] << ": cannot be read as a font\n";
    return 1;
  }
  PainterTable painters;
  AddShapePainters(painters);
  AddInterfacePainters(painters);
  AddBoardPainters(painters);
  AddPiecePainters(painters);
  AddFigurePainters(painters);
  AddScenePainters(painters);
  AddEffectPainters(painters);
  // Every image path in the description is relative to the data directory argv[4].
  Drawing drawing{painters, font.font(), argv[4], {}};
  if (!DrawDescription(ReadText(argv[1]), drawing)) return 1;
  // A sheet left undrawn would load as a missing file in the game.
  for (const dotgen::Table& table : tables)
    for (const dotgen::Sheet& sheet : table.sheets)
      if (!drawing.drawn.count(sheet.path)) {
        // The first undrawn sheet ends the run.
        std::cerr << argv[1] << ": the sheet " << sheet.path << " of " << argv[2] << " is not drawn\n";
        return 1;
      }
  return 0;
}

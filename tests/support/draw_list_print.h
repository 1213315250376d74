// The talk draw list as text, one line an entry in drawing order and a last line of hidden priorities, so a
// failing screen test prints the screen: "priority kind x,y wxh [src x,y] colour [deleted]".
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/draw_objects.h"

namespace testsupport {

inline const char* DrawObjectKind(const IDrawObject& object) {
  if (dynamic_cast<const SentStringDrawObject*>(&object)) return "message";
  if (dynamic_cast<const StringDrawObject*>(&object)) return "string";
  if (dynamic_cast<const ImageDrawObject*>(&object)) return "image";
  if (dynamic_cast<const MultiDrawObject*>(&object)) return "group";
  if (dynamic_cast<const NullDrawObject*>(&object)) return "null";
  return "object";
}

inline std::string DrawEntryLine(int32_t priority, const IDrawObject& object) {
  auto& base = const_cast<IDrawObject&>(object).GetRect();
  char line[160];
  int n = std::snprintf(line, sizeof line, "%d %s %g,%g %gx%g", priority, DrawObjectKind(object), base.p.x, base.p.y,
                        base.Sx, base.Sy);
  if (auto* image = dynamic_cast<const ImageDrawObject*>(&object)) {
    const CADVRect& src = const_cast<ImageDrawObject*>(image)->SetSrcRect();
    n += std::snprintf(line + n, sizeof line - size_t(n), " src %g,%g", src.p.x, src.p.y);
  }
  std::snprintf(line + n, sizeof line - size_t(n), " %08X%s", unsigned(object.GetColor()),
                object.IsDeleted() ? " deleted" : "");
  return line;
}

// The entries' lines only (no hidden line), for comparing with an expected screen.
inline std::vector<std::string> DrawListLines(const ADVDrawList& list) {
  std::vector<std::string> lines;
  list.ForEachEntry([&](int32_t priority, const IDrawObject& object) { lines.push_back(DrawEntryLine(priority, object)); });
  return lines;
}

}  // namespace testsupport

inline void PrintTo(const ADVDrawList& list, std::ostream* out) {
  *out << "talk draw list:\n";
  for (const std::string& line : testsupport::DrawListLines(list)) *out << "  " << line << "\n";
  *out << "  hidden:";
  for (int32_t priority : list.HiddenPriorities()) *out << " " << priority;
  *out << "\n";
}

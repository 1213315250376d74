// StringDrawObject: laid-out text shown at once (name plates, backlog lines). It steps with the base
// Step, so its characters are evaluated at the string's own frame counter.
#pragma once

#include <memory>
#include <vector>

#include "advtalk/draw/CompositeDrawObject.h"

class ADVDrawList;
class IMessageStructure;
struct stMessageWindowSetting;

class StringDrawObject : public CompositeDrawObject {
 public:
  using CompositeDrawObject::CompositeDrawObject;

  // Lays the parsed markup out into children inside the wrap rectangle (none: no wrapping) and writes the
  // laid-out size to `out`.
  void Build(const std::vector<std::shared_ptr<IMessageStructure>>& nodes, ADVDrawList& drawList,
             const stMessageWindowSetting& setting, const CADVRect* wrap, CADVRect& out);
};

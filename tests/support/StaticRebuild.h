#pragma once

#include <array>
#include <vector>

#include "platform/system/MekStatus.h"

class MekBody;
class MekTessellateParam;

// Every face's triangles as the static tessellated body hands them out, corner positions in facet order.
using StaticRebuilt = std::vector<std::vector<std::array<double, 3>>>;

// Rebuilds every face of the body through the static tessellated body in working mode 3, which reads the cells'
// caches and meshes only a cell without one. The first failure of the builder or of a face's surface is answered, with
// the faces before it kept.
MekStatus RebuildThroughStaticBody(MekBody& body, const MekTessellateParam& parameter, StaticRebuilt& rebuilt);

#pragma once

#include <cstdint>

class MekPolyDualMeshBuilderHelper;

// What MekTessFace::RegularizeTrianglesBasedOnSAG is to do.
struct RemeshingParam {
  // With any other mode, everything is measured and nothing is broken.
  enum Mode : std::uint32_t { kBreakBeyondSag = 0, kBreakAlways = 1 };

  std::uint32_t _Mode = kBreakBeyondSag;
  std::uint32_t _Depth = 0;  // The number of passes.
  bool _SkipIsoBars = false;
  bool _SkipBoundaryBars = false;
};

// The settings of the sag-driven remeshing. They are process-wide and unlocked, and the caller owns both objects.
struct SAGRemeshing {
  // Must be set.
  static inline RemeshingParam* _param = nullptr;
  // When set, it receives the triangles and their distances, and the mesh is left as it is.
  static inline MekPolyDualMeshBuilderHelper* _helper = nullptr;
};

#pragma once

#include <array>

#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekIPolySurface.h"

// Write the layers of a curve or a surface into flat arrays, vertex after vertex: a curve's from its first vertex to
// its last, a surface's in the order of a vertex iterator, which each call walks from its beginning. Each answers S_OK,
// or stops at the first vertex that the layer cannot give and answers its failure; a curve without the layer answers
// that query's result without writing.

// x, y, z of each curve vertex.
class MekPolyCurveVertexPositionLayerSerializer {
 public:
  static MekStatus Serialize(const MekIPolyCurve& curve, double* buffer);
  static MekStatus Serialize(const MekIPolyCurve& curve, float* buffer);
};

// One W of each curve vertex.
class MekPolyCurveVertexWLayerSerializer {
 public:
  static MekStatus Serialize(const MekIPolyCurve& curve, double* buffer);
  static MekStatus Serialize(const MekIPolyCurve& curve, float* buffer);
};

// x, y, z of each surface vertex.
class MekPolySurfaceVertexPositionLayerSerializer {
 public:
  static MekStatus Serialize(const MekIPolySurfaceVertexPositionConstLayer& layer,
                             MekIPolySurfaceVertexIterator& iterator, double* buffer);
  static MekStatus Serialize(const MekIPolySurfaceVertexPositionConstLayer& layer,
                             MekIPolySurfaceVertexIterator& iterator, float* buffer);
};

// x, y, z of each surface vertex's normal.
class MekPolySurfaceVertexNormalLayerSerializer {
 public:
  static MekStatus Serialize(const MekIPolySurfaceVertexNormalConstLayer& layer,
                             MekIPolySurfaceVertexIterator& iterator, double* buffer);
  static MekStatus Serialize(const MekIPolySurfaceVertexNormalConstLayer& layer,
                             MekIPolySurfaceVertexIterator& iterator, float* buffer);
};

// u, v of each surface vertex.
class MekPolySurfaceVertexUVLayerSerializer {
 public:
  static MekStatus Serialize(const MekIPolySurfaceVertexUVLayer& layer, MekIPolySurfaceVertexIterator& iterator,
                             double* buffer);
  static MekStatus Serialize(const MekIPolySurfaceVertexUVLayer& layer, MekIPolySurfaceVertexIterator& iterator,
                             float* buffer);
};

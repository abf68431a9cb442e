#pragma once

#include <vector>

class MekEdge;

// The points of a face's mesh along one of its edges: n point numbers of the face's mesh, optionally the W of each on
// the edge's curve, optionally the edge's compact parameter subdivision, and a sense. A line read from a stream knows
// its edge by tag, and by pointer when the stream's container holds the edge.
struct MekTessVertexIndexCache {
  struct Point {
    int _Index;          // in the face's mesh
    double _W;           // on the edge's curve; meaningless when the line has no parameters
    short _Quality = 0;  // 0 when the point has no usable parameter, else the kind of parameter it has
  };

  const MekEdge* _Edge;
  bool _SameSense;  // whether the points come in the edge's own direction
  std::vector<Point> _Points;
  int _EdgeTag = 0;                           // the edge's tag; 0 means that of _Edge
  std::vector<unsigned char> _Subdivision{};  // the compact parameter subdivision of the edge, or nothing
  bool _WithParams = true;                    // whether the points' W were given

  int GetEdgeTag() const;
  int GetNbPoints() const { return static_cast<int>(_Points.size()); }
  bool HasParams() const { return _WithParams; }
  bool HasSubdivision() const { return !_Subdivision.empty(); }

  // Room for the edge's compact subdivision, replacing any; null for a negative size.
  unsigned char* NewVertexSubdivisionCache(int size);

  // The point numbers, then the W, in the order stored; each writes GetNbPoints() values.
  void CopyIndices(unsigned* numbers) const;
  void CopyParams(double* params) const;
};

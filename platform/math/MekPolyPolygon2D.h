#pragma once

#include <vector>

// The regions into which a set of bars divides the plane. Vertices are named by the indexes that the builder gave out.
class MekPolyPolygon2D {
 public:
  // The vertices along one boundary of a face, which lies on their left. A vertex may come more than once.
  using Loop = std::vector<int>;

  struct Face {
    std::vector<Loop> loops;
    bool isHole = true;
  };

  int GetNbFaces() const { return static_cast<int>(_Faces.size()); }
  const std::vector<Loop>& GetLoops(int face) const { return _Faces[face].loops; }
  // A hole is a bounded face that the winding rule left empty; the outer hole is the unbounded one.
  bool IsHoleFace(int face) const { return face != kOuterHole && _Faces[face].isHole; }
  bool IsOuterHoleFace(int face) const { return face == kOuterHole; }

 private:
  friend class MekPolyPolygonWNBuilder2D;
  static constexpr int kOuterHole = 0;

  std::vector<Face> _Faces;
};

#pragma once

#include <utility>
#include <vector>

#include "platform/math/MekMathPoint2D.h"
#include "platform/math/MekPolyPolygon2D.h"

// Builds a polygon from closed chains of oriented bars, and fills the faces whose winding number a rule accepts.
class MekPolyPolygonWNBuilder2D {
 public:
  class WindingRule {
   public:
    virtual ~WindingRule() = default;
    virtual bool IsInside(int windingNumber) const = 0;
  };

  explicit MekPolyPolygonWNBuilder2D(MekPolyPolygon2D& polygon) : _Polygon(polygon) {}

  // Vertices are counted from 0. Of several at one place, the first stands for all.
  int AddVertex(const MekMathPoint2D& position);
  void AddBar(int from, int to) { _Bars.emplace_back(from, to); }

  // Bars may touch and overlap. The builder makes no vertices of its own, so when two bars cross between vertices it
  // leaves the polygon without faces and answers false.
  bool Run(const WindingRule& rule);

 private:
  MekPolyPolygon2D& _Polygon;
  std::vector<MekMathPoint2D> _Vertices;
  std::vector<std::pair<int, int>> _Bars;
};

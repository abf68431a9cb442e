/*
 * Serves a fixed list of points as a curve that callers walk by vertex number, from the first
 * through each next one until 0.
 */
#pragma once

#include <utility>
#include <vector>

#include "platform/polyhedral/MekIPolyCurve.h"

// A polyline that holds its own points, indexed from 1.
class MekPolyPolyline final : public MekIPolyCurve {
 public:
  explicit MekPolyPolyline(std::vector<MekMathPoint> points) : _Points(std::move(points)) {}

  int GetNbVertices() const override { return static_cast<int>(_Points.size()); }
  int GetFirstVertex() const override { return _Points.empty() ? 0 : 1; }
  int GetLastVertex() const override { return GetNbVertices(); }
  // With 3 points the walk goes 1, 2, 3, 0; a number outside the line also gives 0.
  int GetNextVertex(int vertex) const override { return vertex >= 1 && vertex < GetNbVertices() ? vertex + 1 : 0; }
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override {
    if (vertex < 1 || vertex > GetNbVertices()) return E_FAIL;
    position = _Points[vertex - 1];
    return S_OK;
  }

 private:
  std::vector<MekMathPoint> _Points;
};

#pragma once

#include <span>
#include <vector>

#include "platform/geometry/MekGeometry.h"

class MekCell;

// A cell as a domain holds it. The orientation is +1 or -1: an edge's sense in its loop, a face's in its shell.
struct MekOrientedCell {
  MekCell* _Cell;
  short _Orientation;
};

// Connected cells of one dimension: a part of a body, or of the boundary of a cell.
class MekDomain : public MekKindOf<MekGeometry, MekDomainType> {
 public:
  MekDomain(int dimension, std::vector<MekOrientedCell> cells);

  int GetDimension() const { return _Dimension; }
  int GetNbCells() const { return static_cast<int>(_Cells.size()); }
  std::span<const MekOrientedCell> GetCells() const { return _Cells; }

  const char* GetClassName() const override { return "MekDomain"; }

 private:
  int _Dimension;
  std::vector<MekOrientedCell> _Cells;
};

// Edges of a face, head to tail, with the face on their left seen from its orientation times Su x Sv.
class MekLoop final : public MekKindOf<MekDomain, MekLoopType> {
 public:
  explicit MekLoop(std::vector<MekOrientedCell> edges);

  // The use after the given one (the edge with its sense), the first after the last; null cell when the loop has no
  // such use.
  MekOrientedCell GetNextEdge(const MekCell& edge, short sense) const;

  const char* GetClassName() const override { return "MekLoop"; }
};

// A vertex lying in a face.
class MekVertexLoop final : public MekKindOf<MekDomain, MekVertexLoopType> {
 public:
  explicit MekVertexLoop(MekCell& vertex);

  const char* GetClassName() const override { return "MekVertexLoop"; }
};

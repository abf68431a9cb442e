#pragma once

#include <memory>

class MekCell;
class MekVertex;

// The classic working data of a vertex: its position, once someone asks to write it, and the one cell it was last
// recorded as bounding, with a short saying how (1 start, 2 end of a face edge, 0 a wire edge or a face).
class MekVertexWTData {
 public:
  MekVertexWTData() = default;
  MekVertexWTData(const MekVertexWTData&) = delete;
  MekVertexWTData& operator=(const MekVertexWTData&) = delete;
  virtual ~MekVertexWTData() = default;

  void SetVertex(MekVertex* vertex) { _Vertex = vertex; }
  MekVertex* GetVertex() const { return _Vertex; }
  // Three doubles, or null before the first update.
  const double* GetVertexPosition() const { return _Position.get(); }
  // A zeroed position on the first call, to be written; null on every later call.
  double* GetVertexPosition_ForUpdate();
  // Replaces the recorded pair.
  void AddBoundedCells(MekCell* cell, short how) {
    _BoundedCell = cell;
    _BoundedHow = how;
  }
  MekCell* GetBoundedCells(short& how) const {
    how = _BoundedHow;
    return _BoundedCell;
  }

 private:
  MekVertex* _Vertex = nullptr;
  std::unique_ptr<double[]> _Position;
  bool _PositionGiven = false;
  MekCell* _BoundedCell = nullptr;
  short _BoundedHow = 0;
};

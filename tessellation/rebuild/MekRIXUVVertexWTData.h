#pragma once

#include "platform/system/MekMap.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"

class MekCell;
class MekVertex;

// The working data of a vertex: its position, once someone asks to write it, and the cells it bounds.
class MekRIXUVVertexWTData {
 public:
  MekRIXUVVertexWTData() = default;
  MekRIXUVVertexWTData(const MekRIXUVVertexWTData&) = delete;
  MekRIXUVVertexWTData& operator=(const MekRIXUVVertexWTData&) = delete;
  virtual ~MekRIXUVVertexWTData() = default;

  void SetVertex(MekVertex* vertex) { _Vertex = vertex; }
  MekVertex* GetVertex() const { return _Vertex; }
  // Three doubles, or null before the first update.
  const double* GetVertexPosition() const { return _Position.get(); }
  // A zeroed position on the first call, to be written; null on every later call and when memory is refused. A call
  // refused its memory gives nothing out, so that a later one may still make the position.
  double* GetVertexPosition_ForUpdate() {
    if (_Position) return nullptr;
    _Position = MekRIXUVNewArray<double>(3);
    return _Position.get();
  }
  // A null cell is ignored; a cell already bounded keeps its value.
  void AddBoundedCells(MekCell* cell, int value) {
    if (cell) _BoundedCells.Put(cell, value);
  }
  const MekMapOfPtrToInt& GetBoundedCells() const { return _BoundedCells; }

 private:
  MekVertex* _Vertex = nullptr;
  MekRIXUVArray<double> _Position;
  MekMapOfPtrToInt _BoundedCells;
};

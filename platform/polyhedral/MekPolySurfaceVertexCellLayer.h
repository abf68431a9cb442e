#pragma once

#include <unordered_map>
#include <vector>

#include "platform/polyhedral/MekIPolyLayer.h"

class MekIPolyObserver;
class MekPolyCell;
class MekPolyFace;

// Vertices of a face's mesh that two cells of the body claimed, as a vertex-cell layer finds them.
class MekPolyDiagnosis {
 public:
  void AddConflict(int vertex) { _Conflicts.push_back(vertex); }
  const std::vector<int>& GetConflicts() const { return _Conflicts; }

 private:
  std::vector<int> _Conflicts;
};

// The cell of the body on which each vertex of a face's mesh lies, with its number on that cell:
// - a vertex of the face, and the ends of the lines of its edges: the poly vertex, number 0;
// - the inner vertices of an edge's line: the poly edge, and the vertex's place on the line (1 for its first vertex).
//   The lines of an edge in its faces all run along the edge, so both faces give the same number for the same point;
// - any other vertex: the face itself, and the vertex's number on the mesh.
// The layer reads the face's vertices and edges when it is flushed, and keeps that picture until the next flush.
class MekPolySurfaceVertexCellLayer final : public MekIPolyLayer {
 public:
  static constexpr MekPolyClassID kClassID =
      MekPolyClassID::Make(0x3d6e8a41, 0x27b0, 0x4c59, {0x8e, 0x13, 0x5a, 0x90, 0xc2, 0x7f, 0x44, 0x1b});

  // A new layer for the face, with one reference for the caller; null when it cannot be made. A diagnosis, when given,
  // hears of the mesh vertices that two cells claimed at each flush; an observer, when given, is registered with the
  // face's mesh while the layer lives. Neither is counted.
  static MekPolySurfaceVertexCellLayer* New(MekPolyFace& face, MekPolyDiagnosis* diagnosis, MekIPolyObserver* observer);

  MekPolyClassID GetClassID() const override { return kClassID; }
  MekPolyFace& GetFace() const { return *_Face; }

  // S_OK, the cell and the number; S_FALSE with null and 0 for a vertex that is not on the mesh as last flushed.
  MekStatus Get(int vertex, MekPolyCell*& cell, int& number) const;

  // Reads the face's vertices and edges again.
  MekStatus Flush();

 private:
  struct Place {
    MekPolyCell* _Cell;
    int _Number;
  };

  MekPolySurfaceVertexCellLayer(MekPolyFace& face, MekPolyDiagnosis* diagnosis, MekIPolyObserver* observer);
  ~MekPolySurfaceVertexCellLayer() override;
  void Claim(int vertex, MekPolyCell& cell, int number);

  MekPolyFace* _Face;
  MekPolyDiagnosis* _Diagnosis;
  MekIPolyObserver* _Observer;
  std::unordered_map<int, Place> _Places;
};

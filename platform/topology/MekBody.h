#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "platform/geometry/MekGeometry.h"
#include "platform/topology/MekCell.h"

class MekEdge;
class MekFace;
class MekVertex;

// Lone vertices, wires, shells and volumes, held as domains of dimension 0 to 3.
class MekBody final : public MekKindOf<MekGeometry, MekBodyType> {
 public:
  // The cells of the domain must be complete, with their boundaries.
  void AddDomain(MekDomain& domain);

  int GetNbDomains() const { return static_cast<int>(_Domains.size()); }
  std::span<MekDomain* const> GetDomains() const { return _Domains; }

  // The domains of dimension 1; and those of dimension 2, with the ones that bound a volume.
  std::span<MekDomain* const> GetWires() const { return _Wires; }
  std::span<MekDomain* const> GetShells() const { return _Shells; }

  // Every cell of a dimension once, in the order in which the domains lead to it.
  std::span<MekFace* const> GetFaces() const { return _Faces; }
  std::span<MekEdge* const> GetEdges() const { return _Edges; }
  std::span<MekVertex* const> GetVertices() const { return _Vertices; }

  bool Contains(const MekCell& cell) const { return _Orientations.contains(&cell); }

  // The orientation of a cell in the first domain that holds it, or 0 for a cell of another body.
  short GetOrientationOf(const MekCell& cell) const;

  // A Boolean of the modeller's, which the body cache commands read to pass over a body of one domain. Its meaning is
  // the modeller's; no body of this layer has it, so it answers false.
  bool IsExemptFromCacheCommands() const { return false; }

  // Counted like a modeller reference and never freed by the count, since its factory owns the body: a holder's
  // reference says only that it holds one. Each answers the new count, which GetModellerReferenceCount reads.
  int AddRef() const {
    AddModellerReference();
    return GetModellerReferenceCount();
  }
  int Release() const {
    ReleaseModellerReference();
    return GetModellerReferenceCount();
  }

  // MekPolyBodyImplementation when the cells are polyhedral.
  MekImplementationType GetImplementationType() const;

  // From samples of the geometry, and made anew by every call.
  MekMathBox GetBoundingBox() const;

  const char* GetClassName() const override { return "MekBody"; }

 private:
  void AddCellsOf(MekDomain& domain);
  void AddCell(MekCell& cell, short orientation);

  std::vector<MekDomain*> _Domains;
  std::vector<MekDomain*> _Wires;
  std::vector<MekDomain*> _Shells;
  std::vector<MekFace*> _Faces;
  std::vector<MekEdge*> _Edges;
  std::vector<MekVertex*> _Vertices;
  std::unordered_map<const MekCell*, short> _Orientations;
};

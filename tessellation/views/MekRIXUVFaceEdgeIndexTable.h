#pragma once

#include <cstdint>
#include <span>

#include "tessellation/codec/MekRIXUVEdgeBreakerSide.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"

class MekRIXUVFaceMeshBuffers2Impl;

// How the connectivity decoder sees a decoded face view: the point counts of its edge entries, the loops of its
// block or of its boundary's layout, and the point numbers of each edge, which it keeps in the view's compact
// storage. The decoder numbers edge uses by entry index; the operations by edge handle look the entry up from a hint.
class MekRIXUVFaceEdgeIndexTable final : public MekRIXUVEdgeBreakerSide {
 public:
  explicit MekRIXUVFaceEdgeIndexTable(const MekRIXUVFaceMeshBuffers2Impl& view) : _View(view) {}

  unsigned GetNbPointsOfEdge(MekUVEdgeHandle edge, int hint) const;
  // Valid until the next request on the pool's edge-index array; null when the edge is not found.
  const std::uint32_t* GetPointsOfEdge(MekUVEdgeHandle edge, int hint, unsigned& count) const;
  MekStatus SetPointsOfEdge(MekUVEdgeHandle edge, int hint, unsigned count, const std::uint32_t* numbers);

  unsigned GetNbEdges() const override;
  unsigned GetNbPointsOnEdge(unsigned edge) const override;
  const std::uint32_t* GetVertexNumbers(unsigned edge) const override;
  // An explicit record keeps its own numbers: nothing is stored for it.
  MekStatus StoreVertexNumbers(unsigned edge, std::span<const std::uint32_t> numbers) override;
  MekStatus Prepare() override { return S_OK; }
  bool KeepsVisitedVertices() const override { return false; }
  MekStatus SetUpBoundary(ActiveBoundary& /*boundary*/) const override { return S_OK; }
  bool GetW0() const override;
  bool GetW1() const override;
  unsigned GetNbLoopWords() const override;
  int GetLoopWord(unsigned i) const override;
  MekStatus GetEndVertices(unsigned edge, const void*& start, const void*& end) const override;

 private:
  const MekRIXUVFaceMeshBuffers2Impl& _View;
};

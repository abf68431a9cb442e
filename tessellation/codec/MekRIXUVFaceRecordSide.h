#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/MekList.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerSide.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"

class MekRIXUVCompressedFaceMesh;
class MekRIXUVEdgeBreakerData;

// The decoder's view of a face: point counts from the face record, the loops from the block's loop description, or
// from the face boundary's layout when the block has none, and the end vertices of the edges from the topology. It
// keeps the vertex numbers that the boundary gives each edge use, for the decoded face views.
class MekRIXUVFaceRecordSide final : public MekRIXUVEdgeBreakerSide {
 public:
  // The layout, topology and edges may be null when the block holds its loops and W0 is clear.
  MekRIXUVFaceRecordSide(const MekRIXUVCompressedFaceMesh& record, const MekRIXUVEdgeBreakerData& block,
                         const MekRawCollint* boundaryLayout = nullptr, const MekRIXUVAbstractTopo* topology = nullptr,
                         const MekRawCollMekUVEdgeHandle* edges = nullptr);

  unsigned GetNbEdges() const override;
  unsigned GetNbPointsOnEdge(unsigned edge) const override;
  const std::uint32_t* GetVertexNumbers(unsigned edge) const override;
  MekStatus StoreVertexNumbers(unsigned edge, std::span<const std::uint32_t> numbers) override;
  MekStatus Prepare() override;
  bool KeepsVisitedVertices() const override { return false; }
  MekStatus SetUpBoundary(ActiveBoundary& boundary) const override;
  bool GetW0() const override;
  bool GetW1() const override;
  unsigned GetNbLoopWords() const override;
  int GetLoopWord(unsigned i) const override;
  MekStatus GetEndVertices(unsigned edge, const void*& start, const void*& end) const override;

 private:
  const MekRIXUVCompressedFaceMesh& _Record;
  const MekRIXUVEdgeBreakerData& _Block;
  const MekRawCollint* _Layout;
  const MekRIXUVAbstractTopo* _Topology;
  const MekRawCollMekUVEdgeHandle* _Edges;
  std::vector<std::uint32_t> _Numbers;
  std::vector<std::uint32_t> _NumbersAt;
};

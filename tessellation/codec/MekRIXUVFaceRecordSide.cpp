/*
 * Answers questions about a face's edges, loops and end vertices from a record, a block and
 * optional boundary data, all of them borrowed and so required to outlive the object. The only
 * state it changes is the store of vertex numbers: one shared list, plus the offset in it at which
 * each edge's run begins. Prepare sizes and clears that store, so it must run before
 * StoreVertexNumbers, which refuses edges beyond the prepared count.
 */
#include "tessellation/codec/MekRIXUVFaceRecordSide.h"

#include <algorithm>

#include "tessellation/codec/ActiveBoundary.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"

MekRIXUVFaceRecordSide::MekRIXUVFaceRecordSide(const MekRIXUVCompressedFaceMesh& record,
                                               const MekRIXUVEdgeBreakerData& block,
                                               const MekRawCollint* boundaryLayout,
                                               const MekRIXUVAbstractTopo* topology,
                                               const MekRawCollMekUVEdgeHandle* edges)
    : _Record(record), _Block(block), _Layout(boundaryLayout), _Topology(topology), _Edges(edges) {}

unsigned MekRIXUVFaceRecordSide::GetNbEdges() const {
  // The smaller count wins, so that an edge index below it is valid in the record's array as well
  // as in the block.
  return std::min(_Block.GetNbEdges(), _Record._Records.GetCount());
}

unsigned MekRIXUVFaceRecordSide::GetNbPointsOnEdge(unsigned edge) const {
  return edge < GetNbEdges() ? _Record._Records[edge]._NbPoints : 0;
}

const std::uint32_t* MekRIXUVFaceRecordSide::GetVertexNumbers(unsigned edge) const {
  if (edge >= _NumbersAt.size() || _NumbersAt[edge] == ActiveBoundary::kNone) return nullptr;
  // The pointer leads into the shared list, which may move when it grows: do not keep it across a
  // later StoreVertexNumbers or Prepare.
  return _Numbers.data() + _NumbersAt[edge];
}

MekStatus MekRIXUVFaceRecordSide::StoreVertexNumbers(unsigned edge, std::span<const std::uint32_t> numbers) {
  if (edge >= _NumbersAt.size()) return E_FAIL;
  // An offset stays right when the list is reallocated, where a pointer would not. If edge 0
  // stores 3 numbers, the next edge stored begins at 3.
  _NumbersAt[edge] = static_cast<std::uint32_t>(_Numbers.size());
  _Numbers.insert(_Numbers.end(), numbers.begin(), numbers.end());
  return S_OK;
}

MekStatus MekRIXUVFaceRecordSide::Prepare() {
  _Numbers.clear();
  _NumbersAt.assign(GetNbEdges(), ActiveBoundary::kNone);
  return S_OK;
}

MekStatus MekRIXUVFaceRecordSide::SetUpBoundary(ActiveBoundary&) const { return S_OK; }

bool MekRIXUVFaceRecordSide::GetW0() const { return _Block.GetW0() != 0; }

bool MekRIXUVFaceRecordSide::GetW1() const { return _Block.GetW1() != 0; }

unsigned MekRIXUVFaceRecordSide::GetNbLoopWords() const {
  if (_Block.GetNbLoopWords() > 0) return _Block.GetNbLoopWords();
  return _Layout ? static_cast<unsigned>(_Layout->Size()) : 0;
}

int MekRIXUVFaceRecordSide::GetLoopWord(unsigned i) const {
  if (_Block.GetNbLoopWords() > 0) return _Block.GetLoopWord(i);
  // Layout collections count from 1, so word 0 is element 1. Only indices below GetNbLoopWords are
  // allowed: with no layout that count is 0, and the pointer is not tested here.
  return (*_Layout)[static_cast<int>(i) + 1];
}

MekStatus MekRIXUVFaceRecordSide::GetEndVertices(unsigned edge, const void*& start, const void*& end) const {
  if (!_Topology || !_Edges || edge >= static_cast<unsigned>(_Edges->Size())) return E_FAIL;
  // The vertices go through locals so that start and end keep their values on failure.
  MekUVVertexHandle first = nullptr, last = nullptr;
  if (MekFailed(_Topology->GetVertices((*_Edges)[static_cast<int>(edge) + 1], first, last)) || !first || !last)
    return E_FAIL;
  start = first;
  end = last;
  return S_OK;
}

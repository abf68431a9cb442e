// Both walks give the edges of a face loop by loop, in the order the topology gives them. The topology walk trusts
// its loops. The modeller walk checks them: a loop whose edges do not chain head to tail, an edge used twice, or edges
// lying in the face make the layout invalid, and the loops are then rebuilt from the face mesh (LoopRebuilder.cpp).

#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/codec/LoopRebuilder.h"

namespace {

// Lists the edges of a face and, on request, a layout that refers to them by position.
// ComputeFaceBoundary drives TopologyLoopWalk over handles, with working lists from the caller's
// scratch; GetAllEdges drives ModellerWalk over the face's own domains and hands a layout found
// invalid to LoopRebuilder and WriteRebuiltLayout. In both walks an edge is appended first and the
// new list size is then its position. Neither walk empties the edge list, so positions count what
// it already holds: after 4 earlier entries, the first edge is 5.
bool IsKnownLoopOrientation(int orientation) { return orientation == 1 || orientation == 2 || orientation == -1; }

// Positions begin at 1, so the sign can always be told: position 3 used against its direction is
// -3. Orientation 2 keeps the plain position.
int SignedPosition(int position, int orientation) { return orientation == -1 ? -position : position; }

// One loop of the topology walk.
class TopologyLoopWalk {
 public:
  TopologyLoopWalk(MekRIXFaceBoundaryScratch& scratch, const MekRIXUVAbstractTopo& topology, bool unique,
                   MekRawCollMekUVEdgeHandle& edges, MekRawCollint* layout)
      : _Scratch(scratch), _Topology(topology), _Unique(unique), _Edges(edges), _Layout(layout) {}

  void OutputEdges(MekUVLoopHandle loop) {
    _Scratch._Edges.RemoveAll();
    _Scratch._EdgeOrientations.RemoveAll();
    const MekStatus status = _Topology.GetEdgesInLoop(loop, _Scratch._Edges, _Scratch._EdgeOrientations);
    // The count is the one the topology gives, written before repeated edges are skipped: with the
    // unique flag, a loop of 4 that meets one edge twice writes 4 and then 3 positions.
    if (_Layout) _Layout->Append(_Scratch._Edges.Size());
    if (MekFailed(status)) return;
    for (int j = 1; j <= _Scratch._Edges.Size(); ++j) {
      MekUVEdgeHandle edge = _Scratch._Edges[j];
      if (!edge) {
        MekRIXOutput::GetOut() << "warning, NULL cell encountered in Face, not supported\n";
        return;
      }
      // The set is emptied per face and not per loop, so an edge shared by two loops is output
      // with the first of them.
      if (_Unique && !_Scratch._Seen.Insert(edge)) continue;
      _Edges.Append(edge);
      // An edge without an orientation entry counts as used along its direction.
      const int orientation = j <= _Scratch._EdgeOrientations.Size() ? _Scratch._EdgeOrientations[j] : 1;
      if (_Layout) _Layout->Append(SignedPosition(_Edges.Size(), orientation));
    }
  }

  MekStatus ListFullVertices(MekUVLoopHandle loop, std::unique_ptr<MekRawCollMekUVVertexHandle>* fullVertices) {
    // Emptied first, so that vertices of the loop before cannot be listed again if the query adds
    // nothing.
    _Scratch._Vertices.RemoveAll();
    const MekStatus status = _Topology.GetVerticesInLoop(loop, _Scratch._Vertices);
    for (MekUVVertexHandle vertex : _Scratch._Vertices) {
      MekRIXOutput::GetOut()
          << "warning, full vertex encountered in MekRIXFaceBoundaryQuery::ComputeFaceBoundary, may not be supported\n";
      if (!fullVertices) continue;
      if (!*fullVertices) *fullVertices = std::make_unique<MekRawCollMekUVVertexHandle>();
      (*fullVertices)->Append(vertex);
    }
    return status;
  }

 private:
  MekRIXFaceBoundaryScratch& _Scratch;
  const MekRIXUVAbstractTopo& _Topology;
  bool _Unique;
  MekRawCollMekUVEdgeHandle& _Edges;
  MekRawCollint* _Layout;
};

}  // namespace

void MekRIXFaceBoundarySeen::Clear() {
  // Empties the slots but keeps the table's length. The cost therefore follows the largest face
  // met so far, not the present one.
  std::fill(_Table.begin(), _Table.end(), nullptr);
  _Count = 0;
}

bool MekRIXFaceBoundarySeen::Insert(const void* handle) {
  // Keeps the table at most half full, so the probe below always meets an empty slot and ends. An
  // empty table grows to 16 at once; the eighth handle still fits (2 * 8 = 16), the ninth makes it
  // grow to 32.
  if (2 * (_Count + 1) > _Table.size()) Grow();
  const std::size_t mask = _Table.size() - 1;
  // The mask works as a modulus because the size is a power of two. Handles that differ only in
  // their low four bits start at the same slot, and the full comparison in the probe tells them
  // apart.
  std::size_t at =
      static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(handle) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
  for (; _Table[at]; at = (at + 1) & mask)
    if (_Table[at] == handle) return false;
  _Table[at] = handle;
  ++_Count;
  return true;
}

// Doubles the table and inserts the handles again.
void MekRIXFaceBoundarySeen::Grow() {
  // Made at the new size and then swapped, so that old holds the former entries. The count
  // restarts because Insert counts each handle again; the entries fill at most a quarter of the
  // doubled table, so Insert does not call back into Grow.
  std::vector<const void*> old(std::max<std::size_t>(16, 2 * _Table.size()), nullptr);
  old.swap(_Table);
  _Count = 0;
  for (const void* handle : old)
    if (handle) Insert(handle);
}

void MekRIXFaceBoundaryScratch::Clear() {
  _Seen.Clear();
  _Loops.RemoveAll();
  _LoopOrientations.RemoveAll();
  _Edges.RemoveAll();
  _EdgeOrientations.RemoveAll();
  _Vertices.RemoveAll();
}

MekStatus MekRIXFaceBoundaryQuery::ComputeFaceBoundary(MekRIXFaceBoundaryScratch& scratch,
                                                       const MekRIXUVAbstractTopo& topology, MekUVFaceHandle face,
                                                       bool unique, MekRawCollMekUVEdgeHandle& edges,
                                                       MekRawCollint* layout,
                                                       std::unique_ptr<MekRawCollMekUVVertexHandle>* fullVertices) {
  scratch.Clear();
  if (layout) layout->RemoveAll();
  if (fullVertices) fullVertices->reset();
  MekStatus status = topology.GetLoopsOfFace(face, scratch._Loops, scratch._LoopOrientations);
  // Written before the status is looked at, so a layout holds a loop count even when the query
  // fails.
  if (layout) layout->Append(scratch._Loops.Size());
  if (MekFailed(status)) return status;

  TopologyLoopWalk walk(scratch, topology, unique, edges, layout);
  for (int i = 1; i <= scratch._Loops.Size(); ++i) {
    // Unlike an edge, a loop without an orientation entry is not taken as forward: the 0 is no
    // known orientation and ends the walk with E_FAIL.
    const int orientation = i <= scratch._LoopOrientations.Size() ? scratch._LoopOrientations[i] : 0;
    if (!IsKnownLoopOrientation(orientation)) {
      MekRIXOutput::GetOut() << "warning, unknown loop encountered in Face, not supported\n";
      return E_FAIL;
    }
    walk.OutputEdges(scratch._Loops[i]);
    status = walk.ListFullVertices(scratch._Loops[i], fullVertices);
    // Any status but S_OK ends the walk, and the edges and full vertices found up to then stay in
    // the caller's lists. A face without loops answers with the status of the loop query.
    if (status != S_OK) return status;
  }
  return status;
}

MekStatus MekRIXFaceBoundaryQuery::ComputeFaceBoundary(MekRIXFaceBoundaryScratch& scratch,
                                                       const MekRIXUVAbstractTopo& topology, MekUVFaceHandle face,
                                                       MekRawCollMekUVEdgeHandle& edges) {
  return ComputeFaceBoundary(scratch, topology, face, true, edges);
}

namespace {

// The modeller walk of GetAllEdges, over the face's domains.
class ModellerWalk {
 public:
  ModellerWalk(const MekFace& face, bool unique, bool checkChain, MekListPtrMekCell& edges, MekRawCollint* layout,
               unsigned char& notChained, unsigned char& irregular, std::unique_ptr<MekListPtrMekCell>* fullVertices)
      : _Face(face),
        _Unique(unique),
        _CheckChain(checkChain),
        _Edges(edges),
        _Layout(layout),
        _LayoutValid(layout != nullptr),
        _NotChained(notChained),
        _Irregular(irregular),
        _FullVertices(fullVertices) {}

  MekStatus WalkDomains() {
    AppendToLayout(_Face.GetNbDomains());
    for (const auto [domain, location] : _Face.GetBoundaries()) {
      if (!domain) {
        MekRIXOutput::GetOut() << "warning, NULL domain encountered in Face[" << _Face.GetPersistentTag()
                               << "], not supported\n";
        return E_FAIL;
      }
      if (!IsKnownLoopOrientation(location)) {
        MekRIXOutput::GetOut() << "warning, unknown loop[" << domain->GetPersistentTag() << "] encountered in Face["
                               << _Face.GetPersistentTag() << "], not supported\n";
        return E_FAIL;
      }
      // The layout describes loops only. Another kind of domain still has its edges listed, but
      // sends the layout to the rebuild.
      if (!domain->IsATypeOf(MekLoopType)) _LayoutValid = false;
      AppendToLayout(domain->GetNbCells());
      if (const MekStatus status = WalkLoop(*domain, location); MekFailed(status)) return status;
    }
    return S_OK;
  }

  bool IsLayoutValid() const { return _LayoutValid; }

 private:
  MekStatus WalkLoop(const MekDomain& loop, int location) {
    // The first start and end belong to one loop, whereas the sets of seen edges and end vertices
    // run on through the whole face.
    _FirstStart = _FirstEnd = nullptr;
    MekStatus status = S_OK;
    const int nbCells = loop.GetNbCells();
    for (int j = 0; j < nbCells; ++j) {
      const auto [cell, orientation] = loop.GetCells()[j];
      if (!cell) {
        MekRIXOutput::GetOut() << "warning, NULL cell encountered in Face[" << _Face.GetPersistentTag()
                               << "], not supported\n";
        status = E_FAIL;
      } else if (cell->IsATypeOf(MekVertexType)) {
        ListFullVertex(*cell);
      } else if (const MekEdge* edge = MekCast<MekEdge>(cell)) {
        // After a bad cell the loop is still walked to its end for the sake of warnings and full
        // vertices, but no further edge is output.
        if (MekFailed(status)) continue;
        WalkEdge(*edge, orientation, location, j == nbCells - 1);
      } else {
        MekRIXOutput::GetOut() << "warning, unknown cell[" << cell->GetPersistentTag()
                               << "] encountered in MekRIXFaceBoundaryQuery::GetAllEdges, may not be supported\n";
        status = E_FAIL;
      }
    }
    return status;
  }

  void WalkEdge(const MekEdge& edge, int orientation, int location, bool lastCell) {
    // A second use is left out of the edge list and of the chain check, and one such edge is
    // enough to make the whole layout invalid.
    if (_Unique && !_Seen.insert(&edge).second) {
      _Irregular = 1;
      _LayoutValid = false;
      return;
    }
    if (location == MekLocationInside) {
      _Irregular = 1;
      _LayoutValid = false;
    } else if (_CheckChain && !_NotChained) {
      CheckChain(edge, orientation, lastCell);
    }
    _Edges.Append(const_cast<MekEdge*>(&edge));
    AppendToLayout(SignedPosition(_Edges.Size(), orientation));
  }

  // Kept as the format has it: each later start is compared with the first edge's end, so only loops of two edges
  // pass; a loop of one closed edge compares its end with a first start not yet known.
  void CheckChain(const MekEdge& edge, int orientation, bool lastCell) {
    const MekVertex* start = orientation == -1 ? edge.GetEndVertex() : edge.GetStartVertex();
    const MekVertex* end = orientation == -1 ? edge.GetStartVertex() : edge.GetEndVertex();
    const bool repeated = !_Ends.insert(end).second;
    // For edges A to B, B to C and C to A, the third starts at C while the first ended at B, so
    // the byte is set. If a rebuild follows, it clears the byte again and, with no vertex ending
    // two edges, takes the loop as it stands.
    if (repeated || (_FirstEnd && _FirstEnd != start) || (lastCell && end != _FirstStart)) {
      _NotChained = 1;
      _LayoutValid = false;
    }
    if (!_FirstStart) _FirstStart = start;
    if (!_FirstEnd) _FirstEnd = end;
  }

  void ListFullVertex(MekCell& vertex) {
    MekRIXOutput::GetOut() << "warning, full vertex[" << vertex.GetPersistentTag()
                           << "] encountered in MekRIXFaceBoundaryQuery::GetAllEdges, may not be supported\n";
    if (!_FullVertices) return;
    if (!*_FullVertices) *_FullVertices = std::make_unique<MekListPtrMekCell>();
    (*_FullVertices)->Append(&vertex);
  }

  void AppendToLayout(int value) {
    if (_LayoutValid) _Layout->Append(value);
  }

  const MekFace& _Face;
  bool _Unique;
  bool _CheckChain;
  MekListPtrMekCell& _Edges;
  MekRawCollint* _Layout;
  // False from the start when no layout is wanted, and never set back to true. AppendToLayout
  // relies on this: it touches the pointer only while the flag holds, and leaves a partly written
  // layout alone once it drops.
  bool _LayoutValid;
  unsigned char& _NotChained;
  unsigned char& _Irregular;
  std::unique_ptr<MekListPtrMekCell>* _FullVertices;
  std::set<const MekEdge*> _Seen;
  std::set<const MekVertex*> _Ends;
  const MekVertex* _FirstStart = nullptr;
  const MekVertex* _FirstEnd = nullptr;
};

// Rewrites the layout from the rebuilt loops, by the edges' positions in the output list.
MekStatus WriteRebuiltLayout(const std::vector<RebuiltLoop>& loops, const MekListPtrMekCell& edges,
                             MekRawCollint& layout, unsigned char& irregular) {
  // Drops what the walk wrote before the layout became invalid.
  layout.RemoveAll();
  layout.Append(static_cast<int>(loops.size()));
  int nbRebuiltEdges = 0;
  for (const RebuiltLoop& loop : loops) {
    layout.Append(static_cast<int>(loop.size()));
    for (const auto& [edge, orientation] : loop) {
      const int position = edges.Locate(const_cast<MekEdge*>(edge));
      // Locate counts from 1 here, and 0 means that the rebuilt loop has an edge the walk did not
      // output.
      if (position == 0) return E_FAIL;
      layout.Append(SignedPosition(position, orientation));
    }
    nbRebuiltEdges += static_cast<int>(loop.size());
  }
  // Take a tube with closed edges c1 and c2 and a seam s, output as c1, s, c2. The rebuilt loops
  // are c1 alone and c2 alone; with c2 reversed the layout is 2, 1, 1, 1, -3. Two edges in loops
  // against three in the list set the irregular byte.
  if (nbRebuiltEdges < edges.Size()) irregular = 1;
  return S_OK;
}

}  // namespace

MekStatus MekRIXFaceBoundaryQuery::GetAllEdges(const MekFace& face, const MekRIXUVFaceMeshRichItf* mesh, bool unique,
                                               bool checkChain, MekListPtrMekCell& edges, MekRawCollint* layout,
                                               unsigned char& notChained, unsigned char& irregular,
                                               unsigned char& rebuilt,
                                               std::unique_ptr<MekListPtrMekCell>* fullVertices) {
  notChained = irregular = 0;
  if (layout) layout->RemoveAll();
  if (fullVertices) fullVertices->reset();
  ModellerWalk walk(face, unique, checkChain, edges, layout, notChained, irregular, fullVertices);
  MekStatus status = walk.WalkDomains();
  // Also 1 when no layout was asked for, as validity then starts out false.
  rebuilt = walk.IsLayoutValid() ? 0 : 1;
  if (MekFailed(status) || !layout || walk.IsLayoutValid()) return status;
  // The edge list is already filled at this point and stays so; only the layout is missing.
  if (!mesh) return E_FAIL;
  std::vector<RebuiltLoop> loops;
  // The rebuilder writes to the same not-chained byte, so its finding replaces the walk's. The
  // irregular byte keeps what the walk set, and the rewriting of the layout can only raise it.
  status = LoopRebuilder(face, *mesh, notChained).Rebuild(loops);
  if (MekFailed(status)) return status;
  return WriteRebuiltLayout(loops, edges, *layout, irregular);
}

MekStatus MekRIXFaceBoundaryQuery::GetAllEdges(const MekFace& face, MekListPtrMekCell& edges,
                                               std::unique_ptr<MekListPtrMekCell>* fullVertices) {
  // With no layout, GetAllEdges returns straight after the walk, so the null mesh is never
  // reached. The three bytes are dropped.
  unsigned char notChained = 0, irregular = 0, rebuilt = 0;
  return GetAllEdges(face, nullptr, true, false, edges, nullptr, notChained, irregular, rebuilt, fullVertices);
}

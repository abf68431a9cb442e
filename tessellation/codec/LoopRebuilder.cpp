// The first pass keeps each simple loop of the face as it is, and gathers the edges of the others, leaving seams out:
// a seam lies inside the face mesh, not on its boundary. If any vertex ends two edges of the face, no loop is kept,
// and the second pass grows every loop again from the gathered edges. At a vertex where two edges meet, the next edge
// is the other one. Where more meet, the face mesh decides: turning round the vertex through the triangles, from the
// side of the edge that arrives, the first edge met is the one that leaves after it.
//
//        partner
//          ^
//          |  X     turn from P -> J through the triangles at J
//          | /      until the next vertex (X) begins another edge
//   P ---> J

#include "tessellation/codec/LoopRebuilder.h"

#include <algorithm>

#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"

// Turns the boundary edges of a face into closed loops, and tells through the caller's byte
// whether a vertex ends two edges. Rebuild runs TakeSimpleLoops first, which also fills the edge
// list and the orientations that the later steps read; GrowLoops runs only when that pass leaves
// no loop. NextEdge then leads from edge to edge, and turns to ComputeFan and FindPartner at a
// vertex whose record does not hold exactly two entries. Records, fans and mesh groups are filled
// once and never reset, so an object serves a single Rebuild.
LoopRebuilder::LoopRebuilder(const MekFace& face, const MekRIXUVFaceMeshRichItf& mesh, unsigned char& notChained)
    : _Face(face), _Mesh(mesh), _NotChained(notChained) {}

MekStatus LoopRebuilder::Rebuild(std::vector<RebuiltLoop>& loops) {
  loops.clear();
  _NotChained = 0;
  if (const MekStatus status = TakeSimpleLoops(loops); MekFailed(status)) return status;
  if (!loops.empty()) return S_OK;
  return GrowLoops(loops);
}

int LoopRebuilder::Orientation(const MekEdge& edge) const {
  const auto found = _Orientations.find(&edge);
  return found == _Orientations.end() ? 1 : found->second;
}

const MekVertex* LoopRebuilder::StartInLoop(const MekEdge& edge) const {
  return Orientation(edge) == -1 ? edge.GetEndVertex() : edge.GetStartVertex();
}

const MekVertex* LoopRebuilder::EndInLoop(const MekEdge& edge) const {
  return Orientation(edge) == -1 ? edge.GetStartVertex() : edge.GetEndVertex();
}

MekStatus LoopRebuilder::TakeSimpleLoops(std::vector<RebuiltLoop>& loops) {
  // One set for the whole face, so a vertex that ends an edge in one loop and an edge in another
  // counts as repeated too.
  std::set<const MekVertex*> ends;
  bool anyRepeated = false;
  for (const auto [domain, location] : _Face.GetBoundaries()) {
    if (!domain || !domain->IsATypeOf(MekLoopType) || (location != 1 && location != -1)) continue;
    RebuiltLoop loop;
    std::set<const MekEdge*> loopEdges, seams;
    bool repeated = false;
    for (const auto [cell, orientation] : domain->GetCells()) {
      const MekEdge* edge = MekCast<MekEdge>(cell);
      if (!edge || orientation == 2) return E_FAIL;
      _Orientations[edge] = orientation;
      if (!ends.insert(orientation == -1 ? edge->GetStartVertex() : edge->GetEndVertex()).second) {
        _NotChained = 1;
        repeated = anyRepeated = true;
      }
      if (!loopEdges.insert(edge).second) seams.insert(edge);
      loop.emplace_back(edge, orientation);
    }
    if (!repeated && seams.empty()) loops.push_back(loop);
    // Edges of a loop just kept are gathered as well: a repeat found in a later loop empties the
    // result, and GrowLoops then has to find them here.
    for (const auto& [edge, orientation] : loop)
      if (!seams.contains(edge) && std::ranges::find(_EdgeList, edge) == _EdgeList.end()) _EdgeList.push_back(edge);
  }
  if (anyRepeated) loops.clear();
  return S_OK;
}

MekStatus LoopRebuilder::GrowLoops(std::vector<RebuiltLoop>& loops) {
  for (const MekEdge* edge : _EdgeList) {
    if (!edge->GetStartVertex() || !edge->GetEndVertex()) return E_FAIL;
    for (const MekVertex* vertex : {edge->GetStartVertex(), edge->GetEndVertex()}) {
      // A new vertex gets the index its record is about to take. A closed edge is entered twice in
      // the record of its one vertex.
      const auto [found, added] = _RecordOfVertex.emplace(vertex, static_cast<int>(_Records.size()));
      if (added) _Records.emplace_back(vertex, VertexRecord{});
      _Records[found->second].second._Edges.push_back(edge);
    }
  }
  std::set<const MekEdge*> used;
  for (const MekEdge* first : _EdgeList) {
    if (used.contains(first)) continue;
    RebuiltLoop loop;
    const MekEdge* current = first;
    // The walk stops at the first edge already used, which has to be the one it began with.
    // Running into the middle of this loop, or into an earlier one, means the edges do not close.
    while (!used.contains(current)) {
      loop.emplace_back(current, Orientation(*current));
      used.insert(current);
      const MekEdge* next = nullptr;
      if (const MekStatus status = NextEdge(*current, next); MekFailed(status)) return status;
      current = next;
    }
    if (current != first) return E_FAIL;
    loops.push_back(std::move(loop));
  }
  return S_OK;
}

MekStatus LoopRebuilder::NextEdge(const MekEdge& current, const MekEdge*& next) {
  const MekVertex* junction = EndInLoop(current);
  VertexRecord& record = _Records[_RecordOfVertex.at(junction)].second;
  // For a lone closed edge both entries are the edge itself, so it follows itself and makes a loop
  // of one.
  if (record._Edges.size() == 2) {
    if (record._Edges[0] != &current && record._Edges[1] != &current) return E_FAIL;
    next = record._Edges[0] == &current ? record._Edges[1] : record._Edges[0];
  } else {
    // A vertex with a single entry comes here too, and fails in ComputeFan. The status is kept
    // with the fan, so later arrivals get the same answer without a new search.
    if (!record._FanDone) {
      record._FanStatus = ComputeFan(*junction, record);
      record._FanDone = true;
    }
    if (MekFailed(record._FanStatus)) return record._FanStatus;
    const auto position = std::ranges::find(record._Fan, &current);
    if (position == record._Fan.end()) return E_FAIL;
    // The fan holds pairs, the arriving edge and then the leaving one. In a fan a, b, c, d with c
    // as the current edge, index is 2 and the first step gives d.
    const std::size_t index = static_cast<std::size_t>(position - record._Fan.begin());
    next = nullptr;
    for (std::size_t step = 1; step < record._Fan.size() && !next; ++step)
      if (record._Fan[(index + step) % record._Fan.size()] != &current)
        next = record._Fan[(index + step) % record._Fan.size()];
    if (!next) return E_FAIL;
  }
  // The edge found must also leave the junction in its own orientation: two edges that both arrive
  // here cannot follow each other.
  return StartInLoop(*next) == junction ? S_OK : E_FAIL;
}

MekStatus LoopRebuilder::ComputeFan(const MekVertex& vertex, VertexRecord& record) {
  if (record._Edges.size() < 2) return E_FAIL;
  for (const MekEdge* edge : record._Edges) {
    if (EndInLoop(*edge) != &vertex || std::ranges::find(record._Fan, edge) != record._Fan.end()) continue;
    const MekEdge* partner = nullptr;
    if (const MekStatus status = FindPartner(vertex, record, *edge, partner); MekFailed(status)) return status;
    record._Fan.push_back(edge);
    record._Fan.push_back(partner);
  }
  return S_OK;
}

void LoopRebuilder::GroupMeshVertices() {
  _GroupsDone = true;
  MekRawCollMekULONG32 line;
  for (const MekEdge* edge : _EdgeList) {
    line.RemoveAll();
    if (MekFailed(_Mesh.GetPointsOnEdge(const_cast<MekEdge*>(edge), line))) continue;
    const int n = line.Size();
    // Points count from 1. The second point and the last but one are taken besides the ends,
    // because FindPartner recognises the next edge by its point beside the junction. A line of 2
    // points gives 1, 2, 1, 2, and the search below drops the doubles.
    for (const int k : {1, 2, n - 1, n}) {
      if (k < 1 || k > n) continue;
      const auto [found, added] = _GroupOfMeshVertex.emplace(line[k], static_cast<int>(_Groups.size()));
      if (added) _Groups.emplace_back();
      std::vector<const MekEdge*>& group = _Groups[found->second];
      if (std::ranges::find(group, edge) == group.end()) group.push_back(edge);
    }
  }
}

MekStatus LoopRebuilder::FindPartner(const MekVertex& vertex, const VertexRecord& record, const MekEdge& incoming,
                                     const MekEdge*& partner) {
  if (!_GroupsDone) GroupMeshVertices();
  MekRawCollMekULONG32 line;
  if (MekFailed(_Mesh.GetPointsOnEdge(const_cast<MekEdge*>(&incoming), line)) || line.Size() < 2) return E_FAIL;
  const bool endsHere = incoming.GetEndVertex() == &vertex;
  const unsigned previous = endsHere ? line[line.Size() - 1] : line[2];
  const unsigned junction = endsHere ? line[line.Size()] : line[1];

  MekRawCollMekULONG32 triangles;
  if (MekFailed(_Mesh.GetTrianglesOfVertex(junction, triangles))) return E_FAIL;
  unsigned t = 0;
  int junctionCorner = -1;
  // Finds the triangle that runs from previous to the junction in its own orientation. With
  // corners 5, 9, 7, previous 5 and junction 9, k is 1 and corner (1 + 2) % 3 = 0 holds the 5.
  for (const unsigned candidate : triangles) {
    unsigned corner[3];
    if (MekFailed(_Mesh.GetOrientedTriangleCorners(1, candidate, corner[0], corner[1], corner[2]))) return E_FAIL;
    for (int k = 0; k < 3; ++k)
      if (corner[k] == junction && corner[(k + 2) % 3] == previous) {
        t = candidate;
        junctionCorner = k;
      }
    if (junctionCorner >= 0) break;
  }
  if (junctionCorner < 0) return E_FAIL;

  // No more steps than triangles at the junction, so a full turn without a partner ends in E_FAIL.
  for (int step = 0; step < triangles.Size(); ++step) {
    unsigned corner[3];
    if (MekFailed(_Mesh.GetOrientedTriangleCorners(1, t, corner[0], corner[1], corner[2]))) return E_FAIL;
    const unsigned ahead = corner[(junctionCorner + 1) % 3];
    if (const auto group = _GroupOfMeshVertex.find(ahead); group != _GroupOfMeshVertex.end())
      for (const MekEdge* other : _Groups[group->second])
        if (other != &incoming && std::ranges::find(record._Edges, other) != record._Edges.end()) {
          partner = other;
          return S_OK;
        }
    unsigned next = 0;
    unsigned char nextCorner = 0;
    // Crosses the side between the junction and ahead, which lies opposite the third corner. The
    // neighbour runs that side the other way, ahead and then the junction, so the junction comes
    // just before the returned corner: a nextCorner of 0 gives (0 + 2) % 3 = 2.
    if (_Mesh.GetOrientedOppositeCorner(1, t, static_cast<unsigned char>((junctionCorner + 2) % 3), next, nextCorner) !=
        S_OK)
      return E_FAIL;
    t = next;
    junctionCorner = (nextCorner + 2) % 3;
  }
  return E_FAIL;
}

// The classic builder's preparation: records for the cells of a body, and the uses that link each face to its edges.
//
// A face's boundary is walked twice, once to count its edge uses and once to make them, so that its use array is made
// once at the right size. A loop reduced to a vertex (a full vertex) gets no use; it is reported on both walks. With a
// context body, preparing a face also prepares the faces around each of its edges, and the records it completes are
// marked, so that preparing the same neighbourhood again stops at once.

#include <utility>

#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekHZKTopTools.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekVertexWTData.h"
#include "tessellation/rebuild/MekWTData.h"
#include "tessellation/rebuild/MekWTRecordMemory.h"

namespace {

bool IsFullVertex(const MekDomain& loop) {
  return loop.GetNbCells() == 1 && MekCast<MekVertex>(loop.GetCells()[0]._Cell) != nullptr;
}

void ReportFullVertex() {
  MekRIXOutput::GetOut() << "warning, not supported and ignored full vertex in MekTessBuilder::PreProcessFace" << '\n';
}

// The edges of the face's loops in loop order; full vertices are reported and skipped.
template <class Each>
void ForEachEdgeOf(const MekFace& face, Each each) {
  for (const auto [domain, location] : face.GetBoundaries()) {
    if (!domain) continue;
    if (IsFullVertex(*domain)) {
      ReportFullVertex();
      continue;
    }
    for (const auto [cell, orientation] : domain->GetCells())
      if (auto* edge = MekCast<MekEdge>(cell)) each(*edge);
  }
}

// The vertex's record, made when missing, records the cell it bounds.
MekStatus BoundVertex(MekWTData& data, MekVertex* vertex, MekCell* cell, short how) {
  if (!vertex) return S_OK;
  MekVertexWTData* record = data.GetVertexWTData(vertex);
  if (!record) {
    if (const MekStatus added = data.AddVertexWTData(*vertex, record); MekFailed(added) || !record)
      return added == E_OUTOFMEMORY ? added : E_FAIL;
    record->SetVertex(vertex);
  }
  record->AddBoundedCells(cell, how);
  return S_OK;
}

short AsOrientation(short orientation) { return orientation == 1 || orientation == -1 ? orientation : 0; }

}  // namespace

// The orientation h of the face in its shell: from the context body, which holds the face in its shells with h; when
// the face lies in no shell of it, or without context, from the first shell that holds the face at all; 0 when none
// does.
short MekTessBuilder::ShellOrientation(const MekFace& face, const MekBody* context) const {
  const short inContext = context ? AsOrientation(context->GetOrientationOf(face)) : 0;
  return inContext != 0 ? inContext : AsOrientation(MekHZKTopTools::GetShellOrientation(face));
}

MekStatus MekTessBuilder::PreProcessBody(const MekBody& body, MekWTData& data) {
  MekStatus result = S_OK;
  for (const MekDomain* domain : body.GetDomains())
    if (domain)
      if (const MekStatus status = PreProcessDomain(*domain, data); MekFailed(status) && result != E_OUTOFMEMORY)
        result = status;
  return result;
}

MekStatus MekTessBuilder::PreProcessDomain(const MekDomain& domain, MekWTData& data) {
  MekStatus result = S_OK;
  for (const auto [cell, orientation] : domain.GetCells()) {
    MekStatus status = S_OK;
    switch (domain.GetDimension()) {
      case 0:
        if (auto* vertex = MekCast<MekVertex>(cell)) {
          data.AddFreeVertex(*vertex);
          MekVertexWTData* record = data.GetIsolatedVertexWTData(vertex);
          if (!record && MekFailed(data.AddIsolatedVertexWTData(*vertex, record))) status = E_FAIL;
          if (record) record->SetVertex(vertex);
        }
        break;
      case 1:
        if (auto* edge = MekCast<MekEdge>(cell)) status = PreProcessWireEdge(*edge, data);
        break;
      case 2:
        if (auto* face = MekCast<MekFace>(cell)) status = PreProcessFace(*face, data, orientation, nullptr);
        break;
      case 3:
        if (cell)
          for (const auto [inner, location] : cell->GetBoundaries())
            if (const MekStatus laidOut = inner ? PreProcessDomain(*inner, data) : S_OK; MekFailed(laidOut))
              status = laidOut == E_OUTOFMEMORY ? laidOut : E_FAIL;
        break;
      default: break;
    }
    // Memory refused on one cell stays the answer past the failures of the cells after it.
    if (MekFailed(status) && result != E_OUTOFMEMORY) result = status;
  }
  return result;
}

MekStatus MekTessBuilder::PreProcessSingleFace(MekFace& face, MekWTData& data, const MekBody* context) {
  const MekFaceWTData* record = data.GetFaceWTData(&face);
  if (record && record->ContextualCompleted()) return S_OK;
  if (record && record->GetOrientation() != 0)
    return PreProcessFace(face, data, static_cast<short>(record->GetOrientation()), context);
  short orientation = ShellOrientation(face, context);
  if (orientation == 0) orientation = record ? static_cast<short>(record->GetOrientation()) : 0;
  return PreProcessFace(face, data, orientation, context);
}

MekStatus MekTessBuilder::PreProcessFace(MekFace& face, MekWTData& data, short orientation, const MekBody* context) {
  MekFaceWTData* record = data.GetFaceWTData(&face);
  if (record && record->ContextualCompleted()) return S_OK;
  if (!record || !record->IsLaidOut()) {
    if (!record) {
      if (const MekStatus added = data.AddFaceWTData(face, record); MekFailed(added) || !record)
        return added == E_OUTOFMEMORY ? added : E_FAIL;
      record->SetFace(&face);
    }
    // Memory refused while the loops or the use array are made is answered as such; the record stays without its
    // mark, and the next layout makes what it lacks.
    if (const MekStatus loops = record->InitLoopsWTData(&data); MekFailed(loops))
      return loops == E_OUTOFMEMORY ? loops : E_FAIL;
    unsigned uses = 0;
    ForEachEdgeOf(face, [&uses](MekEdge&) { ++uses; });
    if (const MekStatus array = record->InitCurvesWTData(uses); MekFailed(array))
      return array == E_OUTOFMEMORY ? array : E_FAIL;
    record->SetOrientation(orientation);
    record->SetTag(static_cast<unsigned>(face.GetPersistentTag()));
    record->SetOrientationWrtSurf(face.GetOrientation());
  }
  MekStatus result = S_OK;
  // An edge whose use could not be made for want of memory keeps that answer past the edges after it.
  ForEachEdgeOf(face, [&](MekEdge& edge) {
    const MekStatus status = PreProcessFaceEdge(edge, data, *record, context);
    if (result != E_OUTOFMEMORY) result = status;
  });
  if (result == E_OUTOFMEMORY) return result;
  record->SetLaidOut(true);
  if (context) record->SetContextualCompleted(1);
  return result;
}

MekStatus MekTessBuilder::PreProcessFaceEdge(MekEdge& edge, MekWTData& data, MekFaceWTData& face,
                                             const MekBody* context) {
  MekEdgeWTData* record = data.GetEdgeWTData(&edge);
  if (record && record->ContextualCompleted()) return S_OK;
  if (!record)
    if (const MekStatus added = data.AddEdgeWTData(edge, record); MekFailed(added) || !record)
      return added == E_OUTOFMEMORY ? added : E_FAIL;
  record->SetEdge(&edge);
  record->SetTag(static_cast<unsigned>(edge.GetPersistentTag()));
  if (!record->IsLinkedTo(&face)) {
    auto* use = MekWTNewRecord<MekEdgeCurveWTData>(_MemoryManager, _MemoryManager);
    if (!use) return E_OUTOFMEMORY;
    use->SetEdgeWTData(record);
    use->SetFaceWTData(&face);
    if (face.AddCurveWTData(use)) {
      record->AddCurveWTData(use);
      if (MekFace* cell = face.GetFace()) {
        const short side = edge.GetSideInFace(*cell);
        use->SetOriginalCurve(edge.GetCurve(), edge.GetPCurve(*cell, side));
      }
    } else {
      MekWTDeleteRecord(_MemoryManager, use);
    }
  }
  MekVertex *start = nullptr, *end = nullptr;
  record->GetVertices(start, end);
  if (!start && !end) record->SetVertices(edge.GetStartVertex(), edge.GetEndVertex());
  for (const auto& [vertex, how] :
       {std::pair{edge.GetStartVertex(), short{1}}, std::pair{edge.GetEndVertex(), short{2}}})
    if (const MekStatus bound = BoundVertex(data, vertex, &edge, how); MekFailed(bound)) return bound;
  if (!context) return S_OK;
  MekStatus result = S_OK;
  for (MekCell* around : edge.GetCellsAround(context)) {
    auto* neighbour = MekCast<MekFace>(around);
    if (!neighbour || neighbour == face.GetFace()) continue;
    if (const MekStatus status = PreProcessFace(*neighbour, data, ShellOrientation(*neighbour, context), nullptr);
        result != E_OUTOFMEMORY)
      result = status;
  }
  // A neighbourhood cut short by refused memory is walked again next time.
  if (result != E_OUTOFMEMORY) record->SetContextualCompleted(1);
  return result;
}

MekStatus MekTessBuilder::PreProcessEdge(MekEdge& edge, MekWTData& data, const MekBody* context) {
  if (const MekEdgeWTData* record = data.GetEdgeWTData(&edge); record && record->ContextualCompleted()) return S_OK;
  MekStatus result = S_OK;
  bool boundsFaces = false;
  for (MekCell* around : edge.GetCellsAround(context)) {
    auto* face = MekCast<MekFace>(around);
    if (!face) continue;
    boundsFaces = true;
    if (const MekStatus status = PreProcessFace(*face, data, ShellOrientation(*face, context), nullptr);
        result != E_OUTOFMEMORY)
      result = status;
  }
  MekEdgeWTData* record = nullptr;
  if (boundsFaces) {
    record = data.GetEdgeWTData(&edge);
  } else {
    result = PreProcessWireEdge(edge, data);
    record = data.GetWireEdgeWTData(&edge);
  }
  if (result == E_OUTOFMEMORY) return result;
  if (!record) return E_FAIL;
  record->SetContextualCompleted(1);
  return result;
}

// A wire edge whose layout was refused memory keeps its record; the next layout binds the vertices that still lack
// theirs.
MekStatus MekTessBuilder::PreProcessWireEdge(MekEdge& edge, MekWTData& data) {
  if (!_EdgeAccess) return E_FAIL;
  MekEdgeWTData* record = data.GetWireEdgeWTData(&edge);
  const bool made = record != nullptr;
  if (!record) {
    if (const MekStatus added = data.AddWireEdgeWTData(edge, record); MekFailed(added) || !record)
      return added == E_OUTOFMEMORY ? added : E_FAIL;
    record->SetEdge(&edge);
    record->SetTag(static_cast<unsigned>(edge.GetPersistentTag()));
    record->SetVertices(edge.GetStartVertex(), edge.GetEndVertex());
  }
  for (MekVertex* vertex : {edge.GetStartVertex(), edge.GetEndVertex()})
    if (!made || (vertex && !data.GetVertexWTData(vertex)))
      if (const MekStatus bound = BoundVertex(data, vertex, &edge, 0); MekFailed(bound)) return bound;
  return S_OK;
}

// Each getter is one pass over one kind of mesh object, from the last to the first; the objects call the store.

#include <ranges>
#include <vector>

#include "platform/geometry/curves/MekCurve.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/system/MekReports.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/run/MekTessOperator.h"
#include "tessellation/store/MekTessStore.h"

namespace {

using std::views::reverse;

// The frame of every getter: the work runs inside a parameter transaction, and a modeller error fails it.
template <class Work>
MekTessDiagnostic Deliver(MekTessOperator& tessOperator, Work work) {
  // Opened ahead of the container check and the object frame, so it still holds while a modeller
  // error is caught and ends only when the getter returns.
  const MekTessParameters::Transaction transaction(tessOperator.GetParameters());
  // Failure is the starting value because an error inside the work skips the assignment. A missing
  // container leaves it in place too. Objects delivered before the error are not taken back from
  // the store.
  MekTessDiagnostic result = MekTessDiagnosticFailed;
  if (const MekTessContainer* container = tessOperator.GetBigBox())
    RunInObjectFrame([&] { result = work(*container); });
  else
    MekRIXnull();
  return result;
}

// Delivers a list of vertex or curve objects.
template <class Objects>
MekTessDiagnostic DeliverAll(const Objects& objects, MekTessStore& store) {
  // The list may be a temporary vector, which lives until this call ends. It holds no null
  // pointers, since cells without an object were left out when it was built.
  for (const auto& object : objects | reverse) object->GetResult(store);
  return objects.empty() ? MekTessDiagnosticNothingDone : MekTessDiagnosticDone;
}

// Serves edges and bare curves alike, through their common base. An input without an object still
// gives Done as long as the container holds some curve; just an empty list gives NothingDone.
MekTessDiagnostic DeliverCurve(const MekTessContainer& container, const MekGeometry* edgeOrCurve, MekTessStore& store) {
  if (container.GetListTessCurves().empty()) return MekTessDiagnosticNothingDone;
  if (MekTessCurve* object = container.FindCurve(edgeOrCurve)) object->GetResult(store);
  return MekTessDiagnosticDone;
}

// A failed face is also asked for its result, and the store is told of the failure afterwards. The
// caller then gets Partial rather than Failed.
MekTessDiagnostic DeliverFace(MekTessFace& face, MekTessStore& store) {
  face.GetResult(store);
  if (face.GetFaceOK()) return MekTessDiagnosticDone;
  store.SetFaceKo();
  return MekTessDiagnosticPartial;
}

// The type of the input picks the container's lookup: topological face, surface or polygon.
// Stricter than the curve lookup: an input that is not found among existing faces is reported and
// fails the getter.
template <class Input>
MekTessDiagnostic DeliverFaceOf(const MekTessContainer& container, const Input* input, MekTessStore& store) {
  if (container.GetListTessFaces().empty()) return MekTessDiagnosticNothingDone;
  if (MekTessFace* face = container.FindFace(input)) return DeliverFace(*face, store);
  MekRIXnull();
  return MekTessDiagnosticFailed;
}

// In this output mode the face phase skips its own numbering of the points, which leaves that work
// to the point getters. In other modes they have nothing to do.
bool HasIndexOnlyFaces(const MekTessContainer& container, const MekTessSettings& settings) {
  return settings.GetTypeSortie() == kOutputIndexOnly && !container.GetListTessFaces().empty();
}

}  // namespace

MekTessDiagnostic MekTessOperator::GetVertex(MekVertex* vertex, MekTessStore& store) {
  return Deliver(*this, [&](const MekTessContainer& container) {
    if (container.GetListTessVertex().empty()) return MekTessDiagnosticNothingDone;
    if (MekTessVertex* object = container.FindVertex(vertex)) object->GetResult(store);
    return MekTessDiagnosticDone;
  });
}

MekTessDiagnostic MekTessOperator::GetVertices(MekTessStore& store) {
  return Deliver(*this, [&](const MekTessContainer&) {
    // The diagnostic of the pass is dropped on purpose of the return below, so an empty list also
    // ends as Done, unlike in the edge getter.
    DeliverAll(VertexObjects(), store);
    return MekTessDiagnosticDone;
  });
}

MekTessDiagnostic MekTessOperator::GetEdge(MekEdge* edge, MekTessStore& store) {
  return Deliver(*this, [&](const MekTessContainer& container) { return DeliverCurve(container, edge, store); });
}

MekTessDiagnostic MekTessOperator::GetEdge(MekCurve* curve, MekTessStore& store) {
  return Deliver(*this, [&](const MekTessContainer& container) { return DeliverCurve(container, curve, store); });
}

MekTessDiagnostic MekTessOperator::GetEdges(MekTessStore& store) {
  return Deliver(*this, [&](const MekTessContainer&) {
    // Without given edges, CurveObjects falls back to the whole container, which in a kept one
    // would deliver the curves of earlier runs as well.
    if (KeepsContainer() && _Edges.empty()) return MekTessDiagnosticNothingDone;
    return DeliverAll(CurveObjects(), store);
  });
}

MekTessDiagnostic MekTessOperator::GetFace(MekFace* face, MekTessStore& store) {
  return Deliver(*this, [&](const MekTessContainer& container) { return DeliverFaceOf(container, face, store); });
}

MekTessDiagnostic MekTessOperator::GetFace(MekSurface* surface, MekTessStore& store) {
  return Deliver(*this, [&](const MekTessContainer& container) { return DeliverFaceOf(container, surface, store); });
}

MekTessDiagnostic MekTessOperator::GetFace(MekTessInFaceSurfacePoly* polygon, MekTessStore& store) {
  return Deliver(*this, [&](const MekTessContainer& container) { return DeliverFaceOf(container, polygon, store); });
}

MekTessDiagnostic MekTessOperator::GetFaces(MekTessStore& store, int* /*count*/) {
  return Deliver(*this, [&](const MekTessContainer& container) {
    MekTessDiagnostic result = MekTessDiagnosticNothingDone;
    // Walks the whole container and not just the given faces, so a kept container also delivers
    // those of earlier runs. After a face-by-face run, the faces already delivered are gone from
    // it.
    for (const auto& face : container.GetListTessFaces() | reverse) {
      const MekTessDiagnostic delivery = DeliverFace(*face, store);
      // Partial sticks: deliveries of Done, Partial, Done give Partial. Without a failed face the
      // last Done stands, and with no faces the result remains NothingDone.
      if (result != MekTessDiagnosticPartial) result = delivery;
    }
    return result;
  });
}

MekTessDiagnostic MekTessOperator::GetSurfaces(MekTessStore& store) {
  return Deliver(*this, [&](const MekTessContainer& container) {
    // Faces are not checked for failure here, and an empty container gives Done as well.
    for (const auto& face : container.GetListTessFaces() | reverse) face->GetSurfPoints(store);
    return MekTessDiagnosticDone;
  });
}

MekTessDiagnostic MekTessOperator::GetPoints(MekTessStore& store) {
  return Deliver(*this, [&](const MekTessContainer& container) {
    if (!HasIndexOnlyFaces(container, _Settings)) return MekTessDiagnosticNothingDone;
    // Numbering a face also numbers the points that other faces share with it, so all are reset first.
    for (const auto& face : container.GetListTessFaces() | reverse) face->RenumPointIni();
    for (const auto& face : container.GetListTessFaces() | reverse) face->RenumPoint(store);
    return MekTessDiagnosticDone;
  });
}

MekTessDiagnostic MekTessOperator::GetPointsPoly(MekTessStore& store) {
  return Deliver(*this, [&](const MekTessContainer& container) {
    if (!HasIndexOnlyFaces(container, _Settings)) return MekTessDiagnosticNothingDone;
    // Runs over failed faces too, so Done means that the pass reached its end without a modeller
    // error, not that each face has a mesh.
    for (const auto& face : container.GetListTessFaces() | reverse) face->FillMyPolyWithPoints(store);
    return MekTessDiagnosticDone;
  });
}

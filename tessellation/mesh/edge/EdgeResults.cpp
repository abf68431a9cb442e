// Delivery of an edge to a store: as an iterator over its face uses where the store prefers that and the edge has any,
// and otherwise as a polyline.

#include <vector>

#include "platform/polyhedral/MekGeoPolyCurve.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/contour/MekTessContour.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/mesh/MekTessAssCont.h"
#include "tessellation/mesh/MekTessPoint.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/results/MekTessPolyEdgeIter.h"
#include "tessellation/sampling/curve/PolylineOutput.h"
#include "tessellation/sampling/curve/ScratchPointSets.h"
#include "tessellation/sampling/known/MekTessEdgeIncrInfoImpl.h"

namespace {

using enum MekTessConstant::CurveOutputFormat;

// In both operations, info is nothing or the incremental information, which selects the store's other forms.
template <class Iterator>
class EdgeDelivery {
 public:
  EdgeDelivery(MekTessEdge& edge, bool isInput, MekTessStore& store)
      : _Edge(edge.GetEdge()), _IsInput(isInput), _Store(store) {
    // The iterator is set up only for formats from kCurveOnFacesOrPoints upwards, since the
    // enumerators are compared by order. It lives inside this object, so the address given to the
    // store is valid only while the delivery exists.
    if (store.HowShouldIOutputCurveData() >= kCurveOnFacesOrPoints) _Uses.Initialize(&edge);
  }

  // False when a polyline has to be sent instead. A modeller error in the store does not stop the other results.
  template <class... Info>
  bool SendUses(Info*... info) {
    if (!_Uses.HasUses()) return false;
    // The answer is true whatever came of the store's call, so a caller never sends the same edge
    // a second time as a polyline.
    RunInObjectFrame([&] { _Store.StoreEdge(_Edge, _IsInput, &_Uses, info...); });
    return true;
  }

  template <class... Info>
  void SendPolyline(const PolylineOutput& output, Info*... info) {
    // The count is read here, so the output must have been filled before this call.
    const int count = output.GetCount();
    if (output.GetFormat() == kCurvePoints)
      _Store.StoreEdge(_Edge, _IsInput, count, &_MekTessPoints3D, &_MekTessParams, nullptr, nullptr, info...);
    else if (output.GetFormat() == kCurveDoubles)
      _Store.StoreEdge(_Edge, _IsInput, count, output.GetDoubles(), info...);
    else if (output.GetFormat() == kCurveFloats)
      _Store.StoreEdge(_Edge, _IsInput, count, output.GetFloats(), info...);
    else
      _Store.StoreEdge(_Edge, _IsInput, count, output.GetFloats(), &_Uses, info...);
  }

 private:
  MekEdge* _Edge;
  bool _IsInput;
  MekTessStore& _Store;
  Iterator _Uses;
};

}  // namespace

void MekTessEdge::GetResult(MekTessStore& store) {
  if (MekTessInfo::IsIncrModeOn()) return GetIncrResult(store);
  EdgeDelivery<MekTessEdgeIter> delivery(*this, _IsInput, store);
  if (delivery.SendUses()) return;

  // The old count only gives the output its starting size. The number of points it really took
  // replaces it below.
  PolylineOutput output(store, _CountPoints);
  output.AddChain(_FirstPoint);
  _CountPoints = output.GetCount();
  delivery.SendPolyline(output);
}

void MekTessEdge::GetIncrResult(MekTessStore& store) {
  // The last argument is the negated failure flag, so MakeWaterTight has to run before this for
  // its outcome to be reported.
  MekTessEdgeIncrInfoImpl info(KnownEdgeAttrib() != nullptr, _InputMeshChanged, !_FailedToMakeWaterTight);
  EdgeDelivery<MekTessEdgeIter> delivery(*this, _IsInput, store);
  if (delivery.SendUses(&info)) return;

  std::vector<MekTessPoint*> points;
  // The points come from the mesh of the face at use 1, not from the sampled chain, so they
  // include what meshing added. With five points of which the third is marked extra, four are sent
  // when IncrDegenTriangles is on and five when it is off. Without a contour the list stays empty
  // and a polyline of no points is still sent.
  if (const MekTessContour* contour = GetContourEdge(1); contour && contour->GetAssCont())
    points = GetListOfTessPoints(contour->GetAssCont()->GetFace(), !MekTessInfo::IncrDegenTriangles());
  else
    MekRIXnull();
  _CountPoints = static_cast<int>(points.size());
  PolylineOutput output(store, _CountPoints);
  for (const MekTessPoint* point : points) output.Add(MekMathPoint(point->GetXyz()), point->GetW());
  delivery.SendPolyline(output, &info);
}

void MekTessEdge::GetResultForPoly(MekTessStore& store) {
  if (MekTessInfo::IsIncrModeOn()) return GetIncrResult(store);
  EdgeDelivery<MekTessPolyEdgeIter> delivery(*this, _IsInput, store);
  if (delivery.SendUses()) return;

  const MekGeoPolyCurve* const geometry = _Edge ? MekCast<MekGeoPolyCurve>(_Edge->GetGeometry()) : nullptr;
  const MekIPolyCurve* const polyline = geometry ? geometry->GetPolyCurve() : nullptr;
  // Cleared before the early return, so that an edge without a polyline leaves no count from an
  // earlier delivery.
  _CountPoints = 0;
  if (!polyline) return;

  PolylineOutput output(store, polyline->GetNbVertices());
  MekMathPoint position;
  // Vertex number 0 ends the walk. A position that cannot be read ends it too, and the points
  // gathered so far are still sent, which is why the count is taken from the output and not from
  // the geometry.
  for (int vertex = polyline->GetFirstVertex(); vertex && MekSucceeded(polyline->GetVertexPosition(vertex, position));
       vertex = polyline->GetNextVertex(vertex))
    output.Add(position);
  _CountPoints = output.GetCount();
  delivery.SendPolyline(output);
}

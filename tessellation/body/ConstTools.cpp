// The const tools tell the classes apart by double dispatch: each query runs a small constant visitor over the object,
// whose Accept calls the overload for its own class. Platform lines and points reach their own overloads too, and
// are understood through the supports they carry.

#include "tessellation/body/MekTessConstTools.h"

#include <new>

#include "platform/polyhedral/MekPolyLine.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/polyhedral/MekPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyVisitors.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekPolyExactGeometry.h"
#include "tessellation/body/MekPolyRIXEdgeSupport.h"
#include "tessellation/body/MekPolyRIXFaceSupport.h"
#include "tessellation/body/MekPolyRIXSurfaceVertex.h"
#include "tessellation/body/MekPolyRIXVertexSupport.h"
#include "tessellation/body/MekTessCacheLayers.h"
#include "tessellation/body/MekTessCachePolySurface.h"
#include "tessellation/body/MekTessPolyLine.h"
#include "tessellation/body/MekTessPolyMeshVertex.h"
#include "tessellation/body/MekTessPolyMeshVertexLine.h"
#include "tessellation/body/MekTessPolyPoint.h"

namespace {

// The tag of the cell behind a support, by the support's type: a vertex, an edge or a face support. Any other type,
// the curve support among them, gives 0 and S_FALSE.
MekStatus IdThroughSupport(const MekRef<MekIPolySupport>& support, unsigned int& id) {
  // Cleared before the first test, so a path that ends in S_FALSE leaves 0 and not the caller's
  // old value.
  id = 0;
  if (!support) return S_FALSE;
  const MekIRIXObject* cell = nullptr;
  // The type selects which pair of casts to try. Each cast may give null, and then the cell stays
  // null.
  switch (support->GetType()) {
    case MekPolyRIXVertexSupport::kType:
      if (const MekIPolyPointSupport* point = support->CastAsPoint())
        if (const MekIPolyRIXVertex* rix = point->CastAsRIXVertex()) cell = rix->GetVertex();
      break;
    case MekPolyRIXEdgeSupport::kType:
      if (const MekIPolyCurveSupport* curve = support->CastAsCurve())
        if (const MekIPolyRIXEdge* rix = curve->CastAsRIXEdge()) cell = rix->GetEdge();
      break;
    case MekPolyRIXFaceSupport::kType:
      if (const MekIPolySurfaceSupport* surface = support->CastAsSurface())
        if (const MekIPolyRIXFace* rix = surface->CastAsRIXFace()) cell = rix->GetFace();
      break;
    default: break;
  }
  // Unknown type, failed cast and a support without a cell all meet here, so the caller can't tell
  // them apart.
  if (!cell) return S_FALSE;
  id = static_cast<unsigned int>(cell->GetPersistentTag());
  return S_OK;
}

// The exact curve through a support of type edge; S_FALSE otherwise.
MekStatus CurveThroughSupport(const MekRef<MekIPolySupport>& support, std::unique_ptr<MekPolyMathCurve>& math) {
  if (!support || support->GetType() != MekPolyRIXEdgeSupport::kType) return S_FALSE;
  const MekIPolyCurveSupport* const curve = support->CastAsCurve();
  const MekIPolyRIXEdge* const rix = curve ? curve->CastAsRIXEdge() : nullptr;
  if (!rix) return S_FALSE;
  // S_OK says that an edge was found, not that a curve was made: for an edge that is neither line
  // nor circle the pointer becomes null all the same. The S_FALSE paths above leave it untouched.
  math = MekPolyExactCurveOfEdge(*rix->GetEdge());
  return S_OK;
}

// Works for lines and points alike, as it needs only their GetSupport. The returned reference
// lives until the end of the caller's full expression, which covers the query made with it.
template <class Object>
MekRef<MekIPolySupport> SupportOf(const Object& object) {
  MekRef<MekIPolySupport> support;
  object.GetSupport(support);
  return support;
}

// Keeps the curve it makes until GetMathCurve moves it out. As in the other visitors, the using
// declaration is needed because an override would otherwise hide the remaining overloads of the
// base.
class MekTessMathCurveVisitor final : public MekPolyCurveConstVisitor {
 public:
  using MekPolyCurveConstVisitor::VisitConst;
  MekStatus VisitConst(const MekIPolySurfaceVertexLine& /*asLine*/, const MekTessPolyMeshVertexLine& line) override {
    // The edge is dereferenced without a test, so a mesh vertex line must have one. The result may
    // be null while the status is S_OK.
    _Curve = MekPolyExactCurveOfEdge(*line.GetEdge());
    return S_OK;
  }
  MekStatus VisitConst(const MekIPolySurfaceVertexLine& /*asLine*/, const MekPolySurfaceVertexLine& line) override {
    return CurveThroughSupport(SupportOf(line), _Curve);
  }
  MekStatus VisitConst(const MekPolyLine& line) override { return CurveThroughSupport(SupportOf(line), _Curve); }

  std::unique_ptr<MekPolyMathCurve> _Curve;
};

// Writes the tag straight into the caller's variable through a reference, so a visitor must not
// outlive that variable. The tessellation's own lines give their edge directly, platform lines
// only through their support.
class MekTessCurveIDVisitor final : public MekPolyCurveConstVisitor {
 public:
  explicit MekTessCurveIDVisitor(unsigned int& id) : _Id(id) {}

  using MekPolyCurveConstVisitor::VisitConst;
  MekStatus VisitConst(const MekIPolySurfaceVertexLine& /*asLine*/, const MekTessPolyMeshVertexLine& line) override {
    return TagOf(*line.GetEdge());
  }
  MekStatus VisitConst(const MekTessPolyLine& line) override { return TagOf(*line.GetEdge()); }
  MekStatus VisitConst(const MekIPolySurfaceVertexLine& /*asLine*/, const MekPolySurfaceVertexLine& line) override {
    return IdThroughSupport(SupportOf(line), _Id);
  }
  MekStatus VisitConst(const MekPolyLine& line) override { return IdThroughSupport(SupportOf(line), _Id); }

 private:
  MekStatus TagOf(const MekEdge& edge) {
    _Id = static_cast<unsigned int>(edge.GetPersistentTag());
    return S_OK;
  }

  unsigned int& _Id;
};

// Follows the scheme of the curve visitor with vertices in place of edges.
class MekTessPointIDVisitor final : public MekPolyPointConstVisitor {
 public:
  explicit MekTessPointIDVisitor(unsigned int& id) : _Id(id) {}

  using MekPolyPointConstVisitor::VisitConst;
  MekStatus VisitConst(const MekTessPolyMeshVertex& vertex) override { return TagOf(*vertex.GetVertex()); }
  MekStatus VisitConst(const MekPolyRIXSurfaceVertex& vertex) override {
    // A surface vertex may have no topological vertex behind it. It then gives S_FALSE and leaves
    // the id as it was, whereas the support path sets it to 0.
    return vertex.GetVertex() ? TagOf(*vertex.GetVertex()) : S_FALSE;
  }
  MekStatus VisitConst(const MekTessPolyPoint& point) override { return TagOf(*point.GetVertex()); }
  MekStatus VisitConst(const MekPolyPoint& point) override { return IdThroughSupport(SupportOf(point), _Id); }

 private:
  MekStatus TagOf(const MekVertex& vertex) {
    _Id = static_cast<unsigned int>(vertex.GetPersistentTag());
    return S_OK;
  }

  unsigned int& _Id;
};

// The id of a cached surface is the tag of its face. This visitor has no path through a support,
// unlike those for curves and points.
class MekTessSurfaceIDVisitor final : public MekPolySurfaceConstVisitor {
 public:
  explicit MekTessSurfaceIDVisitor(unsigned int& id) : _Id(id) {}

  using MekPolySurfaceConstVisitor::VisitConst;
  MekStatus VisitConst(const MekIPolyMesh& /*asMesh*/, const MekTessCachePolySurface& surface) override {
    _Id = static_cast<unsigned int>(surface.GetFace()->GetPersistentTag());
    return S_OK;
  }

 private:
  unsigned int& _Id;
};

class MekTessMathSurfaceVisitor final : public MekPolySurfaceConstVisitor {
 public:
  using MekPolySurfaceConstVisitor::VisitConst;
  MekStatus VisitConst(const MekIPolyMesh& asMesh, const MekTessCachePolySurface& surface) override {
    // The mesh is handed on along with the face because its normals decide which way a plane has
    // to point.
    return MekPolyExactSurfaceForPolySurface(*surface.GetFace(), asMesh, _Surface);
  }

  std::unique_ptr<MekPolyMathSurface> _Surface;
};

// Remembers the visited object if it has the wanted class, and otherwise keeps null. This is how
// the tools below do a checked downcast without a cast; the two catchers that follow work alike.
class MekTessPolyLineCatcher final : public MekPolyCurveConstVisitor {
 public:
  using MekPolyCurveConstVisitor::VisitConst;
  MekStatus VisitConst(const MekTessPolyLine& line) override {
    _Line = &line;
    return S_OK;
  }

  const MekTessPolyLine* _Line = nullptr;
};

class MekTessMeshVertexLineCatcher final : public MekPolyCurveConstVisitor {
 public:
  using MekPolyCurveConstVisitor::VisitConst;
  MekStatus VisitConst(const MekIPolySurfaceVertexLine& /*asLine*/, const MekTessPolyMeshVertexLine& line) override {
    _Line = &line;
    return S_OK;
  }

  const MekTessPolyMeshVertexLine* _Line = nullptr;
};

class MekTessCacheSurfaceCatcher final : public MekPolySurfaceConstVisitor {
 public:
  using MekPolySurfaceConstVisitor::VisitConst;
  MekStatus VisitConst(const MekIPolyMesh& /*asMesh*/, const MekTessCachePolySurface& surface) override {
    _Surface = &surface;
    return S_OK;
  }

  const MekTessCachePolySurface* _Surface = nullptr;
};

// The status of the visit is dropped, since a null pointer in the catcher already says that the
// class did not match. The pointer is borrowed from the object and is good only as long as the
// object lives.
template <class Catcher, class Object>
auto Catch(const Object& object) {
  Catcher catcher;
  catcher.Visit(object);
  return catcher;
}

}  // namespace

const MekTessCurveConstTools& MekTessCurveConstTools::Get() {
  // One shared instance, built at the first call. Initialization of a local static is thread-safe
  // in C++.
  static const MekTessCurveConstTools tools;
  return tools;
}

MekStatus MekTessCurveConstTools::GetMathCurve(const MekIPolyCurve& curve,
                                               std::unique_ptr<MekPolyMathCurve>& math) const {
  MekTessMathCurveVisitor visitor;
  const MekStatus status = visitor.Visit(curve);
  // Moved whatever the status is, so a curve that the caller passed in is replaced, by null if the
  // visit made none. Test the pointer as well as the status.
  math = std::move(visitor._Curve);
  return status;
}
// The bounds queries keep no result of their own: each call goes to the platform's default
// computation over the curve.
MekStatus MekTessCurveConstTools::GetBoundingSphere(const MekIPolyCurve& curve, MekPolyBoundingSphere& sphere) const {
  return MekPolyDefaultComputeBoundingSphere(curve, sphere);
}
MekStatus MekTessCurveConstTools::GetAABB(const MekIPolyCurve& curve, MekMathBox& box) const {
  return MekPolyDefaultComputeAABB(curve, box);
}
MekStatus MekTessCurveConstTools::GetOBB(const MekIPolyCurve& curve, MekPolyOrientedBox& box) const {
  return MekPolyDefaultComputeOBB(curve, box);
}
MekStatus MekTessCurveConstTools::GetAABBAndOBB(const MekIPolyCurve& curve, MekMathBox& aabb,
                                                MekPolyOrientedBox& obb) const {
  return MekPolyDefaultComputeAABBAndOBB(curve, aabb, obb);
}
// The visitor holds a reference to id, so the answer is in place when Visit returns.
MekStatus MekTessCurveConstTools::GetID(const MekIPolyCurve& curve, unsigned int& id) const {
  MekTessCurveIDVisitor visitor(id);
  return visitor.Visit(curve);
}
// These tools have nothing to set up before a query, so this succeeds without looking at the
// curve.
MekStatus MekTessCurveConstTools::Prepare(const MekIPolyCurve& /*curve*/) const { return S_OK; }
// Two curves are the same when they share one cache record, compared by address and not by points.
// Two separate line objects over one record are equal, while equal positions in two records are
// not.
bool MekTessCurveConstTools::IsSame(const MekIPolyCurve& first, const MekIPolyCurve& second) const {
  const auto firstLine = Catch<MekTessMeshVertexLineCatcher>(first)._Line;
  const auto secondLine = Catch<MekTessMeshVertexLineCatcher>(second)._Line;
  // Decided here only if both are mesh vertex lines. With one mesh line and one poly line the code
  // goes on, finds at least one null below and answers false.
  if (firstLine && secondLine) return &firstLine->GetEdgeData() == &secondLine->GetEdgeData();
  const auto firstPoly = Catch<MekTessPolyLineCatcher>(first)._Line;
  const auto secondPoly = Catch<MekTessPolyLineCatcher>(second)._Line;
  // Platform lines are caught by neither catcher, so they compare as different, even a line with
  // itself.
  return firstPoly && secondPoly && &firstPoly->GetEdgeData() == &secondPoly->GetEdgeData();
}
MekStatus MekTessCurveConstTools::GetVertexFloatPositionConstLayer(
    const MekIPolyCurve& curve, MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const {
  // Emptied first, so a caller never keeps a former layer when the answer is S_FALSE.
  layer = {};
  const MekTessPolyLine* const line = Catch<MekTessPolyLineCatcher>(curve)._Line;
  // Only a poly line with at least one position gets a layer; an empty array counts as having
  // none.
  if (!line || line->GetEdgeData()._Positions.empty()) return S_FALSE;
  const MekTessEdgeDataCache& data = line->GetEdgeData();
  // The layer is given the cache record along with its position array, because the array belongs
  // to that record.
  layer = MekRef<MekIPolyVertexFloatPositionConstLayer>::Adopt(
      new (std::nothrow) MekTessCacheVertexFloatPositionLayer(data, data._Positions));
  // Lack of memory gives S_FALSE here, the same answer as for a curve without positions.
  return layer ? S_OK : S_FALSE;
}
MekStatus MekTessCurveConstTools::GetVertexFloatTangentConstLayer(
    const MekIPolyCurve& /*curve*/, MekRef<MekIPolyVertexFloatTangentConstLayer>& layer) const {
  // No tangents are offered for curves, so the layer is emptied and the answer is S_FALSE for
  // every input.
  layer = {};
  return S_FALSE;
}

const MekTessPointConstTools& MekTessPointConstTools::Get() {
  static const MekTessPointConstTools tools;
  return tools;
}
MekStatus MekTessPointConstTools::GetID(const MekIPolyPoint& point, unsigned int& id) const {
  MekTessPointIDVisitor visitor(id);
  return visitor.Visit(point);
}
MekStatus MekTessPointConstTools::Prepare(const MekIPolyPoint& /*point*/) const { return S_OK; }
// Points are compared by object identity, so two point objects on one vertex are different here
// although GetID can give the same tag for both.
bool MekTessPointConstTools::IsSame(const MekIPolyPoint& first, const MekIPolyPoint& second) const {
  return &first == &second;
}

const MekTessSurfaceConstTools& MekTessSurfaceConstTools::Get() {
  static const MekTessSurfaceConstTools tools;
  return tools;
}
MekStatus MekTessSurfaceConstTools::GetMathSurface(const MekIPolySurface& surface,
                                                   std::unique_ptr<MekPolyMathSurface>& math) const {
  MekTessMathSurfaceVisitor visitor;
  const MekStatus status = visitor.Visit(surface);
  // As with curves, the caller's surface is replaced even when nothing was found.
  math = std::move(visitor._Surface);
  return status;
}
// No surface is kept between calls, so there is none to lend. Callers have to use GetMathSurface,
// which makes one that they own.
MekStatus MekTessSurfaceConstTools::GetKeptMathSurface(const MekIPolySurface& /*surface*/,
                                                       const MekPolyMathSurface*& math) const {
  math = nullptr;
  return S_FALSE;
}
int MekTessSurfaceConstTools::TestUniqueNormal(const MekIPolySurface& surface) const {
  const MekTessCachePolySurface* const cached = Catch<MekTessCacheSurfaceCatcher>(surface)._Surface;
  // The answer is 0 when the cached face has a single normal and 1 otherwise. A surface of another
  // class also gives 1, because nothing is known about its normals.
  return cached && cached->GetFaceData().HasSingleNormal() ? 0 : 1;
}
MekStatus MekTessSurfaceConstTools::GetID(const MekIPolySurface& surface, unsigned int& id) const {
  MekTessSurfaceIDVisitor visitor(id);
  return visitor.Visit(surface);
}
// Sharing the face record is not enough: one record can serve two surfaces of opposite
// orientation. With the same record and flips of true and false the answer is false.
bool MekTessSurfaceConstTools::IsSame(const MekIPolySurface& first, const MekIPolySurface& second) const {
  const MekTessCachePolySurface* const one = Catch<MekTessCacheSurfaceCatcher>(first)._Surface;
  const MekTessCachePolySurface* const other = Catch<MekTessCacheSurfaceCatcher>(second)._Surface;
  return one && other && &one->GetFaceData() == &other->GetFaceData() && one->Flips() == other->Flips();
}
MekStatus MekTessSurfaceConstTools::GetVertexFloatPositionConstLayer(
    const MekIPolySurface& surface, MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const {
  layer = {};
  const MekTessCachePolySurface* const cached = Catch<MekTessCacheSurfaceCatcher>(surface)._Surface;
  // A surface that is not from the cache is an error here, while the curve counterpart answers
  // S_FALSE.
  if (!cached) return E_FAIL;
  const MekTessFaceDataCache& data = cached->GetFaceData();
  layer = MekRef<MekIPolyVertexFloatPositionConstLayer>::Adopt(
      new (std::nothrow) MekTessCacheVertexFloatPositionLayer(data, data._Positions));
  // The record was found, so a null layer can only mean a failed allocation, and it is reported as
  // such. An empty position array is not treated apart.
  return layer ? S_OK : E_OUTOFMEMORY;
}
MekStatus MekTessSurfaceConstTools::GetVertexFloatNormalConstLayer(
    const MekIPolySurface& surface, MekRef<MekIPolyVertexFloatNormalConstLayer>& layer) const {
  layer = {};
  const MekTessCachePolySurface* const cached = Catch<MekTessCacheSurfaceCatcher>(surface)._Surface;
  if (!cached) return E_FAIL;
  // Left to the surface itself and not built from the record here, since the surface also knows
  // whether it flips.
  return cached->GetVertexFloatNormalConstLayer(layer);
}

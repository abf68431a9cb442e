/*
 * Checks how polyhedral objects lead back to the cells of a modelled body and to exact geometry.
 * Supports wrap a face, edge, vertex or curve and derive a new line, circle or surface from it on
 * request. Platform points and lines reach their cell only through a support set on them, so
 * several tests ask once without a support and once with it, while cached surfaces and curves know
 * their cell from construction. The const tools then give identity, tag, exact geometry and float
 * layers for both kinds of object, and the tests show where the answers differ. The bodies are
 * built anew in each test, and the caches are filled by hand with few points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geometry/surfaces/MekCone.h"
#include "platform/math/MekMathConstants.h"
#include "platform/polyhedral/MekPolyLine.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/polyhedral/MekPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyTriangleMesh.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekPolyExactGeometry.h"
#include "tessellation/body/MekPolyLookups.h"
#include "tessellation/body/MekPolyRIXCurveSupport.h"
#include "tessellation/body/MekPolyRIXEdgeSupport.h"
#include "tessellation/body/MekPolyRIXFaceSupport.h"
#include "tessellation/body/MekPolyRIXVertexSupport.h"
#include "tessellation/body/MekTessCachePolySurface.h"
#include "tessellation/body/MekTessConstTools.h"
#include "tessellation/body/MekTessPolyLine.h"
#include "tessellation/body/MekTessPolyMeshVertexLine.h"

namespace {

// Builds a counted object and takes over its first reference. Where a support is made inside a
// SetSupport call, this reference ends with the statement, so the tests count on the receiver
// holding one of its own. A braced list cannot be deduced as a forwarded argument, which is why
// points are passed as named or typed vectors.
template <class Counted, class... Arguments>
MekRef<Counted> Make(Arguments&&... arguments) {
  return MekRef<Counted>::Adopt(new Counted(std::forward<Arguments>(arguments)...));
}

TEST(FaceSupport, OrientationIsMinusTheProductOfGeometryAndContext) {
  const SampleBody body = MakeBuiltInBody("box");
  for (MekFace* face : body._Body->GetFaces()) {
    const short geometry = face->GetOrientation();
    // The casts give all three values the type short, as the list needs a single element type.
    for (const short context : {short(-1), short(0), short(1)}) {
      const MekPolyRIXFaceSupport support(*face, context);
      EXPECT_EQ(support.GetGeometryOrientation(), geometry);
      // For a geometry orientation of 1 or -1 this is -(geometry * context): 1 and 1 give -1, -1
      // and 1 give 1, and a context of 0 gives 0 whatever the geometry.
      EXPECT_EQ(support.GetOrientation(), context == 0 ? 0 : geometry == context ? -1 : 1);
    }
    EXPECT_EQ(MekPolyRIXFaceSupport(*face, 1).IsPlanar(), 1);
  }
  const SampleBody cylinder = MakeBuiltInBody("split_cylinder");
  int curved = 0;
  // Adds 1 for each face that is not planar. The wall of the cylinder is split into two faces, and
  // the flat ends add nothing.
  for (MekFace* face : cylinder._Body->GetFaces()) curved += MekPolyRIXFaceSupport(*face, 1).IsPlanar() == 0;
  EXPECT_EQ(curved, 2);
}

TEST(Supports, KeepNoMathAndRefuseTheWritableGetters) {
  const SampleBody body = MakeBuiltInBody("split_cylinder");
  MekEdge& edge = *body._Body->GetEdges()[0];
  const auto curveSupport = Make<MekPolyRIXCurveSupport>(*edge.GetCurve());
  const auto edgeSupport = Make<MekPolyRIXEdgeSupport>(edge);
  const auto faceSupport = Make<MekPolyRIXFaceSupport>(*body._Body->GetFaces()[0], short(1));
  const auto vertexSupport = Make<MekPolyRIXVertexSupport>(*body._Body->GetVertices()[0]);
  // The list names its element type because the four pointers have different classes.
  for (MekIPolySupport* support : std::initializer_list<MekIPolySupport*>{curveSupport.Get(), edgeSupport.Get(),
                                                                          faceSupport.Get(), vertexSupport.Get()}) {
    SCOPED_TRACE(support->GetType());
    // The getters are overloaded on const: through this reference they look for math already kept,
    // and through the plain pointer below they ask for a writable one.
    const MekIPolySupport& constant = *support;
    const MekPolyMathCurve* keptCurve = nullptr;
    const MekPolyMathSurface* keptSurface = nullptr;
    // Having no kept math is answered with S_FALSE and a null pointer, not with an error.
    EXPECT_EQ(constant.GetMathCurve(keptCurve), S_FALSE);
    EXPECT_EQ(constant.GetMathSurface(keptSurface), S_FALSE);
    EXPECT_FALSE(keptCurve);
    EXPECT_FALSE(keptSurface);
    const bool curveLike = support == curveSupport.Get() || support == edgeSupport.Get();
    MekPolyMathCurve* curve = nullptr;
    MekPolyMathSurface* surface = nullptr;
    // The writable curve getter fails for the curve and edge supports and is merely not
    // applicable, S_FALSE, for the face and vertex. The surface getter fails for all but the
    // vertex, so the two do not mirror each other.
    EXPECT_EQ(support->GetMathCurve(curve), curveLike ? E_FAIL : S_FALSE);
    EXPECT_EQ(support->GetMathSurface(surface), support == vertexSupport.Get() ? S_FALSE : E_FAIL);
    const auto clone = MekRef<MekIPolySupport>::Adopt(support->Clone());
    ASSERT_TRUE(clone);
    // A clone must keep both the class and the tag of what it supports; the tag is also required
    // to be nonzero.
    EXPECT_EQ(MekIPolyLayer::CompareClassID(clone->GetClassID(), support->GetClassID()), 0);
    unsigned id = 0, cloneId = 0;
    EXPECT_EQ(support->GetID(id), S_OK);
    EXPECT_EQ(clone->GetID(cloneId), S_OK);
    EXPECT_EQ(id, cloneId);
    EXPECT_GT(id, 0u);
  }
  // Compared with literal numbers, so changing a type constant fails here even if all code that
  // uses the constant follows.
  EXPECT_EQ(curveSupport->GetType(), 12544);
  EXPECT_EQ(edgeSupport->GetType(), 12800);
  EXPECT_EQ(faceSupport->GetType(), 3276800);
  EXPECT_EQ(vertexSupport->GetType(), 50);
  // The clone is held by a temporary reference that lives until the end of the whole expression,
  // long enough to read the orientation through the bare pointer. The -1 must survive the cloning.
  EXPECT_EQ(static_cast<MekPolyRIXFaceSupport*>(
                MekRef<MekIPolySupport>::Adopt(MekPolyRIXFaceSupport(*body._Body->GetFaces()[0], -1).Clone()).Get())
                ->GetContextOrientation(),
            -1);
  // The cast gives null for a support of another class and for a null pointer. A curve support is
  // refused too, although it answers the math getters just as an edge support does.
  EXPECT_FALSE(MekPolyRIXEdgeSupport::Cast(faceSupport.Get()));
  EXPECT_FALSE(MekPolyRIXEdgeSupport::Cast(static_cast<MekIPolyLayer*>(nullptr)));
  EXPECT_FALSE(MekPolyRIXEdgeSupport::Cast(curveSupport.Get()));
  EXPECT_EQ(MekPolyRIXEdgeSupport::Cast(edgeSupport.Get()), edgeSupport.Get());
}

TEST(ExactGeometry, AnEdgeGivesItsLineOrCircle) {
  const SampleBody box = MakeBuiltInBody("box");
  for (MekEdge* edge : box._Body->GetEdges()) {
    std::unique_ptr<MekPolyMathCurve> curve;
    ASSERT_EQ(MekPolyRIXEdgeSupport(*edge).GetNewMathCurve(curve), S_OK);
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->GetType(), MekPolyMathCurve::kLineType);
    const auto& line = static_cast<const MekPolyMathLineCurve&>(*curve);
    // The line is a unit piece of the carrier, not the edge itself, so its length is 1 for an edge
    // of any length and its ends must not be taken for the vertices.
    EXPECT_NEAR(line.GetStart().DistanceTo(line.GetEnd()), 1, 1e-12) << "from O to O + D";
    const MekMathVector along = (line.GetEnd() - line.GetStart()).Normalized();
    const MekMathVector edgeDirection =
        (edge->GetEndVertex()->GetPoint()->GetMathPoint() - edge->GetStartVertex()->GetPoint()->GetMathPoint());
    // The cross product vanishes for parallel and for opposite directions, so the sense of the
    // line is left open.
    EXPECT_NEAR(Cross(along, edgeDirection).Norm(), 0, 1e-9);
  }
  const SampleBody cylinder = MakeBuiltInBody("split_cylinder");
  int circles = 0;
  for (MekEdge* edge : cylinder._Body->GetEdges()) {
    std::unique_ptr<MekPolyMathCurve> curve = MekPolyExactCurveOfEdge(*edge);
    // Straight edges are passed over here; the type check also makes the static_cast below valid.
    if (!curve || curve->GetType() != MekPolyMathCurve::kCircleType) continue;
    ++circles;
    const auto& circle = static_cast<const MekPolyMathCircleCurve&>(*curve);
    MekMathDirection u, v;
    circle.GetReferenceDirections(u, v);
    // The reference directions and the normal form a right-handed frame, which fixes the sense in
    // which the circle is run through.
    EXPECT_NEAR((circle.GetNormal() - Cross(u, v)).Norm(), 0, 1e-12);
    EXPECT_NEAR(circle.GetCenter().DistanceTo(edge->GetStartVertex()->GetPoint()->GetMathPoint()), circle.GetRadius(),
                1e-9);
  }
  // Without this the test would pass even if no edge had been recognised as a circle.
  EXPECT_GT(circles, 0);
  const SampleBody spline = MakeBuiltInBody("trimmed_spline_sheet");
  int others = 0;
  for (MekEdge* edge : spline._Body->GetEdges()) {
    if (edge->GetCurve()->HasMathCurve()) continue;
    ++others;
    std::unique_ptr<MekPolyMathCurve> curve;
    // An edge without an exact curve still gives S_OK, with a null curve, whereas a face without
    // an exact surface gives S_FALSE. For edges the pointer has to be tested, not the status.
    EXPECT_EQ(MekPolyRIXEdgeSupport(*edge).GetNewMathCurve(curve), S_OK);
    EXPECT_FALSE(curve);
  }
  EXPECT_GT(others, 0);
}

TEST(ExactGeometry, TheFacesOfTheBuiltInBodiesGiveTheirCanonicalSurfaces) {
  struct Row {
    const char* _Body;
    int _Type;
  };
  for (const Row row : {Row{"box", MekPolyMathSurface::kPlaneType}, Row{"cylinder", MekPolyMathSurface::kCylinderType},
                        Row{"torus", MekPolyMathSurface::kTorusType}, Row{"sphere", MekPolyMathSurface::kSphereType},
                        Row{"cone", MekPolyMathSurface::kConeType}}) {
    SCOPED_TRACE(row._Body);
    const SampleBody body = MakeBuiltInBody(row._Body);
    int found = 0;
    for (MekFace* face : body._Body->GetFaces()) {
      std::unique_ptr<MekPolyMathSurface> surface;
      const MekStatus status = MekPolyRIXFaceSupport(*face, 1).GetNewMathSurface(surface);
      EXPECT_EQ(status, surface ? S_OK : S_FALSE);
      // A body may have faces of other types as well, such as the flat ends of a cylinder; they
      // are skipped, and the count after the loop makes sure that at least one face had the type
      // of the row.
      if (!surface || surface->GetType() != row._Type) continue;
      ++found;
      if (const auto* cone = dynamic_cast<const MekPolyMathConeSurface*>(surface.get())) {
        const auto& modeller = static_cast<const MekCone&>(*face->GetSurface());
        // The modeller measures the angle from the axis and the polyhedral cone takes the
        // complement. With an angle of 30 degrees and radius 1 the polyhedral angle is 60 degrees,
        // the apex lies 1 / tan 30° = 1.73 below the origin along the axis, and the slant distance
        // to it is 1 / sin 30° = 2.
        EXPECT_DOUBLE_EQ(cone->GetAngle(), MekPI / 2 - modeller.GetConeAngle());
        const MekMathPoint apex = modeller.GetAxis().GetOrigin() - modeller.GetRadius() /
                                                                       std::tan(modeller.GetConeAngle()) *
                                                                       modeller.GetAxis().GetThirdDirection();
        EXPECT_NEAR(cone->GetApex().DistanceTo(apex), 0, 1e-9);
        // The radius is a function of the slant distance, not of the height, hence the sine here
        // and the tangent above.
        EXPECT_NEAR(modeller.GetRadiusAt(-modeller.GetRadius() / std::sin(modeller.GetConeAngle())), 0, 1e-12);
      }
    }
    EXPECT_GT(found, 0);
  }
  const SampleBody spline = MakeBuiltInBody("revolved_spline");
  std::unique_ptr<MekPolyMathSurface> none;
  for (MekFace* face : spline._Body->GetFaces()) {
    // Flat faces do have an exact surface and would give S_OK, so only the others are asked.
    if (face->GetSurface()->IsATypeOf(MekPlaneType)) continue;
    EXPECT_EQ(MekPolyExactSurfaceOfFace(*face, none), S_FALSE);
  }
}

// A mesh with one writable normal for every vertex.
class WritableNormals final : public MekIPolyMesh {
 public:
  class Layer final : public MekIPolySurfaceVertexNormalLayer {
   public:
    explicit Layer(MekMathVector normal) : _Normal(normal) {}
    MekStatus Get(int, MekMathVector& normal) const override {
      normal = _Normal;
      return S_OK;
    }
    // The vertex number is ignored: setting one normal changes it for all vertices of this layer.
    MekStatus Set(int, const MekMathVector& normal) override {
      _Normal = normal;
      return S_OK;
    }
    MekMathVector _Normal;
  };
  explicit WritableNormals(MekMathVector normal) : _Mesh({{0, 0, 0}}, {}, {}), _Normal(normal) {}

  int GetNbVertices() const override { return 1; }
  MekStatus GetVertexIterator(MekRef<MekIPolySurfaceVertexIterator>& iterator) const override {
    return _Mesh.GetVertexIterator(iterator);
  }
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override {
    return _Mesh.GetVertexPosition(vertex, position);
  }
  int GetNbTriangles() const override { return 0; }
  MekStatus GetTriangleIterator(MekRef<MekIPolyMeshTriangleIterator>& iterator) const override {
    return _Mesh.GetTriangleIterator(iterator);
  }
  MekStatus GetTriangle(int triangle, std::array<int, 3>& vertices) const override {
    return _Mesh.GetTriangle(triangle, vertices);
  }
  // Overrides the getter that is not const, the one that offers writable normals. Each call
  // returns a new layer with its own copy of the normal, so a Set on a layer does not reach the
  // mesh or a layer handed out earlier.
  MekStatus GetVertexNormalLayer(MekRef<MekIPolySurfaceVertexNormalLayer>& layer) override {
    layer = MekRef<MekIPolySurfaceVertexNormalLayer>::Adopt(new Layer(_Normal));
    return S_OK;
  }

 private:
  MekPolyTriangleMesh _Mesh;
  MekMathVector _Normal;
};

TEST(ExactGeometry, APlaneAgreesWithTheWritableNormalOfTheFirstVertex) {
  const SampleBody box = MakeBuiltInBody("box");
  MekFace& face = *box._Body->GetFaces()[0];
  std::unique_ptr<MekPolyMathSurface> modeller;
  ASSERT_EQ(MekPolyExactSurfaceOfFace(face, modeller), S_OK);
  const MekMathVector normal = static_cast<const MekPolyMathPlaneSurface&>(*modeller).GetPlane().GetNormal();
  // With -1 the mesh's normal is opposite to the modeller's, and the plane must turn round to
  // follow it.
  for (const double sign : {1.0, -1.0}) {
    const auto mesh = Make<WritableNormals>(sign * normal);
    std::unique_ptr<MekPolyMathSurface> surface;
    ASSERT_EQ(MekPolyExactSurfaceForPolySurface(face, *mesh, surface), S_OK);
    const MekMathPlane& plane = static_cast<const MekPolyMathPlaneSurface&>(*surface).GetPlane();
    EXPECT_NEAR((plane.GetNormal() - sign * normal).Norm(), 0, 1e-12);
    MekMathDirection u, v;
    plane.GetDirections(u, v);
    // Turning the plane has to turn its directions too: with the normal reversed alone, u × v
    // would point the other way and the difference would have length 2.
    EXPECT_NEAR((Cross(u, v) - plane.GetNormal()).Norm(), 0, 1e-12);
  }
  // A constant mesh has no writable normals: the plane keeps the modeller's orientation.
  const auto data = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
  data->_Positions = {0, 0, 0};
  // The cached normal is opposite to the modeller's, so the check below would fail if the plane
  // followed it.
  data->_Normals = {float(-normal[0]), float(-normal[1]), float(-normal[2])};
  const auto cached = Make<MekTessCachePolySurface>(face, short(1), *data);
  std::unique_ptr<MekPolyMathSurface> surface;
  ASSERT_EQ(cached->GetConstTools().GetMathSurface(*cached, surface), S_OK);
  EXPECT_NEAR((static_cast<const MekPolyMathPlaneSurface&>(*surface).GetPlane().GetNormal() - normal).Norm(), 0, 1e-12);
}

TEST(CellLookups, ReachTheCellThroughTheSupport) {
  const SampleBody box = MakeBuiltInBody("box");
  MekVertex& vertex = *box._Body->GetVertices()[0];
  auto point = Make<MekPolyPoint>(vertex.GetPoint()->GetMathPoint());
  // Starts with a real cell, so the first lookup also shows that a miss sets the output to null
  // and does not leave an old cell behind.
  MekCell* cell = &vertex;
  EXPECT_EQ(MekPolyGetCell(*point, cell), S_FALSE) << "no support";
  EXPECT_FALSE(cell);
  point->SetSupport(Make<MekPolyRIXVertexSupport>(vertex).Get());
  EXPECT_EQ(MekPolyGetCell(*point, cell), S_OK);
  EXPECT_EQ(cell, &vertex);
  const auto layer = Make<MekPolySurfaceVertexUniqueNormalLayer>(MekMathVector(0, 0, 1));
  EXPECT_EQ(MekPolyGetCell(*layer, cell), S_FALSE) << "neither surface, curve nor point";
  MekEdge& edge = *box._Body->GetEdges()[0];
  const std::vector<MekMathPoint> points = {{0, 0, 0}, {1, 0, 0}};
  auto line = Make<MekPolyLine>(points);
  // A curve support knows the curve but not which edge lies on it, so no cell can be named until
  // the edge support replaces it.
  line->SetSupport(Make<MekPolyRIXCurveSupport>(*edge.GetCurve()).Get());
  EXPECT_EQ(MekPolyGetCell(*line, cell), S_FALSE) << "a curve support has no edge";
  line->SetSupport(Make<MekPolyRIXEdgeSupport>(edge).Get());
  EXPECT_EQ(MekPolyGetCell(*line, cell), S_OK);
  EXPECT_EQ(cell, &edge);
  const auto data = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
  MekFace& face = *box._Body->GetFaces()[3];
  // No support is set here: the cached surface was built for the face and names it itself.
  EXPECT_EQ(MekPolyGetCell(*Make<MekTessCachePolySurface>(face, short(1), *data), cell), S_OK);
  EXPECT_EQ(cell, &face);
  const auto mesh = Make<MekPolyTriangleMesh>(std::vector<MekMathPoint>{}, std::vector<MekMathVector>{},
                                              std::vector<std::array<int, 3>>{});
  EXPECT_EQ(MekPolyGetCell(*mesh, cell), S_FALSE);
  EXPECT_FALSE(cell);
}

// A box's face with a hand-made cache holding one line of points along its first edge, and that edge's polyline.
struct CachedBoxFace {
  CachedBoxFace() {
    // Two made-up points, (0,0,0) and (1,0,0), not samples of the real edge. The face and the edge
    // get the same ones, and the edge line pairs them by numbers counted from 0. The constructor
    // body runs after all members are initialised, so both caches already exist.
    _FaceData->_Positions = {0, 0, 0, 1, 0, 0};
    _EdgeData->_Positions = {0, 0, 0, 1, 0, 0};
    _FaceData->_EdgeLines.push_back({&_Edge, true, {{0, 0}, {1, 1}}});
  }
  // All surfaces made here share the one face cache and can differ only in their orientation.
  MekRef<MekTessCachePolySurface> Surface(short orientation) {
    return Make<MekTessCachePolySurface>(_Face, orientation, *_FaceData);
  }

  SampleBody _Body = MakeBuiltInBody("split_cylinder");
  // The face and the edge are references into the body, so the body has to be declared, and
  // thereby built, before them.
  MekFace& _Face = *_Body._Body->GetFaces()[0];
  MekEdge& _Edge = *MekCast<MekEdge>(_Face.GetBoundaries()[0]._Domain->GetCells()[0]._Cell);
  MekRef<MekTessFaceDataCache> _FaceData = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(1));
  MekRef<MekTessEdgeDataCache> _EdgeData = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
};

TEST(CurveTools, TellTheCachedCurvesApartByDoubleDispatch) {
  CachedBoxFace fixture;
  const auto first = Make<MekTessPolyLine>(fixture._Edge, *fixture._EdgeData);
  const auto second = Make<MekTessPolyLine>(fixture._Edge, *fixture._EdgeData);
  const auto surface = fixture.Surface(1);
  const auto vertexLine = MekTessPolyMeshVertexLine::Make(fixture._Edge, *surface, *fixture._EdgeData);
  ASSERT_TRUE(vertexLine);
  const MekIPolyCurveConstTools& tools = first->GetConstTools();
  // There is one shared instance of the curve tools, which serves the polyline and the vertex line
  // alike.
  EXPECT_EQ(&tools, &MekTessCurveConstTools::Get());
  EXPECT_EQ(&vertexLine->GetConstTools(), &tools);
  // Sameness goes by what the curves stand for and not by the object: two polylines over the same
  // edge and cache are the same, but a polyline and a vertex line of that edge are not.
  EXPECT_TRUE(tools.IsSame(*first, *second));
  EXPECT_FALSE(tools.IsSame(*first, *vertexLine));
  EXPECT_TRUE(tools.IsSame(*vertexLine, *MekTessPolyMeshVertexLine::Make(fixture._Edge, *surface, *fixture._EdgeData)));

  std::unique_ptr<MekPolyMathCurve> math;
  // The cached polyline offers no exact curve, though it knows its edge; only the vertex line
  // leads to the edge's line or circle.
  EXPECT_EQ(tools.GetMathCurve(*first, math), S_FALSE);
  EXPECT_FALSE(math);
  // The expected type is read from the edge's own curve, so the test holds whichever edge comes
  // first on the face.
  const bool onCircle = fixture._Edge.GetCurve()->GetReferenceCurve()->IsATypeOf(MekCircleType);
  EXPECT_EQ(tools.GetMathCurve(*vertexLine, math), S_OK);
  ASSERT_TRUE(math);
  EXPECT_EQ(math->GetType(), onCircle ? MekPolyMathCurve::kCircleType : MekPolyMathCurve::kLineType);

  unsigned id = 0;
  EXPECT_EQ(tools.GetID(*first, id), S_OK);
  EXPECT_EQ(id, unsigned(fixture._Edge.GetPersistentTag()));
  // Cleared, so the tag found for the polyline cannot pass as the answer for the vertex line.
  id = 0;
  EXPECT_EQ(tools.GetID(*vertexLine, id), S_OK);
  EXPECT_EQ(id, unsigned(fixture._Edge.GetPersistentTag()));

  MekRef<MekIPolyVertexFloatPositionConstLayer> floats;
  EXPECT_EQ(tools.GetVertexFloatPositionConstLayer(*first, floats), S_OK);
  std::array<float, 3> xyz{};
  // Vertices count from 1, so number 2 is the second cached point, (1,0,0), with x = 1.
  EXPECT_EQ(floats->Get(2, xyz), S_OK);
  EXPECT_EQ(xyz[0], 1);
  // The reference still holds the polyline's layer, so the null check shows that a refusal also
  // releases it.
  EXPECT_EQ(tools.GetVertexFloatPositionConstLayer(*vertexLine, floats), S_FALSE);
  EXPECT_FALSE(floats);
}

TEST(CurveTools, UnderstandPlatformLinesThroughTheirSupports) {
  CachedBoxFace fixture;
  const std::vector<MekMathPoint> points = {{0, 0, 0}, {1, 0, 0}};
  auto line = Make<MekPolyLine>(points);
  const MekIPolyCurveConstTools& tools = MekTessCurveConstTools::Get();
  unsigned id = 7;
  std::unique_ptr<MekPolyMathCurve> math;
  EXPECT_EQ(tools.GetID(*line, id), S_FALSE);
  EXPECT_EQ(tools.GetMathCurve(*line, math), S_FALSE);
  line->SetSupport(Make<MekPolyRIXCurveSupport>(*fixture._Edge.GetCurve()).Get());
  EXPECT_EQ(tools.GetID(*line, id), S_FALSE);
  // A miss resets the tag to 0, so the 7 from the start does not remain.
  EXPECT_EQ(id, 0u);
  // A curve support is not enough for the exact curve either, although it refers to one; the tools
  // need the edge.
  EXPECT_EQ(tools.GetMathCurve(*line, math), S_FALSE);
  line->SetSupport(Make<MekPolyRIXEdgeSupport>(fixture._Edge).Get());
  EXPECT_EQ(tools.GetID(*line, id), S_OK);
  EXPECT_EQ(id, unsigned(fixture._Edge.GetPersistentTag()));
  EXPECT_EQ(tools.GetMathCurve(*line, math), S_OK);
  EXPECT_TRUE(math);
  MekRef<MekIPolyVertexFloatPositionConstLayer> floats;
  EXPECT_EQ(tools.GetVertexFloatPositionConstLayer(*line, floats), S_FALSE);
  EXPECT_FALSE(floats);

  const auto surface = fixture.Surface(1);
  // Takes the surface's vertex numbers, which count from 1, so 1 and 2 are the two cached points.
  // Like the platform line, it has no identity until a support is set.
  auto vertexLine = Make<MekPolySurfaceVertexLine>(*surface, std::vector<int>{1, 2});
  EXPECT_EQ(tools.GetID(*vertexLine, id), S_FALSE);
  vertexLine->SetSupport(Make<MekPolyRIXEdgeSupport>(fixture._Edge).Get());
  EXPECT_EQ(tools.GetID(*vertexLine, id), S_OK);
  EXPECT_EQ(tools.GetMathCurve(*vertexLine, math), S_OK);
  EXPECT_TRUE(math);
  EXPECT_FALSE(tools.IsSame(*line, *line)) << "only cached curves are compared";

  const MekIPolyPointConstTools& pointTools = MekTessPointConstTools::Get();
  auto point = Make<MekPolyPoint>(MekMathPoint(0, 0, 0));
  EXPECT_EQ(pointTools.GetID(*point, id), S_FALSE);
  point->SetSupport(Make<MekPolyRIXFaceSupport>(fixture._Face, short(1)).Get());
  EXPECT_EQ(pointTools.GetID(*point, id), S_OK) << "a face support names its face";
  EXPECT_EQ(id, unsigned(fixture._Face.GetPersistentTag()));
  EXPECT_TRUE(pointTools.IsSame(*point, *point));
  // A second point at the same coordinates is not the same point.
  EXPECT_FALSE(pointTools.IsSame(*point, *Make<MekPolyPoint>(MekMathPoint(0, 0, 0))));
}

TEST(SurfaceTools, AnswerForCachedSurfacesOnly) {
  CachedBoxFace fixture;
  const auto surface = fixture.Surface(1);
  const MekIPolySurfaceConstTools& tools = surface->GetConstTools();
  unsigned id = 0;
  EXPECT_EQ(tools.GetID(*surface, id), S_OK);
  EXPECT_EQ(id, unsigned(fixture._Face.GetPersistentTag()));
  // The comparison looks at whether the triangles are turned and not at the orientation number, so
  // 1 and 0 match while 1 and -1 do not.
  EXPECT_TRUE(tools.IsSame(*surface, *fixture.Surface(0))) << "both flip";
  EXPECT_FALSE(tools.IsSame(*surface, *fixture.Surface(-1)));
  MekRef<MekIPolyVertexFloatPositionConstLayer> floats;
  EXPECT_EQ(tools.GetVertexFloatPositionConstLayer(*surface, floats), S_OK);
  const auto mesh = Make<MekPolyTriangleMesh>(std::vector<MekMathPoint>{{0, 0, 0}}, std::vector<MekMathVector>{},
                                              std::vector<std::array<int, 3>>{});
  // A platform mesh has no float cache, which is an error for the two layer getters, while its
  // missing tag and exact surface below are only S_FALSE. The layer obtained from the cached
  // surface must be released as well.
  EXPECT_EQ(tools.GetVertexFloatPositionConstLayer(*mesh, floats), E_FAIL);
  EXPECT_FALSE(floats);
  MekRef<MekIPolyVertexFloatNormalConstLayer> normals;
  EXPECT_EQ(tools.GetVertexFloatNormalConstLayer(*mesh, normals), E_FAIL);
  EXPECT_EQ(tools.GetID(*mesh, id), S_FALSE);
  // A mesh without any normals also counts as having a unique one.
  EXPECT_EQ(tools.TestUniqueNormal(*mesh), 1);
  std::unique_ptr<MekPolyMathSurface> math;
  EXPECT_EQ(tools.GetMathSurface(*mesh, math), S_FALSE);
  const MekPolyMathSurface* kept = nullptr;
  // The cached surface keeps no exact surface, so this finds nothing even though its face is
  // known.
  EXPECT_EQ(tools.GetKeptMathSurface(*surface, kept), S_FALSE);
  MekPolyBoundingSphere sphere;
  EXPECT_EQ(tools.GetBoundingSphere(*surface, sphere), S_OK);
  // The two cached points lie 1 apart, so the smallest sphere around them has radius 0.5.
  EXPECT_DOUBLE_EQ(sphere._Radius, 0.5);
}

}  // namespace

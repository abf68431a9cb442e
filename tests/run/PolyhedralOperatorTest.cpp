/*
 * Runs the tessellation operator on faces that already carry their own triangle meshes, and checks
 * that these meshes come out again rounded to single precision. Each test runs the operator with a
 * store and then asks for faces, edges or vertices; the operator answers by calling the store's
 * overrides, which file the results in maps keyed by model object. Edge results name face points
 * by number, so they can be judged only after the faces have been stored too.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/polyhedral/MekGeoPolySurface.h"
#include "platform/polyhedral/MekPolyTriangleMesh.h"
#include "samples/PolyhedralCube.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

using PolyhedralOperatorTest = RunStateTest;

// The using-declarations keep the inherited overloads visible, which the overrides below would
// otherwise hide. A face, edge or vertex delivered again replaces its earlier entry, whereas
// polyline points add up.
class Recorder : public MekTessStore {
 public:
  using NumbersByFace = std::map<const MekGeometry*, std::vector<int>>;

  using MekTessStore::StoreEdge;
  using MekTessStore::StoreFace;
  using MekTessStore::StoreVertex;

  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int, MekTessPointIter* points, int,
                 MekTessStripeIter* strips, int, MekTessFanIter* fans, int, MekTessPolyIter* polygons, int,
                 MekTessTrianIter* triangles) override {
    _Faces[face] = FaceMesh(flags.orientation, *points, *strips, *fans, *polygons, *triangles);
  }
  void StoreEdge(MekEdge* edge, bool, MekTessEdgeIter* uses) override {
    // A repeated delivery starts from an empty entry, so no face of an earlier one lingers. Two
    // uses on the same face would share one key.
    _Edges[edge].clear();
    for (const int use : {1, 2}) {
      std::vector<int>& numbers = _Edges[edge][uses->GetFace(use)];
      // The vector needs its full length first, because GetEdgeNuPts writes through a bare
      // pointer.
      numbers.resize(uses->GetEdgeNbPts(use));
      uses->GetEdgeNuPts(use, numbers.data());
    }
  }
  void StoreEdge(MekEdge*, bool, int count, double*) override { _PolylinePoints += count; }
  void StoreVertex(MekVertex* vertex, const MekMathPoint* position, bool, MekFace*, int) override {
    _Vertices[vertex] = *position;
  }

  std::map<const MekGeometry*, FaceMesh> _Faces;
  std::map<const MekEdge*, NumbersByFace> _Edges;
  std::map<const MekVertex*, MekMathPoint> _Vertices;
  int _PolylinePoints = 0;
};

TEST_F(PolyhedralOperatorTest, DeliversTheModelsOwnMeshesInSinglePrecisionAsOftenAsAsked) {
  // The model is built with the double 10.1, but the results are compared with the nearest float,
  // widened back to double.
  constexpr double kSide = 10.1, kRounded = 10.1f;
  for (const int firstVertex : {0, 1, 40}) {
    const SampleBody cube = MakePolyhedralCube(kSide, firstVertex);
    MekTessellate tessellate(cube._Body, MekTessSettings(cube._Sag));
    Recorder store;
    ASSERT_EQ(tessellate.Run(store), MekTessDiagnosticDone);
    for (int request = 0; request < 2; ++request) {
      ASSERT_EQ(tessellate.GetFaces(store), MekTessDiagnosticDone);
      ASSERT_EQ(store._Faces.size(), 6u);
      for (const auto& [face, mesh] : store._Faces) {
        ASSERT_EQ(mesh.points.size(), 4u);
        ASSERT_EQ(mesh.triangles.size(), 2u);
        for (const auto [first, second, third] : mesh.triangles) {
          const auto& [origin, normal, uv] = mesh.points[first];
          const MekMathVector doubleArea =
              Cross(mesh.points[second].position - origin, mesh.points[third].position - origin);
          // Whichever corner comes first, the cross product has twice the area of half a square,
          // which is the side squared, and it follows the normal only if the corners turn the
          // right way.
          EXPECT_EQ(doubleArea, kRounded * kRounded * normal);
          EXPECT_GT(Dot(normal, origin - MekMathPoint(5, 5, 5)), 0);
        }
      }
    }
  }
  EXPECT_EQ(MekGetReports().Count(), 0);
}

TEST_F(PolyhedralOperatorTest, EdgesAndVerticesFitTheFacesEvenWhenAskedForFirst) {
  const SampleBody cube = MakePolyhedralCube(8, 0);
  MekTessellate tessellate(cube._Body, MekTessSettings(cube._Sag));
  Recorder store;
  store.AskForCurveDataAsPointsFaceD();
  tessellate.Run(store);
  // One face is requested before the edges, so these meet a body of which a single face has been
  // asked for.
  tessellate.GetFace(cube._Body->GetFaces()[5], store);
  ASSERT_EQ(tessellate.GetEdges(store), MekTessDiagnosticDone);
  ASSERT_EQ(tessellate.GetVertices(store), MekTessDiagnosticDone);
  tessellate.GetFaces(store);

  for (const MekVertex* vertex : cube._Body->GetVertices())
    EXPECT_EQ(store._Vertices.at(vertex), vertex->GetPoint()->GetMathPoint());
  for (const MekEdge* edge : cube._Body->GetEdges()) {
    MekMathPoint first = edge->GetStartVertex()->GetPoint()->GetMathPoint(),
                 last = edge->GetEndVertex()->GetPoint()->GetMathPoint();
    // The numbers are expected to run along the curve, so the vertices change places on an edge of
    // negative orientation.
    if (edge->GetOrientation() < 0) std::swap(first, last);
    ASSERT_EQ(store._Edges.at(edge).size(), 2u);
    for (const auto& [face, numbers] : store._Edges.at(edge)) {
      ASSERT_EQ(numbers.size(), 2u);
      EXPECT_EQ(store._Faces.at(face).points.at(numbers[0]).position, first);
      EXPECT_EQ(store._Faces.at(face).points.at(numbers[1]).position, last);
    }
  }

  store.AskForCurveDataAsDoubles();
  tessellate.GetEdges(store);
  // Twelve edges with two points each make 24. The counter is not reset, so the total also shows
  // that the earlier request for edges delivered no polylines.
  EXPECT_EQ(store._PolylinePoints, 24);
  EXPECT_EQ(MekGetReports().Count(), 0);
}

TEST_F(PolyhedralOperatorTest, ATriangleOnAMissingVertexFailsItsFace) {
  // The mesh has vertices 0 to 2, so 2 is sound, 3 is the first number past the end and -1 lies
  // below the range.
  for (const int thirdCorner : {2, 3, 4, -1}) {
    MekGeoFactory factory;
    auto mesh = MekRef<const MekIPolyMesh>::Adopt(
        new MekPolyTriangleMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {{0, 1, thirdCorner}}, 0));
    MekTessellate tessellate(nullptr, MekTessSettings(0.1));
    tessellate.AddFace(factory.Create<MekFace>(*factory.Create<MekGeoPolySurface>(mesh), 1));
    Recorder store;
    ASSERT_EQ(tessellate.Run(store), MekTessDiagnosticDone);
    const bool isSound = thirdCorner == 2;
    // The run itself succeeds in all four cases; a bad corner shows up when the faces are
    // requested, and then nothing reaches the store.
    EXPECT_EQ(tessellate.GetFaces(store), isSound ? MekTessDiagnosticDone : MekTessDiagnosticFailed) << thirdCorner;
    EXPECT_EQ(store._Faces.size(), isSound ? 1u : 0u);
  }
}

}  // namespace

/*
 * Meshes one face of a split cylinder whose edges already have fixed polylines, and checks that
 * the result keeps every one of those points. KnownPolyline samples an edge's curve, the mesher
 * takes these samples as known edges, and Store receives the output. Faces have to be delivered
 * before edges, because StoreEdge looks up point numbers in the meshes that StoreFace has saved.
 * Store counts what it checked, so that the test can tell a pass from checks that did not run.
 */
#include <gmock/gmock.h>

#include <map>
#include <vector>

#include "platform/math/MekMathLine.h"
#include "platform/math/MekMathSetOfPointsND.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/results/MekTessDegenFanIter.h"
#include "tessellation/results/MekTessIsoIter.h"
#include "tessellation/sampling/known/MekTessEdgeCacheInterface.h"
#include "tessellation/store/MekTessFaceIncrInfo.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

constexpr int kSegments = 23;

// A polyline at equal steps of the edge's parameter.
struct KnownPolyline {
  explicit KnownPolyline(const MekEdge& edge) {
    for (int rank = 0; rank <= kSegments; ++rank) {
      const MekCrvParam param = edge.GetCurve()->GetLimits().GetParamAt(double(rank) / kSegments);
      const double w = param.GetParam();
      points.AddPoint(edge.GetCurve()->EvalPoint(param).data());
      parameters.AddPoint(&w);
    }
  }

  MekMathSetOfPointsND points{3}, parameters{1};
};

// Overriding one overload of StoreFace or StoreEdge would hide the base class's others; the using
// declarations keep them visible.
struct Store : MekTessStore {
  using MekTessStore::StoreEdge;
  using MekTessStore::StoreFace;

  void StoreFace(MekGeometry* face, const MekTessFaceFlags&, int, MekTessPointIter* points, int,
                 MekTessStripeIter* strips, int, MekTessFanIter* fans, int, MekTessPolyIter* polygons, int,
                 MekTessTrianIter* triangles, int, MekTessIsoIter*, MekTessFaceIncrInfo* info) override {
    const FaceMesh& mesh = meshes[face] = FaceMesh(1, *points, *strips, *fans, *polygons, *triangles);
    for (MekTessDegenFanIter& flat = *info->GetDegenFanIter(); !flat.IsExhausted(); flat.GoToNext(), ++flatFans) {
      std::vector<int> numbers(flat.GetFanNbPts());
      flat.GetFanNuPts(numbers.data());
      // A flat fan has no area: its points have to lie on the line from its first to its last
      // point.
      const MekMathLine chord(mesh.points.at(numbers.front()).position, mesh.points.at(numbers.back()).position);
      for (const int number : numbers) EXPECT_LT(Distance(mesh.points.at(number).position, chord), 1e-9);
    }
  }

  void StoreEdge(MekEdge* edge, bool, MekTessEdgeIter* uses, MekTessEdgeIncrInfo*) override {
    constexpr double kUnwritten = -1e9;
    for (const int use : {1, 2}) {
      if (!uses->GetFace(use)) continue;
      // A failed assertion here leaves only StoreEdge, not the test; the use then stays out of
      // checkedUses.
      ASSERT_EQ(uses->GetEdgeNbPts(use), kSegments + 1);
      std::vector<int> numbers(kSegments + 1);
      // One slot more than the 24 points need: if GetEdgeW wrote 25 parameters, the marker in the
      // last slot would be gone.
      std::vector<double> parameters(kSegments + 2, kUnwritten);
      std::vector<short> statuses(kSegments + 2);
      uses->GetEdgeNuPts(use, numbers.data());
      uses->GetEdgeW(use, parameters.data(), statuses.data());
      EXPECT_EQ(parameters.back(), kUnwritten);
      for (int rank = 0; rank <= kSegments; ++rank) {
        const MekMathPoint onCurve = edge->GetCurve()->EvalPoint(edge->GetCurve()->CreateParam(parameters[rank]));
        EXPECT_LT(meshes.at(uses->GetFace(use)).points.at(numbers[rank]).position.DistanceTo(onCurve), 1e-6);
      }
      ++checkedUses;
    }
  }

  std::map<const MekGeometry*, FaceMesh> meshes;
  int flatFans = 0;
  int checkedUses = 0;
};

using IncrementalResults = RunStateTest;

// The iso lines end on the edges, which adds points between the known ones.
TEST_F(IncrementalResults, KnownEdgesKeepTheirPointsAndFlatFansTakeTheExtraOnes) {
  const SampleBody sample = MakeBuiltInBody("split_cylinder");
  MekFace* face = sample._Body->GetFaces()[0];
  std::map<const MekEdge*, KnownPolyline> known;
  MekTessellate mesher(nullptr, MekTessSettings(sample._Sag, MekMathInfinite, MekPIBY4, /*calIsopare=*/1, 5, 6));
  mesher.SetAgregatingBodyForIndividualFaces(sample._Body);
  mesher.SetIncrMode(MekTessIncrDegenTriangles);
  for (const MekOrientedCell& use : face->GetBoundaries()[0]._Domain->GetCells()) {
    MekEdge* edge = MekCast<MekEdge>(use._Cell);
    // An edge that the boundary uses twice is sampled once. The map does not move its elements and
    // is declared before the mesher, so the polylines stay in place until the mesher is destroyed.
    KnownPolyline& polyline = known.try_emplace(edge, *edge).first->second;
    mesher.AddEdgeKnown(edge, new MekTessEdgeCacheInterface(*edge, polyline.points, polyline.parameters));
  }
  mesher.AddFace(face);

  Store store;
  store.AskForCurveDataAsPointsFaceD();
  ASSERT_EQ(mesher.Run(store), MekTessDiagnosticDone);
  ASSERT_EQ(mesher.GetFaces(store), MekTessDiagnosticDone);
  mesher.GetEdges(store);
  EXPECT_GT(store.flatFans, 0);
  EXPECT_EQ(store.checkedUses, 4);
  EXPECT_EQ(MekGetReports().Count(), 0);
}

}  // namespace

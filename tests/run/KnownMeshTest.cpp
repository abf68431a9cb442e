/*
 * Hands finished meshes back to the operator as known faces and edges and checks what it makes of
 * them. Recorder collects the faces and edges of one run in a form that KnownMesh can present to
 * the next. The disc tests write a KnownMesh by hand and look at the linked cells that Rebuild
 * produces from it. The body tests mesh a whole body with MeshAfresh, then pass the record to
 * MeshAmong, which meshes at most one face anew among the known others. FaultsAfterUpdate joins
 * both records, as a second run may deliver only the remeshed face.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/geometry/surfaces/MekPlane.h"
#include "samples/BodyBuilder.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/results/MekTessDegenFanIter.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tessellation/run/MekTessOperator.h"
#include "tessellation/store/MekTessEdgeQueryInterface.h"
#include "tessellation/store/MekTessFaceIncrInfo.h"
#include "tessellation/store/MekTessFaceQueryInterface.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"
#include "tests/support/Sheets.h"

namespace {

using namespace MekTessTypes;
using testing::ElementsAre;
using testing::IsEmpty;

// Answers the operator's questions from plain containers. Lookups by index or edge go through
// at(), so a wrong one throws instead of reading past the end.
struct KnownMesh final : MekTessFaceQueryInterface {
  struct EdgePoints {
    std::vector<int> points;
    std::vector<double> parameters;
    // True if the points run in the edge's own direction, which need not be that of the curve; see
    // Recorder::StoreEdge.
    bool alongEdge = true;
  };

  MekFace* GetFaceInQuestion() const override { return face; }
  int GetNumberOfPoints() const override { return std::ssize(points); }
  void GetPtCoord(int point, double* xyz) const override { points.at(point).position.GetCoord(xyz); }
  void GetSurfParam(int point, double* uv) const override { std::copy_n(points.at(point).uv.data(), 2, uv); }
  void GetNormal(int point, MekMathVector& normal) const override { normal = points.at(point).normal; }
  int GetNumberOfTriangles() const override { return std::ssize(triangles); }
  int GetTrianglePointIndex(int triangle, int corner) const override { return triangles.at(triangle).at(corner); }
  int GetNumberOfStripes() const override { return std::ssize(strips); }
  int GetNumberOfPointsInStripe(int strip) const override { return std::ssize(strips.at(strip)); }
  int GetStripePointIndex(int strip, int rank) const override { return strips.at(strip).at(rank); }
  int GetNumberOfFans() const override { return std::ssize(fans); }
  int GetNumberOfPointsInFan(int fan) const override { return std::ssize(fans.at(fan)); }
  int GetFanPointIndex(int fan, int rank) const override { return fans.at(fan).at(rank); }
  void GetNumEdgePts(MekEdge& edge, int& count, unsigned char& sense) const override {
    count = std::ssize(edges.at(&edge).points);
    sense = edges.at(&edge).alongEdge;
  }
  void GetEdgePt(MekEdge& edge, int rank, int& point, double& w) const override {
    point = edges.at(&edge).points.at(rank);
    w = edges.at(&edge).parameters.at(rank);
  }

  MekFace* face = nullptr;
  std::vector<FaceMesh::Point> points;
  std::vector<std::array<int, 3>> triangles;
  std::vector<std::vector<int>> strips, fans;
  std::map<const MekEdge*, EdgePoints> edges;
};

// Points at equal steps of the parameter.
struct EvenPolyline final : MekTessEdgeQueryInterface {
  EvenPolyline(MekEdge* edge, int segments) : edge(edge), segments(segments) {}

  // The division is done in double, as in ints it would give 0 for every point but the last. Point
  // 3 of 12 and point 1 of 4 both give 0.25, so polylines of these sizes share points.
  MekCrvParam At(int point) const { return edge->GetCurve()->GetLimits().GetParamAt(double(point) / segments); }
  MekEdge* GetEdgeInQuestion() const override { return edge; }
  int GetNumberOfPoints() const override { return segments + 1; }
  void GetPtCoord(int point, double* xyz) const override { edge->GetCurve()->EvalPoint(At(point)).GetCoord(xyz); }
  void GetCrvParam(int point, double& w) const override { w = At(point).GetParam(); }

  MekEdge* edge;
  int segments;
};

// Keeps each face's mesh, both as a caller sees it and as it would be handed back.
class Recorder : public MekTessStore {
 public:
  Recorder() { AskForCurveDataAsPointsFaceD(); }

  using MekTessStore::StoreEdge;
  using MekTessStore::StoreFace;

  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int, MekTessPointIter* points, int,
                 MekTessStripeIter* strips, int, MekTessFanIter* fans, int, MekTessPolyIter* polygons, int,
                 MekTessTrianIter* triangles, MekTessFaceIncrInfo* info) override {
    // A face that comes without points gets no entry in _Meshes, which the tests use to tell
    // whether it was delivered.
    if (!points) return;
    _Meshes[face] = FaceMesh(flags.orientation, *points, *strips, *fans, *polygons, *triangles);
    // Goes before the triangles are copied to the known mesh, so that the flat ones are in both.
    if (info && info->GetDegenFanIter()) AddFlatFans(*info->GetDegenFanIter(), _Meshes[face]);
    KnownMesh& known = _Known[face];
    known.face = MekCast<MekFace>(face);
    known.points = _Meshes[face].points;
    known.triangles = _Meshes[face].triangles;
    if (flags.orientation > 0) return;
    // A reversed face is turned back for the next run: normals change sign and triangle {4, 5, 6}
    // becomes {4, 6, 5}.
    for (FaceMesh::Point& point : known.points) point.normal = -point.normal;
    for (auto& triangle : known.triangles) std::swap(triangle[1], triangle[2]);
  }

  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int, MekTessPointIter* points, int,
                 MekTessStripeIter* strips, int, MekTessFanIter* fans, int, MekTessPolyIter* polygons, int,
                 MekTessTrianIter* triangles, int, MekTessIsoIter*, MekTessFaceIncrInfo* info) override {
    StoreFace(face, flags, 0, points, 0, strips, 0, fans, 0, polygons, 0, triangles, info);
  }

  void StoreEdge(MekEdge* edge, bool, MekTessEdgeIter* uses, MekTessEdgeIncrInfo*) override {
    for (const int use : {1, 2}) {
      // Creates the entry if the edge comes before its face; StoreFace leaves the edges in it
      // alone. Two uses by one face share an entry, in which the second replaces the first.
      auto& [points, parameters, alongEdge] = _Known[uses->GetFace(use)].edges[edge];
      points.resize(uses->GetEdgeNbPts(use));
      parameters.resize(points.size());
      if (points.empty()) continue;
      std::vector<short> statuses(points.size());
      uses->GetEdgeNuPts(use, points.data());
      uses->GetEdgeW(use, parameters.data(), statuses.data());
      // Rising parameters follow the curve. For an edge of negative orientation, parameters from 5
      // down to 0 therefore run along the edge: false == false is true.
      alongEdge = (parameters.front() < parameters.back()) == (edge->GetOrientation() > 0);
    }
  }

  std::map<const MekGeometry*, FaceMesh> _Meshes;
  std::map<const MekGeometry*, KnownMesh> _Known;
  int _FlatFans = 0;

 private:
  void AddFlatFans(MekTessDegenFanIter& fans, FaceMesh& mesh) {
    for (; !fans.IsExhausted(); fans.GoToNext(), ++_FlatFans) {
      std::vector<int> fan(fans.GetFanNbPts());
      fans.GetFanNuPts(fan.data());
      // Turning the list round turns each triangle round, to suit the winding of a reversed face.
      if (mesh.orientation < 0) std::ranges::reverse(fan);
      for (std::size_t rank = 2; rank < fan.size(); ++rank)
        mesh.triangles.push_back({fan[0], fan[rank - 1], fan[rank]});
    }
  }
};

class KnownDiscTest : public RunStateTest {
 protected:
  static constexpr double kRadius = 1000;

  // Gives the known mesh a point at each of that many equal steps round the rim, and no cells.
  void MakeDisc(int segments) {
    BodyBuilder builder("disc", 0.1);
    _Rim = &builder.AddCircle(MekMathAxis(), kRadius);
    _Known.face = &builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{{{*_Rim, 1}}}});
    _Disc = builder.FinishSheet();
    for (int point = 0; point <= segments; ++point) {
      const MekCrvParam param = EvenPolyline(_Rim, segments).At(point);
      const MekMathPoint position = _Rim->GetCurve()->EvalPoint(param);
      // The last step closes the rim: with 4 segments the edge gets points 0, 1, 2, 3, 0 and five
      // parameters, while the mesh has four points.
      if (point < segments) _Known.points.push_back({position, MekMathK, {position[0], position[1]}});
      _Known.edges[_Rim].points.push_back(point % segments);
      _Known.edges[_Rim].parameters.push_back(param.GetParam());
    }
  }

  // Runs the operator on the mesh as the test has filled it, so cells and known edges have to be
  // set before. The delivery result is kept rather than checked, since one test expects it to be
  // partial. The reference points into _Operator.
  MekTessFace& Rebuild() {
    _Operator.SetIncrMode(MekTessIncrPropagate);
    _Operator.AddFaceKnown(_Known.face, new KnownMesh(_Known));
    EXPECT_EQ(_Operator.Run(_Store), MekTessDiagnosticDone);
    _Delivery = _Operator.GetFaces(_Store, nullptr);
    return *_Operator.GetBigBox()->FindFace(_Known.face);
  }

  std::vector<int> KnownIndexesOf(const MekTessContour& cell) const {
    std::vector<int> indexes;
    // Recognises the operator's points by equal position; one that matches none gives the size of
    // the list, which is no valid index.
    for (const MekTessBarre* bar : cell.Bars())
      indexes.push_back(std::ranges::find(_Known.points, bar->GetPoint1()->Position(), &FaceMesh::Point::position) -
                        _Known.points.begin());
    return indexes;
  }

  SampleBody _Disc;
  MekEdge* _Rim = nullptr;
  KnownMesh _Known;
  Recorder _Store;
  MekTessOperator _Operator{nullptr, nullptr, MekTessSettings(0.1), nullptr, "Test"};
  MekTessDiagnostic _Delivery = MekTessDiagnosticFailed;
};

void ExpectEveryBarHasItsTwin(const MekTessFace& face) {
  for (const MekTessAssCont* group : face.Groups())
    for (const MekTessContour* contour : group->Contours())
      for (const MekTessBarre* bar : contour->Bars()) {
        // The twin is the same side seen from the neighbouring cell, so it starts where this bar
        // ends. Bars on the rim need one too.
        const MekTessBarre* twin = bar->GetBarreJum();
        ASSERT_TRUE(twin && twin->GetBarreJum() == bar && twin->GetPoint1() == bar->GetPoint2());
      }
}

TEST_F(KnownDiscTest, StripsFansAndTrianglesBecomeLinkedCells) {
  MakeDisc(8);
  // Stands for the triangles 0 1 7, 1 7 2 and 7 2 6. The first two become the quad 0 1 2 7, the
  // last stays a triangle.
  _Known.strips = {{0, 1, 7, 2, 6}};
  _Known.fans = {{6, 2, 3, 4}};
  _Known.triangles = {{4, 5, 6}};
  const MekTessFace& face = Rebuild();

  const MekTessAssCont& strip = *face.FindAssCont(AssContDegenerateStrip);
  EXPECT_EQ(strip.GetContourDeb()->GetType(), ContourQuad);
  EXPECT_THAT(KnownIndexesOf(*strip.GetContourDeb()), ElementsAre(0, 1, 2, 7));
  EXPECT_THAT(KnownIndexesOf(*strip.GetContourFin()), ElementsAre(7, 2, 6));
  EXPECT_THAT(KnownIndexesOf(*face.FindAssCont(AssContFan)->GetContourFin()), ElementsAre(6, 3, 4));
  ExpectEveryBarHasItsTwin(face);
  // Three from the strip, two from the fan and one alone, which is the 8 - 2 that an octagon
  // needs. Its area is 4 * sin(45 degrees) = sqrt(8) times the squared radius.
  EXPECT_EQ(_Store._Meshes.at(_Known.face).triangles.size(), 6u);
  EXPECT_NEAR(AreaOf(_Store._Meshes.at(_Known.face)), std::sqrt(8) * kRadius * kRadius, 1e-6);
  EXPECT_EQ(MekGetReports().Count(), 0);
}

TEST_F(KnownDiscTest, PointsThatTheEdgeHasGainedAreSplitIn) {
  MakeDisc(4);
  _Known.triangles = {{0, 1, 2}, {0, 2, 3}};
  _Operator.AddEdgeKnown(_Rim, new EvenPolyline(_Rim, 12));
  ExpectEveryBarHasItsTwin(Rebuild());
  // The rim now has 12 points, 8 of them new, and a polygon of 12 corners takes 10 triangles. Its
  // area is 6 * sin(30 degrees) = 3 times the squared radius.
  EXPECT_EQ(_Store._Meshes.at(_Known.face).triangles.size(), 10u);
  EXPECT_NEAR(AreaOf(_Store._Meshes.at(_Known.face)), 3 * kRadius * kRadius, 1e-6);
  EXPECT_EQ(MekGetReports().Count(), 0);
}

TEST_F(KnownDiscTest, FiftyThousandPointsNeedOnlyOrdinaryMemory) {
  // Gives 50000 points. A table with an entry for each pair of them would have 2.5 billion
  // entries.
  constexpr int kRimPoints = 4, kRings = 12500;
  MakeDisc(kRimPoints);
  for (int ring = 1; ring < kRings; ++ring) {
    std::vector<int>& strip = _Known.strips.emplace_back();
    for (int corner = 0; corner <= kRimPoints; ++corner) {
      const MekMathPoint position =
          MekMathO + (_Known.points[corner % kRimPoints].position - MekMathO) * (1 - double(ring) / kRings);
      if (corner < kRimPoints) _Known.points.push_back({position, MekMathK, {position[0], position[1]}});
      // Goes to and fro between this ring and the one outside it; corner 4 wraps to 0 and closes
      // the strip. Ring 1 gives 4, 0, 5, 1, 6, 2, 7, 3, 4, 0.
      strip.insert(strip.end(),
                   {ring * kRimPoints + corner % kRimPoints, (ring - 1) * kRimPoints + corner % kRimPoints});
    }
  }
  // The innermost ring starts at 12499 * 4 = 49996; this fan fills its square.
  _Known.fans = {{49996, 49997, 49998, 49999}};
  ExpectEveryBarHasItsTwin(Rebuild());
  EXPECT_EQ(_Store._Meshes.at(_Known.face).points.size(), 50000u);
}

TEST_F(KnownDiscTest, AnIndexOutOfRangeFailsTheFace) {
  MakeDisc(4);
  // Four segments give the points 0 to 3, so 4 is the first index out of range. Run still
  // succeeds; the fault shows in the face and in the delivery.
  _Known.triangles = {{0, 1, 2}, {0, 2, 4}};
  EXPECT_FALSE(Rebuild().GetFaceOK());
  EXPECT_EQ(_Delivery, MekTessDiagnosticPartial);
}

// Meshes one face of the body, and the others too unless they are given. Among given faces it gets iso lines, whose
// ends add points to its edges.
Recorder MeshAmong(const Recorder* given, const SampleBody& sample, MekFace* remeshed, MekTessIncrMode mode,
                   double sag) {
  constexpr int kWithIsoLines = 1;
  const MekTessSettings settings(sag, MekMathInfinite, MekPI / 4, given ? kWithIsoLines : 0, 5, 6);
  MekTessOperator tessOperator(nullptr, nullptr, settings, nullptr, "Test");
  tessOperator.SetAgregatingBodyForIndividualFaces(sample._Body);
  tessOperator.SetIncrMode(mode);
  for (MekFace* face : sample._Body->GetFaces()) {
    // Without given, each face is meshed; with given and a null remeshed, each is known.
    if (given && face != remeshed)
      tessOperator.AddFaceKnown(face, new KnownMesh(given->_Known.at(face)));
    else
      tessOperator.AddFace(face);
  }
  Recorder store;
  EXPECT_EQ(tessOperator.Run(store), MekTessDiagnosticDone);
  tessOperator.GetFaces(store, nullptr);
  tessOperator.GetEdges(store);
  return store;
}

Recorder MeshAfresh(const SampleBody& sample) {
  return MeshAmong(nullptr, sample, nullptr, MekTessIncrPropagate, sample._Sag);
}

// A face that the second run did not deliver keeps its first mesh.
std::vector<std::string> FaultsAfterUpdate(const SampleBody& sample, const Recorder& before, const Recorder& after) {
  BodyMesh mesh{sample._Sag, MekTessDiagnosticDone, {}, {}, {}};
  for (const MekFace* face : sample._Body->GetFaces())
    mesh.faces.push_back((after._Meshes.contains(face) ? after : before)._Meshes.at(face));
  return FindBodyFaults(sample, mesh);
}

using KnownFaceTest = RunStateTest;

TEST_F(KnownFaceTest, EachEdgeOfAnInnerLineKeepsItsOwnPolyline) {
  const SampleBody sheet = MakeSheet({.outer = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}},
                                      .lines = {{{-7, -6}, {1, -3}, {6, 7}}},
                                      .vertices = {{-5, 5}},
                                      .support = SheetPlan::kSphere});
  const MekFace* face = sheet._Body->GetFaces()[0];
  const Recorder before = MeshAfresh(sheet);
  const Recorder after = MeshAmong(&before, sheet, nullptr, MekTessIncrPropagate, sheet._Sag);

  const KnownMesh &given = before._Known.at(face), &rebuilt = after._Known.at(face);
  EXPECT_EQ(rebuilt.triangles.size(), given.triangles.size());
  // Compared exactly: the parameters have to pass through the run unchanged. Each edge of the line
  // is looked up on its own, so an exchange of their polylines would show.
  for (const auto& [edge, along] : given.edges) EXPECT_EQ(rebuilt.edges.at(edge).parameters, along.parameters);
  EXPECT_EQ(MekGetReports().Count(), 0);
}

TEST_F(KnownFaceTest, NewEdgePointsReachTheTrianglesBesideASeam) {
  for (const char* name : {"cylinder", "revolved_spline"}) {
    const SampleBody solid = MakeBuiltInBody(name);
    const Recorder before = MeshAfresh(solid);
    for (MekFace* face : solid._Body->GetFaces()) {
      const Recorder after = MeshAmong(&before, solid, face, MekTessIncrPropagate, solid._Sag);
      EXPECT_THAT(FaultsAfterUpdate(solid, before, after), IsEmpty()) << name;
    }
  }
}

TEST_F(KnownFaceTest, FlatFansCloseTheSolidWithoutChangingTheNeighbours) {
  for (const char* name : {"box", "split_cylinder", "cone", "extruded_spline"}) {
    const SampleBody solid = MakeBuiltInBody(name);
    const Recorder before = MeshAfresh(solid);
    for (MekFace* face : solid._Body->GetFaces()) {
      const Recorder after = MeshAmong(&before, solid, face, MekTessIncrDegenTriangles, solid._Sag);
      // Only the remeshed face is delivered. Its flat fans take up the points it added to shared
      // edges, so the neighbours' first meshes still fit.
      EXPECT_EQ(after._Meshes.size(), 1u) << name;
      EXPECT_GT(after._FlatFans, 0) << name;
      EXPECT_THAT(FaultsAfterUpdate(solid, before, after), IsEmpty()) << name;
    }
  }
}

// Refines the body's first face to a third of the sag among known neighbours. GetParam can be used
// in the member's initializer, as GoogleTest sets the parameter before it constructs the fixture.
class RemeshingTest : public RunStateTest, public testing::WithParamInterface<const char*> {
 protected:
  Recorder Refine(const Recorder& before, MekTessIncrMode mode) const {
    return MeshAmong(&before, _Sample, Remeshed(), mode, _Sample._Sag / 3);
  }

  MekFace* Remeshed() const { return _Sample._Body->GetFaces()[0]; }

  const SampleBody _Sample = MakeBuiltInBody(GetParam());
};

TEST_P(RemeshingTest, AFaceMeshedAgainAmongKnownNeighboursLeavesTheSolidClosed) {
  const Recorder before = MeshAfresh(_Sample);
  const Recorder after = Refine(before, MekTessIncrPropagate);
  EXPECT_EQ(after._Meshes.size(), before._Meshes.size());
  EXPECT_THAT(FaultsAfterUpdate(_Sample, before, after), IsEmpty());
  // A body in the list needs a second face that gains points when the first is remeshed, so the
  // two have to share an edge.
  const MekFace* neighbour = _Sample._Body->GetFaces()[1];
  EXPECT_GT(after._Meshes.at(neighbour).points.size(), before._Meshes.at(neighbour).points.size());
  EXPECT_EQ(MekGetReports().Count(), 0) << MekGetReports().firstPlace.file_name() << ":"
                                        << MekGetReports().firstPlace.line();
}

TEST_P(RemeshingTest, MarkingModeLeavesTheNeighboursAloneAndKeepsTheirPoints) {
  const Recorder before = MeshAfresh(_Sample);
  const Recorder after = Refine(before, MekTessIncrMarkExtraEdgePoints);
  const MekFace* face = Remeshed();
  EXPECT_EQ(after._Meshes.size(), 1u);
  EXPECT_FALSE(after._Meshes.at(face).HasFailed());

  const KnownMesh& old = before._Known.at(face);
  for (const auto& [edge, along] : old.edges) {
    // A seam has the one face on both sides, so there is no neighbour whose points it must keep.
    const bool isSeam = edge->GetCellsAround(_Sample._Body).size() == 1;
    if (isSeam) continue;
    for (const int point : along.points)
      EXPECT_TRUE(std::ranges::any_of(after._Meshes.at(face).points, [&](const FaceMesh::Point& kept) {
        return kept.position.DistanceTo(old.points[point].position) < 1e-9;
      }));
  }
}

// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Solids, RemeshingTest, testing::Values("split_cylinder", "cone", "sphere", "revolved_spline"),
                         [](const auto& test) { return test.param; });

}  // namespace

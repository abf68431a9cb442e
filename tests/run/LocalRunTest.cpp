/*
 * Runs the operator in its local modes and checks which polylines, faces and points each run
 * reuses, keeps or gives up. Cells come from a body, by AddEdge and AddFace, or from the store's
 * own list; Run meshes them, and the Get calls then hand the results to a noting store.
 * CachingStore carries edge polylines from one run to the next, and its count of sampled edges
 * shows whether a run really used them. In a kept container, ResetForLocalTessellation separates
 * one face from the next; without it earlier faces stay deliverable. The last test feeds the
 * operator ready-made meshes instead.
 */
#include <algorithm>

#include "platform/system/MekReports.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/MekUsePolygonalAttr.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tessellation/sampling/MekTessBodySampler.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"
#include "tessellation/sampling/surface/MekTessSurfaceSampler.h"
#include "tessellation/store/MekTessEdgeQueryInterface.h"
#include "tessellation/store/MekTessFaceQueryInterface.h"
#include "tests/run/OperatorFixture.h"

namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Pointwise;
using testing::UnorderedElementsAreArray;

using LocalRunTest = OperatorFixture;

// Lists each edge once, in the order in which the boundaries first use it. An edge that a boundary
// runs along twice, such as the seam of a cylinder, would otherwise appear twice, and the tests
// compare this list with what is delivered. Cells that are not edges fail the cast and are left
// out.
std::vector<MekEdge*> EdgesOf(const MekFace& face) {
  std::vector<MekEdge*> edges;
  for (const MekBoundary& boundary : face.GetBoundaries())
    for (const MekOrientedCell& use : boundary._Domain->GetCells())
      if (MekEdge* edge = MekCast<MekEdge>(use._Cell); edge && !std::ranges::count(edges, edge)) edges.push_back(edge);
  return edges;
}

// Keeps the polylines that a run hands it, and gives them to later runs.
class CachingStore : public NotingStore {
 public:
  using NotingStore::NotingStore;

  // Takes copies of everything, because the entry has to outlive the operator that made the
  // polyline. It needs at least two points with different end parameters, as the fractions divide
  // by the length of the range.
  void GetEdge(MekEdge* edge, int count, const double* points, const double* parameters,
               MekTessPointOnEdgeCache* chain) override {
    ++_Sampled;
    // Replaces an earlier entry for the same edge. The coordinates lie three to a point, so 5
    // points fill 15 doubles.
    Entry& entry = _Cache[edge] = {{points, points + 3 * count}, {}, {}};
    // Scales the parameters to the range 0 to 1: 2, 3 and 6 become 0, 0.25 and 1.
    for (int i = 0; i < count; ++i)
      entry.fractions.push_back((parameters[i] - parameters[0]) / (parameters[count - 1] - parameters[0]));
    // The copied nodes still link to the operator's own chain, so they are linked anew below. That
    // must wait until the last push_back, since a growing vector moves its nodes. The last node
    // needs no change: its copied link is already null.
    for (; chain; chain = chain->GetNext()) entry.chain.push_back(*chain);
    for (std::size_t i = 1; i < entry.chain.size(); ++i) entry.chain[i - 1].SetNext(&entry.chain[i]);
  }

  // Answers from the cache with pointers into the entry itself, not copies. They hold until
  // GetEdge replaces the entry or the store is destroyed.
  void SetEdge(MekEdge* edge, int& count, double*& points, double*& fractions,
               MekTessPointOnEdgeCache*& chain) override {
    // For an edge not seen before this makes an empty entry, so the count comes out as 0 and the
    // chain as null. The edge is then sampled as usual and GetEdge fills the entry.
    Entry& entry = _Cache[edge];
    count = static_cast<int>(entry.fractions.size());
    points = entry.points.data();
    fractions = entry.fractions.data();
    chain = entry.chain.empty() ? nullptr : entry.chain.data();
  }

  // There are three doubles in points for each fraction. The chain stays empty when the run passed
  // none.
  struct Entry {
    std::vector<double> points, fractions;
    std::vector<MekTessPointOnEdgeCache> chain;
  };
  // A map keeps its entries in place while others are added, so pointers given out for one edge
  // survive the caching of another.
  std::map<MekEdge*, Entry> _Cache;
  // Counts the calls of GetEdge over all the runs that share this store, and is not set back
  // between them.
  int _Sampled = 0;
};

// The first run fills the cache at a fine sag, and the second asks for a sag ten times as large.
// If the second run sampled for itself, the count would rise and its polylines would differ from
// the cached ones.
TEST_F(LocalRunTest, CachedPolylinesTakeThePlaceOfSampling) {
  const SampleBody body = MakeBuiltInBody("split_cylinder");
  for (const int mode : {kLocalEdgeCaches, kLocalFaceByFace}) {
    CachingStore store(mode);
    // This operator is destroyed at the end of the statement, so the second run can draw only on
    // what the store copied.
    MakeOperator(body._Body, MekTessSettings(body._Sag), Regime::kLocal)->Run(store);
    const int edgeCount = static_cast<int>(body._Body->GetEdges().size());
    ASSERT_EQ(store._Sampled, edgeCount);
    // Only the mode with edge caches passes the chain of points on the faces; face by face hands
    // over the bare polyline.
    EXPECT_EQ(store._Cache.begin()->second.chain.empty(), mode != kLocalEdgeCaches);

    const auto coarse = MakeOperator(body._Body, MekTessSettings(10 * body._Sag), Regime::kLocal);
    ASSERT_EQ(coarse->Run(store), MekTessDiagnosticDone);
    // Only a partial result is ruled out, because the two modes answer differently: after a run
    // face by face no face is left to deliver.
    EXPECT_NE(coarse->GetFaces(store, nullptr), MekTessDiagnosticPartial);
    coarse->GetEdges(store);
    EXPECT_EQ(store._Sampled, edgeCount);
    // Pointwise also compares the lengths, so a polyline with fewer points fails even if those
    // points lie on the edge.
    for (const auto& [edge, entry] : store._Cache)
      EXPECT_THAT(store._Polylines[edge], Pointwise(DoubleNear(1e-9), entry.points));
    EXPECT_EQ(MekGetReports().Count(), 0);
  }
}

TEST_F(LocalRunTest, FaceByFaceDeliversAsItGoesAndKeepsNoFace) {
  for (const char* name : {"box", "cylinder", "face_with_inner_cells"}) {
    SCOPED_TRACE(name);
    const SampleBody body = MakeBuiltInBody(name);
    const auto faces = body._Body->GetFaces();
    const auto tessOperator = MakeOperator(body._Body, MekTessSettings(body._Sag), Regime::kLocal);
    CachingStore store(kLocalFaceByFace);
    ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
    // GetFaces has not been called, so these faces were delivered during Run itself, last to
    // first.
    EXPECT_THAT(store._Faces, ElementsAreArray(faces.rbegin(), faces.rend()));
    // The matcher allows no duplicates: an edge shared by two faces is still delivered once.
    EXPECT_THAT(store._Edges, UnorderedElementsAreArray(body._Body->GetEdges()));
    // The name is turned into a std::string because comparing two char pointers would compare
    // addresses.
    EXPECT_EQ(store._Vertices.size(), name == std::string("face_with_inner_cells") ? 1u : 0u);

    // With the faces gone, edges and vertices come in the forms for those that have no face.
    NotingStore later;
    later.AskForCurveDataAsPointsFaceD();
    later.AskForVertexDataAsPointsFaceM();
    // Every face was dropped after its delivery, so there is nothing left to search. Edges and
    // vertices outlive them and can still be fetched below.
    EXPECT_EQ(tessOperator->GetFace(faces[0], later), MekTessDiagnosticNothingDone);
    tessOperator->GetEdges(later);
    tessOperator->GetVertices(later);
    EXPECT_EQ(later._Edges.size(), body._Body->GetEdges().size());
    EXPECT_EQ(later._Vertices.size(), body._Body->GetVertices().size());
  }
}

// A face is dropped only once the store has accepted it. One whose delivery threw stays in the
// operator for a later call, and the run goes on with the others.
TEST_F(LocalRunTest, FaceByFaceKeepsAFaceThatWasNotDelivered) {
  struct RefusingStore : NotingStore {
    using NotingStore::NotingStore;
    // Notes nothing for the faces it accepts, so this store's lists stay empty; the checks below
    // use a second store.
    void StoreFace(MekGeometry* face, const MekTessFaceFlags&, int, MekTessPointIter*, int, MekTessStripeIter*, int,
                   MekTessFanIter*, int, MekTessPolyIter*, int, MekTessTrianIter*) override {
      if (face == _Refused) throw MekError(1);
    }
    MekFace* _Refused = nullptr;
  };
  const SampleBody box = MakeBuiltInBody("box");
  const auto faces = box._Body->GetFaces();
  const auto tessOperator = MakeOperator(box._Body, MekTessSettings(0.1), Regime::kLocal);
  RefusingStore store(kLocalFaceByFace);
  store._Refused = faces[3];
  // The refusal does not show in the result of the run, only in the later GetFaces.
  EXPECT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);

  NotingStore later;
  EXPECT_EQ(tessOperator->GetFaces(later, nullptr), MekTessDiagnosticPartial);
  // The second store accepts the face, so its geometry arrives first and the null from SetFaceKo
  // follows to mark it as failed.
  EXPECT_THAT(later._Faces, ElementsAre(faces[3], nullptr));
  // One face is still held, so the search takes place and fails. In the test above no face was
  // held at all, and the answer was that nothing was done.
  EXPECT_EQ(tessOperator->GetFace(faces[2], later), MekTessDiagnosticFailed) << "a deleted face is forgotten";
}

TEST_F(LocalRunTest, AKeptContainerMeshesOneFaceAfterAnother) {
  const SampleBody body = MakeBuiltInBody("split_cylinder");
  for (const Regime regime : {Regime::kNoConfiguration, Regime::kLocal}) {
    SCOPED_TRACE(ToString(regime));
    const auto tessOperator = MakeOperator(nullptr, MekTessSettings(body._Sag), regime);
    CachingStore store(kLocalKeepContainer);
    std::vector<MekFace*> faces(body._Body->GetFaces().begin(), body._Body->GetFaces().end());
    // The first face comes round again at the end, when all its edges have already been sampled.
    faces.push_back(faces.front());

    for (MekFace* face : faces) {
      const std::vector<MekEdge*> edges = EdgesOf(*face);
      for (MekEdge* edge : edges) tessOperator->AddEdge(edge);
      // Adds an edge a second time on purpose; the delivery below must still list it once.
      tessOperator->AddEdge(edges.front());
      tessOperator->AddFace(face);
      ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);

      // Empties both lists, so that the checks see the deliveries of this round alone.
      store._Edges = store._Faces = {};
      tessOperator->GetEdges(store);
      // Edges come back in the reverse of the order in which they were added.
      EXPECT_THAT(store._Edges, ElementsAreArray(edges.rbegin(), edges.rend()));
      EXPECT_EQ(tessOperator->GetFaces(store, nullptr), MekTessDiagnosticDone);
      EXPECT_THAT(store._Faces, ElementsAre(face));
      // Without this call the next GetFaces would deliver this face as well, and the check for a
      // single face would fail.
      tessOperator->ResetForLocalTessellation();
    }
    // Neither the edges shared between faces nor the repeated face led to a second sampling.
    EXPECT_EQ(store._Sampled, static_cast<int>(body._Body->GetEdges().size()));
  }
}

// Only the faces are added here, so each run has to find the edges of its face by itself,
// including those that an earlier face already brought in.
TEST_F(LocalRunTest, AKeptContainerMeshesAFaceWhoseEdgesWereNotAdded) {
  const SampleBody body = MakeBuiltInBody("split_cylinder");
  const auto tessOperator = MakeOperator(nullptr, MekTessSettings(body._Sag), Regime::kLocal);
  CachingStore store(kLocalKeepContainer);
  for (MekFace* face : body._Body->GetFaces()) {
    tessOperator->AddFace(face);
    ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
    EXPECT_EQ(tessOperator->GetFaces(store, nullptr), MekTessDiagnosticDone);
    EXPECT_GT(store._PointCounts[face], 4);
    tessOperator->ResetForLocalTessellation();
  }
  EXPECT_EQ(MekGetReports().Count(), 0);
}

// Goes through all 16 ordered pairs of modes in two regimes. The second run must give as many
// points as it would alone, so nothing left behind by the first may change the mesh.
TEST_F(LocalRunTest, RunsOfEveryKindCanFollowOneAnother) {
  const SampleBody body = MakeBuiltInBody("cylinder");
  MekFace* face = body._Body->GetFaces()[0];
  const int modes[] = {kLocalOff, kLocalKeepContainer, kLocalEdgeCaches, kLocalFaceByFace};
  // The number of points in the face after the last of some runs of one operator.
  const auto pointsAfter = [&](Regime regime, std::initializer_list<int> runs) {
    const auto tessOperator = MakeOperator(nullptr, MekTessSettings(body._Sag), regime);
    // The cells are added once, before the first run; the second has to find them still there.
    for (MekEdge* edge : EdgesOf(*face)) tessOperator->AddEdge(edge);
    tessOperator->AddFace(face);
    NotingStore store;
    for (const int mode : runs) {
      // A new store forgets the point counts of the run before, while the operator keeps its
      // state.
      store = NotingStore(mode);
      EXPECT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
    }
    tessOperator->GetFaces(store, nullptr);
    EXPECT_THAT(store._Faces, ElementsAre(face));
    return store._PointCounts[face];
  };
  for (const Regime regime : {Regime::kNoConfiguration, Regime::kConfigured})
    for (const int first : modes)
      for (const int second : modes)
        EXPECT_EQ(pointsAfter(regime, {first, second}), pointsAfter(regime, {second}))
            << ToString(regime) << ": " << first << ", then " << second;
}

TEST_F(LocalRunTest, ARunThatSharesArenasHandsTheGridArenaOverAndKeepsThePCurves) {
  const SampleBody body = MakeBuiltInBody("cylinder");
  // A level of nullopt means that no configuration is set. The two flags say whether both samplers
  // end up with the same temporary memory manager, and whether the edges still hold their curves
  // on the faces.
  struct Case {
    std::optional<MekRIXLevel> level;
    int localMode;
    bool handsOver, keepsPCurves;
  };
  // A run shares arenas when some generation holds it back: one with a configuration, or a local one with an old
  // configuration. A local run without configuration passes every generation, as an ordinary one does.
  constexpr MekRIXLevel kOld = MekRIXVersionLevel_Tess_Fix_BarreConf;
  // The three rows with both flags true are the runs that share arenas. Among the others, a kept
  // container keeps the curves without handing the arena over, and the other modes do the
  // opposite. A local run at the current level behaves like one without configuration.
  const Case cases[] = {{std::nullopt, kLocalOff, true, false},
                        {GetKvdRIXLevel(), kLocalOff, true, true},
                        {std::nullopt, kLocalKeepContainer, false, true},
                        {GetKvdRIXLevel(), kLocalKeepContainer, false, true},
                        {kOld, kLocalKeepContainer, true, true},
                        {std::nullopt, kLocalEdgeCaches, true, false},
                        {GetKvdRIXLevel(), kLocalEdgeCaches, true, false},
                        {kOld, kLocalEdgeCaches, true, true}};
  for (const Case& run : cases) {
    SCOPED_TRACE(testing::Message() << (run.level ? "configured" : "no configuration") << ", local " << run.localMode);
    const auto tessOperator = MakeOperator(body._Body, MekTessSettings(body._Sag));
    if (run.level) tessOperator->SetSoftwareConfiguration(MekMakeRef<MekSoftwareConfiguration>(*run.level).Get());
    NotingStore store(run.localMode);
    ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
    const MekTessContainer& container = *tessOperator->GetBigBox();
    // Compares addresses: the arena counts as handed over when both samplers point to the same
    // manager.
    EXPECT_EQ(tessOperator->GetBodySampler()->GetTempoMemoryManager() ==
                  container.GetSurfaceSampler()->GetTemporaryMemoryManager(),
              run.handsOver);
    // No bare curve was added to the operator, so the list holds the body's edges, on which the
    // cast relies.
    for (const auto& curve : container.GetListTessCurves())
      EXPECT_EQ(static_cast<const MekTessEdge&>(*curve).GetCountPCurves() > 0, run.keepsPCurves);
    tessOperator->GetFaces(store, nullptr);
    EXPECT_GT(store._PointCounts[body._Body->GetFaces()[0]], 4);
  }
}

// Nothing is added to the operator and nothing is reset. Each run learns its one face from the
// store, and the container gathers the faces of all the runs.
TEST_F(LocalRunTest, AKeptContainerKeepsTheFacesOfEarlierRuns) {
  struct NamingStore : CachingStore {
    using CachingStore::CachingStore;
    // Names the cells for the next run, which is how a run without a body or added cells gets its
    // input.
    void WhichCellsDoYouNeed(MekListPtrMekCell& cells) override { cells = _Named; }
    MekListPtrMekCell _Named;
  };
  const SampleBody body = MakeBuiltInBody("split_cylinder");
  const auto faces = body._Body->GetFaces();
  for (const Regime regime : {Regime::kNoConfiguration, Regime::kLocal}) {
    SCOPED_TRACE(ToString(regime));
    const auto tessOperator = MakeOperator(nullptr, MekTessSettings(body._Sag), regime);
    NamingStore store(kLocalKeepContainer);
    std::map<MekFace*, int> first;
    for (MekFace* face : faces) {
      store._Named.RemoveAll();
      store._Named.Append(face);
      for (MekEdge* edge : EdgesOf(*face)) store._Named.Append(edge);
      ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
      tessOperator->GetFaces(store, nullptr);
      first[face] = store._PointCounts[face];
    }
    // Each GetFaces in the loop also delivered faces of earlier runs, so the list is emptied
    // before the final, complete delivery.
    store._Faces.clear();
    EXPECT_EQ(tessOperator->GetFaces(store, nullptr), MekTessDiagnosticDone);
    EXPECT_THAT(store._Faces, UnorderedElementsAreArray(faces));
    // The last delivery wrote the counts again. Equal numbers show that later runs left the
    // earlier meshes as they were.
    for (MekFace* face : faces) EXPECT_EQ(store._PointCounts[face], first[face]);
  }
  EXPECT_EQ(MekGetReports().Count(), 0);
}

// A face whose edges were not all given, in a container that shares arenas (a local run with an old configuration):
// the edges kept from the first face are sampled again, since their points on the faces went with that run's arena.
TEST_F(LocalRunTest, AKeptContainerThatSharesArenasSamplesAgainTheKeptEdgesOfAFace) {
  const SampleBody body = MakeBuiltInBody("split_cylinder");
  const auto faces = body._Body->GetFaces();
  {
    const auto tessOperator = MakeOperator(nullptr, MekTessSettings(body._Sag));
    tessOperator->SetSoftwareConfiguration(
        MekMakeRef<MekSoftwareConfiguration>(MekRIXVersionLevel_Tess_Fix_BarreConf).Get());
    CachingStore store(kLocalKeepContainer);
    for (MekEdge* edge : EdgesOf(*faces[0])) tessOperator->AddEdge(edge);
    tessOperator->AddFace(faces[0]);
    ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
    tessOperator->ResetForLocalTessellation();
    // Only one edge of the second face is given; the run must find the rest, among them those kept
    // from the first face.
    tessOperator->AddEdge(EdgesOf(*faces[1]).front());
    tessOperator->AddFace(faces[1]);
    ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
    EXPECT_EQ(tessOperator->GetFaces(store, nullptr), MekTessDiagnosticDone);
    EXPECT_GT(store._PointCounts[faces[1]], 4);
  }
  // Counted after the block has destroyed the operator and the store, so a report raised during
  // their destruction would count too.
  EXPECT_EQ(MekGetReports().Count(), 0);
}

// --- Known polylines and meshes ---

// The three points at the ends and at a quarter of an edge.
std::vector<double> ParametersOn(const MekEdge& edge) {
  // A range from 0 to 8 gives 0, 2 and 8. The middle point is off centre on purpose: read in the
  // wrong direction it would land at 6, whereas a midpoint would hide the mistake.
  const double start = edge.GetStartPoint()->GetParam().GetParam(), end = edge.GetEndPoint()->GetParam().GetParam();
  return {start, start + (end - start) / 4, end};
}

// A mesh that has only those points on each edge, and lists them backwards.
class OutlineMesh : public MekTessFaceQueryInterface {
 public:
  explicit OutlineMesh(MekFace& face) : _Face(face) {}

  MekFace* GetFaceInQuestion() const override { return &_Face; }
  // A sense of 0 goes with the backward order in which GetEdgePt lists the points.
  void GetNumEdgePts(MekEdge&, int& count, unsigned char& sense) const override { count = 3, sense = 0; }
  // Rank 0 is the end of the edge, rank 1 the point at a quarter and rank 2 the start. Each call
  // stores a new point and returns its index, so asking twice for one rank gives two indices with
  // equal coordinates.
  void GetEdgePt(MekEdge& edge, int rank, int& point, double& w) const override {
    w = ParametersOn(edge)[2 - rank];
    point = static_cast<int>(_Points.size());
    _Points.push_back(edge.GetCurve()->EvalPoint(edge.GetCurve()->CreateParam(w)));
  }
  // Valid only for an index that GetEdgePt has returned, since that is what fills the list.
  void GetPtCoord(int point, double* xyz) const override { std::copy_n(_Points[point].data(), 3, xyz); }

  // From here on the mesh reports itself empty. With all counts at 0 the index functions have
  // nothing to look up.
  int GetNumberOfPoints() const override { return 0; }
  void GetSurfParam(int, double*) const override {}
  void GetNormal(int, MekMathVector&) const override {}
  int GetNumberOfTriangles() const override { return 0; }
  int GetTrianglePointIndex(int, int) const override { return 0; }
  int GetNumberOfStripes() const override { return 0; }
  int GetNumberOfPointsInStripe(int) const override { return 0; }
  int GetStripePointIndex(int, int) const override { return 0; }
  int GetNumberOfFans() const override { return 0; }
  int GetNumberOfPointsInFan(int) const override { return 0; }
  int GetFanPointIndex(int, int) const override { return 0; }

 private:
  MekFace& _Face;
  // Mutable because GetEdgePt is const and still has to store the points it hands out.
  mutable std::vector<MekMathPoint> _Points;
};

TEST_F(LocalRunTest, AKnownMeshGivesItsEdgesTheirPolylinesAndLeavesNothingOnTheModel) {
  const SampleBody box = MakeBuiltInBody("box");
  auto tessOperator = MakeOperator(nullptr, MekTessSettings(0.1));
  // Stops at the edges, so the faces, whose meshes are empty, are not meshed.
  tessOperator->SetMaxDim(1);
  for (MekFace* face : box._Body->GetFaces()) tessOperator->AddFaceKnown(face, new OutlineMesh(*face));

  NotingStore store;
  ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
  tessOperator->GetEdges(store);
  for (const MekEdge* edge : box._Body->GetEdges()) {
    // Each edge of a box borders two faces, and both have a known mesh, yet the edge carries just
    // one attribute.
    EXPECT_EQ(edge->GetAttributes(MekEdgeUsePolygonalAttr::_UAID).size(), 1u);
    // Expects the points from start to end, although the meshes list them backwards.
    std::vector<double> expected;
    for (const double w : ParametersOn(*edge)) {
      const MekMathPoint point = edge->GetCurve()->EvalPoint(edge->GetCurve()->CreateParam(w));
      expected.insert(expected.end(), point.data(), point.data() + 3);
    }
    EXPECT_THAT(store._Polylines[edge], Pointwise(DoubleNear(1e-9), expected));
  }

  // The attributes checked above live as long as the operator, so it has to go before the model is
  // examined.
  tessOperator.reset();
  for (const MekFace* face : box._Body->GetFaces()) EXPECT_THAT(face->GetAttributes(MekRIXAttribute::_UAID), IsEmpty());
  for (const MekEdge* edge : box._Body->GetEdges()) EXPECT_THAT(edge->GetAttributes(MekRIXAttribute::_UAID), IsEmpty());
}

}  // namespace

/*
 * Tests ordinary runs of the operator: which settings and input it accepts, which cells it meshes
 * and in what order it delivers them, and what an error or a lack of memory costs. Each test
 * builds an operator, calls Run, and then fetches results through the Get calls into a store that
 * notes them. Small stores derived from NotingStore refuse cells, raise errors or number points,
 * and Saddle does the same for geometry by raising errors from its evaluation. The result of Run
 * and that of the later Get calls are checked apart, because a run can succeed while one of its
 * faces has failed.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/geometry/curves/MekCircle.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/math/MekMathConstants.h"
#include "platform/system/MekRIXOutput.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessVars.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tests/run/OperatorFixture.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

using OperatorTest = OperatorFixture;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// The saddle z = u v / 10 over a square, which can be made to raise an error at every evaluation.
class Saddle final : public MekSurface {
 public:
  Saddle() { SetLimits(MekSurLimits(0, 0, 10, 10, GetParamReference())); }

  const char* GetClassName() const override { return "Saddle"; }
  // At u = 4 and v = 5 the point is (4, 5, 2), with slopes of 0.5 along u and 0.4 along v. The
  // requested order is ignored and everything is filled in.
  void Derive(double u, double v, int, MekSurDerivatives& derivatives) const override {
    // Comes first, so that an error leaves the caller's derivatives untouched.
    if (_Raise) _Raise();
    // Clears what is not set below; the pure second derivatives of this surface are zero.
    derivatives = {};
    derivatives._S = {u, v, u * v / 10};
    derivatives._Su = {1, 0, v / 10};
    derivatives._Sv = {0, 1, u / 10};
    derivatives._Suv = {0, 0, 0.1};
  }

  // Empty means that evaluation succeeds.
  std::function<void()> _Raise;
};

TEST_F(OperatorTest, ChecksItsParametersAgainstTheResolution) {
  const double noStep = MekTessSettings::DefaultStep;
  struct Case {
    double sag, step, angle;
    bool smallSag;
    double confusion;  // 0 where the run must fail.
  };
  // The angle must lie between pi / 16, about 0.196, and pi / 2, about 1.571: both ends pass,
  // while 0.19 and 1.6 fail. A sag of 0.0005 passes only with the small sag switched on.
  // Not-a-number is refused as an angle or a sag but accepted as a step.
  const Case cases[] = {
      {0.1, noStep, MekPI / 16, false, 1e-3},
      {0.001, noStep, MekPI / 2, false, 1e-4},
      {0.0005, noStep, 0.5, false, 0},
      {0.0005, noStep, 0.5, true, 1e-5},
      {0.1, noStep, 0.19, false, 0},
      {0.1, noStep, 1.6, false, 0},
      {0.1, noStep, kNotANumber, false, 0},
      {0.1, 0.0, 0.5, false, 0},
      {0.1, 0.0005, 0.5, false, 0},
      {0.1, -kInfinity, 0.5, false, 0},
      {0.1, kNotANumber, 0.5, false, 1e-3},
      {0.0, noStep, 0.5, false, 0},
      {-kInfinity, noStep, 0.5, false, 0},
      {kInfinity, noStep, 0.5, false, 0},
      {kNotANumber, noStep, 0.5, false, 0},
      // Less than the resolution of 0.001 by less than the margin of 1e-7, and then by a little more.
      {0.001 - 5e-8, noStep, 0.5, false, 1e-3},
      {0.001 - 2e-7, noStep, 0.5, false, 0},
  };
  const SampleBody box = MakeBuiltInBody("box");
  for (const Case& run : cases) {
    SCOPED_TRACE(testing::Message() << "sag " << run.sag << ", step " << run.step << ", angle " << run.angle);
    MekTessSettings settings(1.0, run.step, run.angle);
    // The settings start with a valid sag and get the tested one afterwards. Unsuitable values are
    // thus expected to show in the result of Run, not here.
    settings.SetSag(run.sag);
    const auto tessOperator = MakeOperator(box._Body, settings);
    if (run.smallSag) tessOperator->PetiteSag();
    NotingStore store;
    EXPECT_EQ(tessOperator->Run(store), run.confusion > 0 ? MekTessDiagnosticDone : MekTessDiagnosticFailed);
    if (run.confusion > 0) {
      // The tolerance is read from a static function, not from the operator, so it must be checked
      // before the next case runs.
      EXPECT_DOUBLE_EQ(MekTessInfo::GetTolXyz(), run.confusion);
    }
  }
}

TEST_F(OperatorTest, MissingInputGivesADiagnostic) {
  NotingStore store;
  const auto empty = MakeOperator(nullptr, MekTessSettings(0.1));
  // Nothing has been run yet, so these deliveries fail, whereas running without input merely
  // reports that nothing was done.
  EXPECT_EQ(empty->GetFaces(store, nullptr), MekTessDiagnosticFailed);
  EXPECT_EQ(empty->GetVertices(store), MekTessDiagnosticFailed);
  EXPECT_EQ(empty->Run(store), MekTessDiagnosticNothingDone);
  EXPECT_EQ(empty->RunPoly(store), MekTessDiagnosticNothingDone);

  const SampleBody box = MakeBuiltInBody("box");
  const std::function<void(MekTessOperator&)> addNull[] = {
      [](MekTessOperator& to) { to.AddEdge(nullptr); }, [](MekTessOperator& to) { to.AddFace(nullptr); },
      [](MekTessOperator& to) { to.AddCurve(nullptr, {}); }, [](MekTessOperator& to) { to.AddSurface(nullptr, {}); }};
  for (const auto& add : addNull) {
    // The null is tried with and without a valid body, since the body must not hide it. The cast
    // gives both elements of the list the same type.
    for (MekBody* body : {box._Body, static_cast<MekBody*>(nullptr)}) {
      const auto tessOperator = MakeOperator(body, MekTessSettings(0.1));
      add(*tessOperator);
      EXPECT_EQ(tessOperator->Run(store), MekTessDiagnosticFailed);
    }
  }
}

TEST_F(OperatorTest, DeliversABodyLastToFirstAndIgnoresForeignCells) {
  const SampleBody box = MakeBuiltInBody("box"), other = MakeBuiltInBody("box");
  const auto tessOperator = MakeOperator(box._Body, MekTessSettings(0.1));
  {
    // The store of the run is destroyed before any delivery, so the Get calls have to work with
    // the store they are given.
    NotingStore shortLived;
    ASSERT_EQ(tessOperator->Run(shortLived), MekTessDiagnosticDone);
  }
  NotingStore store;
  // A foreign vertex or edge is passed over without an error, but a foreign face fails. The exact
  // lists at the end show that none of the three calls delivered anything.
  EXPECT_EQ(tessOperator->GetVertex(other._Body->GetVertices()[0], store), MekTessDiagnosticDone);
  EXPECT_EQ(tessOperator->GetEdge(other._Body->GetEdges()[0], store), MekTessDiagnosticDone);
  EXPECT_EQ(tessOperator->GetFace(other._Body->GetFaces()[0], store), MekTessDiagnosticFailed);
  // Points are delivered on their own only when the output type asks for it, as in the test of
  // index-only output.
  EXPECT_EQ(tessOperator->GetPoints(store), MekTessDiagnosticNothingDone);

  EXPECT_EQ(tessOperator->GetVertices(store), MekTessDiagnosticDone);
  EXPECT_EQ(tessOperator->GetEdges(store), MekTessDiagnosticDone);
  EXPECT_EQ(tessOperator->GetFaces(store, nullptr), MekTessDiagnosticDone);
  // Takes the cells by value; the matcher copies the elements, so it stays valid after they are
  // gone.
  const auto reversed = [](auto cells) { return ElementsAreArray(cells.rbegin(), cells.rend()); };
  EXPECT_THAT(store._Vertices, reversed(box._Body->GetVertices()));
  EXPECT_THAT(store._Edges, reversed(box._Body->GetEdges()));
  EXPECT_THAT(store._Faces, reversed(box._Body->GetFaces()));
}

TEST_F(OperatorTest, TheStoreAndTheOptionsChooseTheCells) {
  struct ChoosingStore : NotingStore {
    // An empty list names nothing, and the run then takes the cells of the body.
    void WhichCellsDoYouNeed(MekListPtrMekCell& cells) override { cells = _Named; }
    bool DoYouNeed(MekCell* cell) override { return cell != _Refused; }
    MekListPtrMekCell _Named;
    MekCell* _Refused = nullptr;
  };
  const SampleBody box = MakeBuiltInBody("box");
  const auto faces = box._Body->GetFaces();
  const auto tessOperator = MakeOperator(box._Body, MekTessSettings(0.1));
  ChoosingStore store;
  // Runs the same operator again each time, so refusals, exclusions and limits set earlier stay in
  // force from one check to the next.
  const auto meshedFaces = [&] {
    store._Faces.clear();
    tessOperator->Run(store);
    tessOperator->GetFaces(store, nullptr);
    return store._Faces;
  };

  store._Refused = faces[1];
  // The null and the body in the list have no effect. Of faces 0 to 5, face 1 is refused by the
  // store and 2 and 3 are excluded, which leaves 5, 4 and 0, delivered last to first.
  tessOperator->SetExcludedCellsForDoYouNeed({faces[2], nullptr, box._Body, faces[3]});
  EXPECT_THAT(meshedFaces(), ElementsAre(faces[5], faces[4], faces[0]));

  // Face 1 is still refused and face 2 still excluded from the step before, which is what tells
  // the two rules apart.
  store._Named = {faces[1], faces[2]};
  EXPECT_THAT(meshedFaces(), ElementsAre(faces[1])) << "named cells are not asked about, but can be excluded";

  store._Named = {};
  tessOperator->SetMaxDim(1);
  EXPECT_THAT(meshedFaces(), IsEmpty());
  // The limit to dimension 1 drops the faces but still samples all 12 edges of the box.
  EXPECT_THAT(tessOperator->GetBigBox()->GetListTessCurves(), SizeIs(12));
}

TEST_F(OperatorTest, OnlyABodyOrientsAFace) {
  const SampleBody box = MakeBuiltInBody("box");
  for (MekFace* face : box._Body->GetFaces()) {
    const auto tessOperator = MakeOperator(nullptr, MekTessSettings(0.1));
    tessOperator->AddFace(face);
    NotingStore store;
    // Runs again before reading the flags, so the second call sees the body set in between; the
    // face stays added from one run to the next.
    const auto flags = [&] {
      tessOperator->Run(store);
      tessOperator->GetFace(face, store);
      return std::pair<bool, int>(store._Flags[face].isOrientedByBody, store._Flags[face].orientation);
    };
    EXPECT_EQ(flags(), std::pair(false, 1));
    tessOperator->SetAgregatingBodyForIndividualFaces(box._Body);
    // The expected sign is the face's own orientation times its orientation in the body: -1 times
    // 1 gives -1.
    EXPECT_EQ(flags(), std::pair(true, face->GetOrientation() * *face->GetOrientationInBody(*box._Body)));
  }
}

TEST_F(OperatorTest, BareGeometryIsFoundByItselfAndConsumedByTheRun) {
  MekGeoFactory factory;
  MekCurve* circle = factory.Create<MekCircle>(MekMathAxis(), 10.0);
  MekSurface* saddle = factory.Create<Saddle>();
  for (const Regime regime : kAllRegimes) {
    const auto tessOperator = MakeOperator(nullptr, MekTessSettings(0.1), regime);
    // The limits are lengths along the circle: 5 pi over a radius of 10 is an angle of pi / 2, a
    // quarter turn that ends at y = 10.
    tessOperator->AddCurve(circle, MekCrvLimits(0, 5 * MekPI, circle->GetParamReference()));
    tessOperator->AddSurface(saddle, saddle->GetLimits());
    NotingStore store(LocalModeOf(regime));
    ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
    EXPECT_EQ(tessOperator->GetEdge(circle, store), MekTessDiagnosticDone);
    EXPECT_EQ(tessOperator->GetFace(saddle, store), MekTessDiagnosticDone);
    // More than 6 doubles means more than two points. It also makes sure that the next line has
    // something to index.
    ASSERT_GT(store._Polylines[circle].size(), 6u);
    // Counting back from the end of the last point, -1 is z and -2 is y.
    EXPECT_NEAR(store._Polylines[circle].end()[-2], 10.0, 1e-9);
    EXPECT_GT(store._PointCounts[saddle], 4);
    // Unlike added faces, bare curves and surfaces are used up by a run, so a second run has no
    // input.
    EXPECT_EQ(tessOperator->Run(store), MekTessDiagnosticNothingDone);
  }
}

TEST_F(OperatorTest, GridsAreDeliveredOnlyWhileTheyExist) {
  struct GridStore : NotingStore {
    // Called for each surface whether or not its grid still exists; a null first line means that
    // it is gone.
    void StoreSurface(MekTessIsoLine* first, MekSurface*) override { _HasGrid.push_back(first != nullptr); }
    std::vector<bool> _HasGrid;
  };
  MekGeoFactory factory;
  for (const bool keep : {false, true}) {
    MekTessSettings settings(0.1);
    // Only this option keeps the grids beyond the run. Without it GetSurfaces still succeeds, but
    // without lines.
    if (keep) settings.SetDoctor(kDoctorKeepArena);
    const auto tessOperator = MakeOperator(nullptr, settings);
    for (MekSurface* saddle : {factory.Create<Saddle>(), factory.Create<Saddle>()})
      tessOperator->AddSurface(saddle, saddle->GetLimits());
    GridStore store;
    tessOperator->Run(store);
    EXPECT_EQ(tessOperator->GetSurfaces(store), MekTessDiagnosticDone);
    EXPECT_THAT(store._HasGrid, ElementsAre(keep, keep));
  }
}

TEST_F(OperatorTest, AnErrorCostsOnlyItsFaceUnlessMemoryRanOut) {
  MekGeoFactory factory;
  Saddle* saddles[] = {factory.Create<Saddle>(), factory.Create<Saddle>(), factory.Create<Saddle>()};
  const auto tessOperator = MakeOperator(nullptr, MekTessSettings(0.1));
  NotingStore store;
  const auto run = [&](auto error) {
    saddles[1]->_Raise = [&] {
      // Raises only once the container holds a face for this surface, so evaluations before that
      // point succeed and the error falls within the work on that one face.
      if (tessOperator->GetBigBox()->FindFace(saddles[1])) MekError::Throw(error);
    };
    // Adds the surfaces for every run, because the run before has consumed them.
    for (Saddle* saddle : saddles) tessOperator->AddSurface(saddle, saddle->GetLimits());
    return tessOperator->Run(store);
  };

  EXPECT_EQ(run(MekTessInError(MekTessInError::kInternalError, MekTessInError::kCatalog)), MekTessDiagnosticDone);
  EXPECT_EQ(tessOperator->GetFaces(store, nullptr), MekTessDiagnosticPartial);
  // The failed face is delivered in its place in the order and then marked by a null; its
  // neighbours are unaffected.
  EXPECT_THAT(store._Faces, ElementsAre(saddles[2], saddles[1], nullptr, saddles[0]));
  EXPECT_GT(store._PointCounts[saddles[0]], 4);

  // Lack of memory is not charged to one face but leaves Run as an exception.
  EXPECT_THROW(run(MekRIXNoMoreMemoryError(8)), MekRIXNoMoreMemoryError);
}

TEST_F(OperatorTest, ErrorsOutsideTheObjectFramesEndTheCall) {
  struct RaisingStore : NotingStore {
    // Raises while the run is still choosing its cells, before the work on any one of them, so the
    // error ends the whole call.
    bool DoYouNeed(MekCell*) override { return _RaisesInRun ? throw MekError(1) : true; }
    void StoreVertex(MekVertex*, const MekMathPoint*, bool, MekFace*, int) override { throw MekError(2); }
    bool _RaisesInRun = true;
  };
  const SampleBody box = MakeBuiltInBody("box");
  const auto tessOperator = MakeOperator(box._Body, MekTessSettings(0.1));
  RaisingStore store;
  EXPECT_EQ(tessOperator->Run(store), MekTessDiagnosticPartial);
  store._RaisesInRun = false;
  // The same operator runs normally after the failure, so the error has left it usable.
  EXPECT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
  EXPECT_EQ(tessOperator->GetVertices(store), MekTessDiagnosticFailed);
}

TEST_F(OperatorTest, RunningOutOfMemoryAnywhereReachesTheCaller) {
  const SampleBody cylinder = MakeBuiltInBody("cylinder");
  // Builds a new store and operator each time, so that every run makes the same requests for
  // memory. The coarse sag keeps their number low.
  const auto run = [&] {
    NotingStore store;
    return MakeOperator(cylinder._Body, MekTessSettings(20 * cylinder._Sag))->Run(store);
  };
  constexpr long kNever = 1000000000;
  MekFailAllocation(kNever);
  ASSERT_EQ(run(), MekTessDiagnosticDone);
  // Setting the failure far off turns it into a counter: the call returns what is left of the
  // count and switches it off. If 999,999,400 are left, the run made 600 requests.
  const long requests = kNever - MekFailAllocation(0);

  // Tries each of the first 40 requests, then takes growing steps: 2 at request 40, 11 at request
  // 400. This keeps the time bounded and still reaches late stages of the run.
  for (long nth = 1; nth <= requests; nth += 1 + nth / 40) {
    MekFailAllocation(nth);
    EXPECT_THROW(run(), MekRIXNoMoreMemoryError) << "request " << nth << " of " << requests;
  }
}

TEST_F(OperatorTest, IndexOnlyOutputNumbersSharedPointsOnce) {
  struct NumberingStore : NotingStore {
    // The overload without a face is called once for a point however many faces share it; the one
    // with a face is called for each face that uses the point.
    void StorePoint(MekTessPointPolyIter*, int& number) override { number = ++_Shared; }
    void StorePoint(MekTessPointPolyIter*, MekFace*, int& number) override { number = ++_ByFace; }
    int _Shared = 0, _ByFace = 0;
  };
  const SampleBody box = MakeBuiltInBody("box");
  MekTessSettings settings(0.1);
  settings.SetTypeSortie(kOutputIndexOnly);
  const auto tessOperator = MakeOperator(box._Body, settings);
  NumberingStore store;
  tessOperator->Run(store);
  EXPECT_EQ(tessOperator->GetPoints(store), MekTessDiagnosticDone);
  EXPECT_EQ(tessOperator->GetPointsPoly(store), MekTessDiagnosticDone);
  // A box has 8 corners, and its 6 faces use 4 of them each, which makes 24.
  EXPECT_EQ(store._Shared, 8);
  EXPECT_EQ(store._ByFace, 24);
}

TEST_F(OperatorTest, SomeOptionsChangeTheSagOrTheStep) {
  const SampleBody box = MakeBuiltInBody("box");
  MekFace* face = box._Body->GetFaces()[0];
  const auto tessOperator = MakeOperator(nullptr, MekTessSettings(0.015625, 20.0));
  // Refers to the operator's own settings, so the checks see each change that an option makes.
  MekTessSettings& settings = tessOperator->GetSettings();

  tessOperator->SetTessRegularize(kRegularizeTriangles, nullptr);
  // The step drops from 20 to 1000 times the sag: 1000 * 0.015625 = 15.625. The sag is a power of
  // two, so the product is exact and can be compared for equality.
  EXPECT_EQ(settings.GetStep(), 15.625);
  EXPECT_EQ(settings.GetDoctor(), 106);

  tessOperator->AddFace(face);
  tessOperator->SetTessAdaptiveQuality(2);
  EXPECT_EQ(settings.GetSag(), 0.015625) << "there is no body to measure";
  tessOperator->SetBody(box._Body);
  tessOperator->SetTessAdaptiveQuality(2);
  EXPECT_EQ(settings.GetSag(), 0.2);

  const double diagonal = face->GetBoundingBox().Diagonal();
  // The attribute has to be on the face before AddFace, the call that reacts to it.
  face->PutAttribute(std::make_unique<MekRIXDiagnosisAttr>());
  settings.SetSag(diagonal / 1e6);
  tessOperator->AddFace(face);
  // The sag for curves is a thousandth of the face's diagonal, although the sag just set is far
  // smaller: a diagonal of 10 gives 0.01 against 0.00001.
  EXPECT_EQ(settings.GetSag1D(), diagonal / 1000);
}

// The look before meshing runs on every body when the switch asks for it, whatever the sag, and writes a line of
// figures for the body when it goes; a run without a body has nothing to look at.
TEST_F(OperatorTest, ThePreAnalysisLooksAtEveryBodyThatTheSwitchNames) {
  const SampleBody box = MakeBuiltInBody("box");
  struct Case {
    int switchValue;
    bool withBody;
    double sag;
    MekTessDiagnostic result;
    int lines;
  };
  // The second row fails because of its sag but still expects a line, so the look comes before the
  // settings are checked.
  const Case cases[] = {{1, true, 0.1, MekTessDiagnosticDone, 1},
                        {1, true, 0, MekTessDiagnosticFailed, 1},
                        {0, true, 0.1, MekTessDiagnosticDone, 0},
                        {1, false, 0.1, MekTessDiagnosticDone, 0}};
  for (const Case& run : cases) {
    SCOPED_TRACE(testing::Message() << run.switchValue << ", body " << run.withBody << ", sag " << run.sag);
    std::string dump;
    MekRIXOutput sink(dump);
    MekRIXOutput::SetOut(&sink);
    MekTessVars::tessratiomodelsag = run.switchValue;
    {
      // The block ends the operator while the sink is still installed; the line is written at that
      // moment and would otherwise miss the dump.
      const auto tessOperator = MakeOperator(run.withBody ? box._Body : nullptr, MekTessSettings(0.1));
      tessOperator->GetSettings().SetSag(run.sag);
      if (!run.withBody) tessOperator->AddFace(box._Body->GetFaces()[0]);
      NotingStore store;
      EXPECT_EQ(tessOperator->Run(store), run.result);
    }
    // Detaches the sink before it and its string go out of scope at the end of the case.
    MekRIXOutput::SetOut(nullptr);
    // Lines of figures, leaving out the line of their names.
    std::vector<std::string> lines;
    std::istringstream text(dump);
    for (std::string line; std::getline(text, line);)
      if (line.starts_with(";MekTessellatePreAnalysisImpl;") && line.find(";pass;") == std::string::npos)
        lines.push_back(line);
    ASSERT_EQ(static_cast<int>(lines.size()), run.lines);
    if (run.lines == 0) continue;
    // The sag that the look was given is the eleventh figure.
    std::vector<std::string> figures;
    // The line begins with a semicolon, so the first piece is empty and index 11 is the eleventh
    // piece after it.
    std::istringstream cells(lines[0]);
    for (std::string cell; std::getline(cells, cell, ';');) figures.push_back(cell);
    ASSERT_GT(figures.size(), 11u);
    EXPECT_EQ(std::stod(figures[11]), run.sag);
  }
}

}  // namespace

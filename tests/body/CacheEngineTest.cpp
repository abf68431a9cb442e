// The cache engine by real runs of the mesher: the sizes that each mode hands to the run, failures that leave no data,
// and what the store writes into the caches of faces and edges.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "platform/geometry/curves/MekCrvLimits.h"
#include "platform/math/MekMathSetOfPointsND.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekError.h"
#include "platform/system/MekProgressBar.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekTessCacheBuilder.h"
#include "tessellation/body/MekTessCacheEngine.h"
#include "tessellation/body/MekTessCacheStore.h"
#include "tessellation/core/MekTessHooks.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tests/support/Sheets.h"

namespace {

using Engine = MekTessCacheEngine;

// The explicit mode: the four floats as they are.
MekTessParam Explicit(double sag, int outputKind = 1) {
  // The sag and the angle are narrowed to float here, so a value such as 0.2 loses digits. Tests
  // that read them back as double compare with EXPECT_FLOAT_EQ for that reason.
  MekTessParam parameter;
  parameter._Mode = 0;
  parameter._OutputKind = outputKind;
  parameter._Sag1D = parameter._Sag2D = static_cast<float>(sag);
  parameter._Step = static_cast<float>(MekMathInfinite);
  parameter._MaxAngle = static_cast<float>(MekPI / 4);
  return parameter;
}

// Everything but the mode keeps the default of MekTessParam. That is enough for modes 1 to 3,
// whose sizes are not read from the explicit fields: the tests expect a fixed 0.2 for mode 1 and
// sizes measured on a cell for modes 2 and 3.
MekTessParam OfMode(int mode) {
  MekTessParam parameter;
  parameter._Mode = mode;
  return parameter;
}

// The check is an EXPECT because a gtest ASSERT can't be used in a function that returns a value.
// After a failure the caller therefore goes on with whatever the token then holds.
MekTessParamToken Define(MekBody& body, const MekTessParam& parameter) {
  MekTessParamToken token;
  EXPECT_EQ(Engine::DefineTessellationParameters(&body, parameter, token), S_OK);
  return token;
}

// The status is dropped on purpose: the pointer starts as null and stays so unless the engine
// fills it, so null stands for "no data". The downcast is static, which relies on a face being
// given face data and nothing else.
const MekTessFaceDataCache* FaceData(const MekFace* face, const MekTessParamToken& token) {
  const MekTessDataCache* data = nullptr;
  Engine::GetExistingTessellationData(face, token, data);
  return static_cast<const MekTessFaceDataCache*>(data);
}

const MekTessEdgeDataCache* EdgeData(const MekEdge* edge, const MekTessParamToken& token) {
  const MekTessDataCache* data = nullptr;
  Engine::GetExistingTessellationData(edge, token, data);
  return static_cast<const MekTessEdgeDataCache*>(data);
}

// Whether any cell of the body has data for the token.
bool HasAnyData(const MekBody& body, const MekTessParamToken& token) {
  // Faces are asked first, then edges, and the first hit ends the search. Vertices are not looked
  // at, and a body without faces and edges gives false.
  for (const MekFace* face : body.GetFaces())
    if (FaceData(face, token)) return true;
  for (const MekEdge* edge : body.GetEdges())
    if (EdgeData(edge, token)) return true;
  return false;
}

// What the run publishes, read at the first evaluation of a surface.
class Published final : public MekSurfaceWatcher {
 public:
  explicit Published(const MekBody& body) {
    for (const MekFace* face : body.GetFaces()) face->GetSurface()->SetWatcher(this);
  }
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;
  ~Published() {
    for (const MekSurface* surface : _Surfaces) const_cast<MekSurface*>(surface)->SetWatcher(nullptr);
  }

  // The surface is noted before the early return, so surfaces met later are still listed while the
  // published values stay those of the first evaluation. The values have to be read from inside
  // this callback, because MekTessInfo describes the run that is going on.
  void BeforeEvaluation(const MekSurface& surface) override {
    if (std::ranges::find(_Surfaces, &surface) == _Surfaces.end()) _Surfaces.push_back(&surface);
    if (_Seen) return;
    _Seen = true;
    _Sag1D = MekTessInfo::GetSag1D();
    _Sag2D = MekTessInfo::GetSag2D();
    _OnlyTriangles = MekTessInfo::OnlyTriangle();
    _OnlyStripes = MekTessInfo::OnlyStripes();
    const MekSoftwareConfiguration* configuration = MekTessInfo::GetRIXSoftwareConfiguration();
    _ConfigurationLevel = configuration ? configuration->GetLevel() : -1;
    _Doctor = MekTessInfo::GetDoctor();
  }

  bool _Seen = false;
  double _Sag1D = 0;
  double _Sag2D = 0;
  bool _OnlyTriangles = false;
  bool _OnlyStripes = false;
  int _ConfigurationLevel = -1;  // -1 without a configuration
  int _Doctor = 0;

 private:
  std::vector<const MekSurface*> _Surfaces;
};

// Makes the n-th evaluation of a surface of the body throw a modeller error.
class FailingSurface final : public MekSurfaceWatcher {
 public:
  // The countdown is shared by all surfaces of the body, so the n-th evaluation is counted over
  // the whole run and not per surface.
  FailingSurface(const MekBody& body, long nth) : _Body(body), _UntilFailure(nth) {
    for (const MekFace* face : body.GetFaces()) face->GetSurface()->SetWatcher(this);
  }
  FailingSurface(const FailingSurface&) = delete;
  FailingSurface& operator=(const FailingSurface&) = delete;
  ~FailingSurface() {
    for (const MekFace* face : _Body.GetFaces()) face->GetSurface()->SetWatcher(nullptr);
  }
  // Lets a test tell a run that failed through this watcher from one that failed earlier for
  // another reason, or that never got as far as the n-th evaluation.
  bool HasFailed() const { return _HasFailed; }
  void BeforeEvaluation(const MekSurface& /*surface*/) override {
    // With 30, the first 29 calls bring the counter down to 1 and return; the 30th brings it to 0
    // and goes on to throw. From then on the first condition returns at once, so there is one
    // failure at most, and a start value of 0 never fails.
    if (_UntilFailure == 0 || --_UntilFailure > 0) return;
    _HasFailed = true;
    MekError::Throw(MekError("EvaluationFailed", "Test"));
  }

 private:
  // Held by reference and used again in the destructor, so the body must outlive the watcher.
  // Declaring the watcher after the sample gives that order, since locals are destroyed in
  // reverse.
  const MekBody& _Body;
  long _UntilFailure;
  bool _HasFailed = false;
};

// A return of 0 asks the run to stop, which the engine answers with E_ABORT. The base class, used
// as it is in the same test, lets the run finish.
class Stop final : public MekProgressBar {
 public:
  int SetProgress(double /*done*/, double /*total*/, int /*step*/, const char* /*message*/) override { return 0; }
};

// Discretizers that leave every choice to the mesher.
struct Declining final : MekTessCurveDiscretizer, MekTessSurfaceDiscretizer, MekTessSurfaceRegularizer {
  // One object serves as all three interfaces, so the tests can pass the same address for each
  // discretizer argument. The two Discretize overloads differ in their parameters, and each
  // overrides the one of its own base.
  int Discretize(const MekCurve*, const MekCrvLimits&, MekMathSetOfPointsND*&) override { return 0; }
  int Discretize(const MekSurface*, const MekSurLimits&, int, MekMathSetOfPointsND*&,
                 MekMathSetOfPointsND**&) override {
    return 0;
  }
  int FlipBar(MekSurface*, double*, double*, double*) override { return 0; }
};

// Sides of 240 and 320 give a diagonal of exactly 400, since 57600 + 102400 = 160000. The relative
// sizes then come out round: a sag of 400 / 200 = 2 and a step of 400 / 4 = 100.
SampleBody PlanarSheet240By320() { return MakeSheet({.outer = {{0, 0}, {240, 0}, {240, 320}, {0, 320}}}); }

// --- Modes ---

struct SizesCase {
  const char* name;
  MekTessParam parameter;
  double sag;
  double step;
  double angle;
  MekTessOutputMode output;
};

TEST(CacheModes, EachModeHandsItsSizesToTheSettings) {
  MekTessParam explicitParameter = Explicit(0.5);
  // Explicit sets both sags to the same value. Giving the 1D sag a value of its own makes a mix-up
  // of the two show, and 0.25, 0.5 and 7 are exact as floats.
  explicitParameter._Sag1D = 0.25F;
  explicitParameter._Step = 7;
  explicitParameter._MaxAngle = 0.5F;
  const SampleBody sheet = PlanarSheet240By320();
  const MekFace* face = sheet._Body->GetFaces().front();
  // Kinds 2 and 3 restrict the output to triangles and to stripes. Kind 5 stands for a value
  // outside 1 to 3 and is expected to behave like kind 1, not to be refused.
  for (const auto& [outputKind, output] : {std::pair{1, MekTessOutputAll},
                                           {2, MekTessOutputTriangles},
                                           {3, MekTessOutputStripes},
                                           {5, MekTessOutputAll}}) {
    explicitParameter._OutputKind = outputKind;
    MekTessCacheBuilder::Sizes sizes;
    // No face is passed: the explicit mode measures nothing, so a null cell is accepted here,
    // unlike in modes 2 and 3 at the end of the test.
    ASSERT_EQ(MekTessCacheBuilder::ComputeSizes(explicitParameter, nullptr, sizes), S_OK);
    EXPECT_FLOAT_EQ(sizes._Sag1D, 0.25);
    EXPECT_FLOAT_EQ(sizes._Sag2D, 0.5);
    EXPECT_FLOAT_EQ(sizes._Step, 7);
    EXPECT_FLOAT_EQ(sizes._MaxAngle, 0.5);
    EXPECT_EQ(sizes._OutputMode, output) << outputKind;
  }

  MekTessCacheBuilder::Sizes sizes;
  ASSERT_EQ(MekTessCacheBuilder::ComputeSizes(OfMode(1), nullptr, sizes), S_OK);
  // The comparison is exact, so the mode has to supply 0.2 as a double. A 0.2 that had gone
  // through a float would widen to about 0.200000003 and fail.
  EXPECT_EQ(sizes._Sag1D, 0.2);
  EXPECT_EQ(sizes._Sag2D, 0.2);
  EXPECT_EQ(sizes._Step, MekMathInfinite);
  EXPECT_EQ(sizes._MaxAngle, MekPIBY4);
  EXPECT_EQ(sizes._OutputMode, MekTessOutputAll);

  // Mode 2 on a face whose box has a diagonal of 400, and the curved angle clamped.
  ASSERT_EQ(MekTessCacheBuilder::ComputeSizes(OfMode(2), face, sizes), S_OK);
  // This is 400 / 200, taken from the diagonal of the sheet's box. The step below is a quarter of
  // the same diagonal.
  EXPECT_DOUBLE_EQ(sizes._Sag1D, 2);
  EXPECT_DOUBLE_EQ(sizes._Sag2D, 2);
  EXPECT_DOUBLE_EQ(sizes._Step, 100);
  EXPECT_DOUBLE_EQ(sizes._MaxAngle, std::clamp(MekPI / 8, MekTessSettings::GetDefaultMaxAngleMin(),
                                               MekTessSettings::GetDefaultMaxAngleMax()));
  EXPECT_EQ(sizes._OutputMode, MekTessOutputTriangles);

  // Mode 3 on that planar face: ten resolutions, no step, the tolerance's angle value clamped.
  ASSERT_EQ(MekTessCacheBuilder::ComputeSizes(OfMode(3), face, sizes), S_OK);
  // Ten resolutions make 0.01, so the expected number holds for a resolution of 0.001. It does not
  // depend on the size of the face, unlike the sag of mode 2.
  EXPECT_DOUBLE_EQ(sizes._Sag1D, 0.01);
  EXPECT_EQ(sizes._Step, MekMathInfinite);
  EXPECT_DOUBLE_EQ(sizes._MaxAngle,
                   std::clamp(MekGetDefaultTolerance().GetAngleTolerance(), MekTessSettings::GetDefaultMaxAngleMin(),
                              MekTessSettings::GetDefaultMaxAngleMax()));
  // Without a single cell, modes 2 and 3 have nothing to measure.
  EXPECT_EQ(MekTessCacheBuilder::ComputeSizes(OfMode(2), nullptr, sizes), E_FAIL);
  EXPECT_EQ(MekTessCacheBuilder::ComputeSizes(OfMode(3), nullptr, sizes), E_FAIL);
}

TEST(CacheModes, TheRunPublishesTheSizesOfTheMode) {
  {
    SampleBody box = MakeBuiltInBody("box");
    const MekTessParamToken token = Define(*box._Body, OfMode(1));
    // The watcher has to be in place before the run, because it reads the settings while the run
    // evaluates a surface. It is declared after the box, so it is destroyed first, while the
    // surfaces still exist.
    Published published(*box._Body);
    EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, token, 0, 0, nullptr), S_OK);
    // Without this check the comparisons that follow would be made against the initial zeros and
    // falses of the watcher, and the EXPECT_FALSE would pass even if no surface had been
    // evaluated.
    ASSERT_TRUE(published._Seen);
    EXPECT_FLOAT_EQ(published._Sag1D, 0.2);
    EXPECT_FLOAT_EQ(published._Sag2D, 0.2);
    EXPECT_FALSE(published._OnlyTriangles);
  }
  // The columns are the output kind, then the two flags expected from MekTessInfo. Kinds 1 and 5
  // both leave the two flags off, which is how the run sees "all" kinds of output; at most one
  // flag is on at a time.
  for (const auto& [outputKind, triangles, stripes] :
       {std::tuple{1, false, false}, {2, true, false}, {3, false, true}, {5, false, false}}) {
    SampleBody box = MakeBuiltInBody("box");
    const MekTessParamToken token = Define(*box._Body, Explicit(0.5, outputKind));
    Published published(*box._Body);
    EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, token, 0, 0, nullptr), S_OK);
    ASSERT_TRUE(published._Seen);
    EXPECT_FLOAT_EQ(published._Sag2D, 0.5);
    EXPECT_EQ(published._OnlyTriangles, triangles) << outputKind;
    EXPECT_EQ(published._OnlyStripes, stripes) << outputKind;
  }
  {
    // The sheet has a single face, so even a run for the entire body has the one cell that mode 2
    // measures. The box, with six faces, is refused in the same mode by ModeTwoNeedsOneCell.
    SampleBody sheet = PlanarSheet240By320();
    const MekTessParamToken token = Define(*sheet._Body, OfMode(2));
    Published published(*sheet._Body);
    EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(sheet._Body, token, 0, 0, nullptr), S_OK);
    EXPECT_FLOAT_EQ(published._Sag1D, 2);
    EXPECT_FLOAT_EQ(published._Sag2D, 2);
    EXPECT_TRUE(published._OnlyTriangles);
  }
}

TEST(CacheModes, APositiveModellerLevelGivesTheRunAConfigurationOfThatLevel) {
  // The second number is what the watcher should read. Levels 0 and -5 give the run no
  // configuration at all, which the watcher shows as -1; the level -5 itself must not turn up.
  for (const auto& [level, published] : {std::pair{2000, 2000}, {0, -1}, {-5, -1}}) {
    SampleBody box = MakeBuiltInBody("box");
    MekTessParam parameter = Explicit(box._Sag);
    parameter._ModellerLevel = static_cast<std::int16_t>(level);
    const MekTessParamToken token = Define(*box._Body, parameter);
    Published seen(*box._Body);
    EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, token, 0, 0, nullptr), S_OK);
    ASSERT_TRUE(seen._Seen);
    EXPECT_EQ(seen._ConfigurationLevel, published) << level;
  }
}

TEST(CacheModes, ModeThreeMeshesEachFaceOfABoxOnDemandAndRefusesTheWholeBox) {
  SampleBody box = MakeBuiltInBody("box");
  const MekTessParamToken token = Define(*box._Body, OfMode(3));
  // The refusal concerns this form of call, not the token: the loop below uses the same token and
  // succeeds face by face.
  EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, token, 0, 0, nullptr), E_FAIL);
  EXPECT_FALSE(HasAnyData(*box._Body, token));
  for (MekFace* face : box._Body->GetFaces()) {
    // A new watcher for each face is needed because a watcher keeps the values of the first
    // evaluation it sees. One shared by the loop would check the first face's run again and again.
    Published published(*box._Body);
    MekTessFaceDataCache* data = nullptr;
    ASSERT_EQ(Engine::GetTessellationData(face, token, data), S_OK);
    ASSERT_TRUE(data);
    EXPECT_GT(data->GetNbPoints(), 0);
    // A successful call hands the caller a reference, which has to be given back with one Release.
    // The point count is read before that, while the reference is still held.
    data->Release();
    EXPECT_DOUBLE_EQ(published._Sag1D, 0.01);
    EXPECT_TRUE(published._OnlyTriangles);
  }
}

// An edge asked for on its own is the single cell of its run: the relative modes take their sizes from it.
TEST(CacheModes, ModesTwoAndThreeMeshAnEdgeOnDemandByItsOwnSize) {
  for (const int mode : {2, 3}) {
    SampleBody box = MakeBuiltInBody("box");
    const MekTessParamToken token = Define(*box._Body, OfMode(mode));
    // Sets make the comparison across the edges: if each edge gets the same number of points, one
    // element is left, whatever the order of the edges.
    std::set<int> counts;
    std::set<double> lengths;
    for (MekEdge* edge : box._Body->GetEdges()) {
      MekTessEdgeDataCache* data = nullptr;
      ASSERT_EQ(Engine::GetTessellationData(edge, token, data), S_OK) << mode;
      ASSERT_TRUE(data);
      counts.insert(data->GetNbPoints());
      lengths.insert(edge->GetBoundingBox().Diagonal());
      data->Release();
    }
    // Three different lengths prove that the box is no cube. Without this, equal point counts in
    // mode 2 could come from equal edges and would say nothing about a step relative to each edge.
    EXPECT_EQ(lengths.size(), 3U);
    // Mode 2 steps a quarter of each edge's own length, whatever that is; mode 3 leaves a straight edge whole.
    ASSERT_EQ(counts.size(), 1U) << mode;
    // The set is known to hold exactly one element here, so reading its first one is valid. A step
    // of a quarter of the length needs points between the ends, hence more than 2; a straight edge
    // without a step needs just its two ends.
    if (mode == 2)
      EXPECT_GT(*counts.begin(), 2) << mode;
    else
      EXPECT_EQ(*counts.begin(), 2) << mode;
  }
}

TEST(CacheModes, DiscretizersMustFitTheMode) {
  SampleBody box = MakeBuiltInBody("box");
  Declining declining;
  // The lambda is called on the spot, so Define gets an explicit parameter whose mode alone has
  // been changed to 4.
  const MekTessParamToken mesh0 = Define(*box._Body, [] {
    MekTessParam parameter = Explicit(0.5);
    parameter._Mode = 4;
    return parameter;
  }());
  EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, mesh0, 0, 0, nullptr), E_FAIL);
  // Two of three discretizers are not enough: mode 4 wants all of them. The call two lines below
  // differs in the last one alone and succeeds, so the missing regularizer is what fails this one.
  EXPECT_EQ(Engine::GenerateUVTessCacheForEntireBody(box._Body, mesh0, &declining, &declining, nullptr), E_FAIL);
  EXPECT_FALSE(HasAnyData(*box._Body, mesh0));
  EXPECT_EQ(Engine::GenerateUVTessCacheForEntireBody(box._Body, mesh0, &declining, &declining, &declining), S_OK);
  EXPECT_TRUE(FaceData(box._Body->GetFaces().front(), mesh0));

  const MekTessParamToken usual = Define(*box._Body, OfMode(1));
  // The opposite rule for the other modes: the same three objects that mode 4 demands make a mode
  // 1 run fail, and it must fail before any data is stored.
  EXPECT_EQ(Engine::GenerateUVTessCacheForEntireBody(box._Body, usual, &declining, &declining, &declining), E_FAIL);
  EXPECT_FALSE(HasAnyData(*box._Body, usual));

  // The forms with discretizers and related tokens, with and without a face list.
  const MekTessParamTokenList none;
  const MekListPtrMekFace faces{box._Body->GetFaces().front()};
  // One discretizer is enough for mode 1 to refuse. Further down, the same call with three nulls
  // succeeds, which shows that the refusal comes from the discretizer and not from the token or
  // the empty list.
  EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, usual, none, &declining, nullptr, nullptr, 0, 0, nullptr),
            E_FAIL);
  EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, usual, faces, none, &declining, &declining, &declining, 0,
                                                   0, nullptr),
            E_FAIL);
  EXPECT_FALSE(HasAnyData(*box._Body, usual));
  EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, usual, none, nullptr, nullptr, nullptr, 0, 0, nullptr),
            S_OK);
  const MekTessParamToken other = Define(*box._Body, [] {
    MekTessParam parameter = Explicit(0.5);
    parameter._Mode = 4;
    return parameter;
  }());
  // Here the one in the middle is missing, while the case further up lacked the last one. A check
  // of just one argument would let one of the two pass.
  EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, other, faces, none, &declining, nullptr, &declining, 0, 0,
                                                   nullptr),
            E_FAIL);
  EXPECT_FALSE(HasAnyData(*box._Body, other));
  EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, other, faces, none, &declining, &declining, &declining, 0,
                                                   0, nullptr),
            S_OK);
  // This list counts from 1, so faces[1] is its single entry, the front face of the box. The
  // vectors returned by GetFaces count from 0.
  EXPECT_TRUE(FaceData(faces[1], other));
}

// Mode 4 meshes with the doctor flags 10, the others with none of them.
TEST(CacheModes, ModeFourRunsWithTheDoctorFlagsTen) {
  for (const int mode : {0, 4}) {
    SampleBody cylinder = MakeBuiltInBody("split_cylinder");
    MekTessParam parameter = Explicit(cylinder._Sag);
    parameter._Mode = mode;
    const MekTessParamToken token = Define(*cylinder._Body, parameter);
    Declining declining;
    Published seen(*cylinder._Body);
    // The entry point has to change with the mode: mode 4 fails without its three discretizers and
    // the other modes fail with them. The declining object leaves the choices to the mesher, so
    // both runs mesh by themselves.
    const MekStatus made =
        mode == 4 ? Engine::GenerateUVTessCacheForEntireBody(cylinder._Body, token, &declining, &declining, &declining)
                  : Engine::GenerateTessCacheForEntireBody(cylinder._Body, token, 0, 0, nullptr);
    ASSERT_EQ(made, S_OK) << mode;
    ASSERT_TRUE(seen._Seen);
    EXPECT_EQ(seen._Doctor, mode == 4 ? 10 : 0) << mode;
  }
}

TEST(CacheModes, ModeTwoNeedsOneCell) {
  SampleBody box = MakeBuiltInBody("box");
  const MekTessParamToken token = Define(*box._Body, OfMode(2));
  // The box offers six faces, so there is no single cell whose size could set the sag and the
  // step. Edges asked for one by one do work in this mode.
  EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, token, 0, 0, nullptr), E_FAIL);
  EXPECT_FALSE(HasAnyData(*box._Body, token));
}

TEST(CacheModes, AProgressBarThatRefusesAborts) {
  SampleBody box = MakeBuiltInBody("box");
  const MekTessParamToken token = Define(*box._Body, Explicit(box._Sag));
  Stop stop;
  MekProgressBar goOn;
  EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, token, 0, 0, &stop), E_ABORT);
  // The token that was just aborted is used again on the same box: a stopped run leaves nothing
  // behind that would block or spoil the next one.
  EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, token, 0, 0, &goOn), S_OK);
}

// --- Failures ---

TEST(CacheFailures, AFailedRunLeavesNoData) {
  {
    SampleBody cylinder = MakeBuiltInBody("split_cylinder");
    const MekTessParamToken token = Define(*cylinder._Body, Explicit(cylinder._Sag));
    // The 30th evaluation is meant to fall in the middle of the run, after work has begun. If the
    // sample or the mesher changed so that fewer evaluations were needed, HasFailed would show
    // that the failure was never triggered.
    FailingSurface failing(*cylinder._Body, 30);
    EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(cylinder._Body, token, 0, 0, nullptr), E_FAIL);
    EXPECT_TRUE(failing.HasFailed());
    EXPECT_FALSE(HasAnyData(*cylinder._Body, token));
  }
  {
    SampleBody box = MakeBuiltInBody("box");
    // Defining a parameter with a sag of 0 succeeds, as Define itself expects S_OK; the run is
    // what rejects it.
    const MekTessParamToken token = Define(*box._Body, Explicit(0));
    EXPECT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, token, 0, 0, nullptr), E_FAIL);
    EXPECT_FALSE(HasAnyData(*box._Body, token));
  }
}

TEST(CacheFailures, CellsWithoutAFactoryFailTheRun) {
  SampleBody box = MakeBuiltInBody("box");
  const MekTessParamToken token = Define(*box._Body, Explicit(box._Sag));
  const MekFace* face = box._Body->GetFaces().front();
  // Built directly from the surface, orientation and limits of a real face, this face has usable
  // geometry but belongs to no factory. That leaves the missing factory as the one reason for the
  // failures below.
  MekFace orphan(*face->GetSurface(), face->GetOrientation(), *face->GetLimits());
  ASSERT_FALSE(orphan.GetFactory());
  MekTessCacheBuilder builder(&orphan, token);
  EXPECT_EQ(builder.Run(), E_FAIL) << "the run that finds no factory fails";
  const MekTessDataCache* data = nullptr;
  // Looking up data that isn't there gives S_FALSE and no error. Asking for it to be computed, as
  // the next call does, needs a run and so gives E_FAIL.
  EXPECT_EQ(Engine::GetExistingTessellationData(&orphan, token, data), S_FALSE);
  MekTessFaceDataCache* computed = nullptr;
  EXPECT_EQ(Engine::GetTessellationData(&orphan, token, computed), E_FAIL);
  EXPECT_FALSE(computed);
}

TEST(CacheFailures, RunningOutOfMemoryReachesTheCallerAndLeavesNoData) {
  SampleBody box = MakeBuiltInBody("box");
  const MekTessParamToken token = Define(*box._Body, Explicit(box._Sag));
  MekFailAllocation(40);
  // Running out of memory is passed on as an exception, whereas the modeller error thrown by
  // FailingSurface is turned into E_FAIL. A caller therefore has to be ready for both, and in both
  // cases no data may remain under the token.
  EXPECT_THROW(Engine::GenerateTessCacheForEntireBody(box._Body, token, 0, 0, nullptr), MekRIXNoMoreMemoryError);
  MekFailAllocation(0);
  EXPECT_FALSE(HasAnyData(*box._Body, token));
}

TEST(CacheFailures, AKnownEdgeWithoutItsReferenceFails) {
  SampleBody box = MakeBuiltInBody("box");
  const MekTessParamToken first = Define(*box._Body, Explicit(box._Sag));
  ASSERT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, first, 0, 0, nullptr), S_OK);
  // This takes the edges' data away but leaves the faces theirs, so the first token is only half
  // filled. The incremental run then meets edges it knows from that token but whose polyline it
  // can't share, and it must fail instead of leaving a gap.
  for (MekEdge* edge : box._Body->GetEdges()) Engine::RemoveLocalTessCache(edge, first);
  const MekTessParamToken second = Define(*box._Body, Explicit(box._Sag));
  EXPECT_EQ(Engine::GenerateIncrTessCacheForEntireBody(box._Body, {first}, second, 0, 0, nullptr), E_FAIL);
  EXPECT_FALSE(HasAnyData(*box._Body, second));
}

// --- Content ---

MekMathPoint PointOf(const std::vector<float>& positions, std::size_t row) {
  // Positions are stored flat, three floats for each point, and rows count from 0: row 2 is read
  // from elements 6, 7 and 8. The caller has to keep the row below the point count, as nothing is
  // checked here.
  return {positions[3 * row], positions[3 * row + 1], positions[3 * row + 2]};
}

MekMathPoint PositionOf(const MekVertex* vertex) { return vertex->GetPoint()->GetMathPoint(); }

// The line of a face's mesh along the edge from which the edge's polyline was taken: its points, turned round when it
// runs against the edge, are the polyline's. Null when no face line gives the polyline.
const MekTessVertexIndexCache* SourceLine(const MekBody& body, const MekEdge& edge, const MekTessParamToken& token) {
  // The edge must have data for the token, because the polyline is used below without a null
  // check. CacheContent asserts this before it calls here.
  const MekTessEdgeDataCache* polyline = EdgeData(&edge, token);
  for (const MekCell* cell : edge.GetCellsAround(&body)) {
    const MekTessFaceDataCache* mesh = FaceData(MekCast<MekFace>(cell), token);
    const MekTessVertexIndexCache* line = mesh ? mesh->GetVertexIndexCache(&edge) : nullptr;
    // A face is passed over when it has no mesh, no line along this edge, or a line with another
    // number of points. Equal counts are also what keeps the index k valid for both sequences in
    // the loop below.
    if (!line || static_cast<int>(line->_Points.size()) != polyline->GetNbPoints()) continue;
    const std::size_t count = line->_Points.size();
    bool isSame = true;
    for (std::size_t k = 0; k < count && isSame; ++k) {
      // For a line that runs against the edge, k is mirrored: with 4 points, k = 0 reads point 3
      // and k = 3 reads point 0. Both sequences are then compared in the direction of the edge.
      const MekTessVertexIndexCache::Point& point = line->_Points[line->_SameSense ? k : count - 1 - k];
      // The edge parameter has to match exactly, with no tolerance, because the polyline is
      // expected to be a copy of the line and not a second computation of it.
      isSame =
          PointOf(mesh->_Positions, point._Index) == PointOf(polyline->_Positions, k) && point._W == polyline->_Ws[k];
    }
    if (isSame) return line;
  }
  return nullptr;
}

class CacheContent : public ::testing::TestWithParam<const char*> {};

TEST_P(CacheContent, EveryFaceAndEdgeGetsDataAndEachPolylineRunsFromStartToEnd) {
  SampleBody sample = MakeBuiltInBody(GetParam());
  const MekTessParamToken token = Define(*sample._Body, Explicit(sample._Sag));
  ASSERT_EQ(Engine::GenerateTessCacheForEntireBody(sample._Body, token, 0, 0, nullptr), S_OK);
  for (const MekFace* face : sample._Body->GetFaces()) {
    const MekTessFaceDataCache* mesh = FaceData(face, token);
    ASSERT_TRUE(mesh);
    const bool isPlanar = face->GetSurface()->IsATypeOf(MekPlaneType);
    // A plane has the same normal everywhere, so the cache keeps a single one for a planar face
    // and one for each point otherwise. Code that reads normals has to look at _Planar before it
    // uses a point's index on them.
    EXPECT_EQ(mesh->_Planar, isPlanar ? 1 : 0);
    EXPECT_EQ(mesh->GetNbNormals(), isPlanar ? 1 : mesh->GetNbPoints());
    EXPECT_EQ(mesh->_Orientation, face->GetOrientation());
    EXPECT_EQ(mesh->_Uvs.size(), 2 * static_cast<std::size_t>(mesh->GetNbPoints()));
    // The mesher may deliver a face as triangles, strips or fans in any mix, so no single kind can
    // be demanded. The sum being above zero means that the face has some area covered.
    EXPECT_GT(mesh->_Triangles.size() + mesh->_Strips.GetNumberOfIndexes() + mesh->_Fans.GetNumberOfIndexes(), 0U);
  }
  const double resolution = sample._Factory->GetTolerance().GetResolution();
  int reversed = 0;
  for (const MekEdge* edge : sample._Body->GetEdges()) {
    const MekTessEdgeDataCache* polyline = EdgeData(edge, token);
    ASSERT_TRUE(polyline);
    ASSERT_GE(polyline->GetNbPoints(), 2);
    EXPECT_EQ(polyline->_Ws.size(), static_cast<std::size_t>(polyline->GetNbPoints()));
    // The first point must lie at the start vertex and the last at the end vertex, which fixes the
    // direction of the polyline. The tolerance is the factory's resolution, since a vertex and a
    // meshed point come from different geometry.
    EXPECT_LE(PointOf(polyline->_Positions, 0).DistanceTo(PositionOf(edge->GetStartVertex())), resolution);
    EXPECT_LE(PointOf(polyline->_Positions, polyline->GetNbPoints() - 1).DistanceTo(PositionOf(edge->GetEndVertex())),
              resolution);
    const MekTessVertexIndexCache* line = SourceLine(*sample._Body, *edge, token);
    ASSERT_TRUE(line) << "no face line gives the polyline of an edge";
    // Counts the edges whose source line runs against them. A result above 0 shows that the store
    // has really turned a line round; this is demanded of the box alone.
    reversed += line->_SameSense ? 0 : 1;
  }
  if (std::string_view(GetParam()) == "box") {
    EXPECT_GT(reversed, 0) << "no use runs against its edge";
  }
}

// A body added here must have a meshed face at each edge: the test takes the polyline's source
// from the faces around it, so a body with a free wire edge would fail.
INSTANTIATE_TEST_SUITE_P(Bodies, CacheContent, ::testing::Values("box", "split_cylinder", "trimmed_spline_sheet"));

TEST(CacheContentIso, IsoLinesKeepEveryFaceAndIsoLinesAloneKeepOnlyPoints) {
  for (const int calIsopar : {1, 2}) {
    SampleBody box = MakeBuiltInBody("box");
    MekTessParam parameter = Explicit(box._Sag);
    parameter._CalIsopar = static_cast<std::uint16_t>(calIsopar);
    // Different counts in U and V keep the two directions apart. Both passes use the same numbers,
    // so the difference in the result comes from _CalIsopar alone.
    parameter._NbIsoU = 2;
    parameter._NbIsoV = 3;
    const MekTessParamToken token = Define(*box._Body, parameter);
    ASSERT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, token, 0, 0, nullptr), S_OK) << calIsopar;
    for (const MekFace* face : box._Body->GetFaces()) {
      const MekTessFaceDataCache* mesh = FaceData(face, token);
      ASSERT_TRUE(mesh);
      EXPECT_GT(mesh->GetNbPoints(), 0);
      // Zero in all three kinds together means that the face keeps points but nothing that spans
      // an area. The edges are checked afterwards and keep their data in both passes.
      const std::size_t indexes =
          mesh->_Triangles.size() + mesh->_Strips.GetNumberOfIndexes() + mesh->_Fans.GetNumberOfIndexes();
      if (calIsopar == 1)
        EXPECT_GT(indexes, 0U);
      else
        EXPECT_EQ(indexes, 0U);
    }
    for (const MekEdge* edge : box._Body->GetEdges()) EXPECT_TRUE(EdgeData(edge, token)) << calIsopar;
  }
}

TEST(CacheContentBytes, WithoutFaceDataNoFaceIsStoredAndEdgesStillAre) {
  SampleBody box = MakeBuiltInBody("box");
  const MekTessParamToken token = Define(*box._Body, Explicit(box._Sag));
  // The two numbers choose what is stored: 0, 0 keeps faces and edges, 0, 1 leaves out the faces
  // and 1, 0 leaves out the edges. The run succeeds in each case, so S_OK alone doesn't promise
  // face data.
  ASSERT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, token, 0, 1, nullptr), S_OK);
  for (const MekFace* face : box._Body->GetFaces()) EXPECT_FALSE(FaceData(face, token));

  SampleBody wire = MakeBuiltInBody("wire");
  const MekTessParamToken wireToken = Define(*wire._Body, Explicit(wire._Sag));
  ASSERT_EQ(Engine::GenerateTessCacheForEntireBody(wire._Body, wireToken, 0, 1, nullptr), S_OK);
  for (const MekEdge* edge : wire._Body->GetEdges()) {
    const MekTessEdgeDataCache* polyline = EdgeData(edge, wireToken);
    ASSERT_TRUE(polyline);
    EXPECT_GE(polyline->GetNbPoints(), 2);
  }
  // Without edge data, the faces are there and the edges are not.
  const MekTessParamToken facesOnly = Define(*box._Body, Explicit(box._Sag));
  // A fresh token keeps this result apart from the first run on the same box, whose edges may
  // already have data under the earlier token.
  ASSERT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, facesOnly, 1, 0, nullptr), S_OK);
  for (const MekFace* face : box._Body->GetFaces()) EXPECT_TRUE(FaceData(face, facesOnly));
  for (const MekEdge* edge : box._Body->GetEdges()) EXPECT_FALSE(EdgeData(edge, facesOnly));
}

TEST(CacheContentFaces, AFaceListLimitsTheStoreToItsFaces) {
  SampleBody box = MakeBuiltInBody("box");
  const MekTessParamToken token = Define(*box._Body, Explicit(box._Sag));
  const auto faces = box._Body->GetFaces();
  const MekListPtrMekFace two{faces[0], faces[1]};

  // No mesher runs on this builder. It is there because a store can't be made without one, and the
  // checks up to the call of the engine just question the store's filter.
  MekTessCacheBuilder builder(box._Body, token, nullptr, nullptr, nullptr, nullptr, 0, 0);
  MekTessCacheStore store(builder);
  // Before a list is set, a face is wanted by default; the filter starts with SetFaceList.
  EXPECT_TRUE(store.DoYouNeed(faces[2]));
  store.SetFaceList(two);
  EXPECT_TRUE(store.DoYouNeed(faces[0]));
  EXPECT_TRUE(store.DoYouNeed(faces[1]));
  for (std::size_t other = 2; other < faces.size(); ++other) EXPECT_FALSE(store.DoYouNeed(faces[other]));
  // Once a list is set, an edge isn't asked for by itself. A list of faces has to hold all that
  // the store should take.
  EXPECT_FALSE(store.DoYouNeed(box._Body->GetEdges().front()));
  // With true and the body, the list grows by the neighbours of its faces. The first face brings
  // in its four neighbours and lacks just the one opposite; that one is either the second face or
  // a neighbour of it, so all 6 are reached, each counted once.
  store.SetFaceList(two, true, box._Body);
  EXPECT_EQ(store.GetFaceList().Size(), 6) << "each face of a box touches four others";

  // The engine gets the plain list of two and does not see the store above with its six faces. The
  // neighbours must therefore stay without data, even though they share edges with the faces asked
  // for.
  ASSERT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, token, two, 0, 0, nullptr), S_OK);
  for (std::size_t face = 0; face < faces.size(); ++face)
    EXPECT_EQ(FaceData(faces[face], token) != nullptr, face < 2) << face;
}

// Hands a run's faces on to a cache store with a point count short of the points by some, as a run would that
// numbered its points past the count it gave.
class ShortOfPoints final : public MekTessStore {
 public:
  // The cache store is held by reference and must outlive this object. A shortBy of 0 makes it a
  // plain pass-through, which serves as the control case of the test.
  ShortOfPoints(MekTessCacheStore& store, int shortBy) : _Store(store), _ShortBy(shortBy) {}

  bool DoYouNeed(MekCell* cell) override { return _Store.DoYouNeed(cell); }

  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int stripCount, MekTessStripeIter* strips, int fanCount, MekTessFanIter* fans, int polygonCount,
                 MekTessPolyIter* polygons, int triangleCount, MekTessTrianIter* triangles) override {
    // The shorter form goes through the longer one with a null info, so the count is reduced in
    // one place and exactly once whichever form the mesher calls.
    StoreFace(face, flags, pointCount, points, stripCount, strips, fanCount, fans, polygonCount, polygons,
              triangleCount, triangles, nullptr);
  }
  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int stripCount, MekTessStripeIter* strips, int fanCount, MekTessFanIter* fans, int polygonCount,
                 MekTessPolyIter* polygons, int triangleCount, MekTessTrianIter* triangles,
                 MekTessFaceIncrInfo* info) override {
    // The count alone is changed; the iterators go on untouched. For a box face with 4 points the
    // store is told 3, while the triangles, strips or fans still refer to the fourth.
    _Store.StoreFace(face, flags, pointCount - _ShortBy, points, stripCount, strips, fanCount, fans, polygonCount,
                     polygons, triangleCount, triangles, info);
  }

 private:
  MekTessCacheStore& _Store;
  int _ShortBy;
};

TEST(CacheContentPoints, APointNumberPastTheCountIsReportedAndFailsTheStore) {
  for (const int shortBy : {0, 1}) {
    SampleBody box = MakeBuiltInBody("box");
    const MekTessParamToken token = Define(*box._Body, Explicit(box._Sag));
    MekTessCacheBuilder builder(box._Body, token, nullptr, nullptr, nullptr, nullptr, 0, 0);
    MekTessCacheStore cacheStore(builder);
    ShortOfPoints store(cacheStore, shortBy);
    MekTessellate mesher(nullptr, MekTessSettings(box._Sag));
    // The mesher is driven by hand here, not through the engine, because the wrapper has to sit
    // between the mesher and the cache store.
    for (MekFace* face : box._Body->GetFaces()) mesher.AddFace(face);
    // The report counters go on across runs, so they are cleared just before each pass. The count
    // read below then belongs to this pass alone.
    MekClearReports();
    ASSERT_EQ(mesher.Run(store), MekTessDiagnosticDone);
    // Run computes the mesh, and this call hands the faces over to the store, so the store's state
    // and the reports can be judged only after it.
    mesher.GetFaces(store);
    EXPECT_EQ(cacheStore.IsOk(), shortBy == 0) << shortBy;
    // One report: once the store has failed, it takes nothing more.
    EXPECT_EQ(MekGetReports().nullPointers, shortBy);
    // Each face of the box is meshed on its four corners.
    int stored = 0;
    for (const MekFace* face : box._Body->GetFaces())
      if (const auto* mesh = static_cast<const MekTessFaceDataCache*>(builder.FindFinalMesh(face)))
        stored += mesh->GetNbPoints() == 4 ? 1 : 0;
    // Expecting 0 and not 5 matters: after the failure on the first face, the faces that follow
    // are not kept either, so no partly filled result can be taken for a good one.
    EXPECT_EQ(stored, shortBy == 0 ? 6 : 0) << shortBy;
  }
  // The last pass has provoked a report on purpose. Clearing it keeps it from being counted by
  // whatever looks at the reports next.
  MekClearReports();
}

// --- Tokens, on demand, and the incremental form ---

TEST(CacheTokens, EveryDefinitionGivesAFreshTokenAndAnEqualParameterIsFound) {
  SampleBody box = MakeBuiltInBody("box");
  const MekTessParam parameter = Explicit(box._Sag);
  const MekTessParamToken first = Define(*box._Body, parameter);
  const MekTessParamToken second = Define(*box._Body, parameter);
  EXPECT_FALSE(first == second);
  EXPECT_FALSE(first.IsCleared());
  MekTessParamTokenList tokens;
  EXPECT_EQ(Engine::GetExistingTessParamTokens(box._Body, tokens), S_OK);
  EXPECT_EQ(tokens, (MekTessParamTokenList{first, second}));

  MekTessParamToken found;
  EXPECT_EQ(Engine::FindExistingTessParamToken(box._Body, parameter, found), S_OK);
  // Both tokens carry an equal parameter, and the search gives the one defined first. A caller who
  // wants the second has to keep its token, as the parameter can't lead to it.
  EXPECT_EQ(found, first);
  EXPECT_EQ(Engine::FindExistingTessParamToken(box._Body, Explicit(2 * box._Sag), found), S_FALSE);
  // The variable still held the first token from the search before. A miss has to clear it, so
  // that a caller who overlooks S_FALSE doesn't go on with an old token.
  EXPECT_TRUE(found.IsCleared());

  ASSERT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, first, 0, 0, nullptr), S_OK);
  // Removing the data for a token ends the token as well: its parameter can no longer be fetched,
  // and the body's list keeps just the second one. To mesh again, a new token has to be defined.
  EXPECT_EQ(Engine::RemoveTessCacheData(box._Body, first), S_OK);
  EXPECT_FALSE(HasAnyData(*box._Body, first));
  MekTessParam fetched;
  EXPECT_EQ(Engine::GetTessParamForGivenToken(first, fetched), E_FAIL);
  EXPECT_EQ(Engine::GetExistingTessParamTokens(box._Body, tokens), S_OK);
  EXPECT_EQ(tokens, (MekTessParamTokenList{second}));
}

TEST(CacheTokens, OnDemandAFaceKeepsThePointsOfItsCachedNeighbours) {
  SampleBody cylinder = MakeBuiltInBody("split_cylinder");
  const MekTessParamToken token = Define(*cylinder._Body, Explicit(cylinder._Sag));
  MekTessFaceDataCache* none = nullptr;
  // An empty token isn't an error on this path: the answer is S_FALSE with a null result, and no
  // mesh is computed as a side effect.
  EXPECT_EQ(Engine::GetTessellationData(cylinder._Body->GetFaces().front(), MekTessParamToken{}, none), S_FALSE);
  EXPECT_FALSE(none);
  EXPECT_FALSE(HasAnyData(*cylinder._Body, token));

  for (MekFace* face : cylinder._Body->GetFaces()) {
    MekTessFaceDataCache* mesh = nullptr;
    ASSERT_EQ(Engine::GetTessellationData(face, token, mesh), S_OK);
    MekTessFaceDataCache* again = nullptr;
    ASSERT_EQ(Engine::GetTessellationData(face, token, again), S_OK);
    // The second request finds the cached object and returns the same address instead of meshing
    // again. Each of the two calls has given a reference, hence the two Release calls.
    EXPECT_EQ(mesh, again);
    mesh->Release();
    again->Release();
  }
  // Along each edge, the lines of both faces lie on the same points.
  for (const MekEdge* edge : cylinder._Body->GetEdges()) {
    std::vector<std::vector<MekMathPoint>> lines;
    for (const MekCell* cell : edge->GetCellsAround(cylinder._Body)) {
      const MekTessFaceDataCache* mesh = FaceData(MekCast<MekFace>(cell), token);
      ASSERT_TRUE(mesh);
      const MekTessVertexIndexCache* line = mesh->GetVertexIndexCache(edge);
      ASSERT_TRUE(line);
      std::vector<MekMathPoint> points;
      for (const auto& point : line->_Points) points.push_back(PointOf(mesh->_Positions, point._Index));
      // Two faces may run along their shared edge in opposite directions. Turning round the lines
      // that go against the edge puts both in its direction, so they can be compared point by
      // point.
      if (!line->_SameSense) std::ranges::reverse(points);
      lines.push_back(points);
    }
    ASSERT_EQ(lines.size(), 2U);
    // The faces were meshed in separate runs, yet their points must be equal, not just close. That
    // holds when the later run takes over the points of the cached neighbour; otherwise cracks
    // could open along the edge.
    EXPECT_EQ(lines[0], lines[1]);
  }
}

TEST(CacheTokens, AnIncrementalRunSharesWhatItLeavesUnchanged) {
  SampleBody box = MakeBuiltInBody("split_cylinder");
  const MekTessParamToken first = Define(*box._Body, Explicit(box._Sag));
  ASSERT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, first, 0, 0, nullptr), S_OK);
  // The parameter is the same as the first one, so no cell has a reason to change and the
  // incremental run can take over everything.
  const MekTessParamToken second = Define(*box._Body, Explicit(box._Sag));
  ASSERT_EQ(Engine::GenerateIncrTessCacheForEntireBody(box._Body, {first}, second, 0, 0, nullptr), S_OK);
  // Addresses are compared, not contents: both tokens must lead to the very same cache object. An
  // equal copy would fail this test.
  for (const MekFace* face : box._Body->GetFaces()) EXPECT_EQ(FaceData(face, first), FaceData(face, second));
  for (const MekEdge* edge : box._Body->GetEdges()) EXPECT_EQ(EdgeData(edge, first), EdgeData(edge, second));
}

}  // namespace

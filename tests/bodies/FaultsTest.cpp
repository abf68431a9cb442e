// The modeller fails under the mesher, at every point in turn. Leaks are left to the sanitizers to report.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/system/MekError.h"
#include "platform/system/MekTemporaryArray.h"
#include "samples/BodyBuilder.h"
#include "samples/BuiltInBodies.h"
#include "tests/support/RunState.h"
#include "tests/support/WholeRun.h"

namespace {

constexpr long kNever = 1000000000;

constexpr const char* kThinRing = "thin_ring";

// The polylines of its two circles cross until they are refined.
SampleBody MakeThinRing() {
  BodyBuilder builder(kThinRing, 0.1);
  MekEdge& outer = builder.AddCircle(MekMathAxis(), 10);
  MekEdge& inner = builder.AddCircle({MekMathO, MekMathVector(0.8, 0.6, 0), MekMathVector(-0.6, 0.8, 0)}, 9.5);
  builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{{{outer, 1}}, {{inner, -1}}}});
  return builder.FinishSheet();
}

// Makes the n-th evaluation of any surface of a body fail, as MekFailAllocation does with requests for memory.
class FailingEvaluator final : public MekSurfaceWatcher {
 public:
  explicit FailingEvaluator(const MekBody& body) {
    for (const MekFace* face : body.GetFaces()) face->GetSurface()->SetWatcher(this);
  }

  long Fail(long nth) { return std::exchange(_UntilFailure, nth); }
  const MekSurface* GetVictim() const { return _Victim; }

  void BeforeEvaluation(const MekSurface& surface) override {
    if (_UntilFailure == 0 || --_UntilFailure > 0) return;
    _Victim = &surface;
    MekError::Throw(MekError("EvaluationFailed", "Test"));
  }

 private:
  long _UntilFailure = 0;
  const MekSurface* _Victim = nullptr;
};

class Faults : public RunStateTest, public ::testing::WithParamInterface<std::tuple<std::string, Road>> {
 protected:
  // As coarse as can be, to keep the runs short.
  WholeRun Mesh() const {
    return {*_Sample._Body, MekTessSettings(20 * _Sample._Sag, MekMathInfinite, MekPI / 2), _Road};
  }

  void ExpectNothingLeftBehind() const {
    EXPECT_EQ(MekTessParameters::GetCurrentParameters(false), nullptr);
    EXPECT_TRUE(Mesh().HasSameMeshAs(_Usual));
  }

  // The faces that the run left without a whole mesh.
  std::vector<const MekFace*> LostFaces(const WholeRun& run) const {
    std::vector<const MekFace*> lost;
    for (const MekFace* face : _Sample._Body->GetFaces()) {
      const auto delivered = run.faces.find(face);
      if (delivered == run.faces.end() || delivered->second.isFailed)
        lost.push_back(face);
      else
        EXPECT_FALSE(delivered->second.mesh.HasFailed()) << "a face is lost, and the store was not told";
    }
    return lost;
  }

  // Whether one edge of the face on that surface lies on all the faces.
  bool ShareAnEdge(const MekSurface* surface, std::vector<const MekFace*> faces) const {
    faces.push_back(*std::ranges::find(_Sample._Body->GetFaces(), surface, &MekFace::GetSurface));
    return std::ranges::any_of(_Sample._Body->GetEdges(), [&](const MekEdge* edge) {
      return std::ranges::all_of(faces, [&](const MekFace* face) { return edge->GetSideInFace(*face) != 0; });
    });
  }

  const std::string _Name = std::get<std::string>(GetParam());
  const Road _Road = std::get<Road>(GetParam());
  const SampleBody _Sample = _Name == kThinRing ? MakeThinRing() : MakeBuiltInBody(_Name);
  const WholeRun _Usual = Mesh();
};

TEST_P(Faults, EveryFailedAllocationReachesTheCaller) {
  MekFailAllocation(kNever);
  Mesh();
  const long requests = kNever - MekFailAllocation(0);
  ASSERT_GT(requests, 0);

  for (long nth = 1; nth <= requests && !HasFailure(); ++nth) {
    SCOPED_TRACE("request " + std::to_string(nth));
    MekFailAllocation(nth);
    EXPECT_THROW(Mesh(), MekRIXNoMoreMemoryError);
    ExpectNothingLeftBehind();
  }
}

TEST_P(Faults, EveryFailedEvaluationCostsAtMostItsFaceOrTheFacesOnItsEdge) {
  FailingEvaluator evaluator(*_Sample._Body);
  evaluator.Fail(kNever);
  Mesh();
  const long evaluations = kNever - evaluator.Fail(0);
  ASSERT_GT(evaluations, 0);

  int runsCutShort = 0;
  for (long nth = 1; nth <= evaluations && !HasFailure(); ++nth) {
    SCOPED_TRACE("evaluation " + std::to_string(nth));
    evaluator.Fail(nth);
    const WholeRun run = Mesh();
    EXPECT_TRUE(run.isReadable);
    if (run.diagnostic == MekTessDiagnosticPartial) {
      ++runsCutShort;
    } else {
      EXPECT_EQ(run.diagnostic, MekTessDiagnosticDone);
      const std::vector<const MekFace*> lost = LostFaces(run);
      // Only the point of a vertex has failed, and its edges found their own ends. None may have come out coarser.
      if (lost.empty()) {
        EXPECT_GE(run.edgePoints.size(), _Usual.edgePoints.size());
      }
      EXPECT_TRUE(ShareAnEdge(evaluator.GetVictim(), lost));
    }
    ExpectNothingLeftBehind();
  }
  // Only the face-by-face run refines crossings inside the frame of a face.
  EXPECT_EQ(runsCutShort > 0, _Name == kThinRing && _Road.localMode != kLocalFaceByFace);
}

INSTANTIATE_TEST_SUITE_P(Bodies, Faults,
                         ::testing::Combine(::testing::Values(kThinRing, "cylinder", "cone", "face_with_inner_cells"),
                                            ::testing::ValuesIn(kAllRoads)),
                         [](const auto& test) {
                           return std::get<std::string>(test.param) + '_' + std::get<Road>(test.param).name;
                         });

}  // namespace

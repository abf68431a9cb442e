// The commands that the UV modeller-side tessellator gives each cell of a body it walks, the delta walks over a body,
// and the one body run that the cell-by-cell pass mends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekRIXDeltaCacheAccess.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tests/support/MesherRuns.h"

// A body with a tessellator in working mode 3 over it; reaches the per-cell commands and the body run, which no
// public operation hands every value to.
class UVTessellatorWalksTest : public testing::Test {
 protected:
  struct Walked {
    explicit Walked(const char* name) : sample(MakeBuiltInBody(name)), parameter(nullptr, sample._Sag) {
      tessellator = std::make_unique<MekRIXZorTessellator>(parameter, sample._Factory.get());
      tessellator->SetWorkingMode(3);
      parameter.GetTessellateParamCache(key);
    }
    ~Walked() { tessellator->ClearBodyCache(*sample._Body); }

    MekBody& Body() const { return *sample._Body; }
    MekFace& Face() const { return *sample._Body->GetFaces()[0]; }
    bool HasDeltaCache(MekFace& face) const {
      MekRIXDeltaCacheAccess access;
      access.SetCell(face);
      return access.IsCacheAvailable(key, nullptr) != 0;
    }
    bool DeltaPersistent(MekFace& face) const {
      MekRIXDeltaCacheAccess access;
      access.SetCell(face);
      unsigned char persistent = 0;
      return access.GetPersistent(key, nullptr, persistent) == S_OK && persistent == 1;
    }

    SampleBody sample;
    MekTessellateParam parameter;
    MekTessellateParamCache key;
    std::unique_ptr<MekRIXZorTessellator> tessellator;
  };

  static MekStatus OnFace(Walked& walked, int command) {
    return walked.tessellator->ProcessFace(walked.Face(), static_cast<MekRIXZorTessellator::Command_T>(command));
  }
  static MekStatus OnWireEdge(Walked& walked, MekEdge& edge, int command) {
    return walked.tessellator->ProcessWireEdge(edge, static_cast<MekRIXZorTessellator::Command_T>(command));
  }
  static MekStatus RunBody(Walked& walked) { return walked.tessellator->Run(walked.Body(), "Tessellation"); }
};

// Each command on a face that has no cache yet: what it answers, whether it meshed the face, and whether the face then
// has a delta cache.
TEST_F(UVTessellatorWalksTest, EachCommandDoesItsOwnWorkOnAFace) {
  struct Case {
    int command;
    MekStatus answer;
    bool meshed, delta;
  };
  for (const Case c : {
           Case{0, S_OK, true, false},       // the face's cache; the box's faces have no deltas
           Case{1, S_OK, true, false},       // made first, then persistent
           Case{2, S_FALSE, false, false},   // only looked at
           Case{3, S_FALSE, false, false},   // nothing to clear
           Case{4, E_FAIL, false, false},    // no command of that value
           Case{5, E_FAIL, false, false},    //
           Case{6, S_OK, false, true},       // an empty delta cache, without meshing
           Case{7, S_FALSE, true, false},    // meshed for its deltas, and none found
           Case{8, S_OK, true, true},        // meshed, and a delta cache in any case
           Case{10, S_FALSE, false, false},  // only looked at
           Case{11, S_FALSE, false, false},  // nothing to clear
           Case{12, E_FAIL, false, false},   //
           Case{-1, E_FAIL, false, false},   //
       }) {
    Walked box("box");
    box.tessellator->SetBody(&box.Body());
    EXPECT_EQ(OnFace(box, c.command), c.answer) << c.command;
    EXPECT_EQ(box.tessellator->CheckFaceCache(box.Face()) == S_OK, c.meshed) << c.command;
    EXPECT_EQ(box.HasDeltaCache(box.Face()), c.delta) << c.command;
  }
}

// The delta commands reach a face's delta cache through their own operations: made persistent, checked and cleared.
TEST_F(UVTessellatorWalksTest, TheDeltaCommandsPersistCheckAndClearAFacesDeltaCache) {
  Walked box("box");
  box.tessellator->SetBody(&box.Body());
  ASSERT_EQ(OnFace(box, MekRIXZorTessellator::kUpdateDeltaAlways), S_OK);
  EXPECT_EQ(OnFace(box, MekRIXZorTessellator::kCheckDelta), S_OK);
  EXPECT_FALSE(box.DeltaPersistent(box.Face()));
  EXPECT_EQ(OnFace(box, MekRIXZorTessellator::kSetDeltaPersistent), S_OK);
  EXPECT_TRUE(box.DeltaPersistent(box.Face()));
  EXPECT_EQ(OnFace(box, MekRIXZorTessellator::kClearDelta), S_OK);
  EXPECT_FALSE(box.HasDeltaCache(box.Face()));
  EXPECT_EQ(OnFace(box, MekRIXZorTessellator::kCheckDelta), S_FALSE);
  // The face's mesh cache stays.
  EXPECT_EQ(box.tessellator->CheckFaceCache(box.Face()), S_OK);
}

// A wire edge has no inside deltas: every delta command, and every value that names no command, fails on it without
// meshing it.
TEST_F(UVTessellatorWalksTest, AWireEdgeFailsEveryCommandButTheFourOfItsCache) {
  Walked wire("wire");
  MekEdge& edge = *wire.Body().GetEdges()[0];
  for (const int command : {4, 5, 6, 7, 8, 9, 10, 11, 12, -1}) {
    EXPECT_EQ(OnWireEdge(wire, edge, command), E_FAIL) << command;
    EXPECT_EQ(wire.tessellator->CheckWireEdgeCache(edge), S_FALSE) << command;
  }
  EXPECT_EQ(OnWireEdge(wire, edge, MekRIXZorTessellator::kCheck), S_FALSE);
  EXPECT_EQ(OnWireEdge(wire, edge, MekRIXZorTessellator::kUpdate), S_FALSE);
  EXPECT_EQ(OnWireEdge(wire, edge, MekRIXZorTessellator::kCheck), S_OK);
  EXPECT_EQ(OnWireEdge(wire, edge, MekRIXZorTessellator::kClear), S_OK);
  EXPECT_EQ(OnWireEdge(wire, edge, MekRIXZorTessellator::kCheck), S_FALSE);
}

// The delta walks over a solid: every face answers, and each face that answered S_OK is listed once.
TEST_F(UVTessellatorWalksTest, TheDeltaWalksGoOverEveryFaceAndListThoseThatAnsweredSOK) {
  Walked box("box");
  MekBody& body = box.Body();
  const std::size_t faces = body.GetFaces().size();
  MekListPtrMekCell checked;
  EXPECT_EQ(box.tessellator->CheckDeltaCache(body, &checked), S_FALSE);
  EXPECT_EQ(checked.Size(), 0);

  MekListPtrMekCell created;
  EXPECT_EQ(box.tessellator->CheckAndCreateDeltaCache(body, &created), S_OK);
  EXPECT_EQ(static_cast<std::size_t>(created.Size()), faces);
  for (MekFace* face : body.GetFaces()) {
    EXPECT_TRUE(created.Locate(face));
    EXPECT_TRUE(box.HasDeltaCache(*face));
    EXPECT_FALSE(box.DeltaPersistent(*face));
  }
  // Listed once each, the list being the caller's to fill further.
  EXPECT_EQ(box.tessellator->CheckDeltaCache(body, &created), S_OK);
  EXPECT_EQ(static_cast<std::size_t>(created.Size()), faces);

  EXPECT_EQ(box.tessellator->SetDeltaCachePersistent(body, nullptr), S_OK);
  for (MekFace* face : body.GetFaces()) EXPECT_TRUE(box.DeltaPersistent(*face));

  // One face without its delta cache: the walk answers S_FALSE and lists the others.
  box.tessellator->ClearFaceDeltaCache(box.Face());
  MekListPtrMekCell rest;
  EXPECT_EQ(box.tessellator->CheckDeltaCache(body, &rest), S_FALSE);
  EXPECT_EQ(static_cast<std::size_t>(rest.Size()), faces - 1);
  EXPECT_FALSE(rest.Locate(&box.Face()));
}

// On a wire body the delta walk fails, and only the first wire edge of the domain is listed: the domain's answer is no
// longer S_OK after it.
TEST_F(UVTessellatorWalksTest, TheDeltaWalkFailsOnAWireAndListsItsFirstEdge) {
  Walked wire("wire");
  MekBody& body = wire.Body();
  ASSERT_GE(body.GetEdges().size(), 1u);
  MekListPtrMekCell cells;
  EXPECT_EQ(wire.tessellator->UpdateDeltaCache(body, &cells), E_FAIL);
  ASSERT_EQ(cells.Size(), 1);
  MekEdge* first = nullptr;
  for (const auto [cell, orientation] : body.GetDomains()[0]->GetCells())
    if (!first) first = MekCast<MekEdge>(cell);
  EXPECT_EQ(cells[1], first);
  // Nothing was meshed for it.
  for (MekEdge* edge : body.GetEdges()) EXPECT_EQ(wire.tessellator->CheckWireEdgeCache(*edge), S_FALSE);
}

namespace {

// Counts the faces that the cell-by-cell pass brings up to date.
class CountingTessellator final : public MekRIXZorTessellator {
 public:
  using MekRIXZorTessellator::MekRIXZorTessellator;
  using MekRIXZorTessellator::UpdateFaceCache;
  MekStatus UpdateFaceCache(MekFace& face) override {
    ++_FaceUpdates;
    return MekRIXZorTessellator::UpdateFaceCache(face);
  }
  int _FaceUpdates = 0;
};

}  // namespace

// The mesher delivers a shared edge once, with the first of its faces, so that a body run leaves the faces met later
// without their boundary: the run answers S_FALSE, which sends the update over the cells one by one. A body of one
// face has no edge to share: its body run answers S_OK, and the update ends there.
TEST_F(UVTessellatorWalksTest, ABodyRunThatSkippedAFaceAnswersSFALSE) {
  struct Case {
    const char* name;
    MekStatus answer;
  };
  for (const Case c : {Case{"box", S_FALSE}, Case{"cylinder", S_FALSE}, Case{"torus", S_OK}}) {
    Walked walked(c.name);
    const int faces = static_cast<int>(walked.Body().GetFaces().size());
    EXPECT_EQ(RunBody(walked), c.answer) << c.name;
    int cached = 0;
    for (MekFace* face : walked.Body().GetFaces()) cached += walked.tessellator->CheckFaceCache(*face) == S_OK;
    EXPECT_GT(cached, 0) << c.name;
    EXPECT_EQ(cached == faces, c.answer == S_OK) << c.name;
    walked.tessellator->ClearBodyCache(walked.Body());

    CountingTessellator counting(walked.parameter, walked.sample._Factory.get());
    const MesherRuns runs;
    EXPECT_EQ(counting.UpdateCache(walked.Body(), 1), S_OK) << c.name;
    EXPECT_EQ(counting._FaceUpdates, c.answer == S_OK ? 0 : faces) << c.name;
    // One body run, and one run for each face that it left.
    EXPECT_EQ(runs.Count(), 1 + faces - cached) << c.name;
    EXPECT_EQ(counting.CheckCache(walked.Body()), S_OK) << c.name;
  }
}

// The delta statuses of the UV modeller-side tessellator: from the working data, and from the inside-delta caches of
// the faces around an edge or a face, found from hand-made cell caches.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekRIXDeltaCacheAccess.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tests/support/CacheFixtures.h"
#include "tests/support/DeltaCaches.h"

namespace {

// A box whose every edge has the cache of Ws (0, 0.5, 1) and every face a cache, with the lines a test gives; caches
// are filed as the tessellator's geometric-visualisation value says.
struct StatusBox {
  explicit StatusBox(int geomVisu = 0) : sample(MakeBuiltInBody("box")), parameter(nullptr, sample._Sag) {
    parameter.GetTessellateParamCache(key);
    tessellator = std::make_unique<MekRIXZorTessellator>(parameter, sample._Factory.get());
    tessellator->SetGeomVisu(geomVisu);
    for (MekEdge* edge : Body().GetEdges()) FileEdge(*edge, geomVisu);
    edge = Body().GetEdges()[0];
    const std::vector<MekFace*> around = FacesAround(Body(), *edge);
    first = around.at(0);
    second = around.at(1);
  }

  MekBody& Body() const { return *sample._Body; }

  // The face's cache, with a line of those curve parameters along each edge given.
  void FileFace(MekFace& face, const FaceLines& lines, int geomVisu = 0) const {
    FileLinesCache(face, key, lines, geomVisu);
  }
  void FileEveryFace(int geomVisu = 0) const {
    for (MekFace* face : Body().GetFaces()) FileFace(*face, {}, geomVisu);
  }
  void FileEdge(MekEdge& cell, int geomVisu) const { FileWsCache(cell, key, {0, 0.5, 1}, geomVisu); }
  bool HasDeltaCache(MekFace& face) const {
    MekRIXDeltaCacheAccess access;
    access.SetCell(face);
    return access.IsCacheAvailable(key, nullptr) != 0;
  }

  SampleBody sample;
  MekTessellateParam parameter;
  MekTessellateParamCache key;
  std::unique_ptr<MekRIXZorTessellator> tessellator;
  MekEdge* edge = nullptr;
  MekFace* first = nullptr;
  MekFace* second = nullptr;
};

}  // namespace

// Around an edge: each face's delta cache is found in delta mode 0, so that a face without deltas gets none, and the
// counts of the faces' lists for the edge add up.
TEST(UVDeltaStatus, AddsUpTheDeltasThatTheFacesAlongAnEdgeRecordForIt) {
  StatusBox box;
  box.tessellator->SetBody(&box.Body());
  box.FileEveryFace();
  box.FileFace(*box.first, {{box.edge, {0, 0.25, 0.5, 0.75, 1}}});
  box.FileFace(*box.second, {{box.edge, {0, 0.5, 0.625, 1}}});
  int count = -1;
  MekListPtrMekCell cells;
  EXPECT_EQ(box.tessellator->GetDeltaStatusFromNeighborDeltaCache(*box.edge, count, &cells), S_OK);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(cells.Size(), 2);
  EXPECT_TRUE(cells.Locate(box.first) && cells.Locate(box.second));

  // With the second face's line as its edge's, only the first counts.
  StatusBox plain;
  plain.tessellator->SetBody(&plain.Body());
  plain.FileEveryFace();
  plain.FileFace(*plain.first, {{plain.edge, {0, 0.25, 0.5, 1}}});
  MekListPtrMekCell holding;
  // The answer is that of the last face read, which may have no delta cache.
  EXPECT_FALSE(MekFailed(plain.tessellator->GetDeltaStatusFromNeighborDeltaCache(*plain.edge, count, &holding)));
  EXPECT_EQ(count, 1);
  ASSERT_EQ(holding.Size(), 1);
  EXPECT_EQ(holding[1], plain.first);
  EXPECT_FALSE(plain.HasDeltaCache(*plain.second));
}

// Around a face: every other face along its edges is looked at in delta mode 2, so each gets a delta cache, and only
// the lists for the shared edges count, never the face's own.
TEST(UVDeltaStatus, AddsUpTheDeltasThatTheNeighboursOfAFaceRecordForItsEdges) {
  StatusBox box;
  box.tessellator->SetBody(&box.Body());
  box.FileEveryFace();
  box.FileFace(*box.first, {{box.edge, {0, 0.25, 0.5, 0.75, 1}}});
  box.FileFace(*box.second, {{box.edge, {0, 0.5, 0.625, 1}}});
  int count = -1;
  MekListPtrMekCell cells;
  EXPECT_EQ(box.tessellator->GetDeltaStatusFromNeighborDeltaCache(*box.first, count, &cells), S_OK);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(cells.Size(), 1);
  EXPECT_EQ(cells[1], box.second);
  int neighbours = 0;
  for (MekFace* face : box.Body().GetFaces())
    if (face != box.first) neighbours += box.HasDeltaCache(*face) ? 1 : 0;
  EXPECT_EQ(neighbours, 4);
  EXPECT_FALSE(box.HasDeltaCache(*box.first));
}

// Outside geometric visualisation the working data answer, whatever the delta caches say; in it, the delta caches.
TEST(UVDeltaStatus, AnswersFromTheWorkingDataOrInGeometricVisualisationFromTheDeltaCaches) {
  for (const int geomVisu : {0, 1}) {
    StatusBox box(geomVisu);
    box.tessellator->SetBody(&box.Body());
    box.FileEveryFace(geomVisu);
    box.FileFace(*box.first, {{box.edge, {0, 0.25, 0.5, 1}}}, geomVisu);
    int count = -2;
    MekListPtrMekCell cells;
    const MekStatus status = box.tessellator->GetDeltaStatus(*box.edge, count, &cells);
    EXPECT_TRUE(geomVisu == 1 ? !MekFailed(status) : status == S_OK) << geomVisu;
    // The records laid out for the body are not filled yet, so their status is unknown.
    EXPECT_EQ(count, geomVisu == 1 ? 1 : -1) << geomVisu;
    EXPECT_EQ(cells.Size(), geomVisu == 1 ? 1 : 0) << geomVisu;
  }
}

TEST(UVDeltaStatus, CountsNothingOnAWireEdgeAndLeavesAnUnknownEdgeUnknown) {
  const SampleBody wire = MakeBuiltInBody("wire");
  const SampleBody box = MakeBuiltInBody("box");
  const MekTessellateParam parameter(nullptr, wire._Sag);
  MekRIXZorTessellator tessellator(parameter, wire._Factory.get());
  MekEdge& wireEdge = *wire._Body->GetEdges()[0];
  MekEdge& stranger = *box._Body->GetEdges()[0];
  int count = 5;
  EXPECT_EQ(tessellator.GetDeltaStatus(wireEdge, count, nullptr), E_FAIL);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(tessellator.GetDeltaStatusFromNeighborDeltaCache(stranger, count, nullptr), E_FAIL);

  tessellator.SetBody(wire._Body);
  for (const int geomVisu : {0, 1}) {
    tessellator.SetGeomVisu(geomVisu);
    count = 5;
    EXPECT_EQ(tessellator.GetDeltaStatus(wireEdge, count, nullptr), S_OK) << geomVisu;
    EXPECT_EQ(count, 0) << geomVisu;
  }
  tessellator.SetGeomVisu(0);
  EXPECT_EQ(tessellator.GetDeltaStatus(stranger, count, nullptr), S_OK);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(tessellator.GetDeltaStatusFromNeighborDeltaCache(stranger, count, nullptr), E_FAIL);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(tessellator.GetDeltaStatusFromNeighborDeltaCache(*box._Body->GetFaces()[0], count, nullptr), E_FAIL);
}

// On the real mesher's caches of a box, every face meets its edges point for point: no face gets a delta cache in delta
// mode 0, so the last read finds none.
TEST(UVDeltaStatus, FindsNoDeltasOnAMeshedBox) {
  StatusBox box;
  for (MekEdge* edge : box.Body().GetEdges()) box.tessellator->ClearEdgeCache(*edge);
  ASSERT_EQ(box.tessellator->UpdateCache(box.Body(), 1), S_OK);
  for (MekEdge* edge : box.Body().GetEdges()) {
    int fromData = -2, fromCaches = -2;
    EXPECT_EQ(box.tessellator->GetDeltaStatus(*edge, fromData, nullptr), S_OK);
    EXPECT_EQ(fromData, 0);
    EXPECT_EQ(box.tessellator->GetDeltaStatusFromNeighborDeltaCache(*edge, fromCaches, nullptr), S_FALSE);
    EXPECT_EQ(fromCaches, 0);
  }
}

// A face's split count comes once its edges are merged: a tessellator that only laid the faces out completes the face
// with its neighbours from their caches. The finer face along the shared edge gives the coarser one two delta
// vertices there, and is listed as the cell that carries them; it takes one from the coarser face.
TEST(UVDeltaStatus, CompletesAFaceWithItsNeighboursBeforeCountingItsSplits) {
  const SampleBody box = FixtureBox();
  const MekTessellateParam parameter(nullptr, box._Sag);
  MekTessellateParamCache key;
  parameter.GetTessellateParamCache(key);
  MekEdge* shared = box._Body->GetEdges()[0];
  const std::vector<MekFace*> around = FacesAround(*box._Body, *shared);
  MekFace* finer = around.at(0);
  MekFace* coarser = around.at(1);
  FileFixtureCaches(*box._Body, key, {{shared, ParamsAt(*shared, {0, 0.5, 1})}},
                    {{finer, {{shared, EvenParams(*shared, 4)}}}});

  MekRIXZorTessellator tessellator(parameter, box._Factory.get());
  tessellator.SetBody(box._Body);
  for (const auto& [face, splits] : {std::pair{coarser, 2}, std::pair{finer, 1}}) {
    int count = -2;
    MekListPtrMekCell cells;
    EXPECT_EQ(tessellator.GetDeltaStatus(*face, count, &cells), S_OK);
    EXPECT_EQ(count, splits);
    // The finer face brought the points that the edge lacked, so only the coarser face lists it; a face never lists
    // itself.
    EXPECT_EQ(cells.Size(), face == coarser ? 1 : 0);
    EXPECT_EQ(cells.Locate(finer), face == coarser);
  }
  int inserted = -2;
  MekListPtrMekCell carriers;
  EXPECT_EQ(tessellator.GetDeltaStatus(*shared, inserted, &carriers), S_OK);
  EXPECT_EQ(inserted, 2);
  ASSERT_EQ(carriers.Size(), 1);
  EXPECT_EQ(carriers[1], finer);
  const SampleBody other = MakeBuiltInBody("box");
  int count = -2;
  EXPECT_EQ(tessellator.GetDeltaStatus(*other._Body->GetFaces()[0], count, nullptr), S_OK);
  EXPECT_EQ(count, -1);
}

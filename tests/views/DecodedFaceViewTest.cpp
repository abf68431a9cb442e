// The decoded face view over compressed face meshes of real mesher runs: what it hands out agrees with the codec's
// own decoding, it decodes only what is asked and in any order, its coordinates survive other views of its pool, and
// a record that does not fit its face fails until the next load.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCheckStorage.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/CapturedFaces.h"
#include "tests/support/codec/FaceRoundTrip.h"
#include "tests/support/codec/SpecialFaces.h"

namespace {

const MekRIXUVTessCodeVersion kFirst = MekRIXUVTessCodeVersion::First();
const MekRIXUVTessCodeVersion kLatest = MekRIXUVTessCodeVersion::L17QX4_1();

// A captured face with its blob and the codec's own decoding of it.
struct StoredFace {
  const CapturedFace* _Face = nullptr;
  MekRIXUVTessCodeVersion _Version;
  std::unique_ptr<FaceRoundTrip> _Trip;

  const std::vector<unsigned char>& Blob() const { return _Trip->_Blob; }
  const TestFaceMesh& Reference() const { return _Trip->_Decoded->_Mesh; }
};

class DecodedFaceViews : public ::testing::Test {
 protected:
  ~DecodedFaceViews() override { _Pool->Release(); }

  // The faces of the body that the codec takes, at the version.
  std::vector<StoredFace> Store(const std::string& body, const MekRIXUVTessCodeVersion& version) {
    _Bodies.push_back(std::make_unique<SampleBody>(LoadNamedBody(body)));
    _Captured.push_back(CaptureFaces(*_Bodies.back()));
    std::vector<StoredFace> stored;
    for (const auto& face : _Captured.back()) {
      auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, version);
      if (trip->Succeeded()) stored.push_back({face.get(), version, std::move(trip)});
    }
    return stored;
  }

  std::vector<StoredFace> StoreAll(const MekRIXUVTessCodeVersion& version) {
    std::vector<StoredFace> all;
    for (const std::string& body : BuiltInBodyNames())
      for (StoredFace& face : Store(body, version)) all.push_back(std::move(face));
    return all;
  }

  std::unique_ptr<MekRIXUVFaceMeshBuffers2Impl> Load(const StoredFace& face) {
    auto view = std::make_unique<MekRIXUVFaceMeshBuffers2Impl>(&face._Face->_Topology, _Pool);
    EXPECT_EQ(
        view->Load(face._Face->_Face, face._Version, face.Blob().data(), static_cast<unsigned>(face.Blob().size())),
        S_OK);
    return view;
  }

  static std::vector<double> InnerCoords(const MekRIXUVFaceMeshBuffers2Impl& view, const double*& pointer) {
    unsigned counts[6] = {};
    const double* groups[6] = {};
    bool owns = true;
    EXPECT_EQ(
        view.GetBuffers(false, false, counts[0], groups[0], false, counts[1], groups[1], false, counts[2], groups[2],
                        true, counts[3], groups[3], false, counts[4], groups[4], false, counts[5], groups[5], owns),
        S_OK);
    EXPECT_FALSE(owns);
    pointer = groups[3];
    return groups[3] ? std::vector<double>(groups[3], groups[3] + 3ull * counts[3]) : std::vector<double>{};
  }

  // Full vertices are warned about.
  TraceCapture _Trace;
  MekRIXUVFaceCacheMemPool* _Pool = new MekRIXUVFaceCacheMemPool;
  std::vector<std::unique_ptr<SampleBody>> _Bodies;
  std::vector<std::vector<std::unique_ptr<CapturedFace>>> _Captured;
};

// Triangles, inner coordinates, normals and edge numbers as the codec decodes them, and the check storage filled
// from the view compares equal to the source mesh: the compression check of the face access.
TEST_F(DecodedFaceViews, EveryStoredFaceOfTheBodiesReadsBackAsTheCodecDecodesIt) {
  int faces = 0;
  // The forms that the faces come in: loop description or layout, explicit or compact edge records, quantised or
  // float points, grid or explicit UVs.
  std::map<std::string, int> forms;
  for (const std::string& body : BuiltInBodyNames())
    for (const auto version : {kFirst, kLatest})
      for (const StoredFace& face : Store(body, version)) {
        SCOPED_TRACE(body + ", face of tag " + std::to_string(face._Face->_Face->GetPersistentTag()) + ", version " +
                     std::to_string(version.GetValue()));
        ++faces;
        const MekRIXUVCompressedFaceMesh& read = face._Trip->_Read;
        MekRIXUVEdgeBreakerData block(const_cast<MekRIXUVGrowableByteArray&>(read._EdgeBreaker));
        ++forms[block.GetNbLoopWords() > 0 ? "loop description" : "layout"];
        for (std::uint32_t e = 0; e < read._Records.GetCount(); ++e)
          ++forms[read._Records[e]._Explicit ? "explicit record" : "compact record"];
        ++forms[!read._QBytes.IsEmpty() ? "quantised" : "float"];
        if (read.GetNbInnerVertices() > 0) ++forms[read._GridBlockSize > 0 ? "grid" : "explicit UVs"];
        const auto view = Load(face);
        const TestFaceMesh& reference = face.Reference();
        unsigned t = 0, b = 0, i = 0;
        const unsigned* corners = nullptr;
        bool inMeshOrder = false, owns = true;
        ASSERT_EQ(view->GetTriangles(t, b, i, true, corners, inMeshOrder, owns), S_OK);
        EXPECT_TRUE(inMeshOrder);
        ASSERT_EQ(t, reference.GetNbTriangles());
        EXPECT_EQ(b + i, reference.GetNbPoints());
        for (unsigned k = 0; k < t; ++k)
          ASSERT_EQ((std::array{corners[3 * k], corners[3 * k + 1], corners[3 * k + 2]}), reference._Triangles[k]);
        const double* pointer = nullptr;
        const std::vector<double> inner = InnerCoords(*view, pointer);
        ASSERT_EQ(inner.size(), 3ull * i);
        for (unsigned k = 0; k < i; ++k)
          for (int c = 0; c < 3; ++c) ASSERT_EQ(inner[3 * k + c], reference._Coords[b + k][c]);

        // The edges in boundary order, so that each lookup is at the cursor or the next entry.
        MekRIXUVFaceEdgesIter2* edges = nullptr;
        ASSERT_EQ(view->GetFaceEdgesIterator(edges), S_OK);
        for (edges->Reset(); !edges->IsEnd(); edges->Next()) {
          MekRIXUVFaceMeshCurveBuffersItf2* curve = nullptr;
          ASSERT_EQ(view->GetCurveBuffers(edges->Get(), curve), S_OK);
          const auto& data = reference._Edges.at(static_cast<MekEdge*>(edges->Get()));
          unsigned n = 0, nc = 0, np = 0;
          const unsigned* numbers = nullptr;
          const double *coords = nullptr, *params = nullptr;
          ASSERT_EQ(curve->GetBuffers(true, n, numbers, true, nc, coords, true, np, params, owns), S_OK);
          EXPECT_EQ(std::vector<unsigned>(numbers, numbers + n), data._Points);
          EXPECT_EQ(nc, 0u);
          if (np > 0) {
            EXPECT_EQ(std::vector<double>(params, params + np), data._Params);
          }
          delete curve;
        }
        delete edges;

        MekRIXUVFaceMeshCheckStorage storage;
        ASSERT_EQ(storage.FillFromBuffers(face._Face->_Face, *view), S_OK);
        EXPECT_TRUE(storage.AreTrianglesOrientedAsFace());
        EXPECT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face._Face->_Mesh, storage));
      }
  EXPECT_GT(faces, 50);
  for (const char* form :
       {"loop description", "layout", "explicit record", "compact record", "quantised", "float", "explicit UVs"})
    EXPECT_GT(forms[form], 0) << form;
}

// Builders keep one view per face on one pool and read a view's data after others have been read.
TEST_F(DecodedFaceViews, CoordinatesOfAViewSurviveALargerViewOfTheSamePool) {
  std::vector<StoredFace> faces = StoreAll(kLatest);
  auto inner = [](const StoredFace& face) { return face._Trip->_Read.GetNbInnerVertices(); };
  std::erase_if(faces, [&](const StoredFace& face) { return inner(face) == 0; });
  std::ranges::sort(faces, {}, inner);
  ASSERT_GE(faces.size(), 2u);
  const StoredFace& small = faces.front();
  const StoredFace& large = faces.back();
  ASSERT_GT(inner(small), 0u);
  ASSERT_GT(inner(large), inner(small));
  const auto a = Load(small);
  const auto b = Load(large);
  const double* first = nullptr;
  const std::vector<double> before = InnerCoords(*a, first);
  const double* other = nullptr;
  InnerCoords(*b, other);
  const double* again = nullptr;
  EXPECT_EQ(InnerCoords(*a, again), before);
  EXPECT_EQ(std::vector<double>(first, first + before.size()), before);
}

TEST_F(DecodedFaceViews, FourWordsGiveBackTheNumbersAlongAnEdge) {
  for (const StoredFace& face : StoreAll(kLatest)) {
    const auto view = Load(face);
    ASSERT_EQ(view->EnsureConnectivity(), S_OK);
    for (unsigned entry = 0; entry < view->GetNbEntries(); ++entry) {
      // An edge of four points or more keeps four words; the record is told it has five points.
      auto& record = const_cast<MekRIXUVFaceEdgeRecord&>(view->GetEdgeRecord(static_cast<int>(entry)));
      if (record._NbPoints < 4 || record._Explicit || view->GetNbPoints() <= 20) continue;
      record._NbPoints = 5;
      struct Row {
        std::vector<std::uint32_t> _Numbers;
      };
      for (const Row& row : {Row{{10, 11, 12, 13, 20}}, Row{{10, 13, 12, 11, 20}}}) {
        ASSERT_EQ(view->SetPointsOfEntry(static_cast<int>(entry), 5, row._Numbers.data()), S_OK);
        unsigned n = 0;
        const std::uint32_t* numbers = view->GetPointsOfEntry(static_cast<int>(entry), n);
        ASSERT_TRUE(numbers);
        EXPECT_EQ(std::vector<std::uint32_t>(numbers, numbers + n), row._Numbers);
        for (unsigned k = 0; k < 5; ++k) {
          unsigned number = 0;
          ASSERT_EQ(view->GetPointOfEdgeVertex(view->GetEntryEdge(static_cast<int>(entry)), static_cast<int>(entry), k,
                                               number),
                    S_OK);
          EXPECT_EQ(number, row._Numbers[k]);
        }
      }
      // Numbers that do not run consecutively could not be given back, nor a count other than the record's.
      const std::vector<std::uint32_t> gap = {10, 11, 14, 13, 20};
      EXPECT_EQ(view->SetPointsOfEntry(static_cast<int>(entry), 5, gap.data()), E_FAIL);
      EXPECT_EQ(view->SetPointsOfEntry(static_cast<int>(entry), 4, gap.data()), E_FAIL);
      return;
    }
  }
  FAIL() << "no edge of five points";
}

// Curve buffers come before any triangle, and the iterator finds its edges again after a partial walk and a Reset,
// whatever the cursor has become; a lookup two entries ahead of the cursor fails.
TEST_F(DecodedFaceViews, CurveBuffersComeBeforeTrianglesAndAfterAPartialWalk) {
  int tried = 0;
  for (const StoredFace& face : Store("box", kLatest)) {
    const auto view = Load(face);
    const TestFaceMesh& reference = face.Reference();
    MekRIXUVFaceMeshCurveBuffersIter2* curves = view->GetCurveBuffersIterator();
    ASSERT_TRUE(curves);
    const auto walk = [&](int steps) {
      int walked = 0;
      for (curves->Reset(); !curves->IsEnd() && walked != steps; curves->Next(), ++walked) {
        unsigned n = 0, size = 0, first = 0, second = 0, d = 0, vertices = 0;
        const unsigned* numbers = nullptr;
        const unsigned char* bytes = nullptr;
        const double *g1 = nullptr, *g2 = nullptr;
        bool owns = true;
        EXPECT_EQ(curves->GetCounts(vertices, d), S_OK);
        EXPECT_EQ(curves->GetBuffers(true, n, numbers, true, size, bytes, true, first, g1, true, second, g2, owns),
                  S_OK);
        EXPECT_EQ(first + second, 0u);
        const auto& data = reference._Edges.at(static_cast<MekEdge*>(curves->GetEdge()));
        EXPECT_EQ(n, vertices);
        EXPECT_EQ(std::vector<unsigned>(numbers, numbers + n), data._Points);
      }
      return walked;
    };
    const int all = walk(-1);
    ASSERT_GE(all, 3);
    walk(2);
    EXPECT_EQ(walk(-1), all);
    curves->Release();

    // From the cursor on the first edge, the third is out of reach.
    MekRIXUVFaceEdgesIter2* edges = nullptr;
    ASSERT_EQ(view->GetFaceEdgesIterator(edges), S_OK);
    edges->Reset();
    MekUVEdgeHandle firstEdge = edges->Get();
    edges->Next();
    edges->Next();
    MekUVEdgeHandle thirdEdge = edges->Get();
    delete edges;
    MekRIXUVFaceMeshCurveBuffersItf2* curve = nullptr;
    ASSERT_EQ(view->GetCurveBuffers(firstEdge, curve), S_OK);
    delete curve;
    EXPECT_EQ(view->GetCurveBuffers(thirdEdge, curve), E_FAIL);
    EXPECT_EQ(curve, nullptr);
    ++tried;
  }
  EXPECT_GT(tried, 0);
}

// A record that does not fit the face it is read for fails, and goes on failing until the next Load.
TEST_F(DecodedFaceViews, ARecordThatDoesNotFitItsFaceFailsUntilTheNextLoad) {
  const std::vector<StoredFace> faces = StoreAll(kLatest);
  ASSERT_FALSE(faces.empty());
  const StoredFace* first = &faces.front();
  const StoredFace* other = nullptr;
  for (const StoredFace& face : faces)
    if (face._Trip->_Read._Records.GetCount() != first->_Trip->_Read._Records.GetCount()) other = &face;
  ASSERT_TRUE(other);
  auto view = std::make_unique<MekRIXUVFaceMeshBuffers2Impl>(&first->_Face->_Topology, _Pool);
  const auto load = [&](const StoredFace& face, const StoredFace& blobOf) {
    return view->Load(face._Face->_Face, blobOf._Version, blobOf.Blob().data(),
                      static_cast<unsigned>(blobOf.Blob().size()));
  };
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owns = false;
  struct Row {
    const char* _Name;
    std::function<void()> _Break;
  };
  const std::vector<Row> rows = {
      {"the record of another face, of another edge count", [&] { ASSERT_EQ(load(*other, *first), S_OK); }},
      {"a block whose boundary numbering leaves another inner count",
       [&] {
         ASSERT_EQ(load(*first, *first), S_OK);
         auto& bytes = const_cast<MekRIXUVGrowableByteArray&>(view->GetRecord()._EdgeBreaker);
         std::uint32_t inner = 0;
         GetULongLE(bytes.GetData() + 16, inner);
         PutULongLE(bytes.GetData() + 16, inner + 1);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row._Name);
    row._Break();
    MekRIXUVFaceMeshCurveBuffersItf2* curve = nullptr;
    EXPECT_EQ(view->GetTriangles(t, b, i, true, corners, inMeshOrder, owns), E_FAIL);
    EXPECT_EQ(view->GetTriangles(t, b, i, true, corners, inMeshOrder, owns), E_FAIL);
    EXPECT_EQ(view->GetCurveBuffers(nullptr, curve), E_FAIL);
    EXPECT_EQ(view->EnsureConnectivity(), E_FAIL);
    ASSERT_EQ(load(*first, *first), S_OK);
    EXPECT_EQ(view->GetTriangles(t, b, i, true, corners, inMeshOrder, owns), S_OK);
  }
  // A fresh view whose build runs out of memory at any of its steps does not try again once memory comes back.
  int refused = 0;
  for (long nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    view = std::make_unique<MekRIXUVFaceMeshBuffers2Impl>(&first->_Face->_Topology, _Pool);
    ASSERT_EQ(load(*first, *first), S_OK);
    MekFailAllocation(nth);
    const MekStatus built = view->EnsureConnectivity();
    MekFailAllocation(0);
    if (built == S_OK) break;
    ++refused;
    EXPECT_TRUE(MekFailed(built));
    EXPECT_TRUE(MekFailed(view->EnsureConnectivity()));
    EXPECT_TRUE(MekFailed(view->GetTriangles(t, b, i, true, corners, inMeshOrder, owns)));
  }
  EXPECT_GT(refused, 0);
}

TEST_F(DecodedFaceViews, WhatTheRecordDoesNotHoldIsRefused) {
  bool withInner = false, withoutInner = false;
  for (const StoredFace& face : StoreAll(kLatest)) {
    const auto view = Load(face);
    unsigned t = 0, b = 0, i = 0;
    const unsigned* corners = nullptr;
    bool inMeshOrder = false, owns = false;
    // Without corners the counts come all the same, and nothing is decoded.
    ASSERT_EQ(view->GetTriangles(t, b, i, false, corners, inMeshOrder, owns), S_OK);
    EXPECT_EQ(t, face.Reference().GetNbTriangles());
    EXPECT_EQ(b + i, face.Reference().GetNbPoints());
    unsigned counts[6] = {};
    const double* groups[6] = {};
    EXPECT_EQ(
        view->GetBuffers(false, true, counts[0], groups[0], false, counts[1], groups[1], false, counts[2], groups[2],
                         false, counts[3], groups[3], false, counts[4], groups[4], false, counts[5], groups[5], owns),
        E_FAIL);
    std::vector<double> points(3ull * view->GetNbPoints());
    unsigned n = 0, us = 0, vs = 0;
    const unsigned char *u = nullptr, *v = nullptr;
    const unsigned *ui = nullptr, *vi = nullptr, *kinds = nullptr;
    unsigned char callerOwns = 0;
    const MekStatus grid = view->GetSurfParamSubdivision(n, u, us, v, vs, ui, vi, kinds, callerOwns);
    if (i > 0) {
      withInner = true;
      EXPECT_EQ(view->GetAllPoints(points.data()), E_FAIL);
      if (grid == S_OK) {
        EXPECT_EQ(n, i);
        EXPECT_EQ(callerOwns, 1);
        for (const void* array :
             {static_cast<const void*>(u), static_cast<const void*>(v), static_cast<const void*>(ui),
              static_cast<const void*>(vi), static_cast<const void*>(kinds)})
          MekRIXUVFree(const_cast<void*>(array));
      }
    } else {
      withoutInner = true;
      EXPECT_EQ(grid, face._Trip->_Read._GridBlockSize > 0 ? S_FALSE : E_FAIL);
    }
  }
  EXPECT_TRUE(withInner && withoutInner);
}

// A seam: its block describes the loop, in which the seam edge comes twice, and lists every edge once. The view asks
// the boundary for each edge once too, so that its records pair with the boundary's edges.
TEST(DecodedSeamFaces, ListTheSeamOnceAndReadBackAsTheCodecDecodesThem) {
  MekRIXUVFaceCacheMemPool* pool = new MekRIXUVFaceCacheMemPool;
  for (const auto& version : {kFirst, kLatest}) {
    SCOPED_TRACE(version.GetValue());
    const auto seam = MakeCylinderSide(true);
    const auto trip = RunFaceRoundTrip(seam->_Mesh, seam->_Fetcher, seam->_Topology, version);
    ASSERT_TRUE(trip->Succeeded());
    MekRIXUVEdgeBreakerData block(trip->_Read._EdgeBreaker);
    ASSERT_GT(block.GetNbLoopWords(), 0u);
    MekRIXUVFaceMeshBuffers2Impl view(&seam->_Topology, pool);
    ASSERT_EQ(view.Load(seam->_Face, version, trip->_Blob.data(), static_cast<unsigned>(trip->_Blob.size())), S_OK);
    MekRIXUVFaceEdgesIter2* edges = nullptr;
    ASSERT_EQ(view.GetFaceEdgesIterator(edges), S_OK);
    EXPECT_EQ(edges->GetNbEdges(), trip->_Read._Records.GetCount());
    delete edges;
    unsigned t = 0, b = 0, i = 0;
    const unsigned* corners = nullptr;
    bool inMeshOrder = false, owns = true;
    ASSERT_EQ(view.GetTriangles(t, b, i, true, corners, inMeshOrder, owns), S_OK);
    const TestFaceMesh& reference = trip->_Decoded->_Mesh;
    ASSERT_EQ(t, reference.GetNbTriangles());
    for (unsigned k = 0; k < t; ++k)
      ASSERT_EQ((std::array{corners[3 * k], corners[3 * k + 1], corners[3 * k + 2]}), reference._Triangles[k]);
    MekRIXUVFaceMeshCheckStorage storage;
    ASSERT_EQ(storage.FillFromBuffers(seam->_Face, view), S_OK);
    EXPECT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(seam->_Mesh, storage));
  }
  pool->Release();
}

}  // namespace

namespace {

// A grid face read back whole through the topology: the points of a face without inner point from the edges' local
// meshes, the UVs of a face from its record and the edges' evaluation.
class WholeFaceReads : public ::testing::Test {
 protected:
  ~WholeFaceReads() override { _Pool->Release(); }

  std::unique_ptr<MekRIXUVFaceMeshBuffers2Impl> Load(GridFace& face) {
    _Trip = RunFaceRoundTrip(face._Mesh, face._Fetcher, face._Topology, kLatest);
    EXPECT_TRUE(_Trip->Succeeded());
    auto view = std::make_unique<MekRIXUVFaceMeshBuffers2Impl>(&face._Topology, _Pool);
    EXPECT_EQ(view->Load(face._Planar._Face, kLatest, _Trip->_Blob.data(), static_cast<unsigned>(_Trip->_Blob.size())),
              S_OK);
    return view;
  }

  // The source point of each decoded point, through the points along the edges and the inner points' order.
  std::vector<unsigned> SourceOf(const GridFace& face) const {
    const TestFaceMesh& decoded = _Trip->_Decoded->_Mesh;
    std::vector<unsigned> source(decoded.GetNbPoints(), ~0u);
    for (const auto& [edge, data] : decoded._Edges)
      for (std::size_t k = 0; k < data._Points.size(); ++k)
        source[data._Points[k]] = face._Mesh._Edges.at(edge)._Points[k];
    return source;
  }

  MekRIXUVFaceCacheMemPool* _Pool = new MekRIXUVFaceCacheMemPool;
  std::unique_ptr<FaceRoundTrip> _Trip;
};

TEST_F(WholeFaceReads, AFaceWithoutInnerPointTakesItsPointsFromTheEdgesLocalMeshes) {
  // One row of cells: every point lies on the boundary.
  auto face = MakeGridFace(GridPlan(4, 1, {}, [](GridFacePlan& plan) { plan._CentreShare = plan._RandomShare = 0; }));
  for (const auto& [edge, mesh] : face->_EdgeMeshes) {
    CellTopology::LocalEdgeMesh& local = face->_Topology._LocalMeshes[edge];
    local._Params = mesh->_Params;
    for (const auto& point : mesh->_Coords) local._Positions.insert(local._Positions.end(), point.begin(), point.end());
  }
  const auto view = Load(*face);
  ASSERT_EQ(_Trip->_Read.GetNbInnerVertices(), 0u);
  const unsigned n = view->GetNbPoints();
  std::vector<double> points(3ull * n, -1);
  ASSERT_EQ(view->GetAllPoints(points.data()), S_OK);
  std::vector<float> floats(3ull * n);
  ASSERT_EQ(view->GetAllPointsAsFloats(floats.data()), S_OK);
  const std::vector<unsigned> source = SourceOf(*face);
  for (unsigned p = 0; p < n; ++p)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(points[3 * p + c], face->_Mesh._Coords[source[p]][c]) << p;
      EXPECT_EQ(floats[3 * p + c], static_cast<float>(points[3 * p + c]));
    }
  // The decoded view keeps its normals packed: the iterators get none.
  EXPECT_TRUE(view->AreNormalsAvailable());
  EXPECT_EQ(view->GetAllNormals(floats.data()), E_FAIL);

  // A record that says it has UVs without an inner point, as only a foreign one would, still gets its boundary UVs.
  ASSERT_FALSE(view->AreUVsAvailable());
  auto& record = const_cast<MekRIXUVCompressedFaceMesh&>(view->GetRecord());
  ASSERT_EQ(record._InnerParams.SetCount(2), S_OK);
  ASSERT_TRUE(view->AreUVsAvailable());
  std::vector<double> uvs(2ull * n, -1);
  ASSERT_EQ(view->GetAllUVs(uvs.data()), S_OK);
  for (unsigned p = 0; p < n; ++p)
    for (int c = 0; c < 2; ++c) EXPECT_NEAR(uvs[2 * p + c], face->_Mesh._UVs[source[p]][c], 1e-9) << p;
}

TEST_F(WholeFaceReads, UVsComeFromTheRecordInsideAndFromTheEdgesOnTheBoundary) {
  auto face = MakeGridFace(GridPlan(5, 4, {{2, 1, 3, 2}}));
  const auto view = Load(*face);
  const unsigned n = view->GetNbPoints(), inner = _Trip->_Read.GetNbInnerVertices();
  ASSERT_GT(inner, 0u);
  std::vector<double> uvs(2ull * n, -1);
  ASSERT_EQ(view->GetAllUVs(uvs.data()), S_OK);
  const std::vector<unsigned> source = SourceOf(*face);
  const TestFaceMesh& decoded = _Trip->_Decoded->_Mesh;
  for (unsigned p = 0; p < n; ++p)
    for (int c = 0; c < 2; ++c) {
      const double expected = p < n - inner ? face->_Mesh._UVs[source[p]][c] : decoded._UVs[p][c];
      EXPECT_NEAR(uvs[2 * p + c], expected, 1e-9) << p;
    }
  // A topology that cannot place points on edges gives no UVs.
  struct NoEvaluation final : CellTopology {
    unsigned char IsEdgeEvalAvailable() const override { return 0; }
  } blind;
  MekRIXUVFaceMeshBuffers2Impl other(&blind, _Pool);
  ASSERT_EQ(other.Load(face->_Planar._Face, kLatest, _Trip->_Blob.data(), static_cast<unsigned>(_Trip->_Blob.size())),
            S_OK);
  EXPECT_EQ(other.GetAllUVs(uvs.data()), E_FAIL);
}

}  // namespace

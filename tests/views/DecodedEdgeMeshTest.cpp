// Decoded edge meshes: the buffers view over a compressed edge mesh, the decoded copy filled from any buffers view,
// and the rich view over that copy.

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/curves/MekCircle.h"
#include "platform/math/MekMathAxis.h"
#include "platform/math/MekTolerance.h"
#include "platform/polyhedral/MekPolyGenericSubdivision.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekEdge.h"
#include "samples/BodyBuilder.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/views/MekRIXUVDecodedEdgeMesh.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVEdgeMeshView.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/EdgeMeshFixture.h"
#include "tests/support/codec/CapturedFaces.h"

namespace {

using Bytes = std::vector<unsigned char>;
// Blobs are written and read at one of these two versions, and the tests hand the same one to Blob
// and to Load.
const MekRIXUVTessCodeVersion kFirst = MekRIXUVTessCodeVersion::First();
const MekRIXUVTessCodeVersion kLatest = MekRIXUVTessCodeVersion::L17QX4_1();

// Compresses the mesh to a record, flattens the record to a blob and copies the blob, so that the
// bytes outlive FreeBlob. The checks are EXPECT because the ASSERT macros return without a value
// and do not compile in a function that returns one.
Bytes Blob(const MekRIXUVEdgeMeshBasicItf& mesh, const MekRIXUVTessCodeVersion& version) {
  MekRIXUVCompressedEdgeMesh record;
  EXPECT_EQ(CompressEdge(mesh, version, record), S_OK);
  unsigned char* blob = nullptr;
  std::uint32_t size = 0;
  EXPECT_EQ(Bufferize(record, version, blob, size), S_OK);
  Bytes bytes(blob, blob + size);
  FreeBlob(blob);
  return bytes;
}

std::vector<double> Params(const MekRIXUVEdgeMeshBasicItf& view) {
  std::vector<double> params(view.GetNbPoints());
  for (unsigned i = 0; i < view.GetNbPoints(); ++i) EXPECT_EQ(view.GetNormalizedParam(i, params[i]), S_OK);
  return params;
}

class DecodedEdgeMeshes : public ::testing::Test {
 protected:
  // The views are locals of the test bodies, so they are gone before the fixture gives back its
  // reference to the pool.
  ~DecodedEdgeMeshes() override { _Pool->Release(); }

  // A quarter circle of radius 10 about z, run along its curve or against it.
  MekEdge& Arc(bool against) {
    MekVertex& a = _Builder.AddVertex({10, 0, 0});
    MekVertex& b = _Builder.AddVertex({0, 10, 0});
    // The curve's limits are lengths here, whereas AddArc below takes angles: the quarter circle
    // measures 10 * pi / 2 = 5 * pi. The edge starts at b, at 5 * pi, and ends at a, at 0, which
    // makes it run against the curve.
    if (against) return _Builder.AddEdge(b, a, _Builder.Make<MekCircle>(MekMathAxis(), 10.0), 5 * std::numbers::pi, 0);
    return _Builder.AddArc(a, b, MekMathAxis(), 10, 0, std::numbers::pi / 2);
  }

  // Loads the blob into a buffers view over the edge, with a topology at the edge's resolution.
  std::unique_ptr<MekRIXUVEdgeMeshBuffers2Impl> Load(MekEdge& edge, const Bytes& blob,
                                                     const MekRIXUVTessCodeVersion& version) {
    // The view keeps the address of _Topology, so a resolution changed after the load still
    // reaches it. It has to be the edge's own resolution, or quantised points do not decode.
    _Topology._Resolution = edge.GetFactory()->GetTolerance().GetResolution();
    auto view = std::make_unique<MekRIXUVEdgeMeshBuffers2Impl>(&edge, &_Topology, _Pool);
    EXPECT_EQ(view->Load(&edge, version, blob.data(), static_cast<unsigned>(blob.size())), S_OK);
    return view;
  }

  // Reference counted: the pointer holds the reference from its creation until the destructor
  // releases it.
  MekRIXUVEdgeCacheMemPool* _Pool = new MekRIXUVEdgeCacheMemPool;
  CellTopology _Topology;
  BodyBuilder _Builder{"edges", 0.01};
};

// Parameters in the edge's direction, measured along the curve: two points without stored parameters get the curve's
// ends, a subdivision is stored along the curve and reversed for an edge against it, and explicit parameters are
// given as stored.
TEST_F(DecodedEdgeMeshes, ParametersFollowTheEdgeAndAreMeasuredAlongTheCurve) {
  struct Row {
    const char* _Name;
    std::vector<double> _Stored;
    bool _Subdivision;
    // Expected parameters for an edge along its curve and for one against it. Reversing changes
    // the order and not the values: 0, 0.25, 0.6, 1 becomes 1, 0.6, 0.25, 0, whereas taking 1 - t
    // would give 1, 0.75, 0.4, 0. The uneven steps tell the two apart.
    std::vector<double> _Along, _Against;
  };
  const std::vector<Row> rows = {
      {"two points, nothing stored", {}, false, {0, 1}, {1, 0}},
      {"explicit", {0, 0.3, 1}, false, {0, 0.3, 1}, {0, 0.3, 1}},
      {"subdivision", {0, 0.25, 0.6, 1}, true, {0, 0.25, 0.6, 1}, {1, 0.6, 0.25, 0}},
  };
  for (const Row& row : rows)
    for (const bool against : {false, true})
      // Version 2 keeps no subdivision without its parameters.
      for (const auto version : row._Subdivision ? std::vector{kLatest} : std::vector{kFirst, kLatest}) {
        SCOPED_TRACE(std::string(row._Name) + (against ? ", against the curve" : ", along it"));
        MekEdge& edge = Arc(against);
        EdgeMeshFixture source;
        source.edge = &edge;
        // Without stored parameters the mesh has two points, which stand for the two ends of the
        // curve.
        source.count = row._Stored.empty() ? 2 : static_cast<unsigned>(row._Stored.size());
        // All points coincide, since this test compares parameters and no coordinates.
        source.points.assign(source.count, {1, 2, 3});
        source.params = row._Stored;
        if (row._Subdivision) {
          ASSERT_EQ(MekPolyGenericSubdivision(row._Stored).ComputeCompactData(source.subdivision), S_OK);
        }
        // The blob is a temporary that is gone after this statement, while the view is read
        // further down.
        const auto view = Load(edge, Blob(source, version), version);
        auto* decoded = new MekRIXUVDecodedEdgeMesh;
        // With true, Fill brackets its reading with BeginAccess and EndAccess itself; with false
        // it opens nothing.
        ASSERT_EQ(decoded->Fill(*view, true), S_OK);
        const MekRIXUVEdgeMeshView mesh(decoded, &edge);
        // The mesh view holds its own reference, so the decoded copy lives on until the view goes.
        decoded->Release();
        EXPECT_EQ(Params(mesh), against ? row._Against : row._Along);
        EXPECT_EQ(mesh.IsParamSubdivisionAvailable(), row._Subdivision);
        const unsigned char* bytes = nullptr;
        // Starts at a value other than 0, so that a call that leaves the size untouched fails the
        // rows without a subdivision. For those rows the buffers view answers S_OK with size 0.
        unsigned size = 7;
        EXPECT_EQ(view->GetParamSubdivision(bytes, size), S_OK);
        EXPECT_EQ(size > 0, row._Subdivision);
      }
}

// An orientation that the topology does not give is reported, and the edge is taken to run with its curve.
TEST_F(DecodedEdgeMeshes, AnEdgeOfUnknownOrientationRunsWithItsCurve) {
  struct Unknown final : CellTopology {
    MekStatus GetOrientationWrtCurve(MekUVEdgeHandle, short&) const override { return E_FAIL; }
  } unknown;
  // The edge really runs against its curve, so a known orientation would give the parameters 1, 0.
  // Getting 0, 1 below shows that the fallback was taken.
  MekEdge& edge = Arc(true);
  EdgeMeshFixture source;
  source.edge = &edge;
  source.count = 2;
  source.points.assign(2, {1, 2, 3});
  const Bytes blob = Blob(source, kLatest);
  // This view is built without the fixture's Load, so its topology needs the resolution set by
  // hand.
  unknown._Resolution = edge.GetFactory()->GetTolerance().GetResolution();
  MekRIXUVEdgeMeshBuffers2Impl view(&edge, &unknown, _Pool);
  ASSERT_EQ(view.Load(&edge, kLatest, blob.data(), static_cast<unsigned>(blob.size())), S_OK);
  unsigned nc = 0, nt = 0, np = 0;
  const double *coords = nullptr, *tangents = nullptr, *params = nullptr;
  bool owns = false;
  // Reports add up across calls; clearing them here leaves just those of GetBuffers to be counted.
  MekClearReports();
  ASSERT_EQ(view.GetBuffers(false, nc, coords, false, nt, tangents, true, np, params, owns), S_OK);
  ASSERT_EQ(np, 2u);
  EXPECT_EQ((std::array{params[0], params[1]}), (std::array{0.0, 1.0}));
  EXPECT_EQ(MekGetReports().nullPointers, 1);
  MekClearReports();
}

TEST_F(DecodedEdgeMeshes, EveryEdgeOfTheBodiesComesBackThroughTheViews) {
  for (const std::string& name : BuiltInBodyNames()) {
    const SampleBody sample = LoadNamedBody(name);
    for (const auto& face : CaptureFaces(sample))
      for (const auto& [edge, source] : face->_EdgeMeshes)
        for (const auto version : {kFirst, kLatest}) {
          const auto view = Load(*const_cast<MekEdge*>(edge), Blob(*source, version), version);
          auto* decoded = new MekRIXUVDecodedEdgeMesh;
          // Neither Fill nor the test opens an access here: the buffers view can be read without
          // one.
          ASSERT_EQ(decoded->Fill(*view, false), S_OK);
          const MekRIXUVEdgeMeshView mesh(decoded, const_cast<MekEdge*>(edge));
          decoded->Release();
          EXPECT_TRUE(CompareEdgeMeshes(*source, mesh)) << name << ", an edge of " << source->GetNbPoints();
          EXPECT_EQ(mesh.CheckMeshCorrectness(), S_OK);
          // The caller owns the copy. It is compared with the source mesh too, and not merely with
          // the view it was made from.
          const std::unique_ptr<MekRIXUVEdgeMeshBasicItf> copy(mesh.GetCopy());
          ASSERT_TRUE(copy);
          EXPECT_TRUE(CompareEdgeMeshes(*source, *copy));
        }
  }
}

TEST_F(DecodedEdgeMeshes, AFailedDecodeOrPoolRequestIsTheResultOfGetBuffersAndFill) {
  MekEdge& edge = Arc(false);
  std::vector<double> params;
  // Forty parameters from 0 to exactly 1, as the last one is 39 / 39.0.
  for (int i = 0; i < 40; ++i) params.push_back(i / 39.0);
  const EdgeMeshFixture source(edge, params, false);
  const Bytes blob = Blob(source, kLatest);
  const auto view = Load(edge, blob, kLatest);
  unsigned nc = 0, nt = 0, np = 0;
  const double *coords = nullptr, *tangents = nullptr, *values = nullptr;
  // Starts as true, so that the check below proves that GetBuffers writes it.
  bool owns = true;
  ASSERT_EQ(view->GetBuffers(true, nc, coords, true, nt, tangents, true, np, values, owns), S_OK);
  EXPECT_FALSE(owns);

  // Quantised points decode only at the resolution they were made with.
  _Topology._Resolution *= 4;
  // The successful call left a pointer here; clearing it shows that the failing call hands out
  // none. The call fails although the same view has just given its coordinates, so the resolution
  // counts at each request and not just at the load.
  coords = nullptr;
  EXPECT_EQ(view->GetBuffers(true, nc, coords, false, nt, tangents, false, np, values, owns), E_FAIL);
  EXPECT_EQ(coords, nullptr);
  auto* decoded = new MekRIXUVDecodedEdgeMesh;
  EXPECT_EQ(decoded->Fill(*view, true), E_FAIL);
  decoded->Release();
  // Scaling by 4 is exact in binary floating point, so this restores the very resolution that the
  // blob was made with, which the rest of the test needs.
  _Topology._Resolution /= 4;

  // A fresh pool has no arrays yet.
  auto* pool = new MekRIXUVEdgeCacheMemPool;
  MekRIXUVEdgeMeshBuffers2Impl fresh(&edge, &_Topology, pool);
  // The view holds its own reference, so the pool lasts as long as the view.
  pool->Release();
  ASSERT_EQ(fresh.Load(&edge, kLatest, blob.data(), static_cast<unsigned>(blob.size())), S_OK);
  // Armed after the load, so that the refused allocation falls within GetBuffers. Passing 0
  // disarms it, and the same view then succeeds: the failure does not stick.
  MekFailAllocation(1);
  EXPECT_EQ(fresh.GetBuffers(true, nc, coords, false, nt, tangents, false, np, values, owns), E_OUTOFMEMORY);
  MekFailAllocation(0);
  EXPECT_EQ(fresh.GetBuffers(true, nc, coords, false, nt, tangents, false, np, values, owns), S_OK);
}

// Buffers of a fixed content, as a classic view might hand them out.
class FixedBuffers final : public MekRIXUVEdgeMeshBuffersItf2 {
 public:
  unsigned _NbPoints = 3;
  // Three points and three parameters but a single tangent: GetBuffers derives the counts from the
  // array sizes, 9 / 3 = 3 points and 3 / 3 = 1 tangent.
  std::vector<double> _Coords = {0, 0, 0, 1, 0, 0, 2, 0, 0}, _Tangents = {1, 0, 0}, _Params = {0, 0.5, 1};
  // Hands out a null pointer while the count stays at 3 and the status at S_OK.
  bool _DropCoords = false;
  MekStatus _SubdivisionStatus = E_FAIL;
  MekStatus _BeginStatus = S_OK;
  // Openings minus closings, 0 when they balance. A refused opening is counted as well, since the
  // count rises before the status is returned.
  int _Opened = 0;

  MekStatus BeginAccess() override {
    ++_Opened;
    return _BeginStatus;
  }
  MekStatus EndAccess() override {
    --_Opened;
    return S_OK;
  }
  unsigned GetNbPoints() const override { return _NbPoints; }
  bool AreCoordsAvailable() const override { return true; }
  bool AreTangentsAvailable() const override { return true; }
  MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& count) const override {
    bytes = nullptr;
    count = 0;
    return _SubdivisionStatus;
  }
  // Ignores which groups are asked for and gives all of them. The arrays stay with this object's
  // vectors, hence owns is false.
  MekStatus GetBuffers(bool, unsigned& nc, const double*& coords, bool, unsigned& nt, const double*& tangents, bool,
                       unsigned& np, const double*& params, bool& owns) const override {
    nc = static_cast<unsigned>(_Coords.size() / 3);
    coords = _DropCoords ? nullptr : _Coords.data();
    nt = static_cast<unsigned>(_Tangents.size() / 3);
    tangents = _Tangents.data();
    np = static_cast<unsigned>(_Params.size());
    params = _Params.data();
    owns = false;
    return S_OK;
  }
};

TEST_F(DecodedEdgeMeshes, ADecodedCopyRepeatsAConstantTangentAndRefusesACountWithoutItsArray) {
  FixedBuffers buffers;
  auto* decoded = new MekRIXUVDecodedEdgeMesh;
  // A classic view without a subdivision answers E_FAIL for it.
  ASSERT_EQ(decoded->Fill(buffers, true), S_OK);
  EXPECT_EQ(buffers._Opened, 0);
  // No edge is given: the reads below are answered from the decoded arrays alone.
  const MekRIXUVEdgeMeshView view(decoded, nullptr);
  decoded->Release();
  double x = 0, y = 0, z = 0;
  for (unsigned i = 0; i < 3; ++i) {
    ASSERT_EQ(view.GetTangent(i, x, y, z), S_OK) << i;
    EXPECT_EQ((std::array{x, y, z}), (std::array{1.0, 0.0, 0.0}));
  }
  // Index 3 is the first one past the three points. The constant tangent is repeated for the
  // points of the mesh and not beyond them.
  EXPECT_EQ(view.GetTangent(3, x, y, z), E_FAIL);
  EXPECT_EQ(view.GetCoords(3, x, y, z), E_FAIL);
  ASSERT_EQ(view.GetCoords(2, x, y, z), S_OK);
  EXPECT_EQ(x, 2);
  EXPECT_FALSE(view.IsParamSubdivisionAvailable());
  double t = 0;
  EXPECT_EQ(view.GetNormalizedParam(3, t), E_FAIL);

  buffers._DropCoords = true;
  auto* missing = new MekRIXUVDecodedEdgeMesh;
  EXPECT_EQ(missing->Fill(buffers, false), E_FAIL);
  missing->Release();

  // The bracket opens and closes the access, and a refused opening fails the fill.
  buffers._DropCoords = false;
  buffers._BeginStatus = E_OUTOFMEMORY;
  auto* unopened = new MekRIXUVDecodedEdgeMesh;
  // Fill answers E_FAIL and does not pass on the status of BeginAccess. The same object can be
  // filled again afterwards, and with false the refused opening is not even tried.
  EXPECT_EQ(unopened->Fill(buffers, true), E_FAIL);
  EXPECT_EQ(unopened->Fill(buffers, false), S_OK);
  unopened->Release();

  // E_FAIL from GetParamSubdivision means that there is no subdivision, but another failure
  // becomes the result of Fill. _BeginStatus still refuses, which does not matter because the fill
  // opens no access.
  buffers._SubdivisionStatus = E_OUTOFMEMORY;
  auto* failing = new MekRIXUVDecodedEdgeMesh;
  EXPECT_EQ(failing->Fill(buffers, false), E_OUTOFMEMORY);
  failing->Release();
}

}  // namespace

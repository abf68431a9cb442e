// A pattern copy gets its caches from its reference's: the reference's mesh, read through the buffers views of the
// cache accesses, is moved by the copy's rigid motion. The patterned sample body, meshed by the mesher, shows the
// move; small hand-made views give the exact cases that a stored mesh must not get through.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/attribute/MekRIXAttrInstance.h"
#include "platform/math/MekMathConstants.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/PatternedBody.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXUVCacheTransfoUtils.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"
#include "tests/support/CacheItems.h"
#include "tests/support/HandMadeViews.h"
#include "tests/support/RebuiltBody.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/CapturedFaces.h"

namespace {

const MekTessellateParamCache kKey = ClassicKey(0.1);

using handmade::HandOut;

// An edge view over plain arrays.
class FakeEdgeView final : public MekRIXUVEdgeMeshBuffersItf {
 public:
  std::vector<double> _Coords, _Params;
  bool _HandOver = false;

  MekStatus BeginAccess() override { return S_OK; }
  MekStatus EndAccess() override { return S_OK; }
  MekEdge* GetEdge() const override { return nullptr; }
  unsigned GetNbPoints() const override { return static_cast<unsigned>(_Coords.size() / 3); }
  bool AreCoordsAvailable() const override { return !_Coords.empty(); }
  bool AreTangentsAvailable() const override { return false; }
  MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const override {
    bytes = nullptr;
    byteCount = 0;
    return S_FALSE;
  }
  MekStatus GetBuffers(bool, unsigned& coordCount, const double*& coords, bool, unsigned& tangentCount,
                       const double*& tangents, bool, unsigned& paramCount, const double*& params,
                       bool& callerOwns) const override {
    coordCount = GetNbPoints();
    paramCount = static_cast<unsigned>(_Params.size());
    tangentCount = 0;
    tangents = nullptr;
    coords = HandOut(_Coords, _HandOver);
    params = HandOut(_Params, _HandOver);
    callerOwns = _HandOver;
    return S_OK;
  }
};

MekMathPoint FloatPoint(const float* xyz) { return {xyz[0], xyz[1], xyz[2]}; }

double DistanceToSegment(const MekMathPoint& point, const MekMathPoint& from, const MekMathPoint& to) {
  const MekMathVector chord = to - from;
  const double t = std::clamp(Dot(point - from, chord) / chord.SquareNorm(), 0.0, 1.0);
  return point.DistanceTo(from + t * chord);
}

// The patterned body meshed by the mesher, with the reference's face and edges cached as the classic accesses keep
// them.
struct CachedPattern {
  PatternedBody _Body = MakePatternedBody();
  std::vector<std::unique_ptr<CapturedFace>> _Faces = CaptureFaces(_Body._Sample);
  MekMathTransformation _Motion;

  CachedPattern() {
    MekRIXAttrInstance::GetInstanceLink(*_Body._Instance)->_Instance->GetTransformation(_Motion);
    const CapturedFace& reference = Captured(*_Body._Reference);
    MekTessFaceCacheAccess faces;
    faces.SetCell(*_Body._Reference);
    EXPECT_EQ(faces.AddToCache(kKey, nullptr, reference._Fetcher, reference._Mesh), S_OK);
    for (const auto& [copy, original] : _Body._Edges) {
      MekTessEdgeCacheAccess edges;
      edges.SetCell(*original);
      EXPECT_EQ(edges.AddToCache(kKey, nullptr, *reference._EdgeMeshes.at(original)), S_OK);
    }
  }
  const CapturedFace& Captured(const MekFace& face) const {
    for (const auto& captured : _Faces)
      if (captured->_Face == &face) return *captured;
    throw std::logic_error("face not captured");
  }
  // The copy's edges against their references, as their links name them.
  MekMapOfPtrToPtr EdgeMap() const {
    MekMapOfPtrToPtr map;
    for (const auto& [copy, original] : _Body._Edges)
      map.Put(copy, MekRIXAttrInstance::GetInstanceLink(*copy)->_Reference);
    return map;
  }
};

// Takes the reference face's cache away when asked to, so that the copy must have it meshed.
void DropFaceCache(MekFace& face, bool drop) {
  if (!drop) return;
  MekTessFaceCacheAccess access;
  access.SetCell(face);
  EXPECT_GE(access.RemoveFromCache(kKey, nullptr), 0);
  EXPECT_FALSE(access.IsCacheAvailable(kKey, nullptr));
}

// Each edge of the copy gets the reference's points moved onto it, with the reference's parameters.
TEST(CacheTransfer, AnEdgeCacheHoldsTheReferencePointsMovedOntoTheCopyAndTheirParameters) {
  const CachedPattern pattern;
  for (const auto& [copy, original] : pattern._Body._Edges) {
    MekTessEdgeCacheAccess access;
    access.SetCell(*original);
    MekRIXUVEdgeMeshBuffersItf* buffers = nullptr;
    ASSERT_EQ(access.GetBuffersFromCache(kKey, nullptr, buffers), S_OK);
    const std::unique_ptr<MekRIXUVEdgeMeshBuffersItf> view(buffers);
    MekTessEdgeDataCache* made = nullptr;
    ASSERT_EQ(MekRIXUVCacheTransfoUtils::TransformEdgeCache(*view, pattern._Motion, original, copy, made), S_OK);
    const MekRef<MekTessEdgeDataCache> cache = MekRef<MekTessEdgeDataCache>::Adopt(made);

    unsigned coordCount = 0, tangentCount = 0, paramCount = 0;
    const double *coords = nullptr, *tangents = nullptr, *params = nullptr;
    bool owned = false;
    ASSERT_EQ(
        view->GetBuffers(true, coordCount, coords, false, tangentCount, tangents, true, paramCount, params, owned),
        S_OK);
    ASSERT_FALSE(owned);
    ASSERT_GE(coordCount, 2U);
    const MekMathPolyBuffers& polyline = *cache->_PolyBuffers;
    ASSERT_EQ(polyline.GetNbVertices(), static_cast<int>(coordCount));
    EXPECT_FALSE(polyline.IsDoublePrecision());
    const MekMathPoint from = copy->GetStartVertex()->GetPoint()->GetMathPoint();
    const MekMathPoint to = copy->GetEndVertex()->GetPoint()->GetMathPoint();
    for (unsigned i = 0; i < coordCount; ++i) {
      const MekMathPoint moved = FloatPoint(&polyline.GetVertexCoordinates()[3 * i]);
      EXPECT_LT(moved.DistanceTo(pattern._Motion * MekMathPoint{coords[3 * i], coords[3 * i + 1], coords[3 * i + 2]}),
                1e-5);
      EXPECT_LT(DistanceToSegment(moved, from, to), 1e-5) << "point " << i;
      EXPECT_EQ(polyline.GetVertexWs()[i], params[i]);
    }
  }
}

// The face cache holds the reference's points moved, its triangles as they are, its normals turned, and the
// reference's line of each edge under the copy's edge.
TEST(CacheTransfer, AFaceCacheHoldsTheReferenceMeshMovedWithItsTrianglesAndLines) {
  const CachedPattern pattern;
  MekTessFaceCacheAccess access;
  access.SetCell(*pattern._Body._Reference);
  MekRIXUVFaceMeshBuffersItf* buffers = nullptr;
  ASSERT_EQ(access.GetBuffersFromCache(kKey, nullptr, buffers), S_OK);
  const std::unique_ptr<MekRIXUVFaceMeshBuffersItf> view(buffers);
  MekTessFaceDataCache* made = nullptr;
  ASSERT_EQ(MekRIXUVCacheTransfoUtils::TransformFaceCache(*view, pattern._Motion, pattern.EdgeMap(), made), S_OK);
  const MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(made);

  const MekTessFaceDataCache* reference = nullptr;
  ASSERT_EQ(access.GetClassicCache(kKey, nullptr, reference), S_OK);
  const MekRef<const MekTessFaceDataCache> held = MekRef<const MekTessFaceDataCache>::Adopt(reference);
  const int points = reference->GetNbPoints();
  ASSERT_GE(points, 4);
  ASSERT_EQ(cache->GetNbFloatPoints(), points);
  EXPECT_EQ(cache->GetNbDoublePoints(), 0);
  for (int i = 0; i < points; ++i) {
    const MekMathPoint moved = FloatPoint(&cache->_Positions[3 * i]);
    const MekMathPoint original = reference->GetNbDoublePoints() ? MekMathPoint{reference->_DoublePositions[3 * i],
                                                                                reference->_DoublePositions[3 * i + 1],
                                                                                reference->_DoublePositions[3 * i + 2]}
                                                                 : FloatPoint(&reference->_Positions[3 * i]);
    EXPECT_LT(moved.DistanceTo(pattern._Motion * original), 1e-5);
    // Inside the copy's square [20, 30] x [0, 10].
    EXPECT_TRUE(moved[0] > 20 - 1e-4 && moved[0] < 30 + 1e-4 && moved[1] > -1e-4 && moved[1] < 10 + 1e-4) << i;
  }

  unsigned triangleCount = 0, boundaryCount = 0, innerCount = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owned = false;
  ASSERT_EQ(view->GetTriangles(triangleCount, boundaryCount, innerCount, true, corners, inMeshOrder, owned), S_OK);
  ASSERT_FALSE(owned);
  EXPECT_EQ(boundaryCount, 0U);
  ASSERT_EQ(cache->_Triangles.size(), 3 * std::size_t{triangleCount});
  EXPECT_TRUE(std::equal(cache->_Triangles.begin(), cache->_Triangles.end(), corners));
  EXPECT_EQ(cache->_Strips.GetNumberOfRuns() + cache->_Fans.GetNumberOfRuns(), 0);
  EXPECT_EQ(cache->_Planar, 0);
  ASSERT_GE(cache->GetNbNormals(), 1);
  for (int i = 0; i < cache->GetNbNormals(); ++i) {
    const MekMathPoint normal = FloatPoint(&cache->_Normals[3 * i]);
    EXPECT_LT(normal.DistanceTo({0, 0, 1}), 1e-6) << "the half turn about z keeps the plane's normal";
  }

  for (const auto& [copy, original] : pattern._Body._Edges) {
    const MekTessVertexIndexCache* line = cache->GetVertexIndexCache(copy);
    const MekTessVertexIndexCache* source = reference->GetVertexIndexCache(original);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(cache->GetVertexIndexCache(original), nullptr);
    ASSERT_EQ(line->GetNbPoints(), source->GetNbPoints());
    EXPECT_TRUE(line->HasParams());
    // The line runs along the edge as the reference's does along its own.
    std::vector<unsigned> copied(line->GetNbPoints()), expected(source->GetNbPoints());
    line->CopyIndices(copied.data());
    source->CopyIndices(expected.data());
    if (!source->_SameSense) std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(copied, expected);
    const MekMathPoint first = FloatPoint(&cache->_Positions[3 * copied.front()]);
    EXPECT_LT(first.DistanceTo(copy->GetStartVertex()->GetPoint()->GetMathPoint()), 1e-4);
  }
}

// The orientation field and the layout mark of a reference kept for display come over to the copy.
TEST(CacheTransfer, TheCopyKeepsTheReferencesOrientationFieldAndLayoutMark) {
  const CachedPattern pattern;
  MekTessFaceCacheAccess access;
  access.SetCell(*pattern._Body._Reference);
  const MekTessFaceDataCache* stored = nullptr;
  ASSERT_EQ(access.GetClassicCache(kKey, nullptr, stored), S_OK);
  MekRef<MekTessFaceDataCache> turned = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(4));
  turned->_Positions = stored->_Positions;
  turned->_DoublePositions = stored->_DoublePositions;
  turned->_Normals = stored->_Normals;
  turned->_Triangles = stored->_Triangles;
  turned->_EdgeLines = stored->_EdgeLines;
  turned->_Orientation = -1;
  ASSERT_TRUE(turned->SetLayoutMark(-1));
  stored->Release();
  ASSERT_EQ(access.AddToCache(kKey, nullptr, *turned), S_OK);

  MekRIXUVFaceMeshBuffersItf* buffers = nullptr;
  ASSERT_EQ(access.GetBuffersFromCache(kKey, nullptr, buffers), S_OK);
  const std::unique_ptr<MekRIXUVFaceMeshBuffersItf> view(buffers);
  MekTessFaceDataCache* made = nullptr;
  ASSERT_EQ(MekRIXUVCacheTransfoUtils::TransformFaceCache(*view, pattern._Motion, pattern.EdgeMap(), made), S_OK);
  const MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(made);
  EXPECT_EQ(cache->_Orientation, -1);
  EXPECT_EQ(cache->GetLayoutMark(), -1);
}

// The whole copy: edges without a cache get their references' moved, an edge with a cache keeps it and still gets
// its line, and the face gets the moved mesh; a reference without a cache is meshed first, through the caller.
TEST(CacheTransfer, ACopyFaceTakesItsCachesFromItsReference) {
  for (const bool referenceCached : {true, false}) {
    SCOPED_TRACE(referenceCached ? "reference cached" : "reference meshed first");
    CachedPattern pattern;
    const PatternedBody& body = pattern._Body;
    DropFaceCache(*body._Reference, !referenceCached);
    // The copy's left side already has a cache of its own, which stays.
    MekRef<MekTessEdgeDataCache> own = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
    own->_Positions = {20, 10, 0, 20, 0, 0};
    own->_Ws = {0, 1};
    MekTessEdgeCacheAccess edges;
    edges.SetCell(*body._Edges[1].first);
    ASSERT_EQ(edges.AddToCache(kKey, nullptr, *own), S_OK);

    int meshed = 0;
    const CapturedFace& captured = pattern.Captured(*body._Reference);
    const auto meshReference = [&](MekFace& reference) {
      ++meshed;
      EXPECT_EQ(&reference, body._Reference);
      MekTessFaceCacheAccess access;
      access.SetCell(reference);
      EXPECT_EQ(access.AddToCache(kKey, nullptr, captured._Fetcher, captured._Mesh), S_OK);
    };
    std::vector<MekCell*> faceEdges;
    for (const auto& [copy, original] : body._Edges) faceEdges.push_back(copy);
    MekTessFaceCacheAccess faces;
    const MekRIXInstanceLink& link = *MekRIXAttrInstance::GetInstanceLink(*body._Instance);
    ASSERT_EQ(MekRIXUVCacheTransfoUtils::TransferInstanceFace(*body._Instance, link, kKey, nullptr, faceEdges, edges,
                                                              faces, meshReference),
              S_OK);
    EXPECT_EQ(meshed, referenceCached ? 0 : 1);

    for (const auto& [copy, original] : body._Edges) {
      edges.SetCell(*copy);
      const MekTessDataCache* cache = nullptr;
      ASSERT_EQ(edges.GetDataCache(kKey, nullptr, cache), S_OK);
      ASSERT_NE(cache, nullptr);
      EXPECT_EQ(cache == own.Get(), copy == body._Edges[1].first);
      cache->Release();
    }
    faces.SetCell(*body._Instance);
    const MekTessFaceDataCache* moved = nullptr;
    ASSERT_EQ(faces.GetClassicCache(kKey, nullptr, moved), S_OK);
    const MekRef<const MekTessFaceDataCache> held = MekRef<const MekTessFaceDataCache>::Adopt(moved);
    EXPECT_GE(moved->GetNbFloatPoints(), 4);
    for (const auto& [copy, original] : body._Edges) EXPECT_NE(moved->GetVertexIndexCache(copy), nullptr);
  }
}

// A small face of four inner points and two triangles, with lines along two edges.
struct Square {
  handmade::FaceView _View{S_FALSE};
  PatternedBody _Body = MakePatternedBody();
  MekMapOfPtrToPtr _Map;
  Square() {
    _View._Inner = 4;
    _View._Coords = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    _View._Normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    _View._Corners = {0, 1, 2, 0, 2, 3};
    _View._Lines[_Body._Edges[0].second] = {{0, 1}, {0.0, 1.0}};
    _View._Lines[_Body._Edges[1].second] = {{1, 2}, {0.0, 1.0}};
    for (const auto& [copy, original] : _Body._Edges) _Map.Put(copy, original);
  }
};

// Whatever the view hands over, a count that disagrees or a point number beyond the mesh refuses the whole cache.
TEST(CacheTransfer, AFaceViewThatDisagreesWithItselfGivesNoCache) {
  const std::string boundary =
      "error : non handled in MekRIXUVCacheTransfoUtils::TransformFaceCache, to be implemented\n";
  const std::string counts = "error : non handled in MekRIXUVCacheTransfoUtils::TransformFaceCache\n";
  struct Row {
    const char* _Case;
    void (*_Spoil)(Square&);
    MekStatus _Status;
    const std::string* _Trace;
  };
  const std::string quiet;
  const Row rows[] = {
      {"sound", [](Square&) {}, S_OK, &quiet},
      {"boundary points apart", [](Square& s) { s._View._Boundary = 1; }, E_FAIL, &boundary},
      {"a point too few", [](Square& s) { s._View._Inner = 5; }, E_FAIL, &counts},
      {"two normals", [](Square& s) { s._View._Normals.resize(6); }, E_FAIL, &counts},
      {"a corner beyond the mesh", [](Square& s) { s._View._Corners[4] = 4; }, E_FAIL, &quiet},
      {"a line beyond the mesh", [](Square& s) { s._View._Lines[s._Body._Edges[1].second]._Indices[1] = 4; }, E_FAIL,
       &quiet},
      {"no triangles", [](Square& s) { s._View._Corners.clear(); }, E_FAIL, &quiet},
  };
  for (const Row& row : rows)
    for (const bool handOver : {false, true}) {
      SCOPED_TRACE(std::string(row._Case) + (handOver ? ", handed over" : ""));
      Square square;
      row._Spoil(square);
      square._View._HandOver = handOver;
      const TraceCapture trace;
      MekTessFaceDataCache* made = nullptr;
      EXPECT_EQ(MekRIXUVCacheTransfoUtils::TransformFaceCache(square._View, {}, square._Map, made), row._Status);
      EXPECT_EQ(made != nullptr, row._Status == S_OK);
      EXPECT_EQ(trace.Text(), *row._Trace);
      if (made) made->Release();
    }
}

// One normal for the face gives one normal turned; a line whose points and parameters differ in number gives no
// line; an edge that the view has no line for gives none, and a pair without its reference is passed over.
TEST(CacheTransfer, ASingleNormalIsTurnedAndOnlyWholeLinesAreCopied) {
  Square square;
  square._View._Normals = {0, 0, 1};
  square._View._Lines[square._Body._Edges[1].second]._Params = {0.0, 0.5, 1.0};
  MekMapOfPtrToPtr map = square._Map;
  // The middle square's bottom side is no copy and no reference.
  MekEdge* stranger = nullptr;
  for (MekEdge* edge : square._Body._Sample._Body->GetEdges())
    if (std::none_of(square._Body._Edges.begin(), square._Body._Edges.end(),
                     [edge](const auto& pair) { return pair.first == edge || pair.second == edge; }))
      stranger = edge;
  ASSERT_NE(stranger, nullptr);
  ASSERT_EQ(map.Put(stranger, nullptr), 0);
  const MekMathTransformation quarter = MekMathTransformation::RigidMotion(MekMathI, MekPI / 2, {5, 0, 0});
  MekTessFaceDataCache* made = nullptr;
  ASSERT_EQ(MekRIXUVCacheTransfoUtils::TransformFaceCache(square._View, quarter, map, made), S_OK);
  const MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(made);

  ASSERT_EQ(cache->GetNbNormals(), 1);
  EXPECT_TRUE(cache->HasSingleNormal());
  EXPECT_LT(FloatPoint(cache->_Normals.data()).DistanceTo({0, -1, 0}), 1e-6) << "a normal turns and does not move";
  EXPECT_LT(FloatPoint(&cache->_Positions[6]).DistanceTo({6, 0, 1}), 1e-6) << "a point moves";
  EXPECT_EQ(cache->_Triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));

  const MekTessVertexIndexCache* whole = cache->GetVertexIndexCache(square._Body._Edges[0].first);
  ASSERT_NE(whole, nullptr);
  ASSERT_EQ(whole->GetNbPoints(), 2);
  EXPECT_EQ(whole->_Points[1]._Index, 1);
  EXPECT_EQ(whole->_Points[1]._W, 1.0);
  EXPECT_EQ(cache->GetVertexIndexCache(square._Body._Edges[1].first), nullptr) << "two points, three parameters";
  EXPECT_EQ(cache->GetVertexIndexCache(square._Body._Edges[2].first), nullptr) << "no line on the reference";
  EXPECT_EQ(cache->GetVertexIndexCache(stranger), nullptr);
}

// An edge view gives its points moved and its parameters as they are, or nothing when they differ in number.
TEST(CacheTransfer, AnEdgeViewWithoutAsManyParametersAsPointsGivesNoCache) {
  const MekMathTransformation quarter = MekMathTransformation::RigidMotion(MekMathK, MekPI / 2, {0, 0, 1});
  for (const bool handOver : {false, true}) {
    FakeEdgeView view;
    view._HandOver = handOver;
    view._Coords = {1, 0, 0, 2, 0, 0, 3, 0, 0};
    view._Params = {0.0, 0.25, 1.0};
    MekTessEdgeDataCache* made = nullptr;
    ASSERT_EQ(MekRIXUVCacheTransfoUtils::TransformEdgeCache(view, quarter, nullptr, nullptr, made), S_OK);
    const MekRef<MekTessEdgeDataCache> cache = MekRef<MekTessEdgeDataCache>::Adopt(made);
    EXPECT_EQ(cache->_PolyBuffers->GetVertexWs(), (std::vector<double>{0.0, 0.25, 1.0}));
    EXPECT_LT(FloatPoint(&cache->_PolyBuffers->GetVertexCoordinates()[3]).DistanceTo({0, 2, 1}), 1e-6);

    view._Params.pop_back();
    EXPECT_EQ(MekRIXUVCacheTransfoUtils::TransformEdgeCache(view, quarter, nullptr, nullptr, made), E_FAIL);
    EXPECT_EQ(made, nullptr);
    view._Params.clear();
    view._Coords.clear();
    EXPECT_EQ(MekRIXUVCacheTransfoUtils::TransformEdgeCache(view, quarter, nullptr, nullptr, made), E_FAIL);
  }
}

}  // namespace

namespace {

MekMathPoint PointOf(const MekTessFaceDataCache& cache, int i) {
  if (const MekMathPolyBuffers* buffers = cache._PolyBuffers.Get()) {
    if (!buffers->GetVertexDoubleCoordinates().empty()) {
      const double* xyz = &buffers->GetVertexDoubleCoordinates()[3 * i];
      return {xyz[0], xyz[1], xyz[2]};
    }
    return FloatPoint(&buffers->GetVertexCoordinates()[3 * i]);
  }
  if (!cache._DoublePositions.empty()) {
    const double* xyz = &cache._DoublePositions[3 * i];
    return {xyz[0], xyz[1], xyz[2]};
  }
  return FloatPoint(&cache._Positions[3 * i]);
}

int PointCount(const MekTessFaceDataCache& cache) {
  return cache._PolyBuffers ? cache._PolyBuffers->GetNbVertices() : cache.GetNbPoints();
}

// Under the switch the UV tessellator does not mesh a copy: it meshes the reference, then moves its caches onto the
// copy and its edges, and answers S_FALSE. Without the switch the copy is meshed like any face, and its reference is
// left alone.
TEST(CacheTransfer, UnderItsSwitchTheTessellatorGivesACopyItsReferencesCachesInsteadOfMeshingIt) {
  for (const bool switched : {true, false}) {
    SCOPED_TRACE(switched ? "switched" : "not switched");
    const ScopedValue pattern(MekRIXModellerSwitches::TopPatternAttrInstance, switched);
    const PatternedBody body = MakePatternedBody();
    const MekTessellateParam parameter(nullptr, body._Sample._Sag);
    MekRIXZorTessellator tessellator(parameter, body._Sample._Factory.get());
    tessellator.SetBody(body._Sample._Body);
    const MekStatus status = tessellator.UpdateFaceCache(*body._Instance);
    const auto cacheOf = [&](MekCell& cell) {
      const MekTessDataCache* cache = nullptr;
      tessellator.GetCellDataCache(cell, cache);
      return MekRef<const MekTessDataCache>::Adopt(cache);
    };
    const MekRef<const MekTessDataCache> copy = cacheOf(*body._Instance), reference = cacheOf(*body._Reference);
    const auto* copyFace = dynamic_cast<const MekTessFaceDataCache*>(copy.Get());
    ASSERT_NE(copyFace, nullptr);
    for (const auto& [copyEdge, original] : body._Edges) EXPECT_TRUE(cacheOf(*copyEdge)) << "an edge of the copy";
    if (!switched) {
      EXPECT_GE(status, 0);
      EXPECT_FALSE(reference) << "the reference is not meshed for a copy meshed on its own";
      continue;
    }
    EXPECT_EQ(status, S_FALSE);
    const auto* referenceFace = dynamic_cast<const MekTessFaceDataCache*>(reference.Get());
    ASSERT_NE(referenceFace, nullptr) << "the reference is meshed first";
    ASSERT_EQ(PointCount(*copyFace), PointCount(*referenceFace));
    EXPECT_FALSE(copyFace->HoldsCombinedBuffers()) << "a moved cache, not a meshed one";
    for (int i = 0; i < PointCount(*copyFace); ++i)
      EXPECT_LT(PointOf(*copyFace, i).DistanceTo(body._Transformation * PointOf(*referenceFace, i)), 1e-5) << i;
    for (const auto& [copyEdge, original] : body._Edges) EXPECT_NE(copyFace->GetVertexIndexCache(copyEdge), nullptr);
  }
}

}  // namespace

namespace {

// The UV tessellator over the patterned sheet, with pattern copies given their references' caches.
struct PatternRun {
  ScopedValue<bool> _Switch{MekRIXModellerSwitches::TopPatternAttrInstance, true};
  PatternedBody _Body = MakePatternedBody();
  MekTessellateParam _Parameter{nullptr, _Body._Sample._Sag};
  MekRIXZorTessellator _Tessellator{_Parameter, _Body._Sample._Factory.get()};
  PatternRun() { _Tessellator.SetBody(_Body._Sample._Body); }
};

// A reference whose cache names a corner beyond its mesh gives the copy nothing to take: the copy is meshed and
// cached like any face.
TEST(CacheTransfer, ACopyWhoseReferenceCannotBeMovedIsMeshed) {
  PatternRun run;
  const PatternedBody& body = run._Body;
  const MekTessellateParam& parameter = run._Parameter;
  MekRIXZorTessellator& tessellator = run._Tessellator;
  MekTessellateParamCache key;
  parameter.GetTessellateParamCache(key);
  MekRef<MekTessFaceDataCache> damaged = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(4));
  damaged->_Positions = {0, 0, 0, 10, 0, 0, 10, 10, 0};
  damaged->_Normals = {0, 0, 1};
  damaged->_Triangles = {0, 1, 5};
  MekTessFaceCacheAccess access;
  access.SetCell(*body._Reference);
  ASSERT_EQ(access.AddToCache(key, nullptr, *damaged), S_OK);

  EXPECT_GE(tessellator.UpdateFaceCache(*body._Instance), 0);
  const MekTessDataCache* cache = nullptr;
  tessellator.GetCellDataCache(*body._Instance, cache);
  const MekRef<const MekTessDataCache> held = MekRef<const MekTessDataCache>::Adopt(cache);
  const auto* meshed = dynamic_cast<const MekTessFaceDataCache*>(cache);
  ASSERT_NE(meshed, nullptr);
  EXPECT_TRUE(meshed->HoldsCombinedBuffers()) << "meshed, not moved";
  EXPECT_GT(PointCount(*meshed), 3);
}

}  // namespace

namespace {

// A cache that cannot be made is no cache: the transfer answers E_FAIL and hands out nothing, for a face and an edge.
TEST(CacheTransfer, ARefusedCacheGivesNothing) {
  Square square;
  MekTessFaceDataCache* face = nullptr;
  MekFailAllocation(1);
  EXPECT_EQ(MekRIXUVCacheTransfoUtils::TransformFaceCache(square._View, {}, square._Map, face), E_FAIL);
  MekFailAllocation(0);
  EXPECT_EQ(face, nullptr);

  FakeEdgeView view;
  view._Coords = {1, 0, 0, 2, 0, 0};
  view._Params = {0.0, 1.0};
  MekTessEdgeDataCache* edge = nullptr;
  MekFailAllocation(1);
  EXPECT_EQ(MekRIXUVCacheTransfoUtils::TransformEdgeCache(view, {}, nullptr, nullptr, edge), E_FAIL);
  MekFailAllocation(0);
  EXPECT_EQ(edge, nullptr);
}

// A copy and its reference that the held working data do not know are laid out and cached without a stop, the copy
// by the transfer.
TEST(CacheTransfer, ACopyOutsideTheHeldBodyIsStillGivenItsReferencesCaches) {
  const ScopedValue pattern(MekRIXModellerSwitches::TopPatternAttrInstance, true);
  const PatternedBody body = MakePatternedBody();
  const PatternedBody other = MakePatternedBody();
  const MekTessellateParam parameter(nullptr, body._Sample._Sag);
  MekRIXZorTessellator tessellator(parameter, body._Sample._Factory.get());
  tessellator.SetBody(other._Sample._Body);
  EXPECT_EQ(tessellator.UpdateFaceCache(*body._Instance), S_FALSE);
  for (MekFace* face : {body._Instance, body._Reference}) {
    const MekTessDataCache* cache = nullptr;
    tessellator.GetCellDataCache(*face, cache);
    EXPECT_NE(cache, nullptr);
    if (cache) cache->Release();
  }
}

}  // namespace

namespace {

// A sheet whose copy took its reference's caches, moved and in separate records, is rebuilt from the caches like
// any other: three faces of two triangles each, meeting along their shared edges, with only the sheet's border open.
// The sheet's corners shared by the copy and the middle square lie off the single-precision grid: a copy whose moved
// points were rounded to single precision would place them apart from the middle's own, and leave the bars there
// open as well.
TEST(CacheTransfer, ASheetWithAMovedCopyRebuildsWithOnlyItsBorderOpen) {
  PatternRun run;
  const PatternedBody& body = run._Body;
  const MekTessellateParam& parameter = run._Parameter;
  MekRIXZorTessellator& tessellator = run._Tessellator;
  ASSERT_EQ(tessellator.UpdateFaceCache(*body._Instance), S_FALSE);
  ASSERT_GE(tessellator.UpdateFaceCache(*body._Middle), 0);
  const MekTessDataCache* cache = nullptr;
  tessellator.GetCellDataCache(*body._Instance, cache);
  const MekRef<const MekTessDataCache> held = MekRef<const MekTessDataCache>::Adopt(cache);
  const auto* moved = dynamic_cast<const MekTessFaceDataCache*>(cache);
  ASSERT_NE(moved, nullptr);
  ASSERT_FALSE(moved->HoldsCombinedBuffers()) << "the copy's cache is in separate records";

  const RebuiltBody rebuilt = RebuildFromCaches(*body._Sample._Body, parameter);
  EXPECT_EQ(rebuilt.faces, 3);
  EXPECT_EQ(rebuilt.failedFaces, 0);
  EXPECT_EQ(rebuilt.triangles, 6);
  int offGrid = 0;
  for (const MekVertex* corner : {body._Edges[1].first->GetStartVertex(), body._Edges[1].first->GetEndVertex()}) {
    const MekMathPoint p = corner->GetPoint()->GetMathPoint();
    offGrid += static_cast<float>(p[0]) != p[0] || static_cast<float>(p[1]) != p[1] ? 1 : 0;
  }
  ASSERT_GT(offGrid, 0) << "the sheet has a shared corner that single precision moves";
  // The copy's own points keep the corners exactly as well.
  const MekRef<const MekMathPolyBuffers> points = MekRef<const MekMathPolyBuffers>::Adopt(moved->GetPolyBuffers());
  ASSERT_TRUE(points);
  const double* xyz = points->GetVertexDoubleCoordinatesBuffer();
  ASSERT_NE(xyz, nullptr) << "the reference's double precision is kept";
  for (const MekVertex* corner : {body._Edges[1].first->GetStartVertex(), body._Edges[1].first->GetEndVertex()}) {
    const MekMathPoint p = corner->GetPoint()->GetMathPoint();
    bool found = false;
    for (int v = 0; v < points->GetNbVertices(); ++v)
      found = found || (xyz[3 * v] == p[0] && xyz[3 * v + 1] == p[1] && xyz[3 * v + 2] == p[2]);
    EXPECT_TRUE(found) << p[0] << " " << p[1];
  }
  EXPECT_EQ(rebuilt.openBars, 8) << "first " << rebuilt.firstOpenBar;
}

}  // namespace

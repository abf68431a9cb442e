// The first-generation adapters over second-generation views: what they forward, what they wrap, and how they
// answer without an object.

#include <gtest/gtest.h>

#include <vector>

#include "platform/system/MekTemporaryArray.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"

namespace {

// Counts the ListIter objects that exist, so that a test can tell whether an adapter deleted the
// iterator it had wrapped. The tests share it, and each one that uses it expects to find it back
// at zero.
int gEdgeIteratorsAlive = 0;

// A second-generation edge iterator over a fixed list. Its position counts from 1: with two edges,
// 1 and 2 are valid and 3 is the end, where Get gives null.
class ListIter final : public MekRIXUVFaceEdgesIter2 {
 public:
  explicit ListIter(std::vector<MekUVEdgeHandle> edges) : _Edges(std::move(edges)) { ++gEdgeIteratorsAlive; }
  ~ListIter() override { --gEdgeIteratorsAlive; }
  void Reset() override { _At = 1; }
  bool IsEnd() const override { return _At > _Edges.size(); }
  MekUVEdgeHandle Get() const override { return IsEnd() ? nullptr : _Edges[_At - 1]; }
  void Next() override { ++_At; }
  unsigned GetNbEdges() const override { return static_cast<unsigned>(_Edges.size()); }

 private:
  std::vector<MekUVEdgeHandle> _Edges;
  std::size_t _At = 1;
};

// A second-generation face view of two edges and no full vertex.
class TwoEdgeView final : public MekRIXUVFaceMeshBuffersItf2 {
 public:
  // Only the addresses matter: they serve as two distinct edge handles, and the values are not
  // read.
  int _Edge1 = 0, _Edge2 = 0;
  // What GetFaceEdgesIterator answers; a test sets it to a failure to see what the adapter makes
  // of it.
  MekStatus _EdgeStatus = S_OK;

  MekStatus GetFaceEdgesIterator(MekRIXUVFaceEdgesIter2*& iterator) override {
    // The new iterator belongs to the caller. On a failing status none is created, so there is
    // nothing to delete.
    iterator = MekSucceeded(_EdgeStatus) ? new ListIter({&_Edge1, &_Edge2}) : nullptr;
    return _EdgeStatus;
  }
  MekStatus GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter2*& iterator) override {
    iterator = nullptr;
    // S_FALSE with a null iterator says that there are no full vertices, as distinct from an
    // error.
    return S_FALSE;
  }
  unsigned GetNbPoints() const override { return 7; }
  unsigned GetNbTriangles() const override { return 5; }
  bool AreCoordsAvailable() const override { return true; }
  bool AreNormalsAvailable() const override { return false; }
  bool AreUVsAvailable() const override { return true; }
  MekRIXUVFaceMeshCurveBuffersIter2* GetCurveBuffersIterator() const override { return nullptr; }
  MekStatus GetCurveBuffers(MekUVEdgeHandle, MekRIXUVFaceMeshCurveBuffersItf2*& buffers) const override {
    buffers = nullptr;
    return E_FAIL;
  }
  MekStatus GetTriangles(unsigned& t, unsigned& b, unsigned& i, bool, const unsigned*& corners, bool& inMeshOrder,
                         bool& callerOwns) const override {
    // Three different numbers, so that an adapter that swapped two of them would be noticed.
    t = 5, b = 4, i = 3, corners = nullptr, inMeshOrder = true, callerOwns = false;
    return S_OK;
  }
  MekStatus GetBuffers(bool, bool, unsigned&, const double*&, bool, unsigned&, const double*&, bool, unsigned&,
                       const double*&, bool, unsigned&, const double*&, bool, unsigned&, const double*&, bool,
                       unsigned&, const double*&, bool&) const override {
    return S_FALSE;
  }
  MekStatus GetTessIterators(MekRIXTessellatePointIter*&, MekRIXTessellateTrianIter*&,
                             MekRIXTessellateFaceEdgeIter*&) override {
    return E_FAIL;
  }
};

TEST(BuffersAdaptersTest, AFaceAdapterForwardsAndWrapsTheEdgeIterator) {
  // The test never deletes the view, which is handed over to the adapter. The raw pointer is kept
  // to compare the handles and to change the status later, while the adapter still lives.
  auto* inner = new TwoEdgeView;
  MekRIXUVFaceMeshBuffersAdapter adapter(nullptr, inner);
  EXPECT_EQ(adapter.BeginAccess(), S_OK);
  EXPECT_EQ(adapter.GetNbPoints(), 7u);
  EXPECT_EQ(adapter.GetNbTriangles(), 5u);
  EXPECT_TRUE(adapter.AreCoordsAvailable());
  EXPECT_FALSE(adapter.AreNormalsAvailable());
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, callerOwns = true;
  EXPECT_EQ(adapter.GetTriangles(t, b, i, false, corners, inMeshOrder, callerOwns), S_OK);
  EXPECT_EQ((std::array{t, b, i}), (std::array{5u, 4u, 3u}));
  // The default slots of the second generation.
  const MekMathPolyBuffers* poly = nullptr;
  // TwoEdgeView does not override GetPolyBuffers, so the default's E_FAIL must come through the
  // adapter.
  EXPECT_EQ(adapter.GetPolyBuffers(poly), E_FAIL);

  MekRIXUVFaceEdgesIter* edges = nullptr;
  ASSERT_EQ(adapter.GetFaceEdgesIterator(edges), S_OK);
  ASSERT_NE(edges, nullptr);
  EXPECT_EQ(edges->GetNbEdges(), 2u);
  std::vector<MekUVEdgeHandle> walked;
  // Next of the first generation returns the iterator to go on with, where that of the second
  // returns nothing. The pointer must still be valid after the last step, since it is deleted
  // below.
  for (edges->Reset(); !edges->IsEnd(); edges = edges->Next()) walked.push_back(edges->Get());
  EXPECT_EQ(walked, (std::vector<MekUVEdgeHandle>{&inner->_Edge1, &inner->_Edge2}));
  delete edges;
  // Deleting the wrapper must delete the wrapped ListIter too, or the count would stay at 1.
  EXPECT_EQ(gEdgeIteratorsAlive, 0);

  MekRIXUVFaceFullVerticesIter* vertices = nullptr;
  EXPECT_EQ(adapter.GetFullVerticesIterator(vertices), S_FALSE);
  EXPECT_EQ(vertices, nullptr);
  EXPECT_EQ(adapter.GetCurveBuffersIterator(), nullptr);

  // The view now fails with E_OUTOFMEMORY, yet E_FAIL is expected: the adapter does not pass on
  // the view's own error code.
  inner->_EdgeStatus = E_OUTOFMEMORY;
  EXPECT_EQ(adapter.GetFaceEdgesIterator(edges), E_FAIL);
}

TEST(BuffersAdaptersTest, AWrapperThatCannotBeAllocatedGivesOutOfMemoryAndDeletesWhatItWouldWrap) {
  MekRIXUVFaceMeshBuffersAdapter adapter(nullptr, new TwoEdgeView);
  MekRIXUVFaceEdgesIter* edges = nullptr;
  // Set only after the adapter and its view exist, and set back right after the call, so that the
  // failure strikes inside GetFaceEdgesIterator and not in the setup or the checks.
  MekFailAllocation(1);
  EXPECT_EQ(adapter.GetFaceEdgesIterator(edges), E_OUTOFMEMORY);
  MekFailAllocation(0);
  EXPECT_EQ(edges, nullptr);
  // The view had succeeded and handed over a ListIter before the wrapper failed. With no wrapper
  // to own it, the adapter has to delete it itself.
  EXPECT_EQ(gEdgeIteratorsAlive, 0);
}

// Each adapter is built on null and must answer without dereferencing it: counts are 0,
// availability is false, pointers are null, iterators are at their end and status calls give
// E_FAIL.
TEST(BuffersAdaptersTest, AdaptersWithoutAnObjectAnswerAsMissingData) {
  MekRIXUVFaceMeshBuffersAdapter face(nullptr, nullptr);
  EXPECT_EQ(face.GetNbPoints(), 0u);
  EXPECT_EQ(face.GetNbTriangles(), 0u);
  EXPECT_FALSE(face.AreUVsAvailable());
  MekRIXUVFaceEdgesIter* edges = nullptr;
  EXPECT_EQ(face.GetFaceEdgesIterator(edges), E_FAIL);
  MekRIXUVFaceMeshCurveBuffersItf* curve = nullptr;
  EXPECT_EQ(face.GetCurveBuffers(nullptr, curve), E_FAIL);
  EXPECT_EQ(face.GetCurveBuffersIterator(), nullptr);
  EXPECT_EQ(face.GetFace(), nullptr);

  MekRIXUVEdgeMeshBuffersAdapter edge(nullptr, nullptr);
  EXPECT_EQ(edge.BeginAccess(), E_FAIL);
  EXPECT_EQ(edge.GetNbPoints(), 0u);
  EXPECT_FALSE(edge.AreCoordsAvailable());
  const unsigned char* bytes = nullptr;
  unsigned size = 0;
  EXPECT_EQ(edge.GetParamSubdivision(bytes, size), E_FAIL);

  MekRIXUVFaceEdgesIterAdapter edgeIter(nullptr);
  EXPECT_TRUE(edgeIter.IsEnd());
  EXPECT_EQ(edgeIter.Get(), nullptr);
  EXPECT_EQ(edgeIter.GetNbEdges(), 0u);
  MekRIXUVFaceFullVerticesIterAdapter vertexIter(nullptr);
  EXPECT_TRUE(vertexIter.IsEnd());
  // Made with new, unlike the two iterators above, because it is given up through Release at the
  // end and not by leaving the scope.
  auto* curveIter = new MekRIXUVFaceMeshCurveBuffersIterAdapter(nullptr);
  EXPECT_TRUE(curveIter->IsEnd());
  unsigned n = 0, d = 0;
  EXPECT_EQ(curveIter->GetCounts(n, d), E_FAIL);
  const double* params = nullptr;
  bool owns = false;
  EXPECT_EQ(curveIter->GetParams(n, params, owns), E_FAIL);
  curveIter->Release();
}

}  // namespace

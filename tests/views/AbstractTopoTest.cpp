/*
 * Checks what a topology answers for the operations it does not implement itself. A minimal class
 * overrides just the mandatory operations, and the test then calls the optional ones, which
 * therefore run the defaults of the abstract class. Statuses are expected to be E_FAIL,
 * availability queries false and the edge pointer null; what the calls leave in their output
 * arguments is not checked.
 */
#include <gtest/gtest.h>

#include "tessellation/views/MekRIXUVAbstractTopo.h"

namespace {

// A topology with only the operations that every implementation must give.
class PureTopology final : public MekRIXUVAbstractTopo {
 public:
  double GetResolution() const override { return 1e-3; }
  // The status operations here all answer S_OK and leave their outputs alone. An E_FAIL seen in
  // the test can therefore not come from this class.
  MekStatus GetFaceId(MekUVFaceHandle, unsigned&) const override { return S_OK; }
  MekStatus GetLoopsOfFace(MekUVFaceHandle, MekRawCollMekUVLoopHandle&, MekRawCollint&) const override { return S_OK; }
  MekStatus GetFaceMeshBuffer(MekUVFaceHandle, const MekTessellateParamCache&, const MekSoftwareConfiguration*,
                              unsigned&, const unsigned char*&, MekRIXUVTessCodeVersion&) const override {
    return S_OK;
  }
  MekStatus GetFaceMeshBuffer(MekUVFaceHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*, unsigned&,
                              const unsigned char*&, MekRIXUVTessCodeVersion&) const override {
    return S_OK;
  }
  MekStatus Get2DBoundingBox(MekUVFaceHandle, double[4]) const override { return S_OK; }
  MekStatus GetLoopId(MekUVLoopHandle, unsigned&) const override { return S_OK; }
  MekStatus GetEdgesInLoop(MekUVLoopHandle, MekRawCollMekUVEdgeHandle&, MekRawCollint&) const override { return S_OK; }
  MekStatus GetVerticesInLoop(MekUVLoopHandle, MekRawCollMekUVVertexHandle&) const override { return S_OK; }
  MekStatus GetEdgeId(MekUVEdgeHandle, unsigned&) const override { return S_OK; }
  MekStatus GetVertices(MekUVEdgeHandle, MekUVVertexHandle&, MekUVVertexHandle&) const override { return S_OK; }
  MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle, const MekTessellateParamCache&, const MekSoftwareConfiguration*,
                              unsigned&, const unsigned char*&, MekRIXUVTessCodeVersion&) const override {
    return S_OK;
  }
  MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*, unsigned&,
                              const unsigned char*&, MekRIXUVTessCodeVersion&) const override {
    return S_OK;
  }
  MekStatus GetOrientationWrtCurve(MekUVEdgeHandle, short&) const override { return S_OK; }
};

TEST(AbstractTopoTest, OptionalOperationsSayThereIsNothing) {
  const PureTopology topology;
  const MekRIXUVAbstractTopo& base = topology;
  // The keys and the code version are only passed on: none of the defaults reads them.
  alignas(16) unsigned char storage[256] = {};
  // Both keys and the version refer to the same zeroed bytes, in which no object was ever
  // constructed. A default that begins to read or write one of them would need real objects here.
  const auto& key = *reinterpret_cast<const MekTessellateParamCache*>(storage);
  const auto& uvKey = *reinterpret_cast<const MekRIXUVParam*>(storage);
  auto& version = *reinterpret_cast<MekRIXUVTessCodeVersion*>(storage);
  int handle = 0;
  // One address serves as face, loop and edge handle alike. It is not null, so a failure cannot be
  // put down to a null handle.
  void* cell = &handle;
  unsigned count = 0;
  const unsigned char* bytes = nullptr;
  MekTessFaceDataCache* faceCache = nullptr;
  MekTessEdgeDataCache* edgeCache = nullptr;
  short orientation = 0;
  double u = 0, v = 0;
  const double* params = nullptr;
  const double* positions = nullptr;
  EXPECT_EQ(base.GetClassicFaceCache(cell, key, nullptr, faceCache), E_FAIL);
  EXPECT_EQ(base.GetClassicFaceCache(cell, uvKey, nullptr, faceCache), E_FAIL);
  // GetFaceMeshBuffer of this class would answer S_OK, so E_FAIL also shows that the default does
  // not pass on that status. The same holds for GetEdgeMesh and GetEdgeMeshBuffer below.
  EXPECT_EQ(base.GetFaceMesh(cell, uvKey, nullptr, count, bytes, version, faceCache), E_FAIL);
  EXPECT_EQ(base.GetOrientationWrtSurface(cell, orientation), E_FAIL);
  EXPECT_EQ(base.GetClassicEdgeCache(cell, key, nullptr, edgeCache), E_FAIL);
  EXPECT_EQ(base.GetClassicEdgeCache(cell, uvKey, nullptr, edgeCache), E_FAIL);
  EXPECT_EQ(base.GetEdgeMesh(cell, uvKey, nullptr, count, bytes, version, edgeCache), E_FAIL);
  EXPECT_FALSE(base.IsEdgeEvalAvailable());
  EXPECT_EQ(base.GetUvAtEdgeStart(cell, cell, u, v), E_FAIL);
  EXPECT_EQ(base.GetUvAtEdgeEnd(cell, cell, u, v), E_FAIL);
  // The addresses are those of single doubles, so there is room for one value each and the count
  // must stay at 1.
  EXPECT_EQ(base.GetUvOnEdge(cell, cell, 1, &u, &v), E_FAIL);
  EXPECT_FALSE(base.IsLocalEdgeMeshAvailable());
  EXPECT_EQ(base.GetLocalEdgeMesh(cell, count, params, positions), E_FAIL);
  EXPECT_EQ(base.GetMekEdge(cell), nullptr);
}

}  // namespace

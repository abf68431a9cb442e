// The edge meshes of every face that the mesher makes of the built-in and the shared bodies go through the codec
// and back at both versions, and compare equal to their source within the tolerances of their edge.

#include <gtest/gtest.h>

#include <string>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/EdgeMeshFixture.h"
#include "tests/support/codec/CapturedFaces.h"

namespace {

class CapturedEdgeRoundTripTest : public testing::TestWithParam<std::string> {};

TEST_P(CapturedEdgeRoundTripTest, EveryEdgeMeshComesBack) {
  const SampleBody sample = LoadNamedBody(GetParam());
  auto* pool = new MekRIXUVEdgeCacheMemPool;
  MekRIXUVCompressedEdgeMesh record;
  for (const auto& face : CaptureFaces(sample))
    for (const auto& [edge, mesh] : face->_EdgeMeshes)
      for (const auto version : {MekRIXUVTessCodeVersion::First(), MekRIXUVTessCodeVersion::L17QX4_1()}) {
        ASSERT_EQ(CompressEdge(*mesh, version, record), S_OK);
        unsigned char* blob = nullptr;
        std::uint32_t size = 0;
        ASSERT_EQ(Bufferize(record, version, blob, size), S_OK);
        ASSERT_EQ(Unbufferize(record, version, blob, size, pool), S_OK);
        FreeBlob(blob);
        const double resolution = edge->GetFactory()->GetTolerance().GetResolution();
        const auto decoded = EdgeMeshFixture::Decode(record, mesh->GetEdge(), version, resolution, pool);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(CompareEdgeMeshes(*mesh, *decoded)) << "an edge of " << mesh->GetNbPoints() << " points";
      }
  pool->Release();
}

INSTANTIATE_TEST_SUITE_P(Bodies, CapturedEdgeRoundTripTest, testing::ValuesIn(AllBodyNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

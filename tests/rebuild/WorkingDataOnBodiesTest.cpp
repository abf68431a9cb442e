/*
 * Runs the mesher on sample bodies, stores its faces and edges through UVTestStore and checks that
 * the working data give back what the mesher delivered. The parameterized test covers the
 * triangles, orientation flags, edge lines and enclosed volume for three targets on every named
 * body. The second test asks for iso lines on two bodies and compares them line by line. In both,
 * the store's own record of the mesher's output is the reference, so the mesher must have
 * delivered its faces before anything is read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathConstants.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/topology/MekBody.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tests/rebuild/UVTestStore.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

using Triangle = std::array<int, 3>;

// The values are indices into the target list handed to UVTestStore in the test below, so both
// must keep the same order.
enum Target { kFloats, kDoubles, kDisplay };

// Rotates the smallest index to the front and keeps the cyclic order, so triangles that differ
// only in their first corner become equal while a flipped one stays different. {5, 2, 9} becomes
// {2, 9, 5}, but its flipped form {9, 2, 5} becomes {2, 5, 9}.
Triangle Canonical(Triangle t) {
  std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
  return t;
}

// Takes a sixth of the determinant of the three corners, the volume of the tetrahedron they form
// with the origin; swapping two corners changes its sign. Corner indices start at 0 and each
// vertex takes three doubles, so vertex 2 begins at xyz[6].
double SignedVolume(const double* xyz, const Triangle& t) {
  const double* a = xyz + 3 * t[0];
  const double* b = xyz + 3 * t[1];
  const double* c = xyz + 3 * t[2];
  return (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
          a[2] * (b[0] * c[1] - b[1] * c[0])) /
         6;
}

struct FaceRead {
  std::vector<Triangle> triangles;
  MekRIXUVArray<double> positions;
  unsigned char orientedAsSurface = 0;
};

// Copies the triangles out and takes the positions as doubles whatever the format stored. The
// checks are EXPECT_ ones because the fatal ASSERT_ macros can't be used in a function that
// returns a value.
FaceRead Read(const MekRIXUVFaceWTData& face) {
  FaceRead read;
  unsigned count = 0, vertices = 0, positionCount = 0, normals = 0, uvs = 0;
  unsigned char owned = 0;
  MekRIXUVArray<unsigned> corners;
  EXPECT_EQ(face.GetDataAsTriangles(count, corners, vertices, read.orientedAsSurface, owned), S_OK);
  for (unsigned t = 0; t < count; ++t)
    read.triangles.push_back(
        {static_cast<int>(corners[3 * t]), static_cast<int>(corners[3 * t + 1]), static_cast<int>(corners[3 * t + 2])});
  MekRIXUVArray<double> normalArray, uvArray;
  EXPECT_EQ(face.GetDataGeometry(true, positionCount, read.positions, false, normals, normalArray, false, uvs, uvArray,
                                 owned),
            S_OK);
  // The corners index into the positions, so both queries must agree on the number of vertices.
  EXPECT_EQ(positionCount, vertices);
  return read;
}

class WorkingDataOnBodies : public ::testing::TestWithParam<std::string> {};

// The mesher's faces, stored in the mesh form at both precisions and in the display layout, give back its triangles;
// each edge use gets its line in the face's cache; and the triangles enclose the volume of the mesher's own, turned
// out of the material, the mesh form's once turned where O x h = 1, the display layout's as stored.
TEST_P(WorkingDataOnBodies, GiveBackTheMesherFacesAndTheirEdgeLines) {
  ResetRunState();
  const SampleBody sample = LoadNamedBody(GetParam());
  MekTessSettings settings(sample._Sag, MekMathInfinite, MekPI / 6);
  MekTessellate mesher(sample._Body, settings);
  // Each pair of braces sets the layout and the format; combined keeps its default of true.
  UVTestStore store(*sample._Body,
                    {{UVStoreTarget::kMesh, 0}, {UVStoreTarget::kMesh, 1}, {UVStoreTarget::kDisplay, 1}});
  ASSERT_EQ(mesher.Run(store), MekTessDiagnosticDone);
  // The faces and the edges must both be in the store before FinishTessellation is called on the
  // face data below, since the edge lines checked there come from GetEdges.
  mesher.GetFaces(store);
  mesher.GetEdges(store);
  for (const Target target : {kFloats, kDoubles, kDisplay}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(store.GetStoreStatus(target), S_OK);
    MekRIXUVWTData& data = store.GetData(target);
    double volume = 0;
    for (const MekFace* face : sample._Body->GetFaces()) {
      MekRIXUVFaceWTData& faceData = *data.GetFaceWTData(face);
      ASSERT_EQ(faceData.FinishTessellation(), S_OK);
      // Starts at -1 so that a 0 afterwards can only have been written by Verify.
      int missing = -1;
      faceData.Verify(missing);
      EXPECT_EQ(missing, 0);
      const FaceRead read = Read(faceData);
      // Hides the MekTessellate of the same name for the rest of the loop body.
      const std::vector<Triangle>& mesher = store.GetMesherTriangles(face);
      std::vector<Triangle> expected, got;
      // The display layout holds a triangle reversed when O x h = 1, so the expected one is
      // reversed too: {0, 1, 2} becomes {2, 1, 0}, which Canonical turns into {0, 2, 1}. The mesh
      // form keeps the mesher's order.
      const bool turned = target == kDisplay && faceData.GetOrientationWrtSurf() * faceData.GetOrientation() == 1;
      for (Triangle t : mesher) expected.push_back(Canonical(turned ? Triangle{t[2], t[1], t[0]} : t));
      for (const Triangle& t : read.triangles) got.push_back(Canonical(t));
      // Sorting both lists makes the comparison independent of the order of storage, while a lost
      // or doubled triangle still shows.
      std::sort(expected.begin(), expected.end());
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, expected) << "face " << face->GetPersistentTag();
      // The flag reads the buffers' orientation field: O in the mesh form, -h in the display layout.
      EXPECT_EQ(read.orientedAsSurface,
                (target == kDisplay ? -faceData.GetOrientation() : faceData.GetOrientationWrtSurf()) == 1);

      const MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(faceData.GetData());
      for (unsigned i = 1; i <= faceData.GetNbCrvs(); ++i) {
        const MekRIXUVEdgeCurveWTData& use = *faceData.GetCrvWTData(i);
        const MekEdge* edge = use.GetEdgeWTData()->GetEdge();
        // The same edge is looked up in two ways, by its pointer in the cache and by its
        // persistent tag in the polygon buffers, and both must know it.
        const MekTessVertexIndexCache* line = cache->GetVertexIndexCache(edge);
        ASSERT_NE(line, nullptr);
        EXPECT_GE(line->GetNbPoints(), 2);
        const MekMathPolyBuffers::EdgeVertexLine* edgeLine =
            cache->_PolyBuffers->GetEdgeVertexLine(edge->GetPersistentTag());
        ASSERT_NE(edgeLine, nullptr);
        double first = 0, last = 0;
        use.GetLimits(first, last);
        // The ends are compared with the limits only if the edge has two distinct vertices and the
        // line has as many points as the use has mesh vertices.
        if (edge->GetStartVertex() != edge->GetEndVertex() && use.GetNbMeshVertices() == line->GetNbPoints()) {
          // The tolerance is absolute near zero and relative for large parameters: about 1e-9 at 0
          // and 1e-6 at 1000.
          EXPECT_NEAR(line->_Points.front()._W, first, 1e-9 * (1 + std::abs(first)));
          EXPECT_NEAR(line->_Points.back()._W, last, 1e-9 * (1 + std::abs(last)));
        }
      }
      // An open body encloses no volume. The test comes after the edge checks, so those run for
      // every body.
      if (!sample._IsSolid) continue;
      // Triangles of the mesh form still need turning: with O = 1 and h = 1 the sign is -1, with O
      // = 1 and h = -1 it is 1. The display layout was already turned when stored, so its sign is
      // 1.
      const double sign = target == kDisplay ? 1.0 : -faceData.GetOrientationWrtSurf() * faceData.GetOrientation();
      for (const Triangle& t : read.triangles) volume += sign * SignedVolume(read.positions.get(), t);
    }
    if (sample._IsSolid) {
      EXPECT_GT(store.GetDirectVolume(), 0);
      // The tolerance is relative, which the check for a positive volume above makes meaningful; a
      // volume of 1000 may differ by 0.01.
      EXPECT_NEAR(volume, store.GetDirectVolume(), 1e-5 * store.GetDirectVolume());
    }
  }
}

// With iso lines asked for, the iso form keeps the points and every iso line, a planar face one normal; the mesh form
// keeps its mesh and gains the lines.
TEST(WorkingDataIsoLines, KeepTheMesherLinesBesideOrInsteadOfTheMesh) {
  for (const char* name : {"box", "cylinder"}) {
    SCOPED_TRACE(name);
    ResetRunState();
    const SampleBody sample = MakeBuiltInBody(name);
    MekTessSettings settings(sample._Sag, MekMathInfinite, MekPI / 6, 1);
    MekTessellate mesher(sample._Body, settings);
    UVTestStore store(*sample._Body, {{UVStoreTarget::kIso, 0}, {UVStoreTarget::kMesh, 1}});
    ASSERT_EQ(mesher.Run(store), MekTessDiagnosticDone);
    // Neither GetEdges nor FinishTessellation is called here; the face data are read as the face
    // stores left them.
    mesher.GetFaces(store);
    int lineCount = 0;
    for (const int target : {0, 1}) {
      EXPECT_EQ(store.GetStoreStatus(target), S_OK);
      for (const MekFace* face : sample._Body->GetFaces()) {
        const MekRIXUVFaceWTData& faceData = *store.GetData(target).GetFaceWTData(face);
        // The lookup uses at(), so it throws if the mesher did not go through the iso overload of
        // StoreFace for this face.
        const std::vector<std::vector<int>>& lines = store.GetMesherIsoLines(face);
        ASSERT_EQ(faceData.GetNbIsoVertexLines(), static_cast<int>(lines.size()));
        // Iso lines are counted from 1 in the face data and from 0 in the store's record, hence
        // the i - 1 below.
        for (int i = 1; i <= faceData.GetNbIsoVertexLines(); ++i, ++lineCount) {
          int count = 0;
          const MekRIXUVArray<int> line = faceData.GetIsoVertexLineIndicesBuffer(i, count);
          EXPECT_EQ(std::vector(line.get(), line.get() + count), lines[static_cast<std::size_t>(i - 1)]);
        }
        const MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(faceData.GetData());
        const MekMathPolyBuffers& buffers = *cache->_PolyBuffers;
        const bool planar = MekCast<MekPlane>(face->GetSurface()) != nullptr;
        // A planar face has the three components of one normal. Any other has one component for
        // each coordinate, so 10 points need 30; adding the float and the double sizes lets one
        // check serve both formats.
        EXPECT_EQ(buffers.GetVertexVectors().size(),
                  planar ? 3u : buffers.GetVertexCoordinates().size() + buffers.GetVertexDoubleCoordinates().size());
        // Only target 1, the mesh form, may have triangles; the iso form must have none.
        EXPECT_EQ(buffers.GetNbIsolatedTriangles() + buffers.ComputeNbStripTriangles() > 0, target == 1);
      }
    }
    // Without this, empty lists on both sides would pass every comparison above.
    EXPECT_GT(lineCount, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, WorkingDataOnBodies, ::testing::ValuesIn(AllBodyNames()));

}  // namespace

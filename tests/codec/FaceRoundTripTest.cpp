// Face meshes through the compressor, a blob and back, at code versions 1 to 3: what comes back stands for the
// source, within the stated tolerances; what the format cannot describe is refused before any blob is made.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "platform/system/MekDevelopmentStage.h"
#include "platform/system/MekError.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekFace.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"
#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/EdgeBreakerFaces.h"
#include "tests/support/codec/FaceRoundTrip.h"
#include "tests/support/codec/GridFaces.h"
#include "tests/support/codec/SpecialFaces.h"

namespace {

constexpr double kResolution = 1e-3;
constexpr double kRelative = 1e-14;

// Levels on both sides of the first code version (4628) and of the latest (7000).
const short kLevels[] = {4627, 4628, 6999, 7000};

// Uses atan2 of the cross product's length and the dot product. An arc cosine would lose the tiny
// angles checked here, since the cosine is flat near 1, and the vectors need not have unit length.
double Angle(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  return std::atan2(std::hypot(cross[0], cross[1], cross[2]), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

// The point of the source nearest to a decoded one.
unsigned Nearest(const TestFaceMesh& source, const std::array<double, 3>& xyz) {
  unsigned best = 0;
  double bestDistance = INFINITY;
  for (unsigned i = 0; i < source.GetNbPoints(); ++i) {
    const auto& p = source._Coords[i];
    const double distance = std::hypot(p[0] - xyz[0], p[1] - xyz[1], p[2] - xyz[2]);
    // The strict comparison keeps the lowest index when two points are equally near. Index 0 is
    // also the result for a source without points.
    if (distance < bestDistance) bestDistance = distance, best = i;
  }
  return best;
}

// What a round trip must keep, beyond the comparison of the two meshes.
void ExpectKeeps(const TestFaceMesh& source, const TestFaceMesh& decoded, bool grid) {
  // A failed ASSERT here returns from this function alone; the caller has to look at HasFailure to
  // stop its own loop.
  for (const auto& [edge, data] : source._Edges) {
    const auto found = decoded._Edges.find(edge);
    ASSERT_NE(found, decoded._Edges.end());
    // An edge may come back without parameters and is then not compared; parameters that do come
    // back are held to exact equality, with no tolerance.
    if (source._HasEdgeParams && !found->second._Params.empty()) {
      EXPECT_EQ(found->second._Params, data._Params) << "edge parameters, bit for bit";
    }
  }
  for (unsigned i = 0; i < decoded.GetNbPoints(); ++i) {
    const unsigned j = Nearest(source, decoded._Coords[i]);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_LE(std::fabs(decoded._Coords[i][axis] - source._Coords[j][axis]), 0.05 * kResolution);
    if (decoded._HasNormals) {
      EXPECT_LT(Angle(decoded._Normals[i], source._Normals[j]), 1.4e-4);
    }
  }
  for (unsigned i = 0; i < decoded.GetNbPoints(); ++i) {
    const bool onEdge = std::ranges::any_of(decoded._Edges, [&](const auto& entry) {
      return std::ranges::find(entry.second._Points, i) != entry.second._Points.end();
    });
    if (onEdge || !decoded._HasUVs) continue;
    const unsigned j = Nearest(source, decoded._Coords[i]);
    // Kind 2 is kExplicit, a point stored with its own pair. Without a grid in the plan or in the
    // mesh, all inner pairs are expected that way; on a grid, nodes and cell centres are computed
    // again from the subdivisions and may differ by rounding.
    const bool explicitUv = !grid || source._Grid.empty() || source._Grid[j]._Kind == 2;
    for (int axis = 0; axis < 2; ++axis) {
      const double a = decoded._UVs[i][axis], b = source._UVs[j][axis];
      if (explicitUv) {
        EXPECT_EQ(a, b) << "explicit UVs, bit for bit";
      } else {
        EXPECT_LE(std::fabs(a - b), (std::max(std::fabs(a), std::fabs(b)) + 1) * kRelative);
      }
    }
  }
}

// The order of the draws matters: adding, removing or swapping one changes the plans that follow
// from the same seed. Another standard library may also draw other faces, as the standard does not
// fix the distributions' output.
GridFacePlan RandomPlan(std::mt19937& random) {
  std::uniform_int_distribution<int> size(3, 9), holes(0, 3), shift(0, 7), parts(1, 2);
  std::bernoulli_distribution coin(0.5);
  GridFacePlan plan;
  plan._Nx = size(random);
  plan._Ny = size(random);
  // Holes of one or two cells, on a lattice of three cells, apart from each other and from the outer loop.
  const int wanted = holes(random);
  // Holes start at 1, 4 and 7 at most, and a place is taken on a coin toss, so wanted is an upper
  // limit. The second toss makes the hole one or two cells wide: with _Nx 9, a hole from 1 ends at
  // 2 or 3, before the next start at 4, and one from 7 is capped at 8.
  for (int i = 1; i + 1 < plan._Nx && static_cast<int>(plan._Holes.size()) < wanted; i += 3)
    for (int j = 1; j + 1 < plan._Ny && static_cast<int>(plan._Holes.size()) < wanted; j += 3)
      if (coin(random)) plan._Holes.push_back({i, j, std::min(i + 1 + coin(random), plan._Nx - 1), j + 1});
  plan._EdgesPerSide = parts(random);
  plan._Seed = random();
  plan._Orientation = coin(random) ? 1 : -1;
  plan._StartShift = shift(random);
  plan._ReverseHoles = coin(random);
  plan._AlternateSenses = coin(random);
  plan._StoredAgainstFace = coin(random);
  plan._Grid = coin(random);
  plan._Tangents = coin(random);
  plan._Subdivisions = coin(random);
  plan._Deltas = coin(random);
  return plan;
}

TEST(FaceRoundTripTest, SyntheticFacesComeBackAtEveryCodeVersion) {
  std::mt19937 random(20261228);
  int faces = 0;
  for (; faces < 1000; ++faces) {
    const GridFacePlan plan = RandomPlan(random);
    const auto face = MakeGridFace(plan);
    for (const short level : kLevels) {
      const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, CodeVersionAt(level));
      ASSERT_EQ(trip->_Compressed, S_OK) << "face " << faces << " at level " << level;
      ASSERT_EQ(trip->_Bufferized, S_OK) << "face " << faces << " at level " << level;
      ASSERT_EQ(trip->_Unbufferized, S_OK) << "face " << faces << " at level " << level;
      ASSERT_TRUE(trip->Succeeded()) << "face " << faces << " at level " << level;
      ASSERT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face->_Mesh, trip->_Decoded->_Mesh))
          << "face " << faces << " at level " << level;
      ExpectKeeps(face->_Mesh, trip->_Decoded->_Mesh, plan._Grid);
      // ExpectKeeps cannot end this test by itself. Stopping here keeps one bad face from being
      // followed by up to 3999 more trips and their messages.
      if (HasFailure()) return;
    }
  }
  EXPECT_EQ(faces, 1000);
}

// The last two fields are what GetW0 and GetW1 of the edge breaker block must return at each level
// of kLevels.
struct SpecialRow {
  const char* _Name;
  std::unique_ptr<MeshedFace> (*_Make)();
  std::uint32_t _W0, _W1;
};

class SpecialFaceRoundTripTest : public testing::TestWithParam<SpecialRow> {};

TEST_P(SpecialFaceRoundTripTest, ComesBackWithItsBoundaryFlags) {
  const auto face = GetParam()._Make();
  for (const short level : kLevels) {
    const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, CodeVersionAt(level));
    ASSERT_EQ(trip->_Compressed, S_OK) << level;
    ASSERT_TRUE(trip->Succeeded()) << level;
    const MekRIXUVEdgeBreakerData block(const_cast<MekRIXUVGrowableByteArray&>(trip->_Read._EdgeBreaker));
    EXPECT_EQ(block.GetW0(), GetParam()._W0);
    EXPECT_EQ(block.GetW1(), GetParam()._W1);
    EXPECT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face->_Mesh, trip->_Decoded->_Mesh)) << level;
  }
}

std::unique_ptr<MeshedFace> Pinched() {
  auto made = std::make_unique<MeshedFace>();
  // The loop lists eight corners but has seven points, as it passes (1, 1) twice. The triangles
  // count that point once, as 2, so their index 6 is (0, 1). The result is two unit squares that
  // touch at one corner.
  ConnectivityFace face({{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}}, {},
                        {{0, 1, 2}, {0, 2, 6}, {2, 3, 4}, {2, 4, 5}});
  made->_Body = std::move(face._Planar._Body);
  made->_Face = face._Planar._Face;
  made->_Mesh = face._Mesh;
  AddEdgeMeshes(made->_Mesh, made->_EdgeMeshes, made->_Fetcher);
  return made;
}

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters and digits. A cylinder with whole circles is refused further down; here splitting them
// lets it through.
INSTANTIATE_TEST_SUITE_P(Rows, SpecialFaceRoundTripTest,
                         testing::Values(SpecialRow{"PinchedLoop", &Pinched, 1, 0},
                                         SpecialRow{"CylinderWithSplitCircles", [] { return MakeCylinderSide(true); },
                                                    1, 1},
                                         SpecialRow{"InnerEdge", &MakeFaceWithInnerEdge, 0, 1}),
                         [](const testing::TestParamInfo<SpecialRow>& info) { return std::string(info.param._Name); });

TEST(FaceRoundTripTest, TwoHolesSharingAVertexComeBack) {
  // The holes meet at (2, 2). RandomPlan keeps its holes apart, so this case needs its own test.
  const auto face = MakeGridFace(GridPlan(4, 4, {{1, 1, 2, 2}, {2, 2, 3, 3}}));
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, MekRIXUVTessCodeVersion::L17QX4_1());
  ASSERT_TRUE(trip->Succeeded());
  EXPECT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face->_Mesh, trip->_Decoded->_Mesh));
}

// The level belongs to the row because a refusal can depend on it: the face without edge
// parameters fails at 7000 but passes at 4628.
struct RefusalRow {
  const char* _Name;
  std::unique_ptr<MeshedFace> (*_Make)();
  short _Level;
};

class FaceRefusalTest : public testing::TestWithParam<RefusalRow> {};

TEST_P(FaceRefusalTest, FailsWithoutABlob) {
  const auto face = GetParam()._Make();
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, CodeVersionAt(GetParam()._Level));
  EXPECT_TRUE(trip->_Compressed == E_FAIL || trip->_Bufferized == E_FAIL);
  EXPECT_TRUE(trip->_Blob.empty());
  if (trip->_Compressed == E_FAIL) {
    // A compressor that refuses must hand back an empty record. If the record was built and only
    // the blob step failed, its contents are left open.
    EXPECT_TRUE(trip->_Record._Records.IsEmpty() && trip->_Record._EdgeBreaker.IsEmpty());
  }
}

std::unique_ptr<MeshedFace> IsolatedPoint() {
  auto made = MakeCylinderSide(true);
  made->_Mesh.AddPoint({5, 5, 5}, {0, 0});
  made->_Mesh.Finish();
  return made;
}

// The fetcher has no mesh for one of the outer edges, which the record would rely on.
std::unique_ptr<MeshedFace> MissingEdgeMesh() {
  auto made = MakeFaceWithInnerEdge();
  // The inner edge has three points, so a count of five marks an outer one. Once an edge is
  // inserted, _Missing is no longer empty and the rest stay available.
  for (const auto& [edge, data] : made->_Mesh._Edges)
    if (data._Points.size() == 5 && made->_Fetcher._Missing.empty()) made->_Fetcher._Missing.insert(edge);
  return made;
}

std::unique_ptr<MeshedFace> WithoutEdgeParameters() {
  auto made = MakeCylinderSide(true);
  made->_Mesh._HasEdgeParams = false;
  return made;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FaceRefusalTest,
    testing::Values(RefusalRow{"ClosedEdgeHoleBesideAnotherLoop", [] { return MakeDisc(true); }, 7000},
                    RefusalRow{"DiscOfOneClosedEdge", [] { return MakeDisc(false); }, 7000},
                    RefusalRow{"DiscOfOneClosedEdgeAtVersion2", [] { return MakeDisc(false); }, 4628},
                    RefusalRow{"CylinderWithWholeCircles", [] { return MakeCylinderSide(false); }, 7000},
                    RefusalRow{"TorusWithAHole", [] { return MakeTorusWithHole(); }, 7000},
                    RefusalRow{"PointOnNoTriangle", &IsolatedPoint, 7000},
                    RefusalRow{"NoEdgeParametersAtVersion3", &WithoutEdgeParameters, 7000},
                    RefusalRow{"NoEdgeMesh", &MissingEdgeMesh, 7000}),
    [](const testing::TestParamInfo<RefusalRow>& info) { return std::string(info.param._Name); });

TEST(FaceRoundTripTest, AnExplicitEdgeNeedsNoEdgeMesh) {
  const auto face = MakeFaceWithInnerEdge();
  for (const auto& [edge, data] : face->_Mesh._Edges)
    if (data._Points.size() == 3) face->_Fetcher._Missing.insert(edge);
  // Makes sure that exactly one edge, the inner one with three points, lost its mesh; with none
  // missing the test would pass without showing anything.
  ASSERT_EQ(face->_Fetcher._Missing.size(), 1u);
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, CodeVersionAt(7000));
  EXPECT_TRUE(trip->Succeeded());
}

TEST(FaceRoundTripTest, WithoutEdgeParametersBelowVersion3TheFaceStillComesBack) {
  const auto face = WithoutEdgeParameters();
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, CodeVersionAt(4628));
  EXPECT_TRUE(trip->Succeeded());
}

TEST(FaceRoundTripTest, APointOutsideTheFaceBoxKeepsTheFloats) {
  auto face = MakeGridFace(GridPlan(5, 5));
  ASSERT_FALSE(face->_InnerPoints.empty());
  // This first trip shows that the unmoved face is quantised. Without it, an empty _QBytes later
  // could have a cause other than the moved point.
  const auto quantised =
      RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, MekRIXUVTessCodeVersion::L17QX4_1());
  EXPECT_FALSE(quantised->_Record._QBytes.IsEmpty());
  // One point off the face's box is enough: the whole record then holds floats and no quantised
  // bytes.
  face->_Mesh._Coords[face->_InnerPoints[0]][2] = 0.5;
  const TraceCapture trace;
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, MekRIXUVTessCodeVersion::L17QX4_1());
  ASSERT_TRUE(trip->Succeeded());
  EXPECT_TRUE(trip->_Record._QBytes.IsEmpty());
  EXPECT_FALSE(trip->_Record._Floats.IsEmpty());
  EXPECT_NE(trace.Text().find("Warning: Failed to quantize double. Value outside expected limits"), std::string::npos);
  EXPECT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face->_Mesh, trip->_Decoded->_Mesh));
}

TEST(FaceRoundTripTest, ComparisonTellsAMovedInnerPointAndABrokenAdjacency) {
  auto face = MakeGridFace(GridPlan(5, 4, {{2, 1, 3, 2}}));
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, MekRIXUVTessCodeVersion::L17QX4_1());
  ASSERT_TRUE(trip->Succeeded());
  TestFaceMesh& decoded = trip->_Decoded->_Mesh;
  ASSERT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face->_Mesh, decoded));
  const unsigned inner = face->_InnerPoints[0];
  face->_Mesh._Coords[inner][0] += 2 * kResolution;
  EXPECT_FALSE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face->_Mesh, decoded));
  face->_Mesh._Coords[inner][0] -= 2 * kResolution;
  // Confirms that the point is back, up to rounding, so the next mismatch can only come from the
  // adjacency.
  ASSERT_TRUE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face->_Mesh, decoded));
  // The points are left as they are, yet the comparison must fail: it looks at opposite links as
  // well as positions.
  decoded.SetOpposite(0, 0, 0, 0);
  EXPECT_FALSE(MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face->_Mesh, decoded));
}

struct ToleranceRow {
  const char* _Name;
  int _Factor;
  double _Moved;  // in resolutions
  bool _Same, _Warned;
};

class ComparisonToleranceTest : public testing::TestWithParam<ToleranceRow> {};

// The debug factor widens the length within which inner points correspond; a point beyond it but within ten times it
// is named in a warning.
TEST_P(ComparisonToleranceTest, MatchesInnerPointsWithinTheFactorOfTheResolution) {
  const ToleranceRow& row = GetParam();
  auto face = MakeGridFace(GridPlan(5, 4, {{2, 1, 3, 2}}));
  const auto trip = RunFaceRoundTrip(face->_Mesh, face->_Fetcher, face->_Topology, MekRIXUVTessCodeVersion::L17QX4_1());
  ASSERT_TRUE(trip->Succeeded());
  const unsigned inner = face->_InnerPoints[0];
  face->_Mesh._Coords[inner][0] += row._Moved * kResolution;
  // The factor is static and shared by the whole test program, so it is set just around the
  // comparison and put back to 0 before the expectations. The round trip above runs with the
  // factor unset.
  MekRIXUVCacheDbg::MekRIXUVCacheCheckFaceMesh3DTolFactor = row._Factor;
  const TraceCapture trace;
  const bool same = MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(face->_Mesh, trip->_Decoded->_Mesh);
  MekRIXUVCacheDbg::MekRIXUVCacheCheckFaceMesh3DTolFactor = 0;
  EXPECT_EQ(same, row._Same);
  const std::string warning = "] Distance between vertices (i:" + std::to_string(inner) + ",j:";
  EXPECT_EQ(trace.Text().find(warning) != std::string::npos, row._Warned) << trace.Text();
  if (row._Warned) {
    // A factor below 1 counts as 1, as in the row with factor 0. For factor 3 the warning must
    // state 10 times 0.003, that is 0.03.
    const double length = (row._Factor >= 1 ? row._Factor : 1) * kResolution;
    const std::string limit = " < 10*LenTol()=" + MekBuildFromNum(10 * length) + "\n";
    EXPECT_NE(trace.Text().find(limit), std::string::npos) << trace.Text();
  }
}

// A move of 2 resolutions fails at factor 0 or 1 and passes at 3. A move of 4 fails at 3 but is
// under 30, so it is named in a warning. A move of 10.5 is over ten times the length at factor 1,
// so it fails without one.
INSTANTIATE_TEST_SUITE_P(Rows, ComparisonToleranceTest,
                         testing::Values(ToleranceRow{"FactorUnsetIsOne", 0, 2, false, true},
                                         ToleranceRow{"FactorOne", 1, 2, false, true},
                                         ToleranceRow{"FactorThreeTakesTheMovedPoint", 3, 2, true, false},
                                         ToleranceRow{"FactorThreeWarnsBeyondIt", 3, 4, false, true},
                                         ToleranceRow{"TenTimesTheLengthIsSilent", 1, 10.5, false, false}),
                         [](const testing::TestParamInfo<ToleranceRow>& info) {
                           return std::string(info.param._Name);
                         });

}  // namespace

namespace {

TEST(FaceRoundTripTest, ARefusedFaceIsReportedOnlyAtADevelopmentStage) {
  const auto torus = MakeTorusWithHole();
  for (const bool development : {false, true}) {
    // SetActive returns the former state, which is restored right after the trip so that later
    // tests do not inherit it.
    const bool earlier = MekDevelopmentStage::SetActive(development);
    const TraceCapture trace;
    const auto trip = RunFaceRoundTrip(torus->_Mesh, torus->_Fetcher, torus->_Topology, CodeVersionAt(7000));
    MekDevelopmentStage::SetActive(earlier);
    EXPECT_EQ(trip->_Compressed, E_FAIL);
    const std::string tag = std::to_string(torus->_Face->GetPersistentTag());
    // The whole text is compared, so the two warnings must come in this order with nothing else
    // printed. Outside a development stage the refusal is silent, though the status is the same.
    const std::string expected = development ? "Warning: Edge breaker encoding failed for Face[" + tag + "]\n" +
                                                   "Warning: Face[" + tag + "] Mesh Compression Failed!\n"
                                             : "";
    EXPECT_EQ(trace.Text(), expected);
  }
}

}  // namespace

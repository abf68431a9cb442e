// Faces on which the triangles that the monotone sweep cuts went wrong further on, meshed as a caller does and as the
// cache's command does, and rebuilt from that command's caches: sound, and no further from their surfaces than the
// diagonals of their own grid cells.

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "examples/CacheRoad.h"
#include "platform/math/MekMathBox2D.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"
#include "tests/support/SweptFaces.h"

namespace {

using ::testing::IsEmpty;
using ::testing::Not;

struct Fixture {
  const char* name;
  SampleBody (*make)();
  MekMathBox2D plainGrid;  // Cells there lie away from the boundary: their triangles stray as the grid's diagonals do.
};

const Fixture kFixtures[] = {
    {"SlantedTorusQuarter", MakeSlantedTorusQuarter, {{8, 0}, {15, 4 * MekPI}}},
    {"PointedPatch", MakePointedPatch, {{0.25, kPointedPatchLength / 2}, {0.75, kPointedPatchLength}}},
    {"ShallowPointedPatch", MakeShallowPointedPatch, {{0.25, 0.5}, {0.75, 1}}},
};

struct Case {
  const Fixture* fixture;
  double sagFactor;
  bool alone;           // Each face meshed alone under the newest configuration, as the cache's command meshes them.
  double overGrid = 1;  // How much further than the grid's diagonals the mesh may stray.
};

const Case kCases[] = {
    {&kFixtures[0], 1, false},
    // Alone, a triangle of a corner cell beside an end curve strays 1.03 sags where the grid's diagonals stray 0.96:
    // its side along the curve is the edge's own chord, 0.92 sags from the surface, its other long side a cell's
    // diagonal. The grid's lines run at constant u, and the steep end crosses none of them there, so the corner between
    // the last line and the end holds only the vertex, the edge's next point 1.08 up and two points of the line. Of
    // the two ways to cut it the sweep's is the nearer; the other strays about 1.3 sags.
    {&kFixtures[0], 1, true, 1.1},
    {&kFixtures[0], 0.1, false},
    {&kFixtures[0], 0.1, true},
    // At a tenth of its sag the check's last flip in the fan round the point left a sliver of three points of the
    // first iso line turned against the surface.
    {&kFixtures[1], 1, false},
    {&kFixtures[1], 1, true},
    {&kFixtures[1], 0.1, false},
    {&kFixtures[1], 0.1, true},
    {&kFixtures[2], 1, false},
    {&kFixtures[2], 1, true},
    // At a tenth of its sag a sliver of the point and two points of one iso line, one of them nearer the point than
    // the resolution, stands against the surface.
    {&kFixtures[2], 0.1, false},
    {&kFixtures[2], 0.1, true},
};

void PrintTo(const Case& value, std::ostream* out) {
  *out << value.fixture->name << " at " << value.sagFactor << " sag" << (value.alone ? ", alone" : "");
}

std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.fixture->name) + (info.param.sagFactor == 1 ? "_AtItsSag" : "_AtATenth") +
         (info.param.alone ? "_Alone" : "_Direct");
}

// The farthest that the triangles with every corner in the box stray from the surface.
double GridDeviation(const FaceMesh& mesh, const MekFace& face, const MekMathBox2D& box) {
  FaceMesh inside = mesh;
  std::erase_if(inside.triangles, [&](const auto& triangle) {
    return std::ranges::any_of(triangle, [&](int corner) {
      const MekMathPoint2D& uv = mesh.points[corner].uv;
      return uv[0] < box.GetLow()[0] || uv[0] > box.GetHigh()[0] || uv[1] < box.GetLow()[1] || uv[1] > box.GetHigh()[1];
    });
  });
  return DeviationOf(inside, face);
}

class SweptFaces : public RunStateTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SweptFaces, AreSoundAndStrayNoFurtherThanTheirGrid) {
  const Case& road = GetParam();
  const SampleBody sample = road.fixture->make();
  MeshOptions options{.sagFactor = road.sagFactor};
  if (road.alone) {
    options.level = GetKvdRIXLevel();
    options.localMode = kLocalFaceByFace;
  }
  const BodyMesh mesh = MeshBody(sample, options);
  EXPECT_THAT(FindFaceFaults(sample, mesh), IsEmpty());
  const MekFace& face = *sample._Body->GetFaces()[0];
  // Cells alike but elsewhere on the surface differ in the last digits.
  const double grid = GridDeviation(mesh.faces[0], face, road.fixture->plainGrid) * (1 + 1e-9);
  EXPECT_GT(grid, 0);
  EXPECT_LE(DeviationOf(mesh.faces[0], face), road.overGrid * grid)
      << DeviationOf(mesh.faces[0], face) / mesh.sag << " sags, the grid " << grid / mesh.sag;
}

// The cache's command meshes each face alone under the newest configuration; what a rebuild from those caches gives
// is held to the same measures, against the grid of the mesh that the command made.
class SweptFacesRebuilt : public RunStateTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SweptFacesRebuilt, AreAsSoundAndAsNearTheirSurfaceRebuiltFromTheirCaches) {
  const Case& road = GetParam();
  SampleBody sample = road.fixture->make();
  const double sag = sample._Sag * road.sagFactor;
  MekTessSettings settings(sag);
  settings.SetMaxAngle(MeshOptions().angle);
  ASSERT_TRUE(cache_road::CacheBody(*sample._Body, settings));
  cache_road::Report rebuilt;
  cache_road::Rebuild(*sample._Body, cache_road::CommandParameter(settings), 1, rebuilt);
  ASSERT_EQ(rebuilt.error, "");
  ASSERT_EQ(rebuilt.meshes.size(), 1u);
  EXPECT_EQ(rebuilt.mesherRuns, 0);

  const BodyMesh alone =
      MeshBody(sample, {.sagFactor = road.sagFactor, .level = GetKvdRIXLevel(), .localMode = kLocalFaceByFace});
  BodyMesh mesh{.sag = sag,
                .diagnostic = MekTessDiagnosticDone,
                .faces = rebuilt.meshes,
                .firstReport = {},
                .brokenInvariant = {}};
  LendUVs(alone.faces[0], sag, mesh.faces[0]);
  EXPECT_THAT(FindFaceFaults(sample, mesh), IsEmpty());
  const MekFace& face = *sample._Body->GetFaces()[0];
  const double grid = GridDeviation(alone.faces[0], face, road.fixture->plainGrid) * (1 + 1e-9);
  EXPECT_LE(DeviationOf(mesh.faces[0], face), road.overGrid * grid)
      << DeviationOf(mesh.faces[0], face) / sag << " sags, the grid " << grid / sag;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SweptFaces, ::testing::ValuesIn(kCases), NameOf);

std::vector<Case> CasesMeshedAlone() {
  std::vector<Case> alone;
  std::ranges::copy_if(kCases, std::back_inserter(alone), [](const Case& road) { return road.alone; });
  return alone;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SweptFacesRebuilt, ::testing::ValuesIn(CasesMeshedAlone()), NameOf);

// Under an older configuration the triangles are grouped and checked as the meshes stored at that level have them.
TEST_F(SweptFaces, AreMeshedAsBeforeUnderAConfiguration) {
  const SampleBody torus = MakeSlantedTorusQuarter();
  const BodyMesh straying = MeshBody(torus, {.level = GetKvdRIXLevel()});
  EXPECT_GT(DeviationOf(straying.faces[0], *torus._Body->GetFaces()[0]) / straying.sag, 3);
  const SampleBody patch = MakePointedPatch();
  EXPECT_THAT(FindFaceFaults(patch, MeshBody(patch, {.level = GetKvdRIXLevel()})), Not(IsEmpty()));
}

}  // namespace

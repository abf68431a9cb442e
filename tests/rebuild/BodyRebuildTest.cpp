// Closed fixture bodies rebuilt by either builder from caches written in either layout, family, form and parameter
// kind: the faces meet, close the body and face out of its material, whatever the faces' orientations.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tests/support/CacheFixtures.h"
#include "tests/support/RebuiltFaces.h"

namespace {

struct Style {
  const char* _Name;
  CacheStyle::Layout _Layout;
  CacheStyle::Family _Family;
  CacheStyle::Form _Form;
  CacheStyle::Params _Params;
};

const Style kStyles[] = {
    {"standard", CacheStyle::Layout::kStandard, CacheStyle::Family::kClassic, CacheStyle::Form::kCombined,
     CacheStyle::Params::kNormalised},
    {"display", CacheStyle::Layout::kVisualisation, CacheStyle::Family::kClassic, CacheStyle::Form::kCombined,
     CacheStyle::Params::kNormalised},
    {"standard_curve_params", CacheStyle::Layout::kStandard, CacheStyle::Family::kClassic, CacheStyle::Form::kCombined,
     CacheStyle::Params::kCurve},
    {"standard_uv_separate", CacheStyle::Layout::kStandard, CacheStyle::Family::kUV, CacheStyle::Form::kSeparate,
     CacheStyle::Params::kNormalised},
    {"display_uv_curve_params", CacheStyle::Layout::kVisualisation, CacheStyle::Family::kUV,
     CacheStyle::Form::kCombined, CacheStyle::Params::kCurve},
    {"display_uv_separate", CacheStyle::Layout::kVisualisation, CacheStyle::Family::kUV, CacheStyle::Form::kSeparate,
     CacheStyle::Params::kNormalised},
};

// A builder, and for the UV one whether it reads the cells' decoded buffers views in place of their classic caches;
// whether it rebuilds each face into storages or into flat poly buffers.
struct Reader {
  const char* _Name;
  BuilderFamily _Family;
  bool _BuffersViews;
  bool _FlatBuffers = false;
};

const Reader kStorageReaders[] = {
    {"classic", BuilderFamily::kClassic, false},
    {"uv", BuilderFamily::kUV, false},
    {"uv_views", BuilderFamily::kUV, true},
};

const Reader kReaders[] = {
    kStorageReaders[0],
    kStorageReaders[1],
    kStorageReaders[2],
    {"classic_flat_buffers", BuilderFamily::kClassic, false, true},
    {"uv_flat_buffers", BuilderFamily::kUV, false, true},
};

// The cylinder's edges with evenly spread points: each rim's given count, the seam's two ends.
EdgePoints CylinderPoints(const SampleBody& cylinder, int rimPoints) {
  EdgePoints points;
  for (MekEdge* edge : cylinder._Body->GetEdges())
    points[edge] = EvenParams(*edge, edge->GetStartVertex() == edge->GetEndVertex() ? rimPoints : 2);
  return points;
}

class BodyRebuild : public ::testing::TestWithParam<std::tuple<Reader, Style>> {
 protected:
  Rebuilt Rebuild(const SampleBody& sample, const EdgePoints& edgeOwn,
                  const std::map<const MekFace*, EdgePoints>& facePoints, bool barTangents = false) {
    const Style& given = std::get<1>(GetParam());
    CacheStyle style;
    style._Layout = given._Layout;
    style._Family = given._Family;
    style._Form = given._Form;
    style._Params = given._Params;
    MekTessellateParamCache key;
    _Parameters.GetTessellateParamCache(key);
    CacheBody(sample, edgeOwn, facePoints, style, key);
    const Reader& reader = std::get<0>(GetParam());
    // Flat buffers keep the caches' single precision, so that a face handed out as stored meets a rebuilt one.
    Rebuilt rebuilt = RebuildBody(reader._Family, sample, _Parameters,
                                  {._BuffersViews = reader._BuffersViews,
                                   ._BarTangents = barTangents,
                                   ._FlatBuffers = reader._FlatBuffers,
                                   ._CacheFormat = reader._FlatBuffers ? 0 : 1});
    EXPECT_EQ(rebuilt._Trace, "");
    return rebuilt;
  }

  MekTessellateParam _Parameters{nullptr, 0.1};
};

// Every pair of orientations (on the surface, in the shell); the box's first edge has more points on one face than
// on the other, so that the other face receives delta vertices on a plane.
TEST_P(BodyRebuild, AClosedBoxRebuildsClosedAndOutward) {
  const SampleBody box = FixtureBox();
  MekEdge* shared = box._Body->GetEdges()[0];
  const MekFace* finer = nullptr;
  for (MekCell* cell : shared->GetCellsAround(box._Body))
    if (auto* face = MekCast<MekFace>(cell); face && !finer) finer = face;
  const Rebuilt rebuilt = Rebuild(box, {}, {{finer, {{shared, ParamsAt(*shared, {0, 0.25, 0.5, 1})}}}});
  ExpectClosedAndOutward(box, rebuilt);
  unsigned splits = 0;
  for (const auto& [face, count] : rebuilt._Splits) splits += count;
  EXPECT_EQ(splits, 2u);
}

// The cylinder's bottom lid has more points on its rim than the rim's own cache and the wall, which therefore
// receives delta vertices on a curved edge, its normals from the surface; its seam gets none.
TEST_P(BodyRebuild, ACylinderRebuildsClosedAndOutwardWithDeltasOnACurvedEdge) {
  const SampleBody cylinder = FixtureCylinder();
  const MekFace* wall = cylinder._Body->GetFaces()[0];
  const MekFace* bottom = cylinder._Body->GetFaces()[1];
  const EdgePoints own = CylinderPoints(cylinder, 17), finer = CylinderPoints(cylinder, 33);
  const MekEdge* rim = nullptr;
  for (MekEdge* edge : cylinder._Body->GetEdges())
    if (edge->GetStartVertex() == edge->GetEndVertex() && !rim) rim = edge;
  const Rebuilt rebuilt = Rebuild(cylinder, own, {{bottom, finer}});
  // Sixteen sides and more: the volume is within 3 % of the cylinder's.
  ExpectClosedAndOutward(cylinder, rebuilt, 0.03);
  unsigned splits = 0;
  for (const auto& [face, count] : rebuilt._Splits) splits += count;
  EXPECT_EQ(splits, 16u);
  EXPECT_EQ(rebuilt._Splits.at(wall), 16u);
  EXPECT_EQ(rebuilt._Splits.at(bottom), 0u);
  // The rim's merged points are the lid's, at the lid's parameters; the seam keeps its two ends.
  ASSERT_EQ(rebuilt._Merged.at(rim).size(), 33u);
  for (std::size_t k = 0; k < 33; ++k)
    EXPECT_NEAR(rebuilt._Merged.at(rim)[k], finer.at(rim)[k], 1e-9 * std::abs(finer.at(rim).back()));
  for (const auto& [edge, merged] : rebuilt._Merged) {
    if (edge->GetStartVertex() != edge->GetEndVertex()) {
      EXPECT_EQ(merged.size(), 2u);
    }
  }
}

// Faces built with the other orientations in their shells, so that every pair comes with the other layout sign.
TEST_P(BodyRebuild, TurnedFacesRebuildClosedAndOutward) {
  const SampleBody box = FixtureBox({1, 1, -1, -1, 1, -1});
  MekEdge* shared = box._Body->GetEdges()[0];
  const MekFace* finer = MekCast<MekFace>(shared->GetCellsAround(box._Body)[0]);
  ExpectClosedAndOutward(box, Rebuild(box, {}, {{finer, {{shared, ParamsAt(*shared, {0, 0.5, 0.75, 1})}}}}));
  const SampleBody cylinder = FixtureCylinder({-1, -1, 1});
  ExpectClosedAndOutward(cylinder, Rebuild(cylinder, CylinderPoints(cylinder, 17), {}), 0.03);
}

// Every face takes delta vertices on its edges, each edge's own cache having a point more than the faces' lines:
// the box's four orientation pairs, its planes' delta normals among them, and the cylinder's wall (the curved delta
// normals) with either orientation on its surface, so that both builders' buffer roads meet a face in the standard
// layout that runs against its surface.
TEST_P(BodyRebuild, FacesThatAllTakeDeltasRebuildClosedAndOutward) {
  // The closed edges (the cylinder's rims) and the open ones (the box's, the cylinder's seam, which must stay
  // without deltas) with their own counts, the faces' lines with theirs.
  const auto coarser = [](const SampleBody& sample, int closedOwn, int closedFaces, int openOwn) {
    EdgePoints own, faces;
    for (MekEdge* edge : sample._Body->GetEdges()) {
      const bool closed = edge->GetStartVertex() == edge->GetEndVertex();
      own[edge] = EvenParams(*edge, closed ? closedOwn : openOwn);
      faces[edge] = EvenParams(*edge, closed ? closedFaces : 2);
    }
    std::map<const MekFace*, EdgePoints> perFace;
    for (MekFace* face : sample._Body->GetFaces()) perFace[face] = faces;
    return std::pair(own, perFace);
  };
  const SampleBody box = FixtureBox();
  const auto [boxOwn, boxFaces] = coarser(box, 0, 0, 3);
  const Rebuilt boxRebuilt = Rebuild(box, boxOwn, boxFaces);
  ExpectClosedAndOutward(box, boxRebuilt);
  for (const auto& [face, splits] : boxRebuilt._Splits) EXPECT_EQ(splits, 4u) << face->GetPersistentTag();
  for (const std::array<short, 3>& inShell : {std::array<short, 3>{1, 1, -1}, std::array<short, 3>{-1, -1, 1}}) {
    const SampleBody cylinder = FixtureCylinder(inShell);
    const auto [own, faces] = coarser(cylinder, 33, 17, 2);
    const Rebuilt rebuilt = Rebuild(cylinder, own, faces);
    ExpectClosedAndOutward(cylinder, rebuilt, 0.03);
    // Sixteen on each of the wall's two rims.
    EXPECT_EQ(rebuilt._Splits.at(cylinder._Body->GetFaces()[0]), 32u);
  }
}

// Asked for bar tangents and not for UVs, the rebuild fetches the UVs it needs: every bar of every triangle, delta
// ones included, gets a tangent at each end pointing along the bar, and the cubic arc they make has its midpoint on
// the cylinder, as the surface's point at the middle of the bar is.
class BarTangentsRebuild : public BodyRebuild {};

TEST_P(BarTangentsRebuild, EveryBarGetsTangentsThatBendItOntoTheSurface) {
  const SampleBody cylinder = FixtureCylinder();
  const MekFace* wall = cylinder._Body->GetFaces()[0];
  const MekFace* bottom = cylinder._Body->GetFaces()[1];
  const Rebuilt rebuilt =
      Rebuild(cylinder, CylinderPoints(cylinder, 9), {{bottom, CylinderPoints(cylinder, 17)}}, true);
  const RecordingMesh& mesh = rebuilt._Meshes.at(wall);
  ASSERT_EQ(rebuilt._Splits.at(wall), 8u);
  ASSERT_FALSE(mesh._Triangles.empty());
  for (const auto& t : mesh._Triangles)
    for (int c = 0; c < 3; ++c) {
      const int a = t[static_cast<std::size_t>(c)], b = t[static_cast<std::size_t>((c + 1) % 3)];
      const auto found = mesh._BarTangents.find({a, b});
      ASSERT_NE(found, mesh._BarTangents.end()) << "bar " << a << "-" << b;
      const MekMathPoint& pa = mesh._Positions[static_cast<std::size_t>(a)];
      const MekMathPoint& pb = mesh._Positions[static_cast<std::size_t>(b)];
      const auto& [ta, tb] = found->second;
      EXPECT_GT(Dot(ta, pb - pa), 0) << "bar " << a << "-" << b;
      EXPECT_GT(Dot(tb, pa - pb), 0) << "bar " << a << "-" << b;
      const MekMathPoint middle = pa + (pb - pa) * 0.5 + (ta + tb) * 0.375;
      EXPECT_NEAR(std::hypot(middle.GetX(), middle.GetY()), 10, 1e-3) << "bar " << a << "-" << b;
    }
}

std::string NameOf(const ::testing::TestParamInfo<std::tuple<Reader, Style>>& info) {
  return std::string(std::get<0>(info.param)._Name) + "_" + std::get<1>(info.param)._Name;
}

INSTANTIATE_TEST_SUITE_P(Styles, BodyRebuild,
                         ::testing::Combine(::testing::ValuesIn(kReaders), ::testing::ValuesIn(kStyles)), NameOf);
// Flat buffers carry no bar tangents.
INSTANTIATE_TEST_SUITE_P(Styles, BarTangentsRebuild,
                         ::testing::Combine(::testing::ValuesIn(kStorageReaders), ::testing::ValuesIn(kStyles)),
                         NameOf);

}  // namespace

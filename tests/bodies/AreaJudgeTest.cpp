// The body judge's check of the area: a coarse mesh that keeps within the sag may miss more than the flat share of the
// area, and no more than what the sag allows.

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

std::vector<std::string> AreaFaults(const SampleBody& sample, const BodyMesh& mesh) {
  std::vector<std::string> found;
  for (const std::string& fault : FindBodyFaults(sample, mesh))
    if (fault.starts_with("the area is")) found.push_back(fault);
  return found;
}

std::vector<std::string> FaceAreaFaults(const SampleBody& sample, const BodyMesh& mesh) {
  std::vector<std::string> found;
  for (const std::string& fault : FindFaceFaults(sample, mesh))
    if (fault.find(" has area ") != std::string::npos) found.push_back(fault);
  return found;
}

double AreaOf(const BodyMesh& mesh) {
  double area = 0;
  for (const FaceMesh& face : mesh.faces) area += AreaOf(face);
  return area;
}

// The mesh grown or shrunk about the origin so that its area is that many times what it was.
BodyMesh Scaled(BodyMesh mesh, double areaFactor) {
  for (FaceMesh& face : mesh.faces)
    for (FaceMesh::Point& point : face.points)
      point.position = MekMathO + (point.position - MekMathO) * std::sqrt(areaFactor);
  return mesh;
}

class AreaJudge : public RunStateTest {
 protected:
  // The torus at five times its sag, with no turn of the normals too large: its triangles are so wide that they cut
  // 4% off its area, though they keep within twice the sag of it.
  const SampleBody _Torus = LoadNamedBody("torus");
  const BodyMesh _Coarse = MeshBody(_Torus, {.sagFactor = 5, .angle = MekPI / 2});
  const double _Area = *_Torus._Area;
  const double _MeshArea = AreaOf(_Coarse);
  const AreaAllowance _Allowance = AreaAllowanceOf(_Torus, _Coarse);
};

TEST_F(AreaJudge, ACoarseMeshWithinTheSagMayLoseMoreThanTheFlatShare) {
  for (int number = 0; const MekFace* face : _Torus._Body->GetFaces())
    ASSERT_LE(DeviationOf(_Coarse.faces[number++], *face), 2 * _Coarse.sag);
  ASSERT_GT(_Area - _MeshArea, 0.03 * _Area);
  EXPECT_THAT(FindBodyFaults(_Torus, _Coarse), IsEmpty());
}

// The bent parts of the allowance grow with the triangles' area, the rims' part stays: the shrink or growth that puts
// the mesh's area on the bound solves a linear equation in the factor of the area.
TEST_F(AreaJudge, AMeshMayLoseTheRimsAndTheBendsShareButNoMore) {
  const double onTheBound = (_Area - _Allowance.rims) / (_MeshArea + _Allowance.bends);
  ASSERT_LT(onTheBound, 1);
  EXPECT_THAT(AreaFaults(_Torus, Scaled(_Coarse, onTheBound * 1.001)), IsEmpty());
  EXPECT_THAT(AreaFaults(_Torus, Scaled(_Coarse, onTheBound * 0.999)), ElementsAre(StartsWith("the area is")));
}

// Triangles with their corners on the surface never span more than the surface does, so a gain has only the rims.
TEST_F(AreaJudge, AMeshMayGainTheRimsShareButNotTheBendsShare) {
  ASSERT_GT(_Allowance.rims, 0.03 * _Area);
  const double onTheBound = (_Area + _Allowance.rims) / _MeshArea;
  EXPECT_THAT(AreaFaults(_Torus, Scaled(_Coarse, onTheBound * 0.999)), IsEmpty());
  EXPECT_THAT(AreaFaults(_Torus, Scaled(_Coarse, onTheBound * 1.001)), Not(IsEmpty()));
}

// Where the sag allows less than the flat share, the flat share holds, as it always did.
TEST_F(AreaJudge, AFineMeshIsHeldToTheFlatShare) {
  const BodyMesh fine = MeshBody(_Torus, {.sagFactor = 0.1});
  const AreaAllowance allowance = AreaAllowanceOf(_Torus, fine);
  ASSERT_LT(allowance.rims + allowance.bends, 0.03 * _Area);
  const double meshArea = AreaOf(fine);
  EXPECT_THAT(AreaFaults(_Torus, Scaled(fine, 0.971 * _Area / meshArea)), IsEmpty());
  EXPECT_THAT(AreaFaults(_Torus, Scaled(fine, 0.969 * _Area / meshArea)), Not(IsEmpty()));
  EXPECT_THAT(AreaFaults(_Torus, Scaled(fine, 1.029 * _Area / meshArea)), IsEmpty());
  EXPECT_THAT(AreaFaults(_Torus, Scaled(fine, 1.031 * _Area / meshArea)), Not(IsEmpty()));
}

// Judged alone, the torus's one face has no open side, so its bends alone admit what its chords cut off: meshed alone
// at ten times its sag, it keeps within the sag and loses 3.9% of its area. The bound solves the same linear equation
// as for the whole body, with the flat share added rather than weighed against it.
TEST_F(AreaJudge, AFaceMeshedAloneMayLoseTheBendsShareButNoMore) {
  const BodyMesh alone = MeshBody(_Torus, {.sagFactor = 10, .angle = MekPI / 2, .localMode = kLocalFaceByFace});
  ASSERT_EQ(alone.faces.size(), 1u);
  ASSERT_LE(DeviationOf(alone.faces[0], *_Torus._Body->GetFaces()[0]), alone.sag);
  const double meshArea = AreaOf(alone);
  const AreaAllowance allowance = FaceAreaAllowanceOf(_Torus, alone, 0);
  ASSERT_EQ(allowance.rims, 0);
  ASSERT_GT(_Area - meshArea, 0.03 * _Area);
  EXPECT_THAT(FindFaceFaults(_Torus, alone), IsEmpty());

  const double onTheBound = 0.97 * _Area / (meshArea + allowance.bends);
  EXPECT_THAT(FaceAreaFaults(_Torus, Scaled(alone, onTheBound * 1.001)), IsEmpty());
  EXPECT_THAT(FaceAreaFaults(_Torus, Scaled(alone, onTheBound * 0.999)), ElementsAre(StartsWith("face 0 has area")));
  // A gain has the flat share and the rims' alone.
  EXPECT_THAT(FaceAreaFaults(_Torus, Scaled(alone, 1.029 * _Area / meshArea)), IsEmpty());
  EXPECT_THAT(FaceAreaFaults(_Torus, Scaled(alone, 1.031 * _Area / meshArea)), ElementsAre(StartsWith("face 0")));
}

// The cylinder of radius 10: its two rims count once on the lids and once on the wall, its straight seam not at all,
// and its wall bends by a tenth everywhere.
TEST_F(AreaJudge, TheAllowanceComesFromTheBentEdgesAndTheCurvedFaces) {
  const SampleBody box = LoadNamedBody("box"), cylinder = LoadNamedBody("cylinder");
  const BodyMesh ofBox = MeshBody(box), ofCylinder = MeshBody(cylinder);
  EXPECT_EQ(AreaAllowanceOf(box, ofBox).rims, 0);
  EXPECT_EQ(AreaAllowanceOf(box, ofBox).bends, 0);
  const AreaAllowance allowance = AreaAllowanceOf(cylinder, ofCylinder);
  EXPECT_NEAR(allowance.rims, ofCylinder.sag * 4 * Mek2PI * 10, 1e-3 * allowance.rims);
  EXPECT_NEAR(allowance.bends, 2 * ofCylinder.sag * AreaOf(ofCylinder.faces[0]) / 10, 1e-9 * allowance.bends);
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <utility>

#include "samples/BuiltInBodies.h"
#include "tessellation/frontend/MekTessToolQd4.h"
#include "tests/support/RunState.h"

namespace {

struct Arrays {
  explicit Arrays(const MekTessTool& tool) {
    tool.GetTessellation(faceCount, coordinates, normals, triangles, stripNumbers, stripLengths, fanNumbers, fanLengths,
                         pointCounts, triangleCounts, stripCounts, fanCounts);
  }

  // Checks each triangle's winding against its normals, and answers the signed volume under the face.
  double VolumeUnder(int face) const {
    double volume = 0;
    const auto row = [](const float(*rows)[3], int offset) {
      EXPECT_EQ(offset % 3, 0);
      return MekMathVector(rows[offset / 3][0], rows[offset / 3][1], rows[offset / 3][2]);
    };
    const auto add = [&](int a, int b, int c) {
      const MekMathVector origin = row(coordinates[face], a);
      const MekMathVector area = Cross(row(coordinates[face], b) - origin, row(coordinates[face], c) - origin);
      EXPECT_GT(Dot(area, row(normals[face], a)), 0);
      volume += Dot(origin, area) / 6;
    };
    for (const auto& [a, b, c] : std::span(triangles[face], triangleCounts[face])) add(a, b, c);
    for (const int* strip = stripNumbers[face]; const int length : std::span(stripLengths[face], stripCounts[face])) {
      for (int rank = 0; rank + 2 < length; ++rank)
        add(strip[rank + rank % 2], strip[rank + 1 - rank % 2], strip[rank + 2]);
      strip += length;
    }
    for (const int* fan = fanNumbers[face]; const int length : std::span(fanLengths[face], fanCounts[face])) {
      for (int rank = 1; rank + 1 < length; ++rank) add(fan[0], fan[rank], fan[rank + 1]);
      fan += length;
    }
    return volume;
  }

  int faceCount;
  float (**coordinates)[3], (**normals)[3];
  int (**triangles)[3];
  int **stripNumbers, **stripLengths, **fanNumbers, **fanLengths;
  int *pointCounts, *triangleCounts, *stripCounts, *fanCounts;
};

class ArrayTool : public RunStateTest {
 protected:
  ArrayTool() {
    for (MekFace* face : _Sample._Body->GetFaces()) _Faces.Append(face);
  }

  int Compute(double sag) { return _Tool->ComputeTessellation(_Sample._Body, &_Faces, MekMathInfinite, sag); }

  SampleBody _Sample = MakeBuiltInBody("plate_with_holes");
  MekListPtrMekCell _Faces;
  std::unique_ptr<MekTessTool> _Tool{MekCreateTessTool()};
};

TEST_F(ArrayTool, WindsEveryFormOutward) {
  ASSERT_EQ(Compute(0.01), MekTessTool::kDone);
  const Arrays arrays(*_Tool);
  double volume = 0;
  for (int face = 0; face < arrays.faceCount; ++face) volume += arrays.VolumeUnder(face);
  EXPECT_NEAR(volume, *_Sample._Volume, 0.002 * *_Sample._Volume);
}

TEST_F(ArrayTool, RefreshesInPlacePastAFaceWithoutMesh) {
  const SampleBody other = MakeBuiltInBody("box");
  _Faces.InsertAt(1, other._Body->GetFaces()[0]);
  ASSERT_EQ(Compute(0.1), MekTessTool::kDone);
  const Arrays before(*_Tool);
  EXPECT_EQ(before.coordinates[0], nullptr);
  const float x = std::exchange(before.coordinates[1][0][0], 1e9f);
  const int index = ++before.triangleCounts[0];

  ASSERT_EQ(Compute(0.1), MekTessTool::kDone);
  EXPECT_EQ(before.coordinates[1][0][0], x);
  EXPECT_EQ(Arrays(*_Tool).triangleCounts[0], index);
  ASSERT_EQ(Compute(0.11), MekTessTool::kDone);
  EXPECT_EQ(Arrays(*_Tool).triangleCounts[0], 0);
}

TEST_F(ArrayTool, ComputesAfreshAfterAFailure) {
  constexpr long kNever = 1'000'000'000;
  MekFailAllocation(kNever);
  ASSERT_EQ(Compute(0.1), MekTessTool::kDone);
  const long requests = kNever - MekFailAllocation(0);
  const double lastVolume = Arrays(*_Tool).VolumeUnder(_Faces.Size() - 1);

  _Tool.reset(MekCreateTessTool());
  MekFailAllocation(requests);
  EXPECT_EQ(Compute(0.1), MekTessTool::kNoMemoryForFace);
  EXPECT_EQ(Compute(0.1), MekTessTool::kDone);
  EXPECT_EQ(Arrays(*_Tool).VolumeUnder(_Faces.Size() - 1), lastVolume);
}

}  // namespace

/*
 * Decodes the polygon buffer that MekTessNuxPOL writes for a body and checks the face and edge
 * records in it. Buffer asks for the size, fetches the data as doubles, views them as twice as
 * many ints and cuts these into records by the counts and lengths stored among them. Each test
 * builds a small body and looks at its records. A wrong count or length also shows in Buffer
 * itself, which checks where the sections end.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "platform/geometry/surfaces/MekPlane.h"
#include "samples/BodyBuilder.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/frontend/MekTessNuxPOL.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/results/RecordWords.h"
#include "tests/support/RunState.h"

namespace {

using namespace RecordWords;

// The polygon buffer of a body, cut into its records.
struct Buffer {
  explicit Buffer(const SampleBody& sample, MekTessOutputMode mode = MekTessOutputAll, double step = MekMathInfinite) {
    MekTessSettings settings(sample._Sag, step, MekPI / 6);
    settings.SetOutputMode(mode);
    MekTessNuxPOL writer(sample._Body, settings, true);
    int size = 0;
    writer.GetNbData(size);
    std::vector<double> data(size);
    // GetData has to return 1 for a size one double too small and 0 for the exact size.
    EXPECT_EQ(writer.GetData(size - 1, data.data()), 1);
    EXPECT_EQ(writer.GetData(size, data.data()), 0);

    std::vector<int> words(2 * data.size());
    std::memcpy(words.data(), data.data(), data.size() * sizeof(double));
    std::size_t next = 0;
    for (std::vector<MekRawCollint>* records : {&faces, &edges}) {
      records->resize(words.at(next));
      next += 2;
      // Word 1 of a record gives its length in doubles less three: the triangle's record below has
      // 54 words, so its word 1 is 24, as 2 * (24 + 3) = 54.
      for (MekRawCollint& record : *records)
        for (const int length = 2 * (words.at(next + 1) + 3); record.Size() < length;) record.Append(words.at(next++));
      // Word 1 of the buffer is the one-based double at which the edges start: 30 would mean int
      // 58. Zero means that there are no edges.
      if (records == &faces && words[1] == 0) return;
      EXPECT_EQ(records == &faces ? 2 * (words[1] - 1) : std::ssize(words), next);
    }
  }

  std::vector<MekRawCollint> faces, edges;
};

using Records = RunStateTest;

TEST_F(Records, OfOneTriangleHaveTheirKnownSizeAndAnInwardNormal) {
  BodyBuilder builder("triangle", 0.1);
  MekVertex &a = builder.AddVertex({0, 0, 0}), &b = builder.AddVertex({4, 0, 0}), &c = builder.AddVertex({0, 3, 0});
  builder.AddFace(builder.Make<MekPlane>(MekMathAxis()),
                  {{{{builder.AddSegment(a, b), 1}, {builder.AddSegment(b, c), 1}, {builder.AddSegment(c, a), 1}}}});
  const MekRawCollint face = Buffer(builder.FinishSheet()).faces.at(0);

  ASSERT_EQ(face.Size(), 54);
  EXPECT_THAT((std::vector{face[2], face[7], face[8], face[9], face[10]}),
              ::testing::ElementsAre(24, Halves(3, 1), Halves(3, 0), 22, 0x2000000));
  double normal[3];
  // Three doubles fill words 41 to 46; memcpy reads them whatever the alignment of the ints.
  std::memcpy(normal, &face[41], sizeof normal);
  EXPECT_EQ(MekMathVector(normal), -MekMathK);
  EXPECT_EQ(HalfAt(face, 49, 2), kOnEdgeOfBody);
}

TEST_F(Records, OfEdgesNameAFacetOnBothSides) {
  for (const char* name : {"box", "cylinder"}) {
    const SampleBody sample = MakeBuiltInBody(name);
    const Buffer buffer(sample);
    EXPECT_EQ(buffer.faces.size(), sample._Body->GetFaces().size());
    EXPECT_EQ(buffer.edges.size(), sample._Body->GetEdges().size());
    for (const MekRawCollint& edge : buffer.edges) {
      const int firstSegment = kHeaderSize + kWordsPerPoint * LowHalf(edge[kPointCount]) + 5;
      EXPECT_EQ(buffer.faces.at(edge[firstSegment + 2] - 1)[1], edge[5]);
      EXPECT_EQ(buffer.faces.at(edge[firstSegment + 3] - 1)[1], edge[6]);
      for (int word = 4; word < 8; ++word) EXPECT_GT(edge[firstSegment + word], 0);
    }
  }
}

// A disc of mesh with n points and f facets has n + f - 1 edges, so a facet that is missing shows.
TEST_F(Records, HoldEveryFacetInEveryOutputMode) {
  for (const MekTessOutputMode mode : {MekTessOutputAll, MekTessOutputTriangles, MekTessOutputStripes})
    for (const MekRawCollint& face : Buffer(MakeBuiltInBody("cylinder"), mode).faces) {
      const int points = LowHalf(face[kPointCount]);
      const int facets = HighHalf(face[kHeaderSize + kWordsPerPoint * points + 1]);
      EXPECT_EQ(LowHalf(face[kEdgeCount]), points + facets - 1) << "mode " << mode;
    }
}

TEST_F(Records, LeaveOutWhatSixteenBitsCannotCount) {
  BodyBuilder disc("disc", 0.1);
  disc.AddFace(disc.Make<MekPlane>(MekMathAxis()), {{{{disc.AddCircle(MekMathAxis(), 50), 1}}}});
  // If no side is longer than the step of 0.6, a triangle covers at most 0.156, so the disc's area
  // of 7854 takes about 50000 facets and 75000 edges, more than the 65535 that sixteen bits hold.
  EXPECT_THAT(Buffer(disc.FinishSheet(), MekTessOutputAll, /*step=*/0.6).faces, ::testing::IsEmpty());

  BodyBuilder wires("wires", 0.001);
  for (const double radius : {1.0, 40000.0}) wires.AddWire({{wires.AddCircle(MekMathAxis(), radius), 1}});
  // The count at the head of the section has to leave the dropped wire out too, since Buffer reads
  // that many records.
  EXPECT_EQ(Buffer(wires.FinishSheet()).edges.size(), 1u);
}

TEST_F(Records, OfAWireHaveNoFaces) {
  const SampleBody sample = MakeBuiltInBody("wire");
  const Buffer buffer(sample);
  EXPECT_TRUE(buffer.faces.empty());
  ASSERT_EQ(buffer.edges.size(), sample._Body->GetEdges().size());
  for (const MekRawCollint& edge : buffer.edges) EXPECT_EQ(LowHalf(edge[kPointCount]), LowHalf(edge[kEdgeCount]) + 1);
}

}  // namespace

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/math/MekTolerance.h"
#include "tessellation/rebuild/MekTessDeltaInsertion.h"
#include "tessellation/rebuild/MekTessParamMerge.h"
#include "tests/support/TraceCapture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr MekTessMergeMessages kMessages{"beyond the list", "not found"};

// The little the merge asks of a family: a face record with a split count, and an edge that keeps delta cells.
struct FaceRecord {
  MekCell* GetFace() const { return _Cell; }
  unsigned GetNbSplits() const { return _Splits; }
  void SetNbSplits(unsigned splits) { _Splits = splits; }
  MekCell* _Cell = nullptr;
  unsigned _Splits = 0;
};

struct EdgeRecord {
  void AddDeltaCell(MekCell* cell) {
    std::erase(_DeltaCells, cell);
    _DeltaCells.push_back(cell);
  }
  std::vector<MekCell*> _DeltaCells;
};

MekCell* CellNumber(std::uintptr_t n) { return reinterpret_cast<MekCell*>(n * 16); }

// An edge with its own parameters, and uses whose every parameter is a face-mesh vertex.
class Merge : public ::testing::Test {
 protected:
  void AddUse(std::vector<double> params) {
    _Params.push_back(std::move(params));
    _Faces.push_back({CellNumber(_Faces.size() + 1), 0});
  }
  // Walks every use, and answers the status of the split counts.
  MekStatus Run(const std::vector<double>& own, int sense = 1) {
    std::vector<std::pair<MekTessMergeUse, FaceRecord*>> uses;
    for (std::size_t i = 0; i < _Params.size(); ++i) {
      auto& params = _Params[i];
      uses.push_back(
          {{params.data(), static_cast<unsigned>(params.size()), static_cast<unsigned>(params.size())}, &_Faces[i]});
    }
    double relative = 0, allowance = 0;
    MekTessParamMerge::Tolerances(nullptr, relative, allowance);
    _Merge.emplace(own, relative, allowance, kMessages, _Values, _Order);
    _Merge->WalkUses<EdgeRecord, FaceRecord>(_Edge, uses);
    _Merged = _Merge->GetMerged();
    return MekTessParamMerge::AddSplits<FaceRecord>(_Merged, sense, uses);
  }

  std::vector<std::vector<double>> _Params;
  std::vector<FaceRecord> _Faces;
  EdgeRecord _Edge;
  MekRawColldouble _Values;
  MekPolyIntDoublyLinkedList _Order;
  std::optional<MekTessParamMerge> _Merge;
  std::vector<double> _Merged;
};

TEST_F(Merge, InsertsWhatAUseHasAndTheEdgeLacksAndCountsEachFacesSplits) {
  AddUse({0, 0.25, 0.5, 1});
  AddUse({0, 0.5, 1});
  EXPECT_EQ(Run({0, 0.5, 1}), S_OK);
  EXPECT_EQ(_Merge->GetInserted(), 1);
  EXPECT_THAT(_Merged, ElementsAre(0, 0.25, 0.5, 1));
  // The workspace: own values first, then the inserted one, linked in order.
  EXPECT_THAT(_Values, ElementsAre(0, 0.5, 1, 0.25));
  EXPECT_EQ(_Faces[0]._Splits, 0u);
  EXPECT_EQ(_Faces[1]._Splits, 1u);
  EXPECT_THAT(_Edge._DeltaCells, ElementsAre(CellNumber(1)));
}

TEST_F(Merge, InsertsSeveralValuesBeforeOneEntryInOrder) {
  AddUse({0, 0.3, 0.6, 1});
  EXPECT_EQ(Run({0, 1}), S_OK);
  EXPECT_EQ(_Merge->GetInserted(), 2);
  EXPECT_THAT(_Merged, ElementsAre(0, 0.3, 0.6, 1));
}

// A value within the threshold becomes the merged value exactly; a value next to two close own points matches its own.
TEST_F(Merge, SnapsCloseValuesOntoTheirEntry) {
  AddUse({1e-12, 0.5 - 1e-12, 1});
  AddUse({0, 0.5004, 1});
  EXPECT_EQ(Run({0, 0.5, 0.5004, 1}), S_OK);
  EXPECT_EQ(_Merge->GetInserted(), 0);
  EXPECT_THAT(_Params[0], ElementsAre(0, 0.5, 1));
  EXPECT_THAT(_Params[1], ElementsAre(0, 0.5004, 1));
  EXPECT_EQ(_Faces[0]._Splits, 1u);
  EXPECT_EQ(_Faces[1]._Splits, 1u);
  EXPECT_THAT(_Edge._DeltaCells, IsEmpty());
}

// The threshold grows with the larger size of the two values compared, whichever of them is the larger: with a
// relative factor of a tenth and no allowance, 1 and 1.105 lie within it (0.1105) but not within one taken from the
// smaller (0.1). A distance equal to the threshold still snaps, on either side of the entry.
TEST(MergeThreshold, IsTakenFromTheLargerOfTheTwoValues) {
  struct Case {
    const char* name;
    double relative;
    std::vector<double> own, use;
  };
  const Case cases[] = {
      {"the use's value is the larger", 0.1, {0, 1, 2}, {0, 1.105, 2}},
      {"the entry is the larger", 0.1, {0, 1.105, 2}, {0, 1, 2}},
      {"exactly the threshold below the entry", 0.5, {0, 2, 4}, {0, 1, 4}},
      {"exactly the threshold above the entry", 0.5, {0, 1, 4}, {0, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MekRawColldouble values;
    MekPolyIntDoublyLinkedList order;
    MekTessParamMerge merge(c.own, c.relative, 0, kMessages, values, order);
    std::vector<double> use = c.use;
    EXPECT_FALSE(merge.Walk(use.data(), static_cast<unsigned>(use.size())));
    EXPECT_EQ(merge.GetInserted(), 0);
    EXPECT_EQ(use, c.own);
  }
}

// Parameters left after a snap onto the last entry print the family's text; the use then has more points than the
// list, which fails its face's count and adds nothing to it.
TEST_F(Merge, AUseRunningBeyondThePlainListWarnsAndFails) {
  AddUse({0, 0.5, 1, 1.2});
  const TraceCapture trace;
  EXPECT_EQ(Run({0, 0.5, 1}), E_FAIL);
  EXPECT_EQ(trace.Text(), "beyond the list\n");
  EXPECT_THAT(_Params[0], ElementsAre(0, 0.5, 1, 1.2));
  EXPECT_EQ(_Faces[0]._Splits, 0u);
}

// Looking beyond the last entry for a parameter warns while the list is plain, and ends the use silently once it is
// linked.
TEST_F(Merge, AParameterBeyondTheListIsNotFound) {
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked);
    _Params.clear();
    _Faces.clear();
    AddUse(linked ? std::vector<double>{0, 0.25, 0.9, 1} : std::vector<double>{0, 0.9, 1});
    const TraceCapture trace;
    Run({0, 0.5, 0.8});
    EXPECT_EQ(trace.Text(), linked ? "" : "not found\n");
  }
}

// A face that inserts on the edge twice is listed once, at the end.
TEST_F(Merge, ListsEachDeltaCellOnceMovedToTheEnd) {
  AddUse({0, 0.2, 1});
  AddUse({0, 0.4, 1});
  AddUse({0, 0.6, 1});
  _Faces[2]._Cell = _Faces[0]._Cell;
  Run({0, 1});
  EXPECT_THAT(_Edge._DeltaCells, ElementsAre(CellNumber(2), CellNumber(1)));
  EXPECT_THAT(_Merged, ElementsAre(0, 0.2, 0.4, 0.6, 1));
}

// The walk along a use: points of the use and deltas, in the edge's storage order.
std::vector<std::pair<bool, unsigned>> Walk(const std::vector<double>& merged, int sense, const MekTessMergeUse& use) {
  std::vector<std::pair<bool, unsigned>> steps;
  MekTessUseWalk walk(merged, sense, use);
  while (walk.Next()) steps.push_back({walk.IsDelta(), walk.IsDelta() ? 0 : walk.GetPoint()});
  return steps;
}

TEST(UseWalk, FindsTheUsesPointsInEitherSense) {
  std::vector<double> params{0, 0.5, 1};
  const MekTessMergeUse use{params.data(), 3, 3};
  const std::vector<double> merged{0, 0.25, 0.5, 1};
  using Step = std::pair<bool, unsigned>;
  EXPECT_THAT(Walk(merged, 1, use), ElementsAre(Step{false, 0}, Step{true, 0}, Step{false, 1}, Step{false, 2}));
  EXPECT_THAT(Walk(merged, -1, use), ElementsAre(Step{false, 0}, Step{false, 1}, Step{true, 0}, Step{false, 2}));
}

// The split count of a use is what its walk inserts, on an edge of four merged points.
TEST(UseWalk, CountsTheDeltasTheWalkInserts) {
  const std::vector<double> merged{0, 0.25, 0.5, 1};
  std::vector<double> ends{0, 1};
  std::vector<double> every{0, 0.25, 0.5, 1};
  std::vector<double> beyond{0, 0.25, 0.5, 1, 1.5};
  struct Case {
    const char* name;
    MekTessMergeUse use;
    MekStatus status;
    unsigned splits;
  };
  const Case cases[] = {
      {"params (0, 1)", {ends.data(), 2, 2}, S_OK, 2},
      {"no params, two vertices", {nullptr, 0, 2}, S_OK, 2},
      {"no line", {nullptr, 0, 0}, S_OK, 0},
      {"every point", {every.data(), 4, 4}, S_OK, 0},
      {"every vertex, no params", {nullptr, 0, 4}, S_OK, 0},
      {"one vertex, no params", {nullptr, 0, 1}, S_OK, 0},
      {"more params than points", {beyond.data(), 5, 5}, E_FAIL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int sense : {1, -1}) {
      unsigned splits = 99;
      EXPECT_EQ(MekTessParamMerge::CountSplits(merged, sense, c.use, splits), c.status);
      EXPECT_EQ(splits, c.splits);
    }
  }
}

// A use whose vertices run out before its parameters ends there instead of reading past its list.
TEST(UseWalk, EndsWhenTheUsesPointsRunOut) {
  std::vector<double> params{0, 0.25, 0.5, 1};
  const MekTessMergeUse use{params.data(), 4, 2};
  EXPECT_EQ(Walk({0, 0.25, 0.5, 1}, 1, use).size(), 2u);
}

// Triangles and the triangle lists of their vertices, with room for more.
struct Mesh {
  Mesh(std::vector<unsigned> corners, unsigned vertices, unsigned room)
      : _Triangles(std::move(corners)), _Lists(vertices) {
    _Last = static_cast<int>(_Triangles.size() / 3) - 1;
    for (std::size_t t = 0; t < _Triangles.size(); ++t) _Lists[_Triangles[t]].Append(static_cast<int>(t / 3));
    _Triangles.resize(_Triangles.size() + 3 * room);
  }
  MekStatus Split(int vertex, int a, int b) {
    return MekTessDeltaInsertion::AddDelta(_Triangles.data(), static_cast<unsigned>(_Triangles.size() / 3), vertex,
                                           _Last, a, b, _Lists.data(), static_cast<unsigned>(_Lists.size()),
                                           {"not valid size", "non manifold"});
  }
  std::vector<unsigned> _Triangles;
  std::vector<MekRawCollint> _Lists;
  int _Last;
};

TEST(AddDelta, SplitsTheBarKeepingTheWinding) {
  Mesh forward({0, 1, 2}, 4, 1);
  EXPECT_EQ(forward.Split(3, 1, 2), S_OK);
  EXPECT_THAT(forward._Triangles, ElementsAre(0, 1, 3, 0, 3, 2));
  EXPECT_EQ(forward._Last, 1);
  EXPECT_THAT(forward._Lists[2], ElementsAre(1));
  EXPECT_THAT(forward._Lists[3], ElementsAre(0, 1));
  EXPECT_THAT(forward._Lists[0], ElementsAre(0, 1));

  Mesh backward({0, 2, 1}, 4, 1);
  EXPECT_EQ(backward.Split(3, 1, 2), S_OK);
  EXPECT_THAT(backward._Triangles, ElementsAre(0, 3, 1, 0, 2, 3));
}

// The second delta splits the half next to b, so the bar becomes a, p1, p2, b with three triangles.
TEST(AddDelta, ConsecutiveDeltasOnOneBarFollowEachOther) {
  Mesh mesh({0, 1, 2}, 5, 2);
  EXPECT_EQ(mesh.Split(3, 1, 2), S_OK);
  EXPECT_EQ(mesh.Split(4, 3, 2), S_OK);
  EXPECT_THAT(mesh._Triangles, ElementsAre(0, 1, 3, 0, 3, 4, 0, 4, 2));
}

TEST(AddDelta, LeavesTheMeshAsItIsWhenTheBarCannotBeSplit) {
  struct Case {
    const char* name;
    int vertex, a, b;
    MekStatus status;
    const char* text;
  };
  const Case cases[] = {
      {"one vertex twice", 4, 1, 1, S_OK, "non manifold\n"},
      {"no common triangle", 4, 1, 3, S_OK, "non manifold\n"},
      {"a vertex without triangles", 4, 5, 1, S_OK, "non manifold\n"},
      {"vertex out of range", 6, 1, 2, E_FAIL, "not valid size\n"},
      {"negative vertex", 4, -1, 2, E_FAIL, "not valid size\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh mesh({0, 1, 2, 2, 3, 0}, 6, 1);
    const std::vector<unsigned> before = mesh._Triangles;
    const TraceCapture trace;
    EXPECT_EQ(mesh.Split(c.vertex, c.a, c.b), c.status);
    EXPECT_EQ(trace.Text(), c.text);
    EXPECT_EQ(mesh._Triangles, before);
    EXPECT_EQ(mesh._Last, 1);
  }
  // No room left for the new half.
  Mesh full({0, 1, 2}, 4, 0);
  const TraceCapture trace;
  EXPECT_EQ(full.Split(3, 1, 2), E_FAIL);
  EXPECT_THAT(full._Triangles, ElementsAre(0, 1, 2));
}

}  // namespace

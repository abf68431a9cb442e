// The cache road's numbering of a rebuilt surface's vertices: from 0 in the order the iterator gives them, whether the
// surface's indexes follow each other or not, and -1 for an index it did not list.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "examples/CacheRoad.h"

namespace {

struct NumbersCase {
  const char* name;
  std::vector<int> indexes;
};

class CacheRoadNumbers : public testing::TestWithParam<NumbersCase> {};

TEST_P(CacheRoadNumbers, NumberEveryListedIndexInItsOrderAndNoOther) {
  const std::vector<int>& indexes = GetParam().indexes;
  cache_road::VertexNumbers numbers;
  numbers.Clear(indexes.size());
  for (const int index : indexes) numbers.Add(index);
  numbers.Finish();

  for (int k = 0; k < static_cast<int>(indexes.size()); ++k) EXPECT_EQ(numbers.Of(indexes[k]), k) << indexes[k];
  for (const int absent : {-7, 0, 2, 4, 6, 9, 12, 1000})
    if (std::find(indexes.begin(), indexes.end(), absent) == indexes.end()) {
      EXPECT_EQ(numbers.Of(absent), -1) << absent;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Indexes, CacheRoadNumbers,
    testing::Values(NumbersCase{"following_from_1", {1, 2, 3, 4, 5}}, NumbersCase{"following_from_7", {7, 8, 9, 10}},
                    NumbersCase{"with_a_gap", {1, 2, 3, 5, 6}}, NumbersCase{"falling", {5, 4, 3, 1}},
                    NumbersCase{"scattered", {40, 3, 1000, 11}}, NumbersCase{"one", {3}}, NumbersCase{"none", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A table made for one surface is gone when the numbers are cleared for the next one.
TEST(CacheRoadNumbers, ForgetTheLastSurfaceWhenCleared) {
  cache_road::VertexNumbers numbers;
  numbers.Clear(3);
  for (const int index : {10, 30, 20}) numbers.Add(index);
  numbers.Finish();
  numbers.Clear(2);
  for (const int index : {1, 2}) numbers.Add(index);
  numbers.Finish();
  EXPECT_EQ(numbers.Of(30), -1);
  EXPECT_EQ(numbers.Of(2), 1);
}

}  // namespace

/*
 * Checks that a reference count belongs to the object and not to its value: a copy starts at one,
 * and assignment leaves the target's count alone.
 */
#include <gtest/gtest.h>

#include "platform/math/MekMathRefCounted.h"

namespace {

struct Counted : MekMathRefCounted {
  explicit Counted(int value, int* deletions) : _Value(value), _Deletions(deletions) {}
  Counted(const Counted&) = default;
  Counted& operator=(const Counted&) = default;
  ~Counted() override { ++*_Deletions; }
  int _Value;
  int* _Deletions;
};

TEST(MathRefCounted, CopiesAreNewObjectsWithACountOfTheirOwn) {
  int deletions = 0;
  auto* original = new Counted(1, &deletions);
  EXPECT_EQ(original->AddRef(), 2);
  auto* copy = new Counted(*original);
  EXPECT_EQ(copy->GetReferenceCount(), 1);
  // It lives on the stack and is never released, so its destructor counts only after the last
  // check.
  Counted assigned(3, &deletions);
  assigned = *original;
  EXPECT_EQ(assigned._Value, 1);
  EXPECT_EQ(assigned.GetReferenceCount(), 1);
  EXPECT_EQ(original->Release(), 1);
  EXPECT_EQ(deletions, 0);
  EXPECT_EQ(original->Release(), 0);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(copy->Release(), 0);
  EXPECT_EQ(deletions, 2);
}

}  // namespace

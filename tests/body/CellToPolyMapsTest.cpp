/*
 * Checks who owns what in the maps from body cells to polyhedral objects. The object maps hold a
 * counted reference for each stored value and hand out a further one on each lookup, which the
 * caller releases; the cell map stores bare pointers and counts nothing. The tests follow the
 * counts of two objects through insertion, lookup, iteration, copy, assignment and removal.
 */
#include <gtest/gtest.h>

#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekMapOfCellToPolyCell.h"
#include "tessellation/body/MekMapOfCellToPolyObject.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"

namespace {

class Counted final : public MekPolyRefCounted {
 public:
  // The references held besides the test's own.
  int Others() const {
    // AddRef returns the new count, so 2 is taken off, for the test's reference and for this one.
    // An object stored once gives 3 - 2 = 1.
    const int count = AddRef();
    Release();
    return count - 2;
  }
};

class CellToPolyMaps : public ::testing::Test {
 protected:
  SampleBody _Box = MakeBuiltInBody("box");
  MekEdge* _First = _Box._Body->GetEdges()[0];
  MekEdge* _Second = _Box._Body->GetEdges()[1];
  Counted& _A = *new Counted;
  Counted& _B = *new Counted;

  ~CellToPolyMaps() override {
    _A.Release();
    _B.Release();
  }
};

TEST_F(CellToPolyMaps, AnObjectMapHoldsOneReferenceForEachValueItStores) {
  MekMapOfCellToPolyObject map;
  // A null value is refused and takes no entry, so the key stays free for the next call.
  EXPECT_EQ(map.Insert(_First, nullptr), S_FALSE);
  EXPECT_EQ(map.Size(), 0);
  EXPECT_EQ(map.Insert(_First, &_A), 0);
  EXPECT_EQ(map.Insert(_First, &_B), 1) << "a key that is present is refused";
  EXPECT_EQ(_B.Others(), 0);
  EXPECT_EQ(map.Insert(_Second, &_B), 0);
  EXPECT_EQ(_A.Others(), 1);

  MekPolyRefCounted* found = nullptr;
  EXPECT_EQ(map.Locate(_Box._Body->GetEdges()[2], found), 0);
  EXPECT_FALSE(found);
  ASSERT_EQ(map.Locate(_First, found), 1);
  EXPECT_EQ(found, &_A);
  EXPECT_EQ(_A.Others(), 2) << "the caller's reference";
  found->Release();

  int seen = 0;
  for (MekMapOfCellToPolyObject::Iterator it(map); !it.IsDone(); it.Next(), ++seen) {
    // The iteration follows the order of insertion.
    EXPECT_EQ(it.GetCell(), seen == 0 ? static_cast<MekCell*>(_First) : _Second);
    MekPolyRefCounted* object = it.GetPolyObject();
    EXPECT_EQ(object, seen == 0 ? static_cast<MekPolyRefCounted*>(&_A) : &_B);
    // The iterator hands out a counted reference as Locate does; without this release the counts
    // below would be too high.
    object->Release();
  }
  EXPECT_EQ(seen, 2);

  {
    const MekMapOfCellToPolyObject copy(map);
    EXPECT_EQ(_A.Others(), 2) << "a copy takes references of its own";
  }
  EXPECT_EQ(_A.Others(), 1);
  EXPECT_EQ(map.RemoveAll(), 0);
  EXPECT_EQ(map.Size(), 0);
  EXPECT_EQ(_A.Others(), 0);
  EXPECT_EQ(_B.Others(), 0);
}

TEST_F(CellToPolyMaps, ATypedMapGivesEachReferenceBackOnce) {
  {
    MekTypedMapOfCellToPolyObject<MekEdge, Counted> map;
    map.Insert(_First, &_A);
    map.Insert(_Second, &_B);
    Counted* found = nullptr;
    ASSERT_EQ(map.Locate(_Second, found), 1);
    EXPECT_EQ(found, &_B);
    found->Release();
    MekTypedMapOfCellToPolyObject<MekEdge, Counted> assigned;
    assigned.Insert(_First, &_B);
    // The assignment has to drop the reference to _B taken one line above; otherwise _B would end
    // with 3 instead of 2.
    assigned = map;
    EXPECT_EQ(_A.Others(), 2);
    EXPECT_EQ(_B.Others(), 2);
  }
  EXPECT_EQ(_A.Others(), 0);
  EXPECT_EQ(_B.Others(), 0);
}

TEST_F(CellToPolyMaps, ACellMapCountsNothing) {
  MekMapOfCellToPolyCell map;
  // The pointer is only stored and compared, never followed, so any address will do.
  auto* polyCell = reinterpret_cast<MekPolyCell*>(&_A);
  EXPECT_EQ(map.Insert(_First, polyCell), 0);
  // The key is present, so the answer is 1 and the first value stays.
  EXPECT_EQ(map.Insert(_First, nullptr), 1);
  EXPECT_EQ(_A.Others(), 0);
  MekPolyCell* found = nullptr;
  EXPECT_EQ(map.Locate(_First, found), 1);
  EXPECT_EQ(found, polyCell);
  EXPECT_EQ(map.Locate(_Second, found), 0);
  const MekMapOfCellToPolyCell copy(map);
  EXPECT_EQ(copy.Size(), 1);
  MekMapOfCellToPolyCell::Iterator it(copy);
  ASSERT_FALSE(it.IsDone());
  EXPECT_EQ(it.GetCell(), _First);
  EXPECT_EQ(it.GetPolyCell(), polyCell);
  EXPECT_EQ(map.Remove(_First), 0);
  EXPECT_EQ(map.Remove(_First), 1);
  EXPECT_EQ(map.Size(), 0);
}

}  // namespace

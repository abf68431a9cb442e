/*
 * Checks small pieces of the platform one by one: the maps and lists, the software configuration,
 * tessellation identifiers, the modeller stream, stream attributes and the buffers that carry a
 * tessellation. The tests have no common fixture, but attribute ids are found by name across tests
 * and the reports are a global tally, so tests touching these secure their ids first and clear the
 * reports around what they count. Ownership is checked through the numbers that AddRef and Release
 * answer, where 0 from Release means that the last reference is gone.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/attribute/MekRIXStreamAttribute.h"
#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekHZKTessBody.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessID.h"
#include "platform/model/MekRIXTessellateID.h"
#include "platform/model/MekRIXTessellateParam.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekList.h"
#include "platform/system/MekMap.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tests/support/AllocationWatch.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

TEST(PointerMaps, RemoveKeepsTheOrderAndNullValuesAreEntries) {
  int a = 0, b = 0, c = 0;
  MekMapOfPtrToPtr map;
  EXPECT_EQ(map.Put(&a, nullptr), 0);
  EXPECT_EQ(map.Put(&b, &b), 0);
  EXPECT_EQ(map.Put(&c, &c), 0);
  // A key that is already there answers 1 and keeps its old value: a still maps to null
  // afterwards, not to &a.
  EXPECT_EQ(map.Put(&a, &a), 1);
  // Locate answers the address of the stored value, so a null answer means no entry, while an
  // address that holds null is an entry whose value is null.
  ASSERT_NE(map.Locate(&a), nullptr);
  EXPECT_EQ(*map.Locate(&a), nullptr);

  EXPECT_TRUE(map.Remove(&b));
  EXPECT_FALSE(map.Remove(&b));
  EXPECT_THAT(std::vector(map.begin(), map.end()), ElementsAre(Pair(&a, nullptr), Pair(&c, &c)));
  // Removing b moves c one place forward among the entries. A lookup that still went by the old
  // place would miss it.
  EXPECT_EQ(*map.Locate(&c), &c);
  EXPECT_EQ(map.Put(&b, nullptr), 0);
  EXPECT_EQ(map.Size(), 3);

  MekMapOfIntToPtr byTag;
  MekMapOfPtrToInt byPointer;
  EXPECT_EQ(byTag.Put(7, nullptr) + byPointer.Put(&a, 7), 0);
  // The value under 7 is null, so only Contains can tell this entry from a missing one.
  EXPECT_TRUE(byTag.Contains(7) && *byPointer.Locate(&a) == 7);
}

// An insertion refused its memory throws and leaves the map as it was: the working data would else free the value
// that the map still lists.
TEST(PointerMaps, ARefusedInsertionLeavesTheMapAsItWas) {
  int a = 0, b = 0;
  MekMapOfPtrToPtr map;
  ASSERT_EQ(map.Put(&a, &a) + map.Put(&b, &b), 0);
  ASSERT_TRUE(map.Remove(&b));  // the entries keep their room, so that only the index asks for memory
  bool threw = false;
  {
    // The watch lives only in this block, because the expectations below build vectors and need
    // memory again.
    AllocationWatch watch;
    watch.RefuseFrom(1);
    try {
      map.Put(&b, &b);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
  }
  EXPECT_TRUE(threw);
  EXPECT_FALSE(map.Contains(&b));
  // Both views must agree: b is neither found through the index nor left behind among the entries.
  EXPECT_THAT(std::vector(map.begin(), map.end()), ElementsAre(Pair(&a, &a)));
}

TEST(PointerMaps, DoubleListsCompareExactly) {
  struct Case {
    // The first difference decides before the length does, so {5} is greater than {1, 9}; if one
    // list is the beginning of the other, the shorter is less. There is no tolerance: 1e-300 is
    // greater than 0, while -0.0 equals 0.0 as it does for doubles.
    MekRawColldouble left, right;
    int expected;
  };
  const Case cases[] = {
      {{}, {}, 0},      {{1, 2}, {1, 2}, 0}, {{1, 2}, {1, 3}, -1}, {{1, 3}, {1, 2}, 1},  {{1}, {1, 0}, -1},
      {{1, 0}, {1}, 1}, {{-0.0}, {0.0}, 0},  {{5}, {1, 9}, 1},     {{1e-300}, {0.0}, 1},
  };
  for (const Case& test : cases) EXPECT_EQ(test.left.Compare(test.right), test.expected);
}

TEST(Configurations, AreMadeAtAGivenLevelForTheCaller) {
  for (const MekRIXLevel level : {MekRIXLevel{0}, MekRIXLevel{4628}, MekRIXLevel{7000}}) {
    MekSoftwareConfiguration* configuration = GetRIXSoftwareConfiguration(level);
    EXPECT_EQ(GetRIXLevel(configuration), level);
    // An answer of 0 shows that the caller held the only reference, so each object made here has
    // to be released by the one who asked for it.
    EXPECT_EQ(configuration->Release(), 0);
  }
  MekRIXMemoryManager* manager = MekRIXMemoryManager::Create("MekTessellateParamCacheContainer");
  EXPECT_EQ(manager->GetName(), "MekTessellateParamCacheContainer");
  EXPECT_EQ(manager->Release(), 0);

  const MekRIXTessellateParam modeller;
  EXPECT_EQ(modeller.GetMaxStep(), MekMathInfinite);
  // A quarter of pi is 45 degrees. The comparison is exact, so the default must come from the same
  // product.
  EXPECT_EQ(modeller.GetMaxAngle(), MekPI * 0.25);
  EXPECT_TRUE(modeller.GenerateVertexNormals() && !modeller.GenerateVertexUVs() && !modeller.GenerateVertexWs() &&
              modeller.GenerateVertexTangents());
}

// An identifier of another class, which a polygon identifier must never take for one of its own.
class OtherID final : public MekRIXTessellateID {
 public:
  MekRIXTessellateID& operator=(const MekRIXTessellateID&) override { return *this; }
  // The answers of 1 are deliberate bait: if a polygon identifier left the comparison to its
  // argument, first == stranger would come out true.
  int operator==(const MekRIXTessellateID&) const override { return 1; }
  int operator<(const MekRIXTessellateID&) const override { return 1; }
  unsigned char AreSettingsEqual(const MekRIXTessellateID&) const override { return 1; }
};

// The interface's comparisons answer int: compared through the interface on both sides, as callers do, C++ takes no
// reversed candidate.
TEST(TessellateIDs, PolygonIdentifiersMatchOnTagAndOrientation) {
  const MekTessellatePolyID a(12, 1), sameOne(12, 1), flippedOne(12, -1), otherOne(13, 1);
  const OtherID strangerOne;
  const MekRIXTessellateID &first = a, &same = sameOne, &flipped = flippedOne, &other = otherOne,
                           &stranger = strangerOne;
  EXPECT_TRUE(first == same && !(first != same));
  EXPECT_TRUE(first != flipped && first != other && first != stranger);
  // The settings leave the orientation out: tag 12 with 1 and tag 12 with -1 agree, tag 13 does
  // not.
  EXPECT_TRUE(first.AreSettingsEqual(flipped) && !first.AreSettingsEqual(other) && !first.AreSettingsEqual(stranger));
  // The order over tag and orientation is (12, -1), (12, 1), (13, 1). An identifier of another
  // class is neither equal nor greater.
  EXPECT_TRUE(flipped < first && first < other && !(first < same) && !(first < stranger));

  MekTessellatePolyID copy(1, 1);
  // The cast makes the assignment go through the interface, where the class of the right side is
  // known only at run time.
  static_cast<MekRIXTessellateID&>(copy) = first;
  const MekRIXTessellateID& copied = copy;
  EXPECT_TRUE(copied == first);
  // Assigning from another class changes nothing, so the copy keeps tag 12 and orientation 1.
  static_cast<MekRIXTessellateID&>(copy) = stranger;
  EXPECT_TRUE(copied == first);

  auto* counted = new MekTessellatePolyID(a);
  EXPECT_EQ(counted->AddRef(), 2);
  EXPECT_EQ(counted->Release(), 1);
  // Release left the count at 1, so the object still exists and is deleted directly.
  delete counted;
}

TEST(ModellerStream, HoldsItsLevelInTheImplementationAndItsContainer) {
  MekRIXStream writer;
  ASSERT_NE(writer.GetImpl(), nullptr);
  EXPECT_EQ(writer.GetLevel(), GetKvdRIXLevel());
  writer.SetLevel(1690);
  // The wrapper passes the level on, so code that holds only the implementation sees the same one.
  EXPECT_EQ(writer.GetImpl()->GetLevel(), 1690);
  EXPECT_EQ(writer.GetAssociatedContainer(), nullptr);
  MekGeoFactory factory;
  writer.SetAssociatedContainer(&factory);
  EXPECT_EQ(writer.GetAssociatedContainer(), &factory);

  writer.WriteBoolean(true);
  writer.WriteLong(-2);
  writer.WriteBoolean(false);
  // A boolean takes one byte and a long four, so 1 + 4 + 1 = 6. The long is stored lowest byte
  // first: -2 is FE FF FF FF. The block contains a zero byte, hence memcmp with a length instead
  // of a string comparison.
  EXPECT_EQ(writer.GetLength(), 6u);
  EXPECT_EQ(std::memcmp(writer.GetData(), "\x01\xFE\xFF\xFF\xFF\x00", 6), 0);

  MekMathStream block(writer.GetData(), writer.GetLength());
  MekRIXStream reader(block);
  // A reader made over a block uses that very object, so the block must outlive the reader.
  EXPECT_EQ(reader.GetImpl(), &block);
  // Each of the first two flags starts as the opposite of what the stream holds, so a read that
  // left its argument alone would show.
  bool first = false, second = true, third = false;
  std::int32_t value = 0;
  EXPECT_TRUE(reader.ReadBoolean(first) && reader.ReadLong(value) && reader.ReadBoolean(second));
  EXPECT_TRUE(first && value == -2 && !second);
  // All six bytes are used up by now. The read past the end fails, marks the stream as failed and
  // leaves its argument false.
  EXPECT_FALSE(reader.ReadBoolean(third));
  EXPECT_TRUE(reader.HasFailed() && !third);
}

// A stream attribute that counts what is done to it.
class Witness final : public MekRIXStreamAttribute {
 public:
  static MekRIXAttrId _UAID;
  static MekRIXAttrDefinition _Definition;
  static MekRIXAttribute* Create() { return new Witness(nullptr); }

  explicit Witness(bool* isGone) : _IsGone(isGone) {}

  const MekRIXAttrId& GetAttrId() const override { return _UAID; }
  const MekRIXAttrDefinition* GetAttrDefinition() const override { return &_Definition; }
  void Stream(MekRIXStream&) override {}
  void UnStream(MekRIXStream&) override {}
  void InvalidateExtendedCachesOnTopology(const MekGeometry*) override { ++_Invalidations; }

  int _Invalidations = 0;

 private:
  // The destructor is private, so a Witness cannot live on the stack and has to go through its
  // reference count. The flag tells the test when that happens, and must outlive the object.
  ~Witness() override {
    // Witnesses from Create carry no flag.
    if (_IsGone) *_IsGone = true;
  }
  bool* _IsGone;
};

// The id gets its names and its base class only from SecureInit, so SecureWitness must run before
// the id is looked up or compared by kind.
MekRIXAttrId Witness::_UAID{"", "", nullptr};
MekRIXAttrDefinition Witness::_Definition;

// More than one test calls this, in whatever order they run, which works because securing the same
// id again has no effect. Asking for the base id through MekRIXAttrIdSecureInit secures the base
// class first.
void SecureWitness() {
  MekRIXAttrId::SecureInit(Witness::_UAID, "Witness", "WitnessId", &MekRIXStreamAttribute::MekRIXAttrIdSecureInit(), 1,
                           &Witness::Create, 0, Witness::_Definition);
}

TEST(StreamAttributes, SecuredIdsAreFoundByNameWithTheirCreator) {
  const MekRIXAttrId& base = MekRIXStreamAttribute::MekRIXAttrIdSecureInit();
  EXPECT_EQ(MekRIXAttrId::Find("MekRIXStreamAttributeId"), &base);
  EXPECT_TRUE(base.IsAKindOf(MekRIXAttribute::_UAID));

  SecureWitness();
  EXPECT_EQ(MekRIXAttrId::Find("WitnessId"), &Witness::_UAID);
  EXPECT_EQ(Witness::_Definition._Id, &Witness::_UAID);
  EXPECT_STREQ(Witness::_Definition._ClassName, "Witness");
  EXPECT_EQ(Witness::_Definition._Version, 1);
  EXPECT_TRUE(Witness::_UAID.IsAKindOf(MekRIXStreamAttribute::_UAID));

  // Securing again changes nothing; another id under a taken name is reported and not found.
  MekRIXAttrDefinition again;
  MekRIXAttrId::SecureInit(Witness::_UAID, "Other", "WitnessId", nullptr, 2, nullptr, 0, again);
  EXPECT_STREQ(Witness::_UAID._ClassName, "Witness");
  // The definition passed in reads version 1, not the 2 given in this call.
  EXPECT_EQ(again._Version, 1);
  // Cleared before, so that the one failure counted is the impostor's, and again after, so that it
  // does not leak into later tests.
  MekClearReports();
  MekRIXAttrId impostor{"", "", nullptr};
  MekRIXAttrId::SecureInit(impostor, "Impostor", "WitnessId", &base, 1, nullptr, 0, again);
  EXPECT_EQ(MekGetReports().checkFailures, 1);
  MekClearReports();
  EXPECT_EQ(MekRIXAttrId::Find("WitnessId"), &Witness::_UAID);
  EXPECT_EQ(MekRIXAttrId::Find("NoSuchId"), nullptr);

  MekRIXAttribute* made = Witness::_UAID._Creator();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(&made->GetAttrId(), &Witness::_UAID);
  made->LetGo();
}

TEST(StreamAttributes, EachCellHoldsOneReference) {
  SecureWitness();
  bool isGone = false;
  auto* witness = new Witness(&isGone);
  {
    const SampleBody box = MakeBuiltInBody("box");
    MekFace& first = *box._Body->GetFaces()[0];
    MekFace& second = *box._Body->GetFaces()[1];
    EXPECT_EQ(first.AttachAttribute(*witness), S_OK);
    // The refused second attachment takes no reference: the test's own, the first face's and the
    // second face's make 3.
    EXPECT_EQ(first.AttachAttribute(*witness), E_FAIL);
    EXPECT_EQ(second.AttachAttribute(*witness), S_OK);
    EXPECT_EQ(witness->GetReferenceCount(), 3);
    // The witness is listed under the id of its base class, so asking for a general kind also
    // finds the derived ones.
    EXPECT_EQ(first.GetAttributes(MekRIXStreamAttribute::_UAID), std::vector<MekRIXAttribute*>{witness});

    first.InvalidateExtendedCachesOnTopology(nullptr);
    // Two faces hold the witness, but only the one whose caches are invalidated passes the call
    // on, so the count is 1 and not 2.
    EXPECT_EQ(witness->_Invalidations, 1);

    first.RemoveAttribute(witness);
    EXPECT_EQ(witness->GetReferenceCount(), 2);
    EXPECT_TRUE(first.GetAttributes(MekRIXStreamAttribute::_UAID).empty());

    // Closing a cell to attributes keeps the ones it has: the count stays 2, for the test and the
    // second face.
    second.SetAcceptsAttributes(false);
    first.SetAcceptsAttributes(false);
    EXPECT_EQ(first.AttachAttribute(*witness), E_FAIL);
    EXPECT_EQ(witness->GetReferenceCount(), 2);
  }
  EXPECT_FALSE(isGone);
  // The body is gone with the block and has given back the second face's reference, so the test
  // holds the last one.
  EXPECT_EQ(witness->Release(), 0);
  EXPECT_TRUE(isGone);

  // A plain attribute cannot be shared.
  const SampleBody box = MakeBuiltInBody("box");
  // This attribute lies on the stack and is destroyed before the box, so a face that kept it would
  // be left with a dangling pointer.
  MekRIXDiagnosisAttr plain;
  EXPECT_EQ(box._Body->GetFaces()[0]->AttachAttribute(plain), E_FAIL);
}

TEST(ModelPieces, PolyBuffersOfTheModellersFormKeepTheirIdAndMemoryManager) {
  auto* id = new MekTessellatePolyID(12, 1);
  MekRIXMemoryManager* manager = MekRIXMemoryManager::Create("Tessellation");
  {
    const auto buffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(4, 1, 1, id, manager));
    EXPECT_TRUE(buffers->IsDoublePrecision());
    // The byte has the opposite sense of the getter: 1 gives a vector per vertex, 0 a single one.
    EXPECT_FALSE(buffers->HasSingleVector()) << "the byte asks for a vector per vertex";
    EXPECT_EQ(buffers->GetTessellateID(), id);
    EXPECT_EQ(id->AddRef(), 3) << "ours, the buffers', and this call's";
    id->Release();
    const auto bare = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(4, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(bare->IsDoublePrecision());
    EXPECT_TRUE(bare->HasSingleVector());
    EXPECT_FALSE(bare->GetMemoryManager());
  }
  // The buffers gave back their reference at the end of the block, so the one from creation is the
  // last. The same holds for the manager.
  EXPECT_EQ(id->Release(), 0);
  EXPECT_EQ(manager->Release(), 0);
}

TEST(ModelPieces, APolyTessIdNamesTheCellByItsTagWithoutBody) {
  MekRIXTessID id;
  MekRIXTessIDPopulate::PopulateForPoly(id, nullptr, 17, 0);
  EXPECT_EQ(id.GetKind(), MekRIXTessID::kPoly);
  EXPECT_EQ(id.GetTag(), 17);
  // The tag alone names the cell here; with a null body there is neither a body nor a data cache
  // to hand out.
  EXPECT_FALSE(id.GetTessBody());
  EXPECT_FALSE(id.GetDataCache());
}

}  // namespace

// The cache attributes of cells in a body saved and loaded through the modeller's stream.

#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekRIXTessFaceCacheAttribute.h"
#include "tessellation/cache/MekRIXUVFaceCacheAttribute.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tests/support/CacheItems.h"

namespace {

using ::testing::ElementsAre;

// Saves a box whose faces carry cache attributes into bytes, loads the bytes into a new body and
// checks which cache items came through. CreateOn and AddPersistentBlob prepare the faces, Saved
// and Loaded make the round trip, and BlobOn reads an item back under the key it was stored with.
// This constant is part of that key, so adding, marking and lookup must all use it. Saved and
// Loaded also share a trailing number that shows whether the loader stopped at the right byte.
constexpr double r = 0.001;

// The returned pointer is borrowed from the cell. A failed creation is only recorded, and the
// callers use the pointer without a test.
template <class Family>
Family* CreateOn(MekCell& cell) {
  Family* attribute = nullptr;
  EXPECT_EQ(Family::CreateOnCell(cell, attribute), S_OK);
  return attribute;
}

void AddPersistentBlob(MekRIXUVCacheAttribute& attribute, std::vector<unsigned char> bytes) {
  std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
  MekRIXUVCacheItemList& items = attribute.GetItemList();
  unsigned char* blob = BookedBlob(bytes);
  // The item is identified by the compressed key, the null configuration and r together;
  // SetPersistent below repeats all three to find it.
  items.AddOrOverwrite(nullptr, CompressedKey(0.1), nullptr, r, MekRIXUVTessCodeVersion::Latest(), blob, size);
  EXPECT_EQ(items.SetPersistent(CompressedKey(0.1), nullptr, r, 1), S_OK);
}

std::vector<unsigned char> Saved(const MekBody& body, MekRIXLevel level) {
  MekRIXStream stream;
  stream.SetLevel(level);
  EXPECT_EQ(MekIRIXObjectsSave(stream, body), S_OK);
  // A mark behind the body. A loader that reads a record too short or too long does not find it at
  // its position. 0.75 is exact in binary, so it can be compared for equality.
  stream.WriteDouble(0.75);
  return BytesOf(stream);
}

MekIRIXLoadedBody Loaded(const std::vector<unsigned char>& bytes) {
  MekRIXStream stream(bytes.data(), bytes.size());
  MekIRIXLoadedBody loaded;
  EXPECT_EQ(MekIRIXObjectsLoad(stream, loaded), S_OK);
  double after = 0;
  EXPECT_TRUE(stream.ReadDouble(after));
  EXPECT_EQ(after, 0.75);
  return loaded;
}

// The blob of the UV attribute of a loaded face, under the key it was saved with.
std::vector<unsigned char> BlobOn(const MekFace& face) {
  const auto attributes = face.GetAttributes(MekRIXUVFaceCacheAttribute::_UAID);
  // An empty result makes the caller's comparison fail, where indexing a missing attribute would
  // crash the test.
  if (attributes.size() != 1) return {};
  auto* uv = dynamic_cast<MekRIXUVCacheAttribute*>(attributes[0]);
  if (!uv) return {};
  EXPECT_TRUE(uv->GetItemList().IsAvailable(CompressedKey(0.1), nullptr, r));
  // The item was saved with its flag at 1 but loads with 0: the flag itself does not survive the
  // round trip.
  EXPECT_EQ(uv->GetItemList().GetHead()->GetPersistentFlag(), 0);
  std::uint32_t size = 0;
  const unsigned char* blob = nullptr;
  MekRIXUVTessCodeVersion version;
  if (uv->GetItemList().GetMeshBuffer(CompressedKey(0.1), nullptr, r, size, blob, version) != S_OK) return {};
  // Copies the bytes, since the buffer pointer comes from the attribute's list.
  return {blob, blob + size};
}

TEST(BodyStreamAttributes, AFaceWithAPersistentUVItemLoadsWithItsBlob) {
  const SampleBody box = MakeBuiltInBody("box");
  AddPersistentBlob(*CreateOn<MekRIXUVCacheAttribute>(*box._Body->GetFaces()[2]), {4, 5, 6});
  const MekIRIXLoadedBody loaded = Loaded(Saved(*box._Body, 1690));
  ASSERT_NE(loaded._Body, nullptr);
  const MekFace& face = *loaded._Body->GetFaces()[2];
  // The same index is used before and after loading; the equal tags prove that it names the same
  // face.
  EXPECT_EQ(face.GetPersistentTag(), box._Body->GetFaces()[2]->GetPersistentTag());
  EXPECT_THAT(BlobOn(face), ElementsAre(4, 5, 6));
  // Face 1 got no attribute before saving, so none may appear on it.
  EXPECT_TRUE(loaded._Body->GetFaces()[1]->GetAttributes().empty());
}

// A classic attribute saved under TestTessCacheAttribute is read by a loader without the switch as an empty one, and
// the records after it read back.
TEST(BodyStreamAttributes, AClassicAttributeSavedUnderItsSwitchLoadsEmptyWithoutIt) {
  const SampleBody box = MakeBuiltInBody("box");
  auto* classic = CreateOn<MekRIXTessCacheAttribute>(*box._Body->GetFaces()[0]);
  const auto cache = SmallFaceCache();
  classic->GetItemList().AddOrOverwrite(ClassicKey(0.1), nullptr, r, cache.Get(), nullptr, 0, 1);
  EXPECT_EQ(classic->GetItemList().SetPersistent(ClassicKey(0.1), nullptr, r, 1, 0), S_OK);
  AddPersistentBlob(*CreateOn<MekRIXUVCacheAttribute>(*box._Body->GetFaces()[1]), {7, 8});
  std::vector<unsigned char> bytes;
  {
    // The switch is global. The old value is kept and put back after saving, and the inner block
    // lets the same variable name serve again for the loading.
    const bool earlier = std::exchange(MekRIXUVCacheSwitches::TestTessCacheAttribute, true);
    bytes = Saved(*box._Body, 1690);
    MekRIXUVCacheSwitches::TestTessCacheAttribute = earlier;
  }
  const bool earlier = std::exchange(MekRIXUVCacheSwitches::TestTessCacheAttribute, false);
  const MekIRIXLoadedBody loaded = Loaded(bytes);
  // Restored before the first ASSERT, which would leave the test on failure and hand the changed
  // switch to later tests.
  MekRIXUVCacheSwitches::TestTessCacheAttribute = earlier;
  ASSERT_NE(loaded._Body, nullptr);
  const auto classics = loaded._Body->GetFaces()[0]->GetAttributes(MekRIXTessFaceCacheAttribute::_UAID);
  // The attribute itself arrives, one on the face, and only its list is empty.
  ASSERT_EQ(classics.size(), 1u);
  EXPECT_TRUE(dynamic_cast<MekRIXTessCacheAttribute&>(*classics[0]).GetItemList().IsEmpty());
  // This item can only be read back if the loader passed over the classic record by exactly its
  // length.
  EXPECT_THAT(BlobOn(*loaded._Body->GetFaces()[1]), ElementsAre(7, 8));
}

}  // namespace

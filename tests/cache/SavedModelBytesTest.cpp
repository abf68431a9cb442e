// Saved models with the caches of every cell, read back after damage: a load answers an error or a body whose caches
// read in range, never a crash or a block that the file's size does not justify.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BodyReader.h"
#include "tessellation/cache/MekCellCacheBinding.h"
#include "tessellation/cache/MekRIXUVEdgeCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVFaceCacheReadAccess2.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/views/MekRIXUVDecodedEdgeMesh.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf2.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf2.h"
#include "tessellation/views/MekRIXUVFaceMeshCheckStorage.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/CacheItems.h"
#include "tests/support/Models.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/UVCacheCommand.h"

namespace {

// Under the address sanitizer a load is some twenty times slower: the sweeps then take every 17th length and bit (odd,
// so that every bit of a byte is reached) and a seventeenth of the samples.
#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t kStride = 17;
#else
constexpr std::size_t kStride = 1;
#endif

// The classic cache attributes go with a save only under their switch.
constexpr bool kCarryCaches = true;

struct Saved {
  std::vector<unsigned char> bytes;
  MekTessellateParamCache key;
};

// The body's model, saved after the body command has cached every cell and made the caches persistent.
Saved SaveWithCaches(SampleBody& sample) {
  UVCachedBody cached(sample);
  EXPECT_FALSE(MekFailed(cached.Update())) << sample._Name;
  EXPECT_FALSE(MekFailed(cached.SetPersistent())) << sample._Name;
  Saved saved;
  cached.parameter.GetTessellateParamCache(saved.key);
  const ScopedValue carry(MekRIXUVCacheSwitches::TestTessCacheAttribute, kCarryCaches);
  MekRIXStream stream;
  EXPECT_EQ(MekIRIXObjectsSave(stream, *sample._Body), S_OK) << sample._Name;
  saved.bytes = BytesOf(stream);
  return saved;
}

struct EdgeRelease {
  void operator()(MekRIXUVDecodedEdgeMesh* mesh) const { mesh->Release(); }
};

// Loads the bytes and reads the cache of every face and edge of what loaded through the decoded views: the number of
// cells whose cache read, or -1 when the load failed.
int LoadAndRead(std::span<const unsigned char> bytes, const MekTessellateParamCache& key) {
  const ScopedValue carry(MekRIXUVCacheSwitches::TestTessCacheAttribute, kCarryCaches);
  MekRIXStream stream(bytes.data(), bytes.size());
  MekIRIXLoadedBody loaded;
  if (MekIRIXObjectsLoad(stream, loaded) != S_OK) return -1;
  int read = 0;
  for (MekFace* face : loaded._Body->GetFaces()) {
    MekRIXUVTopoRIXImpl topology(MekCellCacheResolution(face));
    MekRIXUVFaceCacheReadAccess2 access(topology);
    access.SetFaceHandle(face);
    MekRIXUVFaceMeshBuffersItf2* out = nullptr;
    const MekStatus status = access.GetBuffersFromCache(key, nullptr, out);
    const std::unique_ptr<MekRIXUVFaceMeshBuffersItf2> buffers(out);
    MekRIXUVFaceMeshCheckStorage storage;
    read += status == S_OK && buffers && storage.FillFromBuffers(face, *buffers) == S_OK;
  }
  for (MekEdge* edge : loaded._Body->GetEdges()) {
    MekRIXUVTopoRIXImpl topology(MekCellCacheResolution(edge));
    MekRIXUVEdgeCacheReadAccess2 access(topology);
    access.SetEdgeHandle(edge);
    MekRIXUVEdgeMeshBuffersItf2* out = nullptr;
    const MekStatus status = access.GetBuffersFromCache(key, nullptr, out);
    const std::unique_ptr<MekRIXUVEdgeMeshBuffersItf2> buffers(out);
    if (status != S_OK || !buffers) continue;
    const std::unique_ptr<MekRIXUVDecodedEdgeMesh, EdgeRelease> decoded(new MekRIXUVDecodedEdgeMesh);
    read += decoded->Fill(*buffers, true) == S_OK;
  }
  MekCloseRIXContainer(loaded._Container);
  return read;
}

std::vector<std::string> ShapeModels() {
  std::vector<std::string> shapes;
  for (const std::filesystem::path& file : ModelFiles())
    if (file.stem().string().starts_with("shape_")) shapes.push_back(file.stem().string());
  return shapes;
}

class SavedModelBytes : public testing::TestWithParam<std::string> {};

}  // namespace

// The undamaged model reads every cache back. Then a small model is truncated at every length and has each bit of its
// first 4 KB flipped; a larger one is truncated at every length of its first 4 KB and at 2,000 others, and has 2,000
// bits of its first 4 KB flipped; both have 2,000 bits flipped elsewhere. Each load gives an error or caches that read
// in range, and no block asked for exceeds a small multiple of the file. Models of more than 256 KB are left out: a
// load of each takes too long for so many.
TEST_P(SavedModelBytes, DamagedModelsWithCachesLoadWithAnErrorOrReadInRange) {
  constexpr std::size_t kSmall = 16 * 1024, kHead = 4096, kLargest = 256 * 1024;
  constexpr int kSamples = static_cast<int>(2000 / kStride);
  const std::string name = GetParam();
  SampleBody sample = ReadBodyFile(ModelsFolder() / (name + ".body"));
  const int cells = static_cast<int>(sample._Body->GetFaces().size() + sample._Body->GetEdges().size());
  Saved saved = SaveWithCaches(sample);
  std::vector<unsigned char>& bytes = saved.bytes;
  if (bytes.size() > kLargest) GTEST_SKIP() << name << ": " << bytes.size() << " bytes take too long to load so often";
  ASSERT_EQ(LoadAndRead(bytes, saved.key), cells) << name << ": every cell's cache travels with the model";

  const bool small = bytes.size() <= kSmall;
  const std::size_t head = std::min(bytes.size(), kHead);
  std::mt19937 random(static_cast<unsigned>(bytes.size()));
  const auto any = [&](std::size_t from, std::size_t to) {
    return std::uniform_int_distribution<std::size_t>(from, to - 1)(random);
  };
  const AllocationWatch watch;
  const auto truncated = [&](std::size_t size) { LoadAndRead(std::span(bytes).first(size), saved.key); };
  const auto flipped = [&](std::size_t bit) {
    bytes[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    LoadAndRead(bytes, saved.key);
    bytes[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
  };
  for (std::size_t size = 0; size < (small ? bytes.size() : head); size += kStride) truncated(size);
  if (!small)
    for (int k = 0; k < kSamples; ++k) truncated(any(head, bytes.size()));
  if (small)
    for (std::size_t bit = 0; bit < head * 8; bit += kStride) flipped(bit);
  else
    for (int k = 0; k < kSamples; ++k) flipped(any(0, head * 8));
  if (bytes.size() > head)
    for (int k = 0; k < kSamples; ++k) flipped(any(head * 8, bytes.size() * 8));
  EXPECT_LE(watch.Largest(), 16 * bytes.size() + 4096) << name;
  EXPECT_EQ(LoadAndRead(bytes, saved.key), cells) << name << ": the bytes are whole again";
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SavedModelBytes);
INSTANTIATE_TEST_SUITE_P(Shapes, SavedModelBytes, testing::ValuesIn(ShapeModels()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

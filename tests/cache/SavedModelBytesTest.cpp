// Saved models with the caches of every cell, read back after damage: a load answers an error or a body whose caches
// read in range, and a rebuild of what loaded a mesh, an error or a failed face; never a crash or a block that the
// file's size does not justify.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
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
#include "tests/support/MesherRuns.h"
#include "tests/support/Models.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/StaticRebuild.h"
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
  MekTessellateParam parameter;
  MekTessellateParamCache key;
};

// The body's model, saved after the body command has cached every cell and made the caches persistent.
Saved SaveWithCaches(SampleBody& sample) {
  UVCachedBody cached(sample);
  EXPECT_FALSE(MekFailed(cached.Update())) << sample._Name;
  EXPECT_FALSE(MekFailed(cached.SetPersistent())) << sample._Name;
  Saved saved{{}, cached.parameter, {}};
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

// What one load of the bytes gave.
struct Loaded {
  int read = -1;  // cells whose cache read through the decoded views; -1 when the load failed
  MekStatus rebuild = E_FAIL;
  long mesherRuns = 0;
};

// Loads the bytes, reads the cache of every face and edge of what loaded through the decoded views, and rebuilds the
// body through the static tessellated body.
Loaded LoadAndRead(std::span<const unsigned char> bytes, const Saved& saved) {
  const MekTessellateParamCache& key = saved.key;
  Loaded result;
  const ScopedValue carry(MekRIXUVCacheSwitches::TestTessCacheAttribute, kCarryCaches);
  MekRIXStream stream(bytes.data(), bytes.size());
  MekIRIXLoadedBody loaded;
  if (MekIRIXObjectsLoad(stream, loaded) != S_OK) return result;
  int& read = result.read = 0;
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
  // A mesh, an error or a failed face: whichever, the caches that loaded are read once more by the rebuild.
  const MesherRuns runs;
  StaticRebuilt rebuilt;
  result.rebuild = RebuildThroughStaticBody(*loaded._Body, saved.parameter, rebuilt);
  result.mesherRuns = runs.Count();
  MekCloseRIXContainer(loaded._Container);
  return result;
}

// A shape model saved with its caches, which loads whole, and the places at which a test damages it. A small model
// is damaged everywhere the test asks for; a larger one is sampled, and the more sparsely the larger it is, so that
// every test reads about the same number of bytes.
class SavedModelBytes : public testing::TestWithParam<std::string> {
 protected:
  static constexpr std::size_t kHead = 4096, kSamples = 2000 / kStride, kSmall = 16 * 1024;

  void SetUp() override {
    sample = ReadBodyFile(ModelsFolder() / (GetParam() + ".body"));
    cells = static_cast<int>(sample._Body->GetFaces().size() + sample._Body->GetEdges().size());
    kept.emplace(SaveWithCaches(sample));
    const Saved& saved = *kept;
    random.seed(static_cast<unsigned>(saved.bytes.size()));
    const Loaded whole = LoadAndRead(saved.bytes, saved);
    ASSERT_EQ(whole.read, cells) << GetParam() << ": every cell's cache travels with the model";
    ASSERT_EQ(whole.rebuild, S_OK) << GetParam();
    ASSERT_EQ(whole.mesherRuns, 0) << GetParam() << ": every face is rebuilt from its caches";
  }

  void TearDown() override {
    if (HasFatalFailure() || !kept) return;
    const Loaded again = LoadAndRead(kept->bytes, *kept);
    EXPECT_EQ(again.read, cells) << GetParam() << ": the bytes are whole again";
    EXPECT_EQ(again.rebuild, S_OK) << GetParam();
  }

  std::size_t Size() const { return kept->bytes.size(); }
  std::size_t Head() const { return std::min(Size(), kHead); }
  // How many of count places a model of this size is damaged at: all up to 32 KB, then fewer in proportion.
  std::size_t Share(std::size_t count) const {
    constexpr std::size_t kFull = 32 * 1024;
    return Size() <= kFull ? count : std::max<std::size_t>(1, count * kFull / Size());
  }
  std::size_t Any(std::size_t from, std::size_t to) {
    return std::uniform_int_distribution<std::size_t>(from, to - 1)(random);
  }

  SampleBody sample;
  int cells = 0;
  std::optional<Saved> kept;
  std::mt19937 random;
};

}  // namespace

// A small model is truncated at every length; a larger one at every length of its first 4 KB and at 2,000 others.
// Each load gives an error or caches that read in range, and each body that loaded is rebuilt through the static
// tessellated body, which gives a mesh, an error or a failed face. No block asked for exceeds a small multiple of the
// file.
TEST_P(SavedModelBytes, TruncatedModelsLoadWithAnErrorOrReadInRangeAndRebuild) {
  Saved& saved = *kept;
  std::vector<unsigned char>& bytes = saved.bytes;
  const AllocationWatch watch;
  const auto truncated = [&](std::size_t size) { LoadAndRead(std::span(bytes).first(size), saved); };
  if (Size() <= kSmall) {
    for (std::size_t size = 0; size < Size(); size += kStride) truncated(size);
  } else {
    if (Share(kHead) == kHead)
      for (std::size_t size = 0; size < Head(); size += kStride) truncated(size);
    else
      for (std::size_t k = 0; k < Share(kHead / kStride); ++k) truncated(Any(0, Head()));
    for (std::size_t k = 0; k < Share(kSamples); ++k) truncated(Any(Head(), Size()));
  }
  EXPECT_LE(watch.Largest(), 16 * Size() + 4096) << GetParam();
}

// A small model has each bit of its first 4 KB flipped; a larger one 2,000 bits of its first 4 KB; both have 2,000
// bits flipped elsewhere. Each load gives an error or caches that read in range, and each body that loaded is rebuilt,
// giving a mesh, an error or a failed face. No block asked for exceeds a small multiple of the file.
TEST_P(SavedModelBytes, FlippedModelsLoadWithAnErrorOrReadInRangeAndRebuild) {
  Saved& saved = *kept;
  std::vector<unsigned char>& bytes = saved.bytes;
  const AllocationWatch watch;
  const auto flipped = [&](std::size_t bit) {
    bytes[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    LoadAndRead(bytes, saved);
    bytes[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
  };
  if (Size() <= kSmall)
    for (std::size_t bit = 0; bit < Head() * 8; bit += kStride) flipped(bit);
  else
    for (std::size_t k = 0; k < Share(kSamples); ++k) flipped(Any(0, Head() * 8));
  if (Size() > Head())
    for (std::size_t k = 0; k < Share(kSamples); ++k) flipped(Any(Head() * 8, Size() * 8));
  EXPECT_LE(watch.Largest(), 16 * Size() + 4096) << GetParam();
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SavedModelBytes);
INSTANTIATE_TEST_SUITE_P(Shapes, SavedModelBytes, testing::ValuesIn(ShapeModelNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

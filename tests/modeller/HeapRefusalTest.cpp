// Out of memory in the standard containers of the model's load, the static body's builder and the rebuild behind its
// queries: each answers E_OUTOFMEMORY as it does for the platform's own refusal, and throws nothing.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "examples/CacheRoad.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekError.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekRIXDeltaCacheAttribute.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/modeller/MekTessellateBodyBuilderStatic.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/ScopedValue.h"

namespace {

// The answer of a call whose heap requests fail from the n-th on; "threw" when it threw instead. Sets ranWhole when
// no request was refused.
template <class Call>
std::string UnderRefusal(std::size_t nth, bool& ranWhole, Call call) {
  AllocationWatch watch;
  watch.RefuseFrom(nth);
  MekStatus status = S_OK;
  bool threw = false;
  try {
    status = call();
  } catch (...) {
    threw = true;
  }
  ranWhole = !watch.RefuseFrom(0);
  if (threw) return "threw";
  return status == S_OK ? "S_OK" : status == E_OUTOFMEMORY ? "E_OUTOFMEMORY" : "other";
}

TEST(HeapRefusalOfErrors, TheOutOfMemoryErrorIsThrownAsItselfWhenTheHeapIsOutToo) {
  // The platform's refusal raises its error, which then has no heap to describe itself with.
  std::string caught = "none";
  {
    AllocationWatch watch;
    watch.RefuseFrom(1);
    MekFailAllocation(1);
    try {
      mekrixnew(64);
    } catch (const MekRIXNoMoreMemoryError&) {
      caught = "";
    } catch (...) {
      caught = "other";
    }
    MekFailAllocation(0);
  }
  EXPECT_EQ(caught, "");
  // A cache attribute's nothrow new answers null, where it ended the process.
  const SampleBody box = MakeBuiltInBody("box");
  MekRIXDeltaCacheAttribute* made = nullptr;
  MekStatus answer = S_OK;
  {
    AllocationWatch watch;
    watch.RefuseFrom(1);
    MekFailAllocation(1);
    answer = MekRIXDeltaCacheAttribute::CreateOnCell(*box._Body->GetFaces()[0], made);
    MekFailAllocation(0);
  }
  EXPECT_EQ(answer, E_OUTOFMEMORY);
  EXPECT_EQ(made, nullptr);
}

class HeapRefusal : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cache_road::CacheBody(*_Box._Body, _Settings));
    _Bytes = cache_road::SavedBytes(*_Box._Body);
    ASSERT_FALSE(_Bytes.empty());
  }

  const ScopedValue<bool> _Carry{MekRIXUVCacheSwitches::TestTessCacheAttribute, true};
  SampleBody _Box = MakeBuiltInBody("box");
  MekTessSettings _Settings{_Box._Sag};
  std::vector<unsigned char> _Bytes;
};

TEST_F(HeapRefusal, TheModelsLoadAnswersOutOfMemory) {
  int refused = 0;
  for (std::size_t nth = 1;; ++nth) {
    MekRIXStream stream(_Bytes.data(), _Bytes.size());
    MekIRIXLoadedBody loaded;
    bool ranWhole = false;
    const std::string answer = UnderRefusal(nth, ranWhole, [&] { return MekIRIXObjectsLoad(stream, loaded); });
    if (loaded._Container) MekCloseRIXContainer(loaded._Container);
    if (ranWhole) {
      EXPECT_EQ(answer, "S_OK");
      break;
    }
    ASSERT_EQ(answer, "E_OUTOFMEMORY") << "request " << nth;
    ++refused;
  }
  EXPECT_GT(refused, 1000);
}

TEST_F(HeapRefusal, TheModelsSaveAnswersOutOfMemory) {
  int refused = 0;
  for (std::size_t nth = 1;; ++nth) {
    MekRIXStream stream;
    bool ranWhole = false;
    const std::string answer = UnderRefusal(nth, ranWhole, [&] { return MekIRIXObjectsSave(stream, *_Box._Body); });
    if (ranWhole) {
      EXPECT_EQ(answer, "S_OK");
      EXPECT_GT(stream.GetLength(), 0u);
      break;
    }
    ASSERT_EQ(answer, "E_OUTOFMEMORY") << "request " << nth;
    ++refused;
  }
  EXPECT_GT(refused, 100);
}

TEST_F(HeapRefusal, TheBuilderAndTheRebuildBehindTheStaticBodyAnswerOutOfMemory) {
  MekRIXStream stream(_Bytes.data(), _Bytes.size());
  MekIRIXLoadedBody loaded;
  ASSERT_EQ(MekIRIXObjectsLoad(stream, loaded), S_OK);
  MekBody& body = *loaded._Body;
  const MekTessellateParam parameter = cache_road::CommandParameter(_Settings);
  // Whatever a refused build took of the session's container it gives back: a reference kept would keep the
  // container, and the keys and ids interned in it, past the body and the test.
  MekTessellateParamCacheContainer* container = MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  const int references = container->GetReferenceCount();
  int refusedBuilds = 0, refusedQueries = 0;
  for (std::size_t nth = 1;; ++nth) {
    MekTessellateBodyBuilderStatic builder(&body, parameter);
    builder.SetWorkingMode(3);
    MekHZKTessBody* made = nullptr;
    bool built = false;
    const std::string answer = UnderRefusal(nth, built, [&] { return builder.Run(made, 0, 1); });
    const MekRef<MekHZKTessBody> tessBody = MekRef<MekHZKTessBody>::Adopt(made);
    if (!built) {
      ASSERT_EQ(answer, "E_OUTOFMEMORY") << "request " << nth;
      ASSERT_FALSE(tessBody);
      ++refusedBuilds;
      continue;
    }
    ASSERT_EQ(answer, "S_OK");
    // The query of the first face, refused from each of its requests in turn; the next query gives the face whole.
    for (std::size_t query = 1;; ++query) {
      MekIPolySurface* surface = nullptr;
      bool whole = false;
      const std::string said =
          UnderRefusal(query, whole, [&] { return tessBody->GetPolySurface(body.GetFaces()[0], surface, nullptr); });
      const MekRef<MekIPolySurface> held = MekRef<MekIPolySurface>::Adopt(surface);
      if (whole) {
        EXPECT_EQ(said, "S_OK");
        ASSERT_TRUE(held);
        EXPECT_EQ(held->GetNbFacets(), 2);
        break;
      }
      ASSERT_EQ(said, "E_OUTOFMEMORY") << "request " << query << " of the query";
      ++refusedQueries;
    }
    break;
  }
  EXPECT_GT(refusedBuilds, 0);
  EXPECT_GT(refusedQueries, 0);
  EXPECT_EQ(container->GetReferenceCount(), references);
  container->Release();
  MekCloseRIXContainer(loaded._Container);
}

}  // namespace

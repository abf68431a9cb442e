// The stream of a tessellated body: the box written and read back without meshing, the mark that the writer puts on
// the body and takes off, the streams that the reader refuses, and damaged files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekRIXTessID.h"
#include "platform/model/MekTessCacheStreamSwitch.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/objects/MekRIXEventImplicitFactoryLife.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekUnicodeString.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekTessBody.h"
#include "tessellation/body/MekTessBodyBuilder.h"
#include "tessellation/body/MekTessBodyStream.h"
#include "tessellation/body/MekTessBodyStreamAttribute.h"
#include "tessellation/body/MekTessBodyUV.h"
#include "tessellation/core/MekTessHooks.h"
#include "tessellation/core/MekTessInfo.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/TessParams.h"

namespace {

// A counted body released at the end of the scope.
struct Held {
  // The builder and the reader fill this pointer through a reference and hand over one counted
  // reference with it.
  MekHZKTessBody* body = nullptr;
  Held() = default;
  // A copy would hold the same pointer without a reference of its own, and the body would be
  // released twice.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (body) body->Release();
  }
};

// The box and its tessellated body.
struct Tessellated {
  // The sample is declared first so that it is destroyed last: the tessellated body is released
  // while the modeller body still exists.
  SampleBody sample = MakeBuiltInBody("box");
  Held tess;
  Tessellated() {
    MekTessBodyBuilder builder;
    builder.SetBody(sample._Body);
    builder.SetTessParam(ExplicitTessParam(sample._Sag));
    EXPECT_EQ(builder.Run(tess.body), S_OK);
  }
};

using Bytes = std::vector<unsigned char>;

// Copies the bytes out, so the result stays valid after the stream is gone.
Bytes BytesOf(const MekRIXStream& stream) { return {stream.GetData(), stream.GetData() + stream.GetLength()}; }

// Returns whatever the stream holds even when the write fails, which lets a caller check that a
// refused body left no bytes behind.
Bytes Write(MekHZKTessBody* tessBody, MekStatus expected = S_OK) {
  MekRIXStream stream;
  EXPECT_EQ(MekTessBodyStreamWrite(stream, tessBody), expected);
  return BytesOf(stream);
}

MekStatus Read(const Bytes& bytes, Held& read) {
  MekRIXStream stream(bytes.data(), bytes.size());
  return MekTessBodyStreamRead(stream, read.body);
}

// Searches by the attribute's identifier, so marks with any token are counted.
std::size_t MarksOn(const MekBody& body) {
  return body.GetAttributes(MekTessBodyStreamAttribute::MekRIXAttrIdSecureInit()).size();
}

// The record of a cell's data cache in the body, to compare caches of two bodies byte for byte.
Bytes CacheRecord(MekHZKTessBody& tessBody, MekCell* cell) {
  MekRIXTessID id;
  // A cell without an identifier or without a cache gives an empty record. Two empty records
  // compare equal, so a test that compares them should also check that one is not empty, as the
  // faces of the box are checked.
  if (tessBody.GetTessID(cell, id) != S_OK || !id.GetDataCache()) return {};
  MekRIXStream stream;
  id.GetDataCache()->Stream(stream);
  return BytesOf(stream);
}

// Counts the factories that end while it lives.
struct ClosingCount final : MekRIXEventImplicitFactoryLife {
  int closed = 0;
  void Closing(MekGeoFactory*, short) override { ++closed; }
};

TEST(TessBodyStream, TheBoxReadBackHasTheSameCachesFaceByFaceAndNothingIsMeshed) {
  Tessellated box;
  const Bytes bytes = Write(box.tess.body);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(MarksOn(*box.sample._Body), 0u);
  EXPECT_FALSE(MekTessCacheStreamSwitch::IsStreamingEnabled());

  // Any run of the mesher sets the run's sag first.
  constexpr double kUntouched = -12345;
  // Plants a value that no real sag has. If the mesher runs during the read it overwrites the
  // value, and the exchange after the read both shows this and puts the earlier sag back.
  const double earlier = std::exchange(MekTessInfo::_Sag2D, kUntouched);
  Held read;
  ASSERT_EQ(Read(bytes, read), S_OK);
  EXPECT_EQ(std::exchange(MekTessInfo::_Sag2D, earlier), kUntouched) << "the reader meshed";

  MekBody* loaded = read.body->GetBody();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MarksOn(*loaded), 0u);
  EXPECT_FALSE(read.body->GetTessToken() == box.tess.body->GetTessToken()) << "a load makes tokens of its own";
  EXPECT_FLOAT_EQ(read.body->GetSag(), box.tess.body->GetSag());
  ASSERT_EQ(loaded->GetFaces().size(), box.sample._Body->GetFaces().size());
  for (MekFace* face : box.sample._Body->GetFaces()) {
    // The loaded body has objects and a factory of its own, so pointers cannot be compared. The
    // persistent tag survives the stream and pairs each face with its counterpart.
    auto* same = MekCast<MekFace>(loaded->GetFactory()->FindObjectFromTag(face->GetPersistentTag()));
    ASSERT_TRUE(same);
    const Bytes original = CacheRecord(*box.tess.body, face);
    EXPECT_FALSE(original.empty());
    EXPECT_EQ(CacheRecord(*read.body, same), original) << face->GetPersistentTag();
    MekIPolySurface* surface = nullptr;
    EXPECT_EQ(read.body->GetPolySurface(same, surface, nullptr), S_OK);
    // A surface that was handed out carries a reference for the caller. The pointer is tested
    // first because a failed EXPECT does not stop the test.
    if (surface) surface->Release();
  }
  for (MekEdge* edge : box.sample._Body->GetEdges()) {
    auto* same = MekCast<MekEdge>(loaded->GetFactory()->FindObjectFromTag(edge->GetPersistentTag()));
    ASSERT_TRUE(same);
    EXPECT_EQ(CacheRecord(*read.body, same), CacheRecord(*box.tess.body, edge));
  }
}

TEST(TessBodyStream, WritingTwiceGivesTheSameBytesAndLeavesNoMark) {
  Tessellated box;
  const Bytes first = Write(box.tess.body);
  EXPECT_EQ(MarksOn(*box.sample._Body), 0u);
  // A mark left by the first write, or a token made anew for each write, would change the second
  // run of bytes.
  EXPECT_EQ(Write(box.tess.body), first);
  EXPECT_EQ(MarksOn(*box.sample._Body), 0u);
}

// A mark that the body carries before the save: with another token, with the body's own, or two of them.
TEST(TessBodyStream, AMarkAlreadyOnTheBodyIsReplacedKeptOrRefused) {
  struct Case {
    const char* name;
    int marks;
    bool ownToken;
    MekStatus written;
  };
  const Case cases[] = {
      {"another token", 1, false, S_OK},
      {"the body's token", 1, true, S_OK},
      {"two marks", 2, true, E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tessellated box;
    MekBody& body = *box.sample._Body;
    MekTessParamToken other = box.tess.body->GetTessToken();
    // One more than the body's own value is enough to make the tokens unequal.
    ++other._Value;
    for (int mark = 0; mark < c.marks; ++mark) {
      auto* attribute = new MekTessBodyStreamAttribute(c.ownToken ? box.tess.body->GetTessToken() : other);
      ASSERT_EQ(body.AttachAttribute(*attribute), S_OK);
      // The creator's reference is given up after attaching, so the body's hold alone keeps the
      // mark alive and removing it ends it.
      attribute->Release();
    }
    const Bytes bytes = Write(box.tess.body, c.written);
    // With two marks the writer has to give up before it writes, and it must not tidy up either:
    // both marks are still counted afterwards.
    if (MekFailed(c.written)) {
      EXPECT_TRUE(bytes.empty());
      EXPECT_EQ(MarksOn(body), static_cast<std::size_t>(c.marks)) << "marks of others stay";
      continue;
    }
    EXPECT_EQ(MarksOn(body), 0u);
    Held read;
    ASSERT_EQ(Read(bytes, read), S_OK);
    MekFace* face = read.body->GetBody()->GetFaces().front();
    // If the foreign mark had been kept instead of replaced, the caches of the body's own token
    // would be absent from the loaded body.
    EXPECT_FALSE(CacheRecord(*read.body, face).empty()) << "written with the body's own token";
  }
}

// A tessellated body that has no modeller body, as a dynamic body without inner body.
struct WithoutBody final : MekHZKTessBody {
  MekBody* GetBody() override { return nullptr; }
  const MekBody* GetBody() const override { return nullptr; }
  const MekTessParam& GetTessParam() const override { return _Parameter; }
  const MekTessParamToken& GetTessToken() const override { return _Token; }
  MekTessParam _Parameter;
  MekTessParamToken _Token;
};

TEST(TessBodyStream, ABodyWithoutModellerBodyIsRefusedAndNothingIsWritten) {
  // No tessellated body at all is answered in the same way as one without a modeller body.
  Write(nullptr, E_FAIL);
  auto* without = new WithoutBody;
  EXPECT_TRUE(Write(without, E_FAIL).empty());
  without->Release();
}

// A surface discretizer and regularizer that give nothing; without a curve discretizer the dynamic body has no inner
// body.
struct Declining final : MekTessSurfaceDiscretizer, MekTessSurfaceRegularizer {
  // Zero is the answer for no result; the output pointers are left as they came.
  int Discretize(const MekSurface*, const MekSurLimits&, int, MekMathSetOfPointsND*&,
                 MekMathSetOfPointsND**&) override {
    return 0;
  }
  int FlipBar(MekSurface*, double*, double*, double*) override { return 0; }
};

TEST(TessBodyStream, ADynamicBodyWithoutInnerBodyIsRefusedAndNothingIsWritten) {
  SampleBody box = MakeBuiltInBody("box");
  Declining declining;
  MekTessParam dynamic;
  dynamic._Mode = 4;
  dynamic._Sag1D = dynamic._Sag2D = static_cast<float>(box._Sag);
  auto* body = new MekTessBodyUV(box._Body, dynamic, nullptr, nullptr, &declining, &declining);
  // The case is only worth testing if the inner body is really absent, so this is asserted before
  // the write.
  ASSERT_FALSE(body->GetInnerBody());
  EXPECT_TRUE(Write(body, E_FAIL).empty());
  // The modeller body exists here, unlike in the test before, so a mark could have been left on
  // it.
  EXPECT_EQ(MarksOn(*box._Body), 0u);
  body->Release();
}

// Streams that hold no single marked body: the reader makes nothing and closes what it loaded.
TEST(TessBodyStream, StreamsWithoutOneMarkedBodyReadBackAsAFailureAndTheLoadIsClosed) {
  Tessellated box;
  MekBody& body = *box.sample._Body;
  // The second body shares a face with the box and comes from the same factory, so both can go
  // into one stream.
  auto* second = box.sample._Factory->Create<MekBody>();
  second->AddDomain(
      *box.sample._Factory->Create<MekDomain>(2, std::vector<MekOrientedCell>{{body.GetFaces().front(), 1}}));

  // Saves through the object stream directly, because the writer under test would not produce
  // these streams. Each call takes its mark off again, so the cases, which are built in order, do
  // not see the marks of one another.
  const auto save = [&](std::vector<const MekBody*> bodies, bool marked, bool streaming) {
    auto* attribute = new MekTessBodyStreamAttribute(box.tess.body->GetTessToken());
    if (marked) body.AttachAttribute(*attribute);
    // When the mark was attached, the body still holds it and the pointer stays good for the
    // removal below. When it was not, this ends the attribute, and the pointer is not used again.
    attribute->Release();
    MekRIXStream stream;
    if (streaming) MekTessCacheStreamSwitch::EnableStreaming();
    EXPECT_EQ(MekIRIXObjectsSave(stream, bodies), S_OK);
    // The switch is shared by all streams, so it is turned off whether or not this call turned it
    // on. Otherwise the third case would be saved with the caches.
    MekTessCacheStreamSwitch::DisableStreaming();
    if (marked) body.RemoveAttribute(attribute);
    return BytesOf(stream);
  };
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"two bodies", save({&body, second}, true, true)},
      {"no mark", save({&body}, false, true)},
      {"a mark saved while the cache does not travel", save({&body}, true, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty stream would also fail to read, and the case would then prove nothing about marks.
    ASSERT_FALSE(c.bytes.empty());
    ClosingCount closing;
    Held read;
    EXPECT_EQ(Read(c.bytes, read), E_FAIL);
    EXPECT_FALSE(read.body);
    // The load itself succeeds in making a factory before the marks are looked at. One closing
    // shows that this factory was ended and not left behind.
    EXPECT_EQ(closing.closed, 1);
  }
}

TEST(TessBodyStream, EveryTruncationAndEveryChangedByteGivesAnErrorOrABody) {
  Tessellated box;
  const Bytes bytes = Write(box.tess.body);
  // Damage may be harmless, so either outcome is accepted. What must hold is that success and a
  // body come together, and that no length read from the damaged bytes leads to a huge allocation.
  const auto readDamaged = [&](const Bytes& damaged) {
    Held read;
    MekStatus result = S_OK;
    {
      // The inner scope keeps the watch to the read alone. The limit is the size of the stream but
      // at least 4096 bytes: 100 damaged bytes allow 4096, and 10000 allow 10000.
      const AllocationWatch watch;
      result = Read(damaged, read);
      EXPECT_LE(watch.Largest(), std::max<std::size_t>(damaged.size(), 4096));
    }
    EXPECT_EQ(MekSucceeded(result), read.body != nullptr);
  };
  // Runs from the empty stream to one byte short of the whole, so each length tried is a real
  // truncation.
  for (std::size_t length = 0; length < bytes.size(); ++length)
    readDamaged(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    Bytes damaged = bytes;
    // Flipping the top bit always changes the byte, for example 0x01 to 0x81, and turns a small
    // count or length into a large one.
    damaged[at] ^= 0x80;
    readDamaged(damaged);
  }
}

TEST(TessBodyStream, AFileOnAPathReadsBackAndAPathWithoutCharactersOpensNothing) {
  Tessellated box;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "MekTessBodyStreamTest.tess";
  const MekUnicodeString path(file.string());
  ASSERT_EQ(MekPolyStreamTessBody(path, box.tess.body), S_OK);
  Held read;
  ASSERT_EQ(MekPolyUnstreamTessBody(path, read.body), S_OK);
  MekFace* face = box.sample._Body->GetFaces().front();
  auto* same = MekCast<MekFace>(read.body->GetBody()->GetFactory()->FindObjectFromTag(face->GetPersistentTag()));
  // Comparing one face is enough here, since the stream's contents are compared in full by the
  // first test; this one is about the path.
  EXPECT_EQ(CacheRecord(*read.body, same), CacheRecord(*box.tess.body, face));
  std::filesystem::remove(file);

  // Half of a surrogate pair is no character in UTF-16, so no file name can be made from it. Such
  // a path and an empty one answer 1, apart from the E_FAIL of a file that cannot be opened.
  const MekUnicodeString lone(std::u16string(1, u'\xD800'));
  Held none;
  EXPECT_EQ(MekPolyStreamTessBody(lone, box.tess.body), 1);
  EXPECT_EQ(MekPolyUnstreamTessBody(lone, none.body), 1);
  EXPECT_EQ(MekPolyStreamTessBody(MekUnicodeString(), box.tess.body), 1);

  // The path is well formed but its folder does not exist, so the opening fails for the writer and
  // the reader alike.
  const MekUnicodeString nowhere((file.parent_path() / "no such folder" / "file").string());
  EXPECT_EQ(MekPolyStreamTessBody(nowhere, box.tess.body), E_FAIL);
  EXPECT_EQ(MekPolyUnstreamTessBody(nowhere, none.body), E_FAIL);
  EXPECT_FALSE(none.body);
  // Neither the good write nor the failed ones may leave the mark on the body.
  EXPECT_EQ(MarksOn(*box.sample._Body), 0u);
}

}  // namespace

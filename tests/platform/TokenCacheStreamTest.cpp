// The token-keyed cache in a body's stream: a token's own record, the tokens and caches that travel while the switch
// is on and come back under fresh tokens, several bodies in one stream, file streams and the text of their paths.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/model/MekTessCacheEngineBase.h"
#include "platform/model/MekTessCacheStreamSwitch.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekUnicodeString.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "samples/BuiltInBodies.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The using declarations stand in a struct and are therefore public, so the tests can call the
// base's functions as Engine's own.
struct Engine : MekTessCacheEngineBase {
  using MekTessCacheEngineBase::__CreateNewBlankTessellationData;
  using MekTessCacheEngineBase::__DefineTessellationParameters;
  using MekTessCacheEngineBase::__GetExistingTessellationData;
  using MekTessCacheEngineBase::__GetExistingTessParamTokens;
  using MekTessCacheEngineBase::__GetTessParamForGivenToken;
  using MekTessCacheEngineBase::FileTessellationData;
};

Bytes BytesOf(const MekRIXStream& stream) { return {stream.GetData(), stream.GetData() + stream.GetLength()}; }

// The switch is global, so it is turned off again after each save. A save without streaming relies
// on finding it off.
Bytes Saved(const MekBody& body, bool streaming) {
  MekRIXStream stream;
  if (streaming) MekTessCacheStreamSwitch::EnableStreaming();
  EXPECT_EQ(MekIRIXObjectsSave(stream, body), S_OK);
  MekTessCacheStreamSwitch::DisableStreaming();
  return BytesOf(stream);
}

// Apart from the sag the values are fixed, so two parameters made here differ in both sags alone.
// Sags such as 0.5 and 0.25 and their halves are exact in a float, which allows an exact
// comparison after the stream.
MekTessParam Parameter(float sag) {
  MekTessParam parameter;
  parameter._Mode = 0;
  parameter._OutputKind = 2;
  parameter._Sag1D = sag;
  parameter._Sag2D = sag / 2;
  parameter._Step = 7;
  parameter._MaxAngle = 0.5f;
  parameter._NbIsoU = 3;
  parameter._ModellerLevel = 7000;
  return parameter;
}

// Compares the fields that Parameter sets; a field added there has to be added here too.
bool SameParameter(const MekTessParam& a, const MekTessParam& b) {
  return a._Mode == b._Mode && a._OutputKind == b._OutputKind && a._Sag1D == b._Sag1D && a._Sag2D == b._Sag2D &&
         a._Step == b._Step && a._MaxAngle == b._MaxAngle && a._NbIsoU == b._NbIsoU &&
         a._ModellerLevel == b._ModellerLevel;
}

TEST(TokenRecord, IsNineBytesAndAShortRecordFailsTheStreamAndClearsTheToken) {
  const MekTessParamToken token{0x0102030405060708ull, 9};
  MekRIXStream out;
  token.Stream(out);
  // The eight bytes of the number come lowest first, then the single byte 9. Fields are written
  // one by one, so padding in the struct does not reach the stream.
  ASSERT_EQ(BytesOf(out), (Bytes{8, 7, 6, 5, 4, 3, 2, 1, 9}));
  MekRIXStream in(out.GetData(), 9);
  MekTessParamToken read;
  read.UnStream(in);
  EXPECT_EQ(read, token);
  // Just the last byte is missing, so the number itself could still be read. The token holds a
  // valid value from the read before, which makes the clearing visible.
  MekRIXStream shortIn(out.GetData(), 8);
  read.UnStream(shortIn);
  EXPECT_TRUE(shortIn.HasFailed());
  EXPECT_TRUE(read.IsCleared());
}

// A body with two tokens: the first files one cache on a face under both, the second a cache on an edge.
struct Cached {
  SampleBody box = MakeBuiltInBody("box");
  MekTessParamToken first, second;
  MekFace* face = nullptr;
  MekEdge* edge = nullptr;
  Cached() {
    face = box._Body->GetFaces().front();
    edge = box._Body->GetEdges().front();
    EXPECT_EQ(Engine::__DefineTessellationParameters(box._Body, Parameter(0.5f), first), S_OK);
    EXPECT_EQ(Engine::__DefineTessellationParameters(box._Body, Parameter(0.25f), second), S_OK);
    MekTessDataCache* data = nullptr;
    EXPECT_EQ(Engine::__CreateNewBlankTessellationData(face, first, data), S_OK);
    static_cast<MekTessFaceDataCache*>(data)->NewVertexPositionCache(3)[4] = 2.5f;
    // Files the same cache again instead of making a second one, so after loading both tokens have
    // to lead to one object.
    EXPECT_EQ(Engine::FileTessellationData(face, second, data), S_OK);
    // Gives up the reference that came with the new cache. The cache stays alive because it is
    // filed with the body, where saving finds it.
    data->Release();
    EXPECT_EQ(Engine::__CreateNewBlankTessellationData(edge, second, data), S_OK);
    data->Release();
  }
};

TEST(TokenCacheStream, TheTokensAndCachesTravelOnlyWhileTheSwitchIsOnAndComeBackUnderFreshTokens) {
  Cached cached;
  {
    const Bytes bytes = Saved(*cached.box._Body, false);
    MekRIXStream in(bytes.data(), bytes.size());
    MekIRIXLoadedBody loaded;
    ASSERT_EQ(MekIRIXObjectsLoad(in, loaded), S_OK);
    MekTessParamTokenList tokens;
    // Written with the switch off, the body loads normally and merely has no tokens, which is
    // S_FALSE and no error.
    EXPECT_EQ(Engine::__GetExistingTessParamTokens(loaded._Body, tokens), S_FALSE);
  }
  const Bytes bytes = Saved(*cached.box._Body, true);
  MekRIXStream in(bytes.data(), bytes.size());
  MekIRIXLoadedBody loaded;
  ASSERT_EQ(MekIRIXObjectsLoad(in, loaded), S_OK);
  // Reading has to end exactly where writing did; bytes left over would mean that the two disagree
  // on the length of a record.
  EXPECT_EQ(in.GetBytesLeft(), 0u);
  MekTessParamTokenList tokens;
  ASSERT_EQ(Engine::__GetExistingTessParamTokens(loaded._Body, tokens), S_OK);
  ASSERT_EQ(tokens.size(), 2u);
  // The writer's body is still alive in this process with its own tokens, so reusing their values
  // would make one token stand for two bodies.
  for (const MekTessParamToken& token : tokens) EXPECT_FALSE(token == cached.first || token == cached.second);
  MekTessParam parameter;
  // The loaded tokens keep the order of their definition: the first has sag 0.5, the second 0.25.
  ASSERT_EQ(Engine::__GetTessParamForGivenToken(tokens[0], parameter), S_OK);
  EXPECT_TRUE(SameParameter(parameter, Parameter(0.5f)));
  ASSERT_EQ(Engine::__GetTessParamForGivenToken(tokens[1], parameter), S_OK);
  EXPECT_TRUE(SameParameter(parameter, Parameter(0.25f)));

  // Persistent tags survive the stream unchanged, unlike the tokens, so they lead from a cell of
  // the writer to its counterpart.
  const auto* face = MekCast<MekFace>(loaded._Container->FindObjectFromTag(cached.face->GetPersistentTag()));
  const auto* edge = MekCast<MekEdge>(loaded._Container->FindObjectFromTag(cached.edge->GetPersistentTag()));
  const MekTessDataCache *underFirst = nullptr, *underSecond = nullptr, *ofEdge = nullptr;
  EXPECT_EQ(Engine::__GetExistingTessellationData(face, tokens[0], underFirst), S_OK);
  EXPECT_EQ(Engine::__GetExistingTessellationData(face, tokens[1], underSecond), S_OK);
  EXPECT_EQ(underFirst, underSecond) << "one cache filed under both tokens stays one";
  ASSERT_TRUE(underFirst);
  EXPECT_EQ(static_cast<const MekTessFaceDataCache*>(underFirst)->GetNbFloatPoints(), 3);
  EXPECT_EQ(Engine::__GetExistingTessellationData(edge, tokens[1], ofEdge), S_OK);
  // The edge was filed under the second token alone, so the first finds nothing, which is again
  // S_FALSE.
  EXPECT_EQ(Engine::__GetExistingTessellationData(edge, tokens[0], ofEdge), S_FALSE);

  // Closing sets the caller's pointer to null and ends the loaded body with its tokens. The faces,
  // edges and caches found above must not be used after this.
  MekCloseRIXContainer(loaded._Container);
  EXPECT_FALSE(loaded._Container);
  EXPECT_EQ(Engine::__GetTessParamForGivenToken(tokens[0], parameter), E_FAIL) << "the tokens end with their body";
  EXPECT_EQ(Engine::__GetTessParamForGivenToken(cached.first, parameter), S_OK) << "the writer's stay";
}

TEST(TokenCacheStream, AllTruncationsAndFlipsOfTheTokenRecordGiveAnErrorOrABody) {
  Cached cached;
  const Bytes bytes = Saved(*cached.box._Body, true);
  const Bytes plain = Saved(*cached.box._Body, false);
  // The token record lies between the links and the attributes, which are the same in both.
  std::size_t start = 0;
  while (start < plain.size() && plain[start] == bytes[start]) ++start;
  // The two streams have to part before the plain one ends, or there would be no token record to
  // damage.
  ASSERT_LT(start, plain.size());
  const auto load = [](const Bytes& damaged) {
    MekRIXStream in(damaged.data(), damaged.size());
    MekIRIXLoadedBody loaded;
    const MekStatus result = MekIRIXObjectsLoad(in, loaded);
    // Damage may still leave a readable stream, for instance when it hits a plain number, so
    // either outcome is accepted. What must hold is that a body comes back exactly when the status
    // is S_OK.
    EXPECT_EQ(result == S_OK, loaded._Body != nullptr);
  };
  // The lengths run from the start of the record to one byte short of the whole stream, so each of
  // them is a real truncation.
  for (std::size_t length = start; length < bytes.size(); ++length)
    load(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
  for (std::size_t at = start; at < bytes.size(); ++at)
    for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
      // Each mask is applied to a fresh copy, so just one byte is wrong at a time. They turn the
      // lowest bit, the highest bit and all eight; none is zero, so the byte always changes.
      Bytes damaged = bytes;
      damaged[at] ^= flip;
      load(damaged);
    }
}

TEST(BodyStream, SeveralBodiesOfOneContainerLoadInTheirOrderAndBodiesOfTwoContainersAreRefused) {
  SampleBody box = MakeBuiltInBody("box");
  // Made by the box's own factory, this body lies in the same container and can share a face with
  // the box.
  auto* second = box._Factory->Create<MekBody>();
  second->AddDomain(
      *box._Factory->Create<MekDomain>(2, std::vector<MekOrientedCell>{{box._Body->GetFaces().front(), 1}}));
  // The body made later goes first, so the order after loading shows that the array decides and
  // not the order of creation.
  const MekBody* const both[] = {second, box._Body};
  MekRIXStream out;
  ASSERT_EQ(MekIRIXObjectsSave(out, both), S_OK);
  MekRIXStream in(out.GetData(), out.GetLength());
  MekIRIXLoadedBody loaded;
  ASSERT_EQ(MekIRIXObjectsLoad(in, loaded), S_OK);
  ASSERT_EQ(loaded._Objects.size(), 2u);
  EXPECT_EQ(loaded._Objects[0]->GetPersistentTag(), second->GetPersistentTag());
  EXPECT_EQ(loaded._Objects[1]->GetPersistentTag(), box._Body->GetPersistentTag());
  // The single body pointer stands for the first of the loaded objects.
  EXPECT_EQ(loaded._Body, loaded._Objects[0]);
  EXPECT_EQ(loaded._Objects[0]->GetFaces().size(), 1u);

  SampleBody other = MakeBuiltInBody("box");
  // The second box has a factory of its own, so its body lies in another container.
  const MekBody* const apart[] = {box._Body, other._Body};
  MekRIXStream refused;
  EXPECT_EQ(MekIRIXObjectsSave(refused, apart), E_FAIL);
  // The refusal comes before the first byte is written, so the stream is still empty. An empty
  // list of bodies is refused as well.
  EXPECT_EQ(refused.GetLength(), 0u);
  EXPECT_EQ(MekIRIXObjectsSave(refused, std::span<const MekBody* const>{}), E_FAIL);
}

TEST(FileStream, WritesItsBytesWhenClosedAndReadsThemBackWhole) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "MekFileStreamTest.bin";
  const std::string path = file.string();
  {
    MekRIXStream out(path.c_str(), MekRIXStream::kWriteFile, 0, nullptr);
    ASSERT_FALSE(out.HasFailed());
    out.WriteULong(0xA1B2C3D4u);
    out.WriteUChar(7);
    EXPECT_EQ(out.Close(), S_OK);
    // Closing again does no harm and still answers S_OK.
    EXPECT_EQ(out.Close(), S_OK) << "closed once";
  }
  // Four bytes and one make five: the file holds the values alone, without a header.
  EXPECT_EQ(std::filesystem::file_size(file), 5u);
  MekRIXStream in(path.c_str(), MekRIXStream::kReadFile, 0, nullptr);
  std::uint32_t word = 0;
  unsigned char byte = 0;
  EXPECT_TRUE(in.ReadULong(word) && in.ReadUChar(byte));
  EXPECT_EQ(word, 0xA1B2C3D4u);
  EXPECT_EQ(byte, 7);
  EXPECT_EQ(in.GetBytesLeft(), 0u);
  // Removed before the next check, which needs a path without a file.
  std::filesystem::remove(file);

  EXPECT_TRUE(MekRIXStream(path.c_str(), MekRIXStream::kReadFile, 0, nullptr).HasFailed()) << "no file";
  EXPECT_TRUE(MekRIXStream(path.c_str(), 12, 0, nullptr).HasFailed()) << "another type";
  // The temporary string ends with this statement, so its characters can be relied on only while
  // the constructor runs.
  MekRIXStream nowhere((file.parent_path() / "no such folder" / "f").string().c_str(), MekRIXStream::kWriteFile, 0,
                       nullptr);
  EXPECT_TRUE(nowhere.HasFailed());
  EXPECT_EQ(nowhere.Close(), S_OK) << "nothing was opened";
}

TEST(UnicodeString, ConvertsToUtf8AndGivesNothingForALoneSurrogate) {
  struct Case {
    std::u16string units;
    std::string characters;
  };
  // The cases cover UTF-8 sequences of one to four bytes. U+1F600 takes two units, 0xD83D and
  // 0xDE00, which have to be joined before they give four bytes. A lone surrogate empties the
  // whole result, even where an ordinary letter stands before it.
  const Case cases[] = {
      {u"plain/path.tess", "plain/path.tess"},
      {u"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9"},
      {u"\u20ac", "\xe2\x82\xac"},
      {u"\U0001F600", "\xf0\x9f\x98\x80"},
      {std::u16string(1, u'\xD800'), ""},
      {u"a" + std::u16string(1, u'\xDC00'), ""},
      {u"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MekUnicodeString(c.units).ConvertToChar(), c.characters);
    // An empty text is not converted back, since the units of a lone surrogate are lost and cannot
    // return from it.
    if (!c.characters.empty()) {
      EXPECT_EQ(MekUnicodeString(c.characters).GetUnits(), c.units);
    }
  }
  // The literal is split because a hexadecimal escape takes in all the hex digits that follow, and
  // the letter a is one. Unlike the other direction, a bad byte does not empty the result: it
  // becomes U+FFFD and the rest is kept.
  EXPECT_EQ(MekUnicodeString(std::string_view("\xff"
                                              "a"))
                .GetUnits(),
            u"\uFFFDa")
      << "a byte of no sequence";
}

}  // namespace

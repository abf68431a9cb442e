// The poly-body stream: a poly body of the box written as its tessellated body and the tables of a stream record,
// read back into a poly body; the body tag's level; refused bodies; damaged counts and files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/polyhedral/MekIPolyBodyAttributes.h"
#include "platform/polyhedral/MekPolyBody.h"
#include "platform/polyhedral/MekPolyEdgeCurveIterator.h"
#include "platform/polyhedral/MekPolyStreamRecord.h"
#include "platform/polyhedral/MekPolyStreamerRegistry.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekUnicodeString.h"
#include "platform/topology/MekBody.h"
#include "samples/BuiltInBodies.h"
#include "samples/PolyhedralCube.h"
#include "tessellation/body/MekMapOfCellToPolyCell.h"
#include "tessellation/body/MekRIXTessPolyBody.h"
#include "tessellation/body/MekTessBodyBuilder.h"
#include "tessellation/body/MekTessBodyStream.h"
#include "tessellation/body/MekTessPolyBodyBuilder.h"
#include "tessellation/body/MekTessPolyBodyStreamer.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/TessParams.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The first level at which the tag of the poly body is part of the stream. One level lower, at
// 1717, the tag is neither written nor expected by the reader, so both sides must be set to the
// same level.
constexpr MekRIXLevel kBodyTagLevel = 1718;

// The box, its tessellated body and the poly body built of it.
struct PolyBox {
  explicit PolyBox(const char* name = "box") : PolyBox(MakeBuiltInBody(name)) {}
  // Takes the sample by move and then builds. Being the first member, the sample is destroyed
  // last, after the tessellated and poly bodies that depend on its cells.
  explicit PolyBox(SampleBody body) : sample(std::move(body)) { Build(); }
  SampleBody sample;
  MekRef<MekHZKTessBody> tess;
  MekRef<MekPolyBody> poly;
  void Build() {
    MekTessBodyBuilder builder;
    builder.SetBody(sample._Body);
    builder.SetTessParam(ExplicitTessParam(sample._Sag));
    MekHZKTessBody* made = nullptr;
    EXPECT_EQ(builder.Run(made), S_OK);
    tess = MekRef<MekHZKTessBody>::Adopt(made);
    MekPolyBody* body = nullptr;
    // The raw pointer is still good here because the reference adopted two lines up keeps the
    // tessellated body alive.
    EXPECT_EQ(MekTessPolyBodyBuilder(*made).Run(body, nullptr, 7), S_OK);
    poly = MekRef<MekPolyBody>::Adopt(body);
  }
};

// Copies the bytes, so the result may outlive the stream.
Bytes BytesOf(const MekRIXStream& stream) { return {stream.GetData(), stream.GetData() + stream.GetLength()}; }

// Calls WriteBody directly, which puts no label in front of the data. The expected status is a
// parameter so that refusals go through the same path, and the bytes come back even then, letting
// a test see that nothing was written.
Bytes Written(MekPolyBody& body, MekPolyStreamRecord* record, MekRIXLevel level, MekStatus expected = S_OK) {
  MekRIXStream stream;
  // Has to precede the writing, since the level decides whether the body tag is written.
  stream.SetLevel(level);
  MekTessPolyBodyStreamer streamer;
  EXPECT_EQ(streamer.WriteBody(*stream.GetImpl(), body, record), expected);
  return BytesOf(stream);
}

// What a reading gives: its result, the body and what was left unread.
struct ReadBack {
  MekStatus result = S_OK;
  MekRef<MekPolyBody> body;
  std::size_t left = 0;
};

// The level must be the one used for writing, or the reader would look for a body tag that is not
// there or leave one behind.
ReadBack Read(const Bytes& bytes, MekRIXLevel level, MekPolyUnstreamRecord* record) {
  MekRIXStream stream(bytes.data(), bytes.size());
  stream.SetLevel(level);
  MekTessPolyBodyUnstreamer unstreamer;
  MekPolyBody* body = nullptr;
  ReadBack read;
  read.result = unstreamer.ReadBody(*stream.GetImpl(), body, record);
  // Adopted whatever the status: a failed reading may still give a body, and a null one simply
  // leaves the reference empty.
  read.body = MekRef<MekPolyBody>::Adopt(body);
  // Taken while the stream still exists. Zero means that the reader consumed the whole input.
  read.left = stream.GetBytesLeft();
  return read;
}

// The bytes of the tessellated body alone, as the streamer writes them first.
Bytes TessBodyBytes(MekHZKTessBody& tess, MekRIXLevel level) {
  MekRIXStream stream;
  stream.SetLevel(level);
  // The length of this result serves as the offset of the tables in a full stream, provided that
  // both are written at the same level.
  EXPECT_EQ(MekTessBodyStreamWrite(stream, &tess), S_OK);
  return BytesOf(stream);
}

// The tables after the tessellated body, parsed.
struct Tables {
  // Zero means that no tables follow. Otherwise come the surfaces as {face id, tag}, then curves
  // and points as {cell id, surface, tag}, each table behind its own count. What is left, the body
  // tag if written, goes into rest.
  std::uint32_t flag = 0;
  std::vector<std::array<std::uint32_t, 2>> surfaces;
  std::vector<std::array<std::uint32_t, 3>> curves, points;
  std::vector<std::uint32_t> rest;
};

// For undamaged streams made by the tests themselves: the counts size the vectors directly.
Tables Parse(const Bytes& bytes, std::size_t from) {
  MekMathStream in(bytes.data() + from, bytes.size() - from);
  Tables tables;
  EXPECT_TRUE(in.ReadULong(tables.flag));
  if (tables.flag == 0) return tables;
  std::int32_t count = 0;
  EXPECT_TRUE(in.ReadLong(count));
  tables.surfaces.resize(static_cast<std::size_t>(count));
  for (auto& entry : tables.surfaces) in.ReadULong(entry.data(), 2);
  // Curves and points have the same three-word entries and follow in this order, so one loop reads
  // both.
  for (auto* list : {&tables.curves, &tables.points}) {
    EXPECT_TRUE(in.ReadLong(count));
    list->resize(static_cast<std::size_t>(count));
    for (auto& entry : *list) in.ReadULong(entry.data(), 3);
  }
  // Collects whole words up to the end, which lets a test tell one trailing tag from none.
  std::uint32_t word = 0;
  while (in.ReadULong(word)) tables.rest.push_back(word);
  return tables;
}

TEST(PolyBodyStream, WithoutARecordTheStreamHoldsTheTessellatedBodyAndAZeroFlagAndReadsBackIntoAPolyBody) {
  PolyBox box;
  const Bytes tessBytes = TessBodyBytes(*box.tess, kBodyTagLevel);
  const Bytes bytes = Written(*box.poly, nullptr, kBodyTagLevel);
  Bytes expected = tessBytes;
  // A flag of 0 is four zero bytes, and nothing comes after it.
  expected.insert(expected.end(), 4, 0);
  EXPECT_EQ(bytes, expected);

  const ReadBack read = Read(bytes, kBodyTagLevel, nullptr);
  EXPECT_EQ(read.result, S_OK);
  ASSERT_TRUE(read.body);
  // The stream held no poly cells; these counts come from rebuilding the poly body out of the
  // tessellated body that was read.
  EXPECT_EQ(read.body->GetFaces().size(), 6u);
  EXPECT_EQ(read.body->GetEdges().size(), 12u);
  EXPECT_EQ(read.body->GetVertices().size(), 8u);
  EXPECT_EQ(read.left, 0u);
}

// The body over polyhedral topology has no token of its own: its stream reads back as a tessellated body on the
// cleared token, whose faces have no caches, so the rebuild fails and the poly body read has no face.
TEST(PolyBodyStream, APolyBodyOverPolyhedralCellsReadsBackAsAFailedRebuild) {
  SampleBody cube = MakePolyhedralCube(2);
  const auto tess =
      MekRef<MekHZKTessBody>::Adopt(new MekRIXTessPolyBody(cube._Body, MekTessellateParam{nullptr, 0.01}, 0, 0, 0));
  // The case depends on this: with a token of its own, the body could be rebuilt and the failure
  // below would not occur.
  ASSERT_TRUE(tess->GetTessToken().IsCleared());
  MekPolyBody* built = nullptr;
  // Building from the original succeeds with six faces, so the failure after reading is due to
  // what the stream carries over.
  EXPECT_EQ(MekTessPolyBodyBuilder(*tess).Run(built, nullptr, 7), S_OK);
  const auto poly = MekRef<MekPolyBody>::Adopt(built);
  ASSERT_EQ(poly->GetFaces().size(), 6u);

  const ReadBack read = Read(Written(*poly, nullptr, kBodyTagLevel), kBodyTagLevel, nullptr);
  EXPECT_EQ(read.result, E_FAIL);
  // E_FAIL comes with a body here, not with a null pointer.
  ASSERT_TRUE(read.body);
  EXPECT_TRUE(read.body->GetFaces().empty());
}

TEST(PolyBodyStream, TheTablesCarryTheFaceOfSurfaceVertexLinesAndSurfaceVerticesAndZeroForTheOthers) {
  PolyBox box;
  MekPolyStreamRecord record;
  const Bytes bytes = Written(*box.poly, &record, kBodyTagLevel);
  // Skips the tessellated body by its length, measured at the same level.
  const Tables tables = Parse(bytes, TessBodyBytes(*box.tess, kBodyTagLevel).size());
  EXPECT_EQ(tables.flag, 1u);
  ASSERT_EQ(tables.surfaces.size(), 6u);
  std::vector<std::uint32_t> faceTags;
  for (const MekFace* face : box.sample._Body->GetFaces())
    faceTags.push_back(static_cast<std::uint32_t>(face->GetPersistentTag()));
  for (std::size_t face = 0; face < 6; ++face) {
    // Entry and face are matched by position, so the table must follow the order of the faces in
    // both the modeller body and the poly body.
    EXPECT_EQ(tables.surfaces[face][0], faceTags[face]);
    EXPECT_EQ(tables.surfaces[face][1], record.GetTag(&box.poly->GetFaces()[face]->GetSurface()));
  }
  const auto isFace = [&](std::uint32_t id) { return std::ranges::find(faceTags, id) != faceTags.end(); };
  // Maps a record tag to the surface word of its entry. For a line or vertex on a surface that
  // word is the persistent tag of the face; for the others it is 0.
  std::map<std::uint32_t, std::uint32_t> surfaceOfTag;
  for (const auto* list : {&tables.curves, &tables.points})
    for (const auto& [id, surface, tag] : *list) surfaceOfTag[tag] = surface;
  int onFaces = 0;
  for (const auto& edge : box.poly->GetEdges())
    for (MekPolyEdgeCurveIterator it(*edge); !it.IsDone(); it.Next()) {
      ASSERT_TRUE(dynamic_cast<MekIPolySurfaceVertexLine*>(it.GetCurve()));
      // The at call throws if a curve of the poly body has no entry, so this also checks that none
      // was left out.
      EXPECT_TRUE(isFace(surfaceOfTag.at(record.GetTag(it.GetCurve()))));
      ++onFaces;
    }
  EXPECT_EQ(onFaces, 24) << "each edge of the box lies on two faces";
  int pointsOnFaces = 0;
  for (const auto& [id, surface, tag] : tables.points) pointsOnFaces += isFace(surface) ? 1 : 0;
  EXPECT_EQ(pointsOnFaces, 24) << "each corner of the box lies on three faces";
  ASSERT_EQ(tables.rest.size(), 1u);
  EXPECT_EQ(tables.rest[0], record.GetTag(box.poly.Get()));
  // Tags are handed out in sequence and the body's comes last. With 6 surfaces, 24 curves and 30
  // points, for example, it would be 6 + 24 + 30 + 1 = 61.
  EXPECT_EQ(record.GetTag(box.poly.Get()), 6u + tables.curves.size() + tables.points.size() + 1);
}

TEST(PolyBodyStream, TheCurvesAndPointsOfAWireCarryNoSurface) {
  PolyBox wire("wire");
  ASSERT_FALSE(wire.poly->GetEdges().empty());
  MekPolyStreamRecord record;
  const Bytes bytes = Written(*wire.poly, &record, kBodyTagLevel);
  const Tables tables = Parse(bytes, TessBodyBytes(*wire.tess, kBodyTagLevel).size());
  EXPECT_TRUE(tables.surfaces.empty());
  // One polyline per edge, since no face adds lines of its own.
  EXPECT_EQ(tables.curves.size(), wire.poly->GetEdges().size());
  EXPECT_FALSE(tables.points.empty());
  for (const auto* list : {&tables.curves, &tables.points})
    for (const auto& [id, surface, tag] : *list) EXPECT_EQ(surface, 0u);
  // The surface word is 0, so the id is what ties a curve to its edge when the stream is read. The
  // points are not held to this here.
  for (const auto& [id, surface, tag] : tables.curves) EXPECT_NE(id, 0u);
  MekPolyUnstreamRecord read;
  const ReadBack back = Read(bytes, kBodyTagLevel, &read);
  EXPECT_EQ(back.result, S_OK);
  EXPECT_EQ(back.left, 0u);
  // A tag given out while writing must lead to the matching kind of object in the rebuilt body.
  for (const auto& [id, surface, tag] : tables.curves) EXPECT_TRUE(dynamic_cast<MekIPolyCurve*>(read.Find(tag)));
}

TEST(PolyBodyStream, TheBodyTagIsWrittenAndReadAtLevel1718AndNotBelow) {
  // The level itself and the one just below it pin the boundary from both sides.
  for (const MekRIXLevel level : {kBodyTagLevel, static_cast<MekRIXLevel>(kBodyTagLevel - 1)}) {
    SCOPED_TRACE(level);
    PolyBox box;
    MekPolyStreamRecord record;
    const Bytes bytes = Written(*box.poly, &record, level);
    const Tables tables = Parse(bytes, TessBodyBytes(*box.tess, level).size());
    EXPECT_EQ(tables.rest.size(), level >= kBodyTagLevel ? 1u : 0u);
    // Below the level the body is not even entered in the record, so no tag is used up for it.
    EXPECT_EQ(record.Knows(box.poly.Get()), level >= kBodyTagLevel);

    MekPolyUnstreamRecord read;
    const ReadBack back = Read(bytes, level, &read);
    EXPECT_EQ(back.result, S_OK);
    EXPECT_EQ(back.left, 0u);
    ASSERT_TRUE(back.body);
    const std::size_t objects = tables.surfaces.size() + tables.curves.size() + tables.points.size();
    // The reading record holds one object per table entry, plus the body where its tag was
    // written.
    EXPECT_EQ(read.GetCount(), objects + (level >= kBodyTagLevel ? 1 : 0));
    if (level >= kBodyTagLevel) {
      EXPECT_EQ(read.Find(tables.rest[0]), back.body.Get());
    }
    // Finding some surface is not enough: the tag has to give the surface of the face at the same
    // position in the new body.
    for (std::size_t face = 0; face < 6; ++face)
      EXPECT_EQ(read.Find(tables.surfaces[face][1]), &back.body->GetFaces()[face]->GetSurface());
  }
}

TEST(PolyBodyStream, ANullRecordReadsAndDiscardsEveryEntry) {
  PolyBox box;
  MekPolyStreamRecord record;
  const Bytes bytes = Written(*box.poly, &record, kBodyTagLevel);
  const ReadBack read = Read(bytes, kBodyTagLevel, nullptr);
  EXPECT_EQ(read.result, S_OK);
  EXPECT_TRUE(read.body);
  // With nowhere to store the tags, the entries must still be read past, or data placed after the
  // body would be read from the wrong position.
  EXPECT_EQ(read.left, 0u);
}

TEST(PolyBodyStream, ABodyWithoutTheAttributesOfATessellatedBodyIsRefusedAndNothingIsWritten) {
  PolyBox box;
  auto* bare = new MekPolyBody;
  MekPolyStreamRecord record;
  // Empty although a record was passed: the refusal comes before anything reaches the stream, the
  // body tag included.
  EXPECT_TRUE(Written(*bare, &record, kBodyTagLevel, E_FAIL).empty());
  bare->Release();
  // Drops the attributes that link the poly body to its tessellated body. The faces are still
  // there, but the writer has nothing left to write them from.
  box.poly->AbsorbAttributes(nullptr);
  EXPECT_TRUE(Written(*box.poly, nullptr, kBodyTagLevel, E_FAIL).empty());
}

TEST(PolyBodyStream, WithoutAModellerStreamOnlyTheBodyTagIsWrittenAndNothingIsRead) {
  PolyBox box;
  // A plain math stream with no modeller stream around it, which the tessellated body would need.
  MekMathStream bare;
  bare.SetLevel(kBodyTagLevel);
  MekPolyStreamRecord record;
  EXPECT_EQ(MekTessPolyBodyStreamer().WriteBody(bare, *box.poly, &record), E_FAIL);
  // One ULong, the body tag, which is written because the level is 1718 and a record is given.
  // E_FAIL thus does not mean that the stream is untouched.
  EXPECT_EQ(bare.GetLength(), 4u);
  MekMathStream in(bare.GetData(), bare.GetLength());
  MekPolyBody* body = nullptr;
  EXPECT_EQ(MekTessPolyBodyUnstreamer().ReadBody(in, body, nullptr), E_FAIL);
  EXPECT_FALSE(body);
  // The reader gives up before taking any byte.
  EXPECT_EQ(in.GetBytesLeft(), 4u);
}

// Where the tables start, and the bytes with a ULong at that offset of the tables replaced.
struct Damage {
  Bytes bytes;
  std::size_t tables;
  // Works on a copy, so one Damage serves many cases. The value is laid down lowest byte first:
  // 0x00100000 becomes 00 00 10 00. The offset counts from the flag, which sits at 0.
  Bytes With(std::size_t offset, std::uint32_t value) const {
    Bytes damaged = bytes;
    for (int k = 0; k < 4; ++k) damaged[tables + offset + k] = static_cast<unsigned char>(value >> (8 * k));
    return damaged;
  }
};

TEST(PolyBodyStream, BadCountsAndASurfaceWithoutPolyFaceGiveEFail) {
  PolyBox box;
  MekPolyStreamRecord record;
  const Damage damage{Written(*box.poly, &record, kBodyTagLevel), TessBodyBytes(*box.tess, kBodyTagLevel).size()};
  const Tables tables = Parse(damage.bytes, damage.tables);
  // Flag and surface count take 4 bytes each and a surface entry two words, so with 6 surfaces the
  // curve count lies at 8 + 48 = 56.
  const std::size_t curves = 8 + 8 * tables.surfaces.size();
  // Past the curve count and its three-word entries. With 24 curves that would be 56 + 4 + 288 =
  // 348.
  const std::size_t points = curves + 4 + 12 * tables.curves.size();
  // The id of a real cell of the wrong kind, as opposed to the id that names no cell at all.
  const std::uint32_t edgeTag = static_cast<std::uint32_t>(box.sample._Body->GetEdges().front()->GetPersistentTag());
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // Offset 4 is the surface count and offset 8 the id in the first surface entry.
  const Case cases[] = {
      {"a negative surface count", damage.With(4, 0xFFFFFFFF)},
      {"a surface count above the bytes left", damage.With(4, 0x7FFFFFFF)},
      {"a negative curve count", damage.With(curves, 0x80000000)},
      {"a curve count above the bytes left", damage.With(curves, 0x10000000)},
      {"a point count above the bytes left", damage.With(points, 0x00100000)},
      {"a surface entry naming an edge", damage.With(8, edgeTag)},
      {"a surface entry naming no cell", damage.With(8, 0x7FFFFFF0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record per case, so that objects from one reading cannot show up in the next.
    MekPolyUnstreamRecord read;
    const ReadBack back = Read(c.bytes, kBodyTagLevel, &read);
    EXPECT_EQ(back.result, E_FAIL);
    EXPECT_TRUE(back.body) << "the rebuilt body stays";
  }
  // A curve entry whose edge has no poly edge is skipped.
  MekPolyUnstreamRecord read;
  // Offset curves + 4 is the id of the first curve entry. The same value that fails in a surface
  // entry is passed over here, and the reading still ends with S_OK.
  EXPECT_EQ(Read(damage.With(curves + 4, 0x7FFFFFF0), kBodyTagLevel, &read).result, S_OK);
}

TEST(PolyBodyStream, EveryTruncationAndAFlipOfEachCountByteGiveAnErrorOrABody) {
  PolyBox box;
  MekPolyStreamRecord record;
  const Bytes bytes = Written(*box.poly, &record, kBodyTagLevel);
  const std::size_t tables = TessBodyBytes(*box.tess, kBodyTagLevel).size();
  // Reads damaged bytes and accepts either an error or a body; success without a body is the
  // outcome it rules out.
  const auto readDamaged = [&](const Bytes& damaged) {
    MekPolyUnstreamRecord read;
    // Declared outside the inner block because the watch ends there while the result is still
    // needed.
    ReadBack back;
    {
      const AllocationWatch watch;
      back = Read(damaged, kBodyTagLevel, &read);
      // No single allocation may exceed the input size, or 4096 bytes for small inputs. A reader
      // that reserved room for a damaged count before comparing it with the bytes left would break
      // this.
      EXPECT_LE(watch.Largest(), std::max<std::size_t>(damaged.size(), 4096));
    }
    EXPECT_TRUE(MekFailed(back.result) || back.body);
  };
  // Cuts at each length from 0 to one byte short of the whole, so the cuts fall inside the
  // tessellated body as well as the tables.
  for (std::size_t length = 0; length < bytes.size(); ++length)
    readDamaged(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
  const Tables parsed = Parse(bytes, tables);
  const std::size_t curves = 8 + 8 * parsed.surfaces.size();
  const std::size_t points = curves + 4 + 12 * parsed.curves.size();
  // Offset 0 is the flag, the other three are the counts. Four fields, four bytes and four masks
  // make 64 damaged streams.
  for (const std::size_t count : {std::size_t{0}, std::size_t{4}, curves, points})
    for (std::size_t at = 0; at < 4; ++at)
      for (const unsigned char flip : {0x01, 0x40, 0x80, 0xFF}) {
        Bytes damaged = bytes;
        // The mask is applied to the original value: 0x80 on the highest byte turns a small count
        // negative, 0x01 on the lowest changes it by one.
        damaged[tables + count + at] ^= flip;
        readDamaged(damaged);
      }
}

TEST(PolyBodyStream, TheRegistryFindsTheUnstreamerByTheLabelAndFilesRoundTrip) {
  PolyBox box;
  MekPolyStreamerRegistry registry;
  // The registry keeps a maker under the label, not an unstreamer; the lambda passes the one it
  // creates to its caller.
  ASSERT_TRUE(registry.RegisterUnstreamer(MekTessPolyBodyStreamer::kName, [] {
    MekIPolyBodyUnstreamer* made = nullptr;
    MekCreatePolyBodyUnstreamer(made);
    return made;
  }));
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "PolyBodyStreamTest.poly";
  const MekUnicodeString path(file.string());
  {
    // The block ends the writer's life before the same file is opened for reading.
    const std::unique_ptr<MekRIXStream> out(MekCreateRIXStreamForPolyBody(path, MekRIXStream::kWriteFile));
    ASSERT_TRUE(out && !out->HasFailed());
    MekIPolyBodyStreamer* streamer = nullptr;
    MekRef<MekIPolyBodyAttributes> attributes;
    // Goes from the body through its attributes to the streamer, so the test does not name the
    // streamer type for writing the file.
    ASSERT_EQ(box.poly->GetAttributes(attributes), S_OK);
    ASSERT_EQ(attributes->GetStreamer(streamer), S_OK);
    // GetStreamer leaves the object to its caller, who has to delete it.
    const std::unique_ptr<MekIPolyBodyStreamer> owned(streamer);
    EXPECT_STREQ(streamer->GetName(), "MekTessellation");
    // Unlike WriteBody, Stream puts the label in front, which Unstream uses below to pick the
    // maker.
    EXPECT_EQ(streamer->Stream(*out->GetImpl(), *box.poly, registry, nullptr), S_OK);
    EXPECT_EQ(out->Close(), S_OK);
  }
  const std::unique_ptr<MekRIXStream> in(MekCreateRIXStreamForPolyBody(path, MekRIXStream::kReadFile));
  MekPolyBody* body = nullptr;
  EXPECT_EQ(MekIPolyBodyUnstreamer::Unstream(*in->GetImpl(), registry, body, nullptr), S_OK);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->GetFaces().size(), 6u);
  // Unstream gave out one reference. The pointer keeps its old value after this and must not be
  // used before it is set again.
  body->Release();
  std::filesystem::remove(file);

  MekPolyStreamerRegistry empty;
  MekRIXStream labelled;
  MekTessPolyBodyStreamer().Stream(*labelled.GetImpl(), *box.poly, empty, nullptr);
  MekRIXStream again(labelled.GetData(), labelled.GetLength());
  // The label can be read, but the empty registry has no maker for it. Since body still held the
  // old pointer, the check below shows that a failed Unstream resets it to null.
  EXPECT_EQ(MekIPolyBodyUnstreamer::Unstream(*again.GetImpl(), empty, body, nullptr), E_FAIL) << "no maker";
  EXPECT_FALSE(body);
}

}  // namespace

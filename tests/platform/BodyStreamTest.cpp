// The save and load of whole bodies through the modeller's stream: what is loaded is the same body, cell for cell and
// tag for tag, and meshes to the same bytes; attributes travel framed, so that one that fails loses itself only; and
// damaged bytes give an error or a body.

#include <gmock/gmock.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/attribute/MekIRIXDomainBinder.h"
#include "platform/attribute/MekRIXStreamAttribute.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/objects/MekDictionary.h"
#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/topology/MekBody.h"
#include "samples/BodyBuilder.h"
#include "samples/BuiltInBodies.h"
#include "samples/PolyhedralCube.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/Models.h"

namespace {

using ::testing::ElementsAre;

std::vector<unsigned char> Saved(const MekBody& body, MekRIXLevel level = GetKvdRIXLevel()) {
  MekRIXStream stream;
  stream.SetLevel(level);
  EXPECT_EQ(MekIRIXObjectsSave(stream, body), S_OK);
  return {stream.GetData(), stream.GetData() + stream.GetLength()};
}

SampleBody Loaded(const SampleBody& original, const std::vector<unsigned char>& bytes) {
  MekRIXStream stream(bytes.data(), bytes.size());
  MekIRIXLoadedBody loaded;
  EXPECT_EQ(MekIRIXObjectsLoad(stream, loaded), S_OK);
  EXPECT_EQ(stream.GetBytesLeft(), 0u);
  SampleBody sample;
  sample._Name = original._Name;
  sample._Factory = std::move(loaded._Container);
  sample._Body = loaded._Body;
  sample._IsSolid = original._IsSolid;
  sample._Sag = original._Sag;
  return sample;
}

// Tags, kinds and orientations of every cell, and points of every geometry, in the body's order.
struct Shape {
  std::vector<std::string> cells;
  std::vector<MekMathPoint> points;
  bool operator==(const Shape&) const = default;
};

Shape ShapeOf(const MekBody& body) {
  Shape shape;
  const auto note = [&](const MekCell& cell) {
    shape.cells.push_back(std::string(cell.GetClassName()) + " " + std::to_string(cell.GetPersistentTag()) + " " +
                          std::to_string(body.GetOrientationOf(cell)) + " " + std::to_string(cell.GetNbDomains()));
  };
  for (const MekVertex* vertex : body.GetVertices()) {
    note(*vertex);
    shape.points.push_back(vertex->GetPoint()->GetMathPoint());
  }
  for (const MekEdge* edge : body.GetEdges()) {
    note(*edge);
    if (const MekEdgeCurve* curve = edge->GetCurve())
      for (const double fraction : {0.0, 0.3, 1.0})
        shape.points.push_back(curve->EvalPoint(curve->GetLimits().GetParamAt(fraction)));
  }
  for (const MekFace* face : body.GetFaces()) {
    note(*face);
    if (face->GetSurface())
      shape.points.push_back(face->GetSurface()->EvalPoint(face->GetLimits()->GetParamAt(0.3, 0.6)));
  }
  return shape;
}

void ExpectSameMeshes(const BodyMesh& original, const BodyMesh& loaded) {
  ASSERT_EQ(original.diagnostic, loaded.diagnostic);
  ASSERT_EQ(original.faces.size(), loaded.faces.size());
  for (std::size_t face = 0; face < original.faces.size(); ++face) {
    const FaceMesh &a = original.faces[face], &b = loaded.faces[face];
    ASSERT_EQ(a.points.size(), b.points.size()) << face;
    EXPECT_EQ(a.triangles, b.triangles) << face;
    for (std::size_t point = 0; point < a.points.size(); ++point)
      ASSERT_TRUE(std::memcmp(&a.points[point], &b.points[point], sizeof a.points[point]) == 0) << face << " " << point;
  }
}

void ExpectSameBody(const SampleBody& original) {
  const std::vector<unsigned char> bytes = Saved(*original._Body);
  const SampleBody loaded = Loaded(original, bytes);
  ASSERT_NE(loaded._Body, nullptr);
  EXPECT_NE(loaded._Factory.get(), original._Factory.get());
  EXPECT_EQ(loaded._Body->GetPersistentTag(), original._Body->GetPersistentTag());
  EXPECT_EQ(ShapeOf(*loaded._Body), ShapeOf(*original._Body));
  ExpectSameMeshes(MeshBody(original), MeshBody(loaded));
  // Saved again, the loaded body gives the same bytes.
  EXPECT_EQ(Saved(*loaded._Body), bytes);
}

class BodyStreamOfBuiltIns : public ::testing::TestWithParam<std::string> {};

TEST_P(BodyStreamOfBuiltIns, LoadsTheSameBodyWithTheSameMesh) { ExpectSameBody(MakeBuiltInBody(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Bodies, BodyStreamOfBuiltIns, ::testing::ValuesIn(BuiltInBodyNames()));

TEST(BodyStream, LoadsFiveModelsAndAPolyhedralCubeAsTheyWere) {
  ExpectSameBody(MakePolyhedralCube(2, 5));
  const auto files = ModelFiles();
  if (files.empty()) GTEST_SKIP() << "no models";
  // Five of every kind of surface the models hold, from the start, the middle and the end of the list.
  for (const std::size_t rank :
       {std::size_t{0}, files.size() / 4, files.size() / 2, 3 * files.size() / 4, files.size() - 1}) {
    SCOPED_TRACE(files[rank].stem().string());
    ExpectSameBody(LoadNamedBody(files[rank].stem().string()));
  }
}

// A disc in a container of a large scale.
SampleBody LargeDisc() {
  BodyBuilder builder("disc", 0.01, {}, MekTolerance(2, MekRIXScaleLarge));
  MekEdge& rim = builder.AddCircle(MekMathAxis(), 5);
  builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{{{rim, 1}}}});
  return builder.FinishSheet();
}

// The load takes the writer's level and tolerance, and stops after the body.
TEST(BodyStream, TheLoadTakesTheLevelAndToleranceAndStopsAfterTheBody) {
  const SampleBody disc = LargeDisc();
  MekRIXStream stream;
  stream.SetLevel(1690);
  ASSERT_EQ(MekIRIXObjectsSave(stream, *disc._Body), S_OK);
  stream.WriteDouble(0.625);
  MekRIXStream reading(stream.GetData(), stream.GetLength());
  MekIRIXLoadedBody loaded;
  ASSERT_EQ(MekIRIXObjectsLoad(reading, loaded), S_OK);
  EXPECT_EQ(reading.GetLevel(), 1690);
  EXPECT_EQ(loaded._Container->GetTolerance().GetScale(), 2.0);
  EXPECT_EQ(loaded._Container->GetTolerance().GetScaleCategory(), MekRIXScaleLarge);
  EXPECT_EQ(loaded._Body->GetFactory(), loaded._Container.get());
  double after = 0;
  EXPECT_TRUE(reading.ReadDouble(after));
  EXPECT_EQ(after, 0.625);
}

}  // namespace

namespace {

// A stream attribute that holds a word, and records what the save asks it.
class Note final : public MekRIXStreamAttribute {
 public:
  static MekRIXAttrId _UAID;
  static MekRIXAttribute* Create() { return new Note; }
  static const MekRIXAttrId& SecureId() {
    static MekRIXAttrDefinition definition;
    MekRIXAttrId::SecureInit(_UAID, "Note", "StreamedNoteId", &MekRIXStreamAttribute::MekRIXAttrIdSecureInit(), 1,
                             &Create, 0, definition);
    return _UAID;
  }

  const MekRIXAttrId& GetAttrId() const override { return _UAID; }
  int IsPersistent() const override {
    _Calls.push_back("IsPersistent");
    return _Persistent;
  }
  unsigned char IsStreamable(int level, unsigned char& out) const override {
    _Calls.push_back("IsStreamable " + std::to_string(level));
    return out = _Streamable;
  }
  void Stream(MekRIXStream& stream) override {
    _Calls.push_back("Stream");
    AllocationWatch watch;
    if (_MemoryRefused) watch.RefuseFrom(1);
    stream.WriteULong(static_cast<std::uint32_t>(_Word.size()));
    stream.WriteUChar(reinterpret_cast<const unsigned char*>(_Word.data()), _Word.size());
  }
  // A reader that expects a longer record, as one with other switches would, fails on a note that says so.
  void UnStream(MekRIXStream& stream) override {
    std::uint32_t size = 0;
    if (!stream.ReadULong(size) || size > stream.GetBytesLeft()) return stream.SetFailed();
    _Word.resize(size);
    if (size) stream.ReadUChar(reinterpret_cast<unsigned char*>(_Word.data()), size);
    if (_Word == "longer") {
      double more = 0;
      stream.ReadDouble(more);
    }
  }

  // The object it was last attached to.
  void PutObject(MekIRIXObject* object) override { _Object = object; }

  std::string _Word;
  MekIRIXObject* _Object = nullptr;
  int _Persistent = 1;
  unsigned char _Streamable = 1;
  bool _MemoryRefused = false;  // its record finds no memory for its bytes
  static inline std::vector<std::string> _Calls;
};

MekRIXAttrId Note::_UAID{"StreamedNoteId", "Tests", &MekRIXStreamAttribute::_UAID};

// The same, under an id that no binder names.
class Orphan final : public MekRIXStreamAttribute {
 public:
  static MekRIXAttrId _UAID;
  const MekRIXAttrId& GetAttrId() const override { return _UAID; }
  void Stream(MekRIXStream& stream) override { stream.WriteULong(7); }
  void UnStream(MekRIXStream&) override { ADD_FAILURE() << "an orphan is read"; }
};

MekRIXAttrId Orphan::_UAID{"StreamedOrphanId", "Tests", &MekRIXStreamAttribute::_UAID};

class NoteBinder final : public MekIRIXDomainBinder {
 public:
  static MekIRIXBaseUnknown* Create() { return ToCreateBOA(new NoteBinder, *MekIRIXDomainBinder::MetaObject()); }
  const MekMetaObject* GetMetaObject() const override {
    return fct_RetrieveMetaObject("StreamedNoteIdExt", 4, MekIRIXDomainBinder::MetaObject(), "StreamedNoteId", "Tests",
                                  32);
  }
  const char* GetAttrIdName() const override { return "StreamedNoteId"; }
};

void SecureNotes() {
  Note::SecureId();
  static MekRIXAttrDefinition definition;
  MekRIXAttrId::SecureInit(
      Orphan::_UAID, "Orphan", "StreamedOrphanId", &MekRIXStreamAttribute::MekRIXAttrIdSecureInit(), 1,
      [] { return static_cast<MekRIXAttribute*>(new Orphan); }, 0, definition);
  MekFillDictionary("StreamedNoteIdExt", "MekIRIXDomainBinder", &NoteBinder::Create);
}

Note& Attach(MekIRIXObject& object, const std::string& word) {
  auto* note = new Note;
  note->_Word = word;
  EXPECT_EQ(object.AttachAttribute(*note), S_OK);
  EXPECT_EQ(note->_Object, &object);
  note->Release();
  return *note;
}

std::vector<std::string> WordsOn(const MekIRIXObject& object) {
  std::vector<std::string> words;
  for (MekRIXAttribute* attribute : object.GetAttributes(Note::_UAID)) {
    auto* note = static_cast<Note*>(attribute);
    EXPECT_EQ(note->GetReferenceCount(), 1);
    EXPECT_EQ(note->_Object, &object);
    words.push_back(note->_Word);
  }
  return words;
}

// A box with notes on its cells: two readable, one that a reader fails on, one not persistent, one not streamable at
// the level, and one under an id that no binder names.
SampleBody NotedBox() {
  SecureNotes();
  SampleBody box = MakeBuiltInBody("box");
  MekFace& first = *box._Body->GetFaces()[0];
  Attach(first, "first");
  Attach(first, "longer");
  Attach(*box._Body->GetEdges()[0], "hidden")._Persistent = 0;
  Attach(*box._Body->GetEdges()[1], "unstreamable")._Streamable = 0;
  auto* orphan = new Orphan;
  box._Body->GetFaces()[1]->AttachAttribute(*orphan);
  orphan->Release();
  Attach(*box._Body->GetVertices()[0], "last");
  return box;
}

TEST(BodyStream, AttributesTravelFramedSoThatAFailingOneLosesItselfOnly) {
  const SampleBody box = NotedBox();
  Note::_Calls.clear();
  const std::vector<unsigned char> bytes = Saved(*box._Body, 1690);
  EXPECT_THAT(std::vector(Note::_Calls.begin(), Note::_Calls.begin() + 3),
              ElementsAre("IsPersistent", "IsStreamable 1690", "Stream"));
  EXPECT_EQ(std::ranges::count(Note::_Calls, "Stream"), 3);

  const SampleBody loaded = Loaded(box, bytes);
  ASSERT_NE(loaded._Body, nullptr);
  const MekBody& body = *loaded._Body;
  EXPECT_THAT(WordsOn(*body.GetFaces()[0]), ElementsAre("first"));
  EXPECT_TRUE(WordsOn(*body.GetEdges()[0]).empty());
  EXPECT_TRUE(WordsOn(*body.GetEdges()[1]).empty());
  EXPECT_TRUE(body.GetFaces()[1]->GetAttributes().empty());
  EXPECT_THAT(WordsOn(*body.GetVertices()[0]), ElementsAre("last"));
}

// An attribute whose record finds no memory would be missing from the saved model: the save answers out of memory.
TEST(BodyStream, AnAttributeRecordThatFindsNoMemoryFailsTheSave) {
  SecureNotes();
  const SampleBody box = MakeBuiltInBody("box");
  Attach(*box._Body->GetFaces()[0], "kept");
  Note& refused = Attach(*box._Body->GetFaces()[1], "refused");
  refused._MemoryRefused = true;
  MekRIXStream stream;
  EXPECT_EQ(MekIRIXObjectsSave(stream, *box._Body), E_OUTOFMEMORY);
  refused._MemoryRefused = false;
  MekRIXStream again;
  EXPECT_EQ(MekIRIXObjectsSave(again, *box._Body), S_OK);
}

// Every truncation of a saved box, and every flip of one of its bytes, gives an error or a body; the load never asks
// for a block much larger than the bytes it was given, nor for more blocks than they could describe.
TEST(BodyStream, DamagedBytesGiveAnErrorOrABody) {
  const SampleBody box = NotedBox();
  const std::vector<unsigned char> bytes = Saved(*box._Body);
  const auto load = [](const std::vector<unsigned char>& damaged, std::size_t& largest, std::size_t& count) {
    MekRIXStream stream(damaged.data(), damaged.size());
    MekIRIXLoadedBody loaded;
    MekStatus status = E_FAIL;
    {
      const AllocationWatch watch;
      status = MekIRIXObjectsLoad(stream, loaded);
      largest = watch.Largest();
      count = watch.Count();
    }
    EXPECT_EQ(status == S_OK, loaded._Body != nullptr);
    EXPECT_EQ(status == S_OK, !stream.HasFailed());
    return status;
  };
  std::size_t largest = 0, count = 0;
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const MekStatus status = load({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)}, largest, count);
    ASSERT_EQ(status, E_FAIL) << size;
    ASSERT_LE(largest, 3 * size + 4096) << size;
    ASSERT_LE(count, size + 64) << size;
  }
  for (std::size_t at = 0; at < bytes.size(); ++at)
    for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::vector<unsigned char> damaged = bytes;
      damaged[at] ^= flip;
      load(damaged, largest, count);
      ASSERT_LE(largest, 3 * bytes.size() + 4096) << at;
    }
}

}  // namespace

// The poly-body streamer and unstreamer. The writer gathers, in the body's order, the surfaces of the faces, the curves
// of the edges and the points around the vertices that the record does not know yet, gives each a tag and writes it
// with the id of its cell. The reader rebuilds the poly body from the tessellated body, then finds each entry's cell
// by its id among the loaded cells and its poly object through the builder's map, and files it under the tag.

#include <climits>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/polyhedral/MekPolyBody.h"
#include "platform/polyhedral/MekPolyBodyUtil.h"
#include "platform/polyhedral/MekPolyCellOrbitIterator.h"
#include "platform/polyhedral/MekPolyEdgeCurveIterator.h"
#include "platform/polyhedral/MekPolyStreamRecord.h"
#include "platform/system/MekUnicodeString.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekMapOfCellToPolyCell.h"
#include "tessellation/body/MekTessBodyStream.h"
#include "tessellation/body/MekTessPolyBodyAttributes.h"
#include "tessellation/body/MekTessPolyBodyBuilder.h"
#include "tessellation/body/MekTessPolyBodyStreamer.h"

namespace {

constexpr MekRIXLevel kBodyTagLevel = 1718;
// The flags of the rebuild: vertices and edges.
constexpr int kRebuildFlags = 7;
// The bytes of a surface entry, and of a curve or point entry.
constexpr std::size_t kSurfaceEntryBytes = 8;
constexpr std::size_t kCellEntryBytes = 12;

std::uint32_t IdOf(const auto& object) {
  unsigned int id = 0;
  MekPolyGetID(object, id);
  return id;
}

// The id of the surface that a curve or point lies on as a chain of surface vertices or a surface vertex, else 0.
template <class Kind, class Object>
std::uint32_t SurfaceIdOf(Object& object) {
  const auto* onSurface = dynamic_cast<const Kind*>(&object);
  const MekIPolySurface* surface = onSurface ? onSurface->GetSurface() : nullptr;
  return surface ? IdOf(*surface) : 0;
}

// The objects that the record does not know yet, each once, in the order met.
template <class Object>
class NewObjects {
 public:
  explicit NewObjects(const MekPolyStreamRecord& record) : _Record(&record) {}
  void Add(Object* object) {
    if (!object || _Record->Knows(object)) return;
    for (Object* known : _Objects)
      if (known == object) return;
    _Objects.push_back(object);
  }
  const std::vector<Object*>& Get() const { return _Objects; }

 private:
  const MekPolyStreamRecord* _Record;
  std::vector<Object*> _Objects;
};

class TableWriter {
 public:
  TableWriter(MekMathStream& stream, MekPolyStreamRecord& record) : _Stream(stream), _Record(record) {}

  void Surfaces(const MekPolyBody& body) {
    NewObjects<MekIPolySurface> surfaces(_Record);
    for (const auto& face : body.GetFaces()) surfaces.Add(&face->GetSurface());
    _Stream.WriteLong(static_cast<std::int32_t>(surfaces.Get().size()));
    for (MekIPolySurface* surface : surfaces.Get()) {
      _Stream.WriteULong(IdOf(*surface));
      _Stream.WriteULong(Tag(surface));
    }
  }

  void Curves(const MekPolyBody& body) {
    NewObjects<MekIPolyCurve> curves(_Record);
    for (const auto& edge : body.GetEdges())
      for (MekPolyEdgeCurveIterator it(*edge); !it.IsDone(); it.Next()) curves.Add(it.GetCurve());
    _Stream.WriteLong(static_cast<std::int32_t>(curves.Get().size()));
    for (MekIPolyCurve* curve : curves.Get()) Entry(curve, SurfaceIdOf<MekIPolySurfaceVertexLine>(*curve));
  }

  void Points(const MekPolyBody& body) {
    NewObjects<MekIPolyPoint> points(_Record);
    for (const auto& vertex : body.GetVertices())
      for (MekPolyCellOrbitIterator it(*vertex); !it.IsDone(); it.Next()) points.Add(it.GetPoint());
    _Stream.WriteLong(static_cast<std::int32_t>(points.Get().size()));
    for (MekIPolyPoint* point : points.Get()) Entry(point, SurfaceIdOf<MekIPolySurfaceVertex>(*point));
  }

 private:
  std::uint32_t Tag(const MekPolyRefCounted* object) {
    const std::uint32_t tag = _Record.GenerateTag();
    _Record.Record(object, tag);
    return tag;
  }
  void Entry(const auto* object, std::uint32_t surfaceId) {
    _Stream.WriteULong(IdOf(*object));
    _Stream.WriteULong(surfaceId);
    _Stream.WriteULong(Tag(object));
  }

  MekMathStream& _Stream;
  MekPolyStreamRecord& _Record;
};

// The tessellated body of the poly body's attributes, or null when they are not those of a tessellated body.
MekHZKTessBody* TessBodyOf(const MekPolyBody& body) {
  MekRef<MekIPolyBodyAttributes> attributes;
  body.GetAttributes(attributes);
  MekTessPolyBodyAttributes* own = MekTessPolyBodyAttributes::Cast(attributes.Get());
  return own ? &own->GetTessBody() : nullptr;
}

}  // namespace

MekStatus MekTessPolyBodyStreamer::WriteBody(MekMathStream& stream, MekPolyBody& body, MekPolyStreamRecord* record) {
  MekHZKTessBody* tessBody = TessBodyOf(body);
  if (!tessBody) return E_FAIL;
  MekRIXStream* modeller = stream.GetModellerStream();
  MekStatus result = modeller ? MekTessBodyStreamWrite(*modeller, tessBody) : E_FAIL;
  if (MekSucceeded(result)) stream.WriteULong(record ? 1 : 0);
  if (record && MekSucceeded(result)) {
    TableWriter tables(stream, *record);
    tables.Surfaces(body);
    tables.Curves(body);
    tables.Points(body);
    result = S_OK;
  }
  if (record && Poly::IsVersionSupported(stream, kBodyTagLevel)) {
    const std::uint32_t tag = record->GenerateTag();
    stream.WriteULong(tag);
    record->Record(&body, tag);
  }
  return result;
}

namespace {

// The tables after the tessellated body, read against the loaded cells and the poly cells that the rebuild made of
// them. Each read stops at the first failure, which it reports as E_FAIL.
class TableReader {
 public:
  TableReader(MekMathStream& stream, MekGeoFactory* factory, const MekMapOfCellToPolyCell& map,
              MekPolyUnstreamRecord* record)
      : _Stream(stream), _Factory(factory), _Map(map), _Record(record) {}

  MekStatus Surfaces() {
    std::uint32_t count = 0;
    if (!Count(kSurfaceEntryBytes, count)) return E_FAIL;
    for (std::uint32_t entry = 0; entry < count; ++entry) {
      std::uint32_t id = 0, tag = 0;
      if (!_Stream.ReadULong(id) || !_Stream.ReadULong(tag)) return E_FAIL;
      if (!_Record) continue;
      const MekPolyFace* face = PolyCellOf<MekFace>(id, &MekPolyCell::CastAsFace);
      if (!face) return E_FAIL;
      _Record->Record(tag, &face->GetSurface());
    }
    return S_OK;
  }

  MekStatus Curves() {
    return Cells<MekEdge>(&MekPolyCell::CastAsEdge, [](const MekPolyEdge& edge, const MekIPolySurface* surface) {
      return surface ? static_cast<MekPolyRefCounted*>(MekPolyBodyUtil::GetCurve(*surface, edge))
                     : MekPolyGetACurve(edge);
    });
  }

  MekStatus Points() {
    return Cells<MekVertex>(
        &MekPolyCell::CastAsVertex, [](const MekPolyVertex& vertex, const MekIPolySurface* surface) {
          return surface ? static_cast<MekPolyRefCounted*>(MekPolyBodyUtil::GetPoint(*surface, vertex))
                         : MekPolyGetAPoint(vertex);
        });
  }

 private:
  // A count that is not negative and whose entries the bytes left can hold.
  bool Count(std::size_t entryBytes, std::uint32_t& count) {
    std::int32_t read = 0;
    if (!_Factory || !_Stream.ReadLong(read) || read < 0) return false;
    count = static_cast<std::uint32_t>(read);
    return count <= _Stream.GetBytesLeft() / entryBytes;
  }

  // The poly cell of the loaded cell of that kind whose tag is the id, as its own kind; null without one.
  template <class Cell, class PolyCell>
  PolyCell* PolyCellOf(std::uint32_t id, PolyCell* (MekPolyCell::*cast)()) const {
    if (id == 0 || id > INT_MAX) return nullptr;
    const Cell* cell = MekCast<Cell>(_Factory->FindObjectFromTag(static_cast<int>(id)));
    MekPolyCell* polyCell = nullptr;
    if (!cell || !_Map.Locate(cell, polyCell) || !polyCell) return nullptr;
    return (polyCell->*cast)();
  }

  // Curve or point entries: the object of the poly cell on the surface of the face named, or its own object when
  // no face is named or the id names no face.
  template <class Cell, class PolyCell, class Find>
  MekStatus Cells(PolyCell* (MekPolyCell::*cast)(), Find find) {
    std::uint32_t count = 0;
    if (!Count(kCellEntryBytes, count)) return E_FAIL;
    for (std::uint32_t entry = 0; entry < count; ++entry) {
      std::uint32_t id = 0, surfaceId = 0, tag = 0;
      if (!_Stream.ReadULong(id) || !_Stream.ReadULong(surfaceId) || !_Stream.ReadULong(tag)) return E_FAIL;
      if (!_Record) continue;
      const PolyCell* polyCell = PolyCellOf<Cell>(id, cast);
      if (!polyCell) continue;
      MekPolyRefCounted* object = nullptr;
      const bool namesFace = surfaceId != 0 && surfaceId <= INT_MAX &&
                             MekCast<MekFace>(_Factory->FindObjectFromTag(static_cast<int>(surfaceId)));
      if (!namesFace) {
        object = find(*polyCell, nullptr);
      } else if (const MekPolyFace* face = PolyCellOf<MekFace>(surfaceId, &MekPolyCell::CastAsFace)) {
        object = find(*polyCell, &face->GetSurface());
      }
      if (!object) return E_FAIL;
      _Record->Record(tag, object);
    }
    return S_OK;
  }

  MekMathStream& _Stream;
  MekGeoFactory* _Factory;
  const MekMapOfCellToPolyCell& _Map;
  MekPolyUnstreamRecord* _Record;
};

}  // namespace

MekStatus MekTessPolyBodyUnstreamer::ReadBody(MekMathStream& stream, MekPolyBody*& body,
                                              MekPolyUnstreamRecord* record) {
  body = nullptr;
  MekRIXStream* modeller = stream.GetModellerStream();
  if (!modeller) return E_FAIL;
  MekHZKTessBody* tessBody = nullptr;
  MekStatus result = MekTessBodyStreamRead(*modeller, tessBody);
  const MekRef<MekHZKTessBody> held = MekRef<MekHZKTessBody>::Adopt(tessBody);
  std::uint32_t flag = 0;
  const bool flagRead = stream.ReadULong(flag);
  if (!tessBody) return result;
  if (!flagRead) result = E_FAIL;

  MekMapOfCellToPolyCell map;
  MekTessPolyBodyDiagnosis* diagnosis = nullptr;
  if (MekSucceeded(result)) result = MekTessPolyBodyBuilder(*tessBody).Run(body, diagnosis, &map, kRebuildFlags);
  delete diagnosis;
  if ((flag & 1) == 0 || MekFailed(result)) return result;

  const MekBody* loaded = tessBody->GetBody();
  TableReader tables(stream, loaded ? loaded->GetFactory() : nullptr, map, record);
  result = tables.Surfaces();
  if (MekSucceeded(result)) result = tables.Curves();
  if (MekSucceeded(result)) result = tables.Points();
  if (MekSucceeded(result) && Poly::IsVersionSupported(stream, kBodyTagLevel)) {
    std::uint32_t tag = 0;
    if (!stream.ReadULong(tag)) return E_FAIL;
    if (record) record->Record(tag, body);
  }
  return result;
}

MekStatus MekTessPolyBodyAttributes::GetStreamer(MekIPolyBodyStreamer*& streamer) const {
  streamer = new (std::nothrow) MekTessPolyBodyStreamer;
  return streamer ? S_OK : E_OUTOFMEMORY;
}

MekRIXStream* MekCreateRIXStreamForPolyBody(const MekUnicodeString& path, int type) {
  const std::string characters = path.ConvertToChar();
  return new (std::nothrow) MekTessPolyBodyFileStream(
      characters.c_str(), type == MekRIXStream::kWriteFile ? MekRIXStream::kWriteFile : MekRIXStream::kReadFile, 0,
      nullptr);
}

MekStatus MekCreatePolyBodyUnstreamer(MekIPolyBodyUnstreamer*& unstreamer) {
  unstreamer = new (std::nothrow) MekTessPolyBodyUnstreamer;
  return unstreamer ? S_OK : E_OUTOFMEMORY;
}

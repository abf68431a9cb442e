// The poly body builder walks the modeller body's domains: lone vertices become poly vertices, wire edges poly edges on
// their polylines, and every face of a shell or a volume a poly face on the tessellated body's surface. Flag 1 then
// ties each face vertex to the face through its surface vertex, making the poly vertex on first meeting; flags 3 do
// the same for the edges of each loop, through their lines of surface vertices. What cannot be made is logged per cell
// and the walk goes on. Two repairs follow the walk: the first face vertex logged without poly vertex gets one on its
// poly point, and every edge logged without poly edge gets one on its polyline when both its ends have poly vertices.

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/polyhedral/MekPolyCurveVertex.h"
#include "platform/polyhedral/MekPolySurfaceVertexCellLayer.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"
#include "tessellation/body/MekMapOfVertexToPolySurfaceVertex.h"
#include "tessellation/body/MekTessPolyBodyAttributes.h"
#include "tessellation/body/MekTessPolyBodyBuilder.h"

namespace {

using Error = MekTessPolyBodyDiagnosis::Error;

// Keeps the first failure that a step meets.
class FirstFailure {
 public:
  // Only failures are kept, so an S_FALSE from a step leaves no trace. After E_FAIL and then
  // E_OUTOFMEMORY, Get answers E_FAIL.
  void Note(MekStatus status) {
    if (MekFailed(status) && MekSucceeded(_Status)) _Status = status;
  }
  MekStatus Get() const { return _Status; }

 private:
  MekStatus _Status = S_OK;
};

// Takes over the reference that came with a raw out pointer without adding one, so each early
// return after it still releases the object. A null pointer gives an empty reference, which the
// callers test as failure.
template <class Object>
MekRef<Object> Adopted(Object* object) {
  return MekRef<Object>::Adopt(object);
}

// The vertices of a face, each once, in the order its loops, inner edges and inner vertices reach them.
std::vector<MekVertex*> VerticesOf(const MekFace& face) {
  std::vector<MekVertex*> vertices;
  const auto add = [&vertices](MekVertex* vertex) {
    // The search keeps the order of first meeting. A closed edge, whose start and end are one
    // vertex, adds that vertex once; a second entry would tie it to the face twice.
    if (vertex && std::ranges::find(vertices, vertex) == vertices.end()) vertices.push_back(vertex);
  };
  for (const auto [domain, location] : face.GetBoundaries())
    for (const auto [cell, sense] : domain->GetCells()) {
      // A boundary domain may hold vertices directly or edges, which bring in their two ends. Null
      // ends of an edge are dropped by add.
      if (auto* const vertex = MekCast<MekVertex>(cell)) add(vertex);
      if (const auto* const edge = MekCast<MekEdge>(cell)) {
        add(edge->GetStartVertex());
        add(edge->GetEndVertex());
      }
    }
  return vertices;
}

// Any value but 1 and -1 gives no single direction in which to follow the loop, so such an edge
// can neither start a walk nor become a face edge.
bool IsSide(short side) { return side == 1 || side == -1; }

// The state of one run. The map links the steps: a vertex or edge made for one face is found there
// by the next face, which joins it instead of making another. It holds references only, so it must
// not outlive the objects given to it.
class BodyRun {
 public:
  BodyRun(MekHZKTessBody& tessBody, MekPolyBody& polyBody, MekTessPolyBodyDiagnosis& diagnosis,
          MekMapOfCellToPolyCell& map, int flags)
      : _TessBody(tessBody), _PolyBody(polyBody), _Diagnosis(diagnosis), _Map(map), _Flags(flags) {}

  // The repairs come last because they read the finished diagnosis and the poly vertices of all
  // domains. Their outcome does not change the status.
  MekStatus Run(const MekBody& body) {
    FirstFailure failure;
    for (const MekDomain* domain : body.GetDomains()) failure.Note(DomainStep(*domain, 1));
    RepairIsolatedVertex();
    RepairEdges();
    // Something logged is not a failure by itself: a face edge whose ends lack poly vertices is
    // logged with S_OK, so a run can answer S_OK with entries in the diagnosis.
    if (MekSucceeded(failure.Get())) return S_OK;
    return _Diagnosis.GetNbCellErrors() > 0 ? S_FALSE : failure.Get();
  }

 private:
  bool WithVertices() const { return (_Flags & MekTessPolyBodyBuilder::kVertices) != 0; }
  bool WithEdges() const {
    // Edges need the poly vertices of their ends, so both bits are required. With flags 2, the
    // test gives 2 against 3: no edges are added, though WithCellLayer still holds.
    constexpr int both = MekTessPolyBodyBuilder::kVertices | MekTessPolyBodyBuilder::kEdges;
    return (_Flags & both) == both;
  }
  bool WithCellLayer() const {
    return (_Flags & (MekTessPolyBodyBuilder::kVertices | MekTessPolyBodyBuilder::kEdges)) != 0;
  }

  MekPolyCell* PolyCellOf(const MekCell* cell) const {
    MekPolyCell* polyCell = nullptr;
    _Map.Locate(cell, polyCell);
    return polyCell;
  }
  MekPolyVertex* PolyVertexOf(const MekVertex* vertex) const {
    // Null for a null vertex, for one not yet recorded, and for a poly cell that is not a vertex,
    // so callers need just one test.
    MekPolyCell* const polyCell = vertex ? PolyCellOf(vertex) : nullptr;
    return polyCell ? polyCell->CastAsVertex() : nullptr;
  }
  // Has to follow each making of a poly cell. Without the entry, the next face that shares the
  // cell would make a second one, and the repairs would take it for missing.
  void Record(const MekCell& cell, MekPolyCell& polyCell) { _Map.Insert(&cell, &polyCell); }

  // A poly vertex on the vertex's poly point; E_OUTOFMEMORY when either cannot be had.
  MekStatus MakeLoneVertex(MekVertex& vertex) {
    MekIPolyPoint* point = nullptr;
    _TessBody.GetPolyPoint(&vertex, point);
    const MekRef<MekIPolyPoint> held = Adopted(point);
    MekPolyVertex* polyVertex = nullptr;
    // The status of GetPolyPoint is not read; a missing point is what counts as failure.
    if (!held || MekFailed(_PolyBody.MakeVertex(*held, polyVertex)) || !polyVertex) return E_OUTOFMEMORY;
    Record(vertex, *polyVertex);
    return S_OK;
  }

  // The dimension of the domain decides what its cells are. A failing cell does not stop the loop,
  // and the first failure is the answer.
  MekStatus DomainStep(const MekDomain& domain, short orientation) {
    FirstFailure failure;
    // The switch is the whole body of the loop, so each break leaves the switch only and the next
    // cell follows.
    for (const auto [cell, sense] : domain.GetCells()) switch (domain.GetDimension()) {
        case 0:
          if (auto* const vertex = MekCast<MekVertex>(cell)) failure.Note(MakeLoneVertex(*vertex));
          break;
        case 1:
          if (auto* const edge = MekCast<MekEdge>(cell))
            failure.Note(EdgeStep(*edge, static_cast<short>(sense * orientation)));
          break;
        case 2:
          if (auto* const face = MekCast<MekFace>(cell)) failure.Note(FaceStep(*face));
          break;
        case 3:
          // A volume has no poly cell of its own. Its boundary domains are walked by the same
          // method, which brings its faces to case 2. The senses multiply on the way down: -1
          // within -1 gives 1.
          for (const auto [volumeDomain, location] : cell->GetBoundaries())
            failure.Note(DomainStep(*volumeDomain, static_cast<short>(sense * orientation)));
          break;
        default: break;
      }
    return failure.Get();
  }

  MekStatus EdgeStep(MekEdge& edge, short /*orientation*/) {
    MekVertex* const start = edge.GetStartVertex();
    MekVertex* const end = edge.GetEndVertex();
    // An edge without both end vertices is passed over as a success, and one already in the map is
    // not made twice.
    if (!start || !end || PolyCellOf(&edge)) return S_OK;
    MekIPolyCurve* curve = nullptr;
    const MekStatus curveStatus = _TessBody.GetPolyCurve(&edge, curve, nullptr);
    const MekRef<MekIPolyCurve> held = Adopted(curve);
    if (!held) return curveStatus;
    MekPolyVertex* first = nullptr;
    MekPolyVertex* second = nullptr;
    // Both poly vertices must exist before MakeEdge. On a closed edge the first call makes the
    // poly vertex, and the second finds it in the map and adds the last curve vertex to it as
    // another point.
    MekStatus status = ProcessEdgeVertex(*start, *held, held->GetFirstVertex(), first);
    if (MekSucceeded(status)) status = ProcessEdgeVertex(*end, *held, held->GetLastVertex(), second);
    if (MekFailed(status)) return status;
    MekPolyEdge* polyEdge = nullptr;
    if (!first || !second || MekFailed(_PolyBody.MakeEdge(*first, *second, *held, polyEdge)) || !polyEdge)
      return E_FAIL;
    Record(edge, *polyEdge);
    return status;
  }

  // The curve vertex at one end of a wire edge joins the vertex's poly vertex, or makes it.
  MekStatus ProcessEdgeVertex(MekVertex& vertex, MekIPolyCurve& curve, int curveVertex, MekPolyVertex*& polyVertex) {
    polyVertex = nullptr;
    // The point stands for a vertex of the polyline itself, so the poly vertex is bound to the
    // curve that the poly edge will lie on.
    const MekRef<MekIPolyPoint> point = Adopted<MekIPolyPoint>(MekPolyCurveVertex::New(curve, curveVertex));
    if (!point) return E_FAIL;
    if (MekPolyVertex* const existing = PolyVertexOf(&vertex)) {
      const MekStatus status = _PolyBody.VertexAddPoint(*existing, *point);
      // Set only once the point has joined, so a failure leaves the caller with null.
      if (MekSucceeded(status)) polyVertex = existing;
      return status;
    }
    MekPolyVertex* made = nullptr;
    if (MekFailed(_PolyBody.MakeVertex(*point, made)) || !made) return E_FAIL;
    Record(vertex, *made);
    polyVertex = made;
    // Recorded before returning, so that the other end, or another wire edge at this vertex, joins
    // it.
    return S_OK;
  }

  // The face's share of the work, with the maps that the tessellated body may fill along with the surface.
  struct FaceWork {
    // Lives for one FaceStep. The surface is held here because the vertex and line steps still ask
    // the tessellated body for parts of it.
    MekFace& _Face;
    MekRef<MekIPolySurface> _Surface;
    MekPolyFace* _PolyFace = nullptr;
    MekMapOfEdgeToPolySurfaceVertexLine _Lines;
    MekMapOfVertexToPolySurfaceVertex _Vertices;
    FirstFailure _Failure;
  };

  MekStatus FaceStep(MekFace& face) {
    // A face between two volumes is reached once from each. The second visit ends here, so it has
    // one poly face.
    if (PolyCellOf(&face)) return S_OK;
    FaceWork work{face, {}, nullptr, {}, {}, {}};
    MekIPolySurface* surface = nullptr;
    // The two maps may be filled in this call. Later steps look there first and ask the
    // tessellated body only for what is absent.
    const MekStatus surfaceStatus = _TessBody.GetPolySurface(&face, surface, &work._Lines, &work._Vertices, nullptr);
    work._Surface = Adopted(surface);
    // Nothing is logged here; the tessellated body's own status goes back, whether it is a failure
    // or not.
    if (!work._Surface) return surfaceStatus;
    if (MekFailed(_PolyBody.MakeFace(*work._Surface, work._PolyFace)) || !work._PolyFace) {
      _Diagnosis.LogError(&face, Error::kNoPolyFace);
      return E_OUTOFMEMORY;
    }
    // The layer is given to the face before any vertex or edge is added, and flushed after the
    // last of them.
    if (WithCellLayer())
      work._PolyFace->AbsorbSurfaceVertexCellLayer(
          MekPolySurfaceVertexCellLayer::New(*work._PolyFace, nullptr, nullptr));
    Record(face, *work._PolyFace);
    // Vertices go before edges, since AddFaceEdge refuses an edge whose ends have no poly vertex
    // yet.
    if (WithVertices()) AddFaceVertices(work);
    if (WithEdges())
      for (const auto [domain, location] : face.GetBoundaries())
        if (const auto* loop = MekCast<MekLoop>(domain); loop && loop->GetDimension() == 1)
          work._Failure.Note(AddLoopEdges(work, *loop));
    work._PolyFace->FlushSurfaceVertexCellLayer();
    // The face stays in the body and in the map even when some of its vertices or edges failed.
    return work._Failure.Get();
  }

  void AddFaceVertices(FaceWork& work) {
    for (MekVertex* vertex : VerticesOf(work._Face)) {
      MekIPolySurfaceVertex* point = nullptr;
      if (!work._Vertices.Locate(vertex, point))
        work._Failure.Note(_TessBody.GetPolySurfaceVertex(&work._Face, vertex, *work._Surface, point));
      // Adopted whichever way it came, so the map's Locate must hand out a reference just as the
      // getter does.
      const MekRef<MekIPolySurfaceVertex> held = Adopted(point);
      // Starts as a failure so that a missing point is logged below. It is not noted in that case,
      // because the getter's own status already was.
      MekStatus status = E_FAIL;
      if (held) {
        // A vertex already met on another face is joined to this one, which is how neighbouring
        // faces come to share a poly vertex. Otherwise the face makes it and the map keeps it for
        // the next.
        if (MekPolyVertex* const polyVertex = PolyVertexOf(vertex)) {
          status = _PolyBody.FaceAddVertex(*work._PolyFace, *polyVertex, *held);
        } else {
          MekPolyVertex* made = nullptr;
          status = _PolyBody.MakeFaceVertex(*work._PolyFace, *held, made);
          if (made) Record(*vertex, *made);
        }
        work._Failure.Note(status);
      }
      if (!held || MekFailed(status)) _Diagnosis.LogError(vertex, Error::kNoPolyVertex);
    }
  }

  // From the loop's first edge that has a side on the face, walks the loop once round.
  MekStatus AddLoopEdges(FaceWork& work, const MekLoop& loop) {
    MekEdge* edge = nullptr;
    for (const auto [cell, sense] : loop.GetCells()) {
      auto* const candidate = MekCast<MekEdge>(cell);
      if (candidate && IsSide(candidate->GetSideInFace(work._Face))) {
        edge = candidate;
        break;
      }
    }
    // Without an edge that has a clear side, there is no direction to walk in, and the loop adds
    // nothing.
    if (!edge) return E_FAIL;
    FirstFailure failure;
    // The count of cells bounds the walk, since the next edge of a closed loop never runs out:
    // with 4 edges, steps 0 to 3 visit each position once and stop.
    for (int step = 0; edge && step < loop.GetNbCells(); ++step) {
      // Read again for each edge, because the side decides both how it is added and which
      // neighbour GetNextEdge gives.
      const short side = edge->GetSideInFace(work._Face);
      failure.Note(AddFaceEdge(work, *edge, side));
      edge = MekCast<MekEdge>(loop.GetNextEdge(*edge, side)._Cell);
    }
    return failure.Get();
  }

  MekStatus AddFaceEdge(FaceWork& work, MekEdge& edge, short side) {
    MekPolyVertex* const first = PolyVertexOf(edge.GetStartVertex());
    MekPolyVertex* const second = PolyVertexOf(edge.GetEndVertex());
    // Logged but answered with S_OK: a missing end is already on record for its vertex, and
    // RepairEdges may still make the edge once both ends exist.
    if (!first || !second || !IsSide(side)) {
      _Diagnosis.LogError(&edge, Error::kNoPolyEdge);
      return S_OK;
    }
    MekIPolySurfaceVertexLine* line = nullptr;
    // Stays S_OK when the map supplies the line, so only a call to the tessellated body can bring
    // in a failure.
    MekStatus status = S_OK;
    if (!work._Lines.Locate(&edge, line))
      status = _TessBody.GetPolySurfaceVertexLine(&work._Face, &edge, *work._Surface, line);
    const MekRef<MekIPolySurfaceVertexLine> held = Adopted(line);
    if (!held) {
      _Diagnosis.LogError(&edge, Error::kNoPolyEdge);
      return MekFailed(status) ? status : S_OK;
    }
    MekPolyCell* const existing = PolyCellOf(&edge);
    // The second face on an edge joins the poly edge that the first one made, each with its own
    // line of surface vertices.
    if (MekPolyEdge* const polyEdge = existing ? existing->CastAsEdge() : nullptr) {
      status = _PolyBody.FaceAddEdge(*work._PolyFace, *polyEdge, *held);
    } else {
      MekPolyEdge* made = nullptr;
      status = _PolyBody.MakeFaceEdge(*work._PolyFace, *first, *second, *held, made);
      if (made) Record(edge, *made);
    }
    if (MekFailed(status)) _Diagnosis.LogError(&edge, Error::kNoPolyEdge);
    return status;
  }

  // Only the first vertex so logged is repaired.
  void RepairIsolatedVertex() {
    for (MekTessPolyBodyDiagnosis::Iterator it(_Diagnosis); !it.IsDone(); it.Next()) {
      auto* const vertex = MekCast<MekVertex>(it.GetCell());
      // A vertex that failed on one face may have been made on another, so the map is asked again.
      // Making it changes the map and not the diagnosis, so the walk of the entries is
      // undisturbed.
      if (!vertex || !(it.GetError() & Error::kNoPolyVertex) || PolyCellOf(vertex)) continue;
      MakeLoneVertex(*vertex);
      return;
    }
  }

  void RepairEdges() {
    for (MekTessPolyBodyDiagnosis::Iterator it(_Diagnosis); !it.IsDone(); it.Next()) {
      auto* const edge = MekCast<MekEdge>(it.GetCell());
      // The same second look as for vertices: an edge logged on one face may have its poly edge
      // from the other. Running after RepairIsolatedVertex lets an edge that ends at the repaired
      // vertex qualify.
      if (!edge || !(it.GetError() & Error::kNoPolyEdge) || PolyCellOf(edge)) continue;
      MekPolyVertex* const first = PolyVertexOf(edge->GetStartVertex());
      MekPolyVertex* const second = PolyVertexOf(edge->GetEndVertex());
      if (!first || !second) continue;
      MekIPolyCurve* curve = nullptr;
      _TessBody.GetPolyCurve(edge, curve, nullptr);
      const MekRef<MekIPolyCurve> held = Adopted(curve);
      MekPolyEdge* made = nullptr;
      // Made on the edge's own polyline, not on a line of surface vertices, so this call ties it
      // to no face. A failure leaves the edge logged and without poly edge.
      if (held && MekSucceeded(_PolyBody.MakeEdge(*first, *second, *held, made)) && made) Record(*edge, *made);
    }
  }

  MekHZKTessBody& _TessBody;
  MekPolyBody& _PolyBody;
  MekTessPolyBodyDiagnosis& _Diagnosis;
  MekMapOfCellToPolyCell& _Map;
  int _Flags;
};

}  // namespace

MekStatus MekTessPolyBodyBuilder::Run(MekPolyBody*& body, MekTessPolyBodyDiagnosis*& diagnosis,
                                      MekMapOfCellToPolyCell* map, int flags) {
  // Both are made before either is tested, so both outputs are always set. On an error the caller
  // still has to release whatever was made.
  body = new (std::nothrow) MekPolyBody();
  diagnosis = new (std::nothrow) MekTessPolyBodyDiagnosis();
  if (!body || !diagnosis) return E_OUTOFMEMORY;
  MekTessPolyBodyAttributes* const attributes = new (std::nothrow) MekTessPolyBodyAttributes(*body, *_TessBody);
  if (!attributes) return E_OUTOFMEMORY;
  // The body takes the attributes over here, ahead of the test for a modeller body, so a body
  // handed out with E_FAIL carries them too.
  body->AbsorbAttributes(attributes);
  const MekBody* const modellerBody = _TessBody->GetBody();
  if (!modellerBody) return E_FAIL;
  MekMapOfCellToPolyCell localMap;
  // The run needs a map even when the caller wants none, to find shared cells again. Faces and
  // wire edges already in a given map are skipped as done, so it should hold only cells of this
  // poly body.
  return BodyRun(*_TessBody, *body, *diagnosis, map ? *map : localMap, flags).Run(*modellerBody);
}

MekStatus MekTessPolyBodyBuilder::Run(MekPolyBody*& body, MekMapOfCellToPolyCell* map, int flags) {
  MekTessPolyBodyDiagnosis* diagnosis = nullptr;
  const MekStatus status = Run(body, diagnosis, map, flags);
  // Made even when the run fails, or null without memory, which delete accepts. The caller can
  // still tell from S_FALSE that cells were logged.
  delete diagnosis;
  return status;
}

MekTessPolyBodyAttributes::MekTessPolyBodyAttributes(MekPolyBody& polyBody, MekHZKTessBody& tessBody)
    : MekPolyBodyBaseAttributes(polyBody), _TessBody(&tessBody) {}

MekTessPolyBodyAttributes* MekTessPolyBodyAttributes::Cast(MekIPolyBodyAttributes* attributes) {
  // The identifier is compared before the cast, since static_cast itself checks nothing.
  // Attributes of another class give null.
  if (!attributes || CompareClassID(attributes->GetClassID(), kClassID) != 0) return nullptr;
  return static_cast<MekTessPolyBodyAttributes*>(attributes);
}

MekStatus MekTessPolyBodyAttributes::GetID(unsigned int& id) const {
  const MekBody* const body = _TessBody->GetBody();
  id = body ? static_cast<unsigned int>(body->GetPersistentTag()) : 0;
  return S_OK;
}

MekStatus MekTessPolyBodyAttributes::GetSag(double& sag) const {
  sag = _TessBody->GetSag();
  return S_OK;
}

MekStatus MekTessPolyBodyAttributes::GetPointer(void*& object) const {
  const MekBody* const body = _TessBody->GetBody();
  object = body ? body->GetFactory() : nullptr;
  return S_OK;
}

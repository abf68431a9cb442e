/*
 * Serves tessellation queries on one modeller body. The constructor acquires in order the body's
 * reference, the parameter container, the interned key and the tessellator, and the destructor
 * takes them down after the observer has finished. The mode setters store a value and pass it to
 * the tessellator, so they belong before RunGlobal and before the first ids are asked for: a
 * counted id, once held for a cell, is handed out again whatever the modes have become. Without a
 * tessellator the geometry queries answer E_FAIL.
 */
#include "tessellation/modeller/MekTessellateBodyStatic.h"

// The body is a thin layer over its classic tessellator: each query is recorded for the capture when it is on, then
// answered by the tessellator (the face queries merged with the neighbours, the local forms alone), and its output
// handed to the observer. What the body keeps of its own are the tessellation ids it handed out, counted, and per
// face the maps of vertices and edges to the surface's vertices and lines, filled once by the tessellator.
//
// An id names the cell's tessellation by the address of its data cache when the cell has one, else by the key of the
// parameters, with the face's mesh-against-cache orientation and the parameters of the deltas that its edges carry.

#include <new>
#include <type_traits>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekTolerance.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessID.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/system/MekError.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"
#include "tessellation/body/MekMapOfVertexToPolyCurveVertex.h"
#include "tessellation/body/MekMapOfVertexToPolySurfaceVertex.h"
#include "tessellation/cache/MekTessellateIDDeltaParams.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/modeller/MekTessellateBodyStaticObserver.h"

namespace {

// The modeller's query for the factory that made an object, in the mode of the implicit-event switch.
constexpr int kFactoryContainer = 1;
constexpr int kActiveImplicitQuery = 7;
constexpr int kImplicitQuery = 8;

// The flag words of the recorded events.
constexpr int kNoFlags = 0;
// Stands in for the persistent tag in an event that concerns no cell, such as RunGlobal's.
constexpr int kNoCell = -1;
constexpr int kLineMapGiven = 1;
constexpr int kVertexMapGiven = 2;

// The two flags are separate bits: a line map alone gives 1, a vertex map alone 2, both together
// 3, and neither 0.
int MapFlags(const void* lines, const void* vertices) {
  return (lines ? kLineMapGiven : 0) | (vertices ? kVertexMapGiven : 0);
}

int TagOf(const MekCell* cell) { return cell ? cell->GetPersistentTag() : 0; }

bool IsInRange(int value, int last) { return value >= 0 && value <= last; }

// The constructor passes this resolution to the container together with the parameter key when it
// interns the key.
double ModelResolution(const MekGeoFactory& factory) {
  const MekTolerance& tolerance = factory.GetTolerance();
  if (tolerance.GetErrorCount() > 0) MekToleranceError();
  return tolerance.GetResolution();
}

MekUnicodeString Name(const char* name) { return MekUnicodeString(std::string_view(name)); }

// A query's answer, E_OUTOFMEMORY when the rebuild behind it runs out of memory in a standard container of its own.
template <class Query>
MekStatus Answered(Query query) {
  // An exception other than std::bad_alloc is not turned into a status and reaches the caller of
  // the query.
  try {
    return query();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace

MekTessellateBodyStatic::MekTessellateBodyStatic(MekBody* body, const MekTessellateParam& parameters, int workingMode,
                                                 int precision, int prepare, int bodyNotOwned)
    : _Body(body), _WorkingMode(workingMode), _Precision(precision), _BodyNotOwned(bodyNotOwned) {
  if (_Body) {
    _Factory = _Body->GetContainer(
        kFactoryContainer, MekRIXUVCacheSwitches::UseActiveImplicitEvent ? kActiveImplicitQuery : kImplicitQuery);
    // Taken before the try block, so the catch block below can give back exactly this one
    // reference whichever later step fails.
    if (!_BodyNotOwned) _Body->AddRef();
  }
  try {
    _Parameters = std::make_unique<MekTessellateParam>(parameters);
    _Container = MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
    // The key needs the factory for its resolution, so a body without a factory, or no body at
    // all, gets no registered key. Its ids are then named by data cache or by cell.
    if (_Container && _Factory) {
      MekTessellateParamCache key;
      _Parameters->GetTessellateParamCache(key);
      _RegisteredKey = _Container->AddTessellateParamCache(key, ModelResolution(*_Factory));
      // Interning fails only for want of memory; without the key the body's ids would name its cells instead.
      if (!_RegisteredKey) MekError::Throw(MekRIXNoMoreMemoryError(sizeof(MekTessellateParamCache)));
      // Paired with ResetCurrentFactory, which the destructor calls, as does the catch block
      // below.
      _Container->SetCurrentFactory(_Factory);
    }
    // For compressed parameters construction ends here, normally and without a tessellator. The
    // key and the container are kept, so GetSettingsTessellateID can still answer while the
    // geometry queries fail.
    if (_Parameters->GetFormat() == MekTessellateParam::Compressed) return;
    _Tessellator = std::make_unique<MekRIXTessellator>(*_Parameters, _Factory);
    _Tessellator->SetWorkingMode(workingMode);
    _Tessellator->SetCacheFormat(precision);
    // The body goes in after the working mode and the cache format, so that whatever SetBody does
    // for prepare finds them already set.
    _Tessellator->SetBody(_Body, prepare);
  } catch (...) {
    // No destructor runs for a body whose construction fails: give back what it holds.
    if (_Container) {
      _Container->ResetCurrentFactory();
      _Container->Release();
    }
    if (_Body && !_BodyNotOwned) _Body->Release();
    // The exception goes on so that the builder's MadeOrNull can turn a memory failure into null,
    // and then into E_OUTOFMEMORY.
    throw;
  }
}

MekTessellateBodyStatic::~MekTessellateBodyStatic() {
  // The observer was given this body, so it finishes while parameters, tessellator and maps still
  // exist. The member is emptied first, so a call of ForgetObserver during the delete finds
  // nothing left to clear.
  if (MekTessellateBodyStaticObserver* const observer = std::exchange(_Observer, nullptr)) {
    observer->AfterRun();
    delete observer;
  }
  _Parameters.reset();
  // Forgotten without a Release: this id came from the container's AddTessellateID and belongs to
  // the container, like the interned ids in _Ids.
  _SettingsId = nullptr;
  _Tessellator.reset();
  // What the maps and lists hold may outlive the body in its callers' hands: it keeps no support of the body's.
  for (const auto& [face, map] : _VertexMaps) CleanSupport(*map);
  for (const auto& [face, map] : _LineMaps) CleanSupport(*map);
  for (const auto& [face, lines] : _LineLists) CleanSupport(*lines);
  _VertexMaps.clear();
  _LineMaps.clear();
  _LineLists.clear();
  // The ids that the container interned are its own; the others are the body's.
  for (const auto& [cell, held] : _Ids)
    if (!_Container || !held.interned) held.id->Release();
  if (_Container) {
    _Container->ResetCurrentFactory();
    // The factory was obtained through the body, so its cache is emptied while both the container
    // and the body are still held.
    if (MekRIXModellerSwitches::FlushDataCache && _Factory) _Container->EmptyFactoryDataCache(_Factory);
    _Container->Release();
  }
  if (_Body && !_BodyNotOwned) _Body->Release();
}

double MekTessellateBodyStatic::GetSag() const { return _Parameters ? _Parameters->GetMaxDeviation() : 0.0; }

// --- Modes ---

void MekTessellateBodyStatic::SetGeomVisu(int mode) {
  // A value out of range keeps the stored mode, and the tessellator is handed that stored mode
  // again. With _GeomVisu at 1, SetGeomVisu(2) sends 1 once more. The other mode setters work the
  // same way, SetWorkingMode with the range 0 to 3.
  if (IsInRange(mode, 1)) _GeomVisu = mode;
  if (_Tessellator) _Tessellator->SetGeomVisu(_GeomVisu);
}

void MekTessellateBodyStatic::SetWorkingMode(int mode) {
  if (IsInRange(mode, 3)) _WorkingMode = mode;
  if (_Tessellator) _Tessellator->SetWorkingMode(_WorkingMode);
}

void MekTessellateBodyStatic::SetMicronTessellation(int mode) {
  if (IsInRange(mode, 1)) _MicronMode = mode;
  if (_Tessellator) _Tessellator->SetMicronTessellation(_MicronMode);
}

void MekTessellateBodyStatic::SetGlobalMode(int mode) {
  if (IsInRange(mode, 1)) _GlobalMode = mode;
  if (_Tessellator) _Tessellator->SetGlobalMode(_GlobalMode);
}

MekStatus MekTessellateBodyStatic::RunGlobal() {
  // The event is recorded before the checks, so the capture also shows a run that was refused.
  RecordEvent("RunGlobal", nullptr, kNoCell);
  if (!_Tessellator || !_Body) return E_FAIL;
  return _Tessellator->UpdateCache(*_Body, nullptr, 0);
}

// --- Capture ---

MekTessellateBodyStaticObserver* MekTessellateBodyStatic::Observe() {
  // Capture is asked about only while there is no observer. Once made, the observer stays until
  // the destructor or ForgetObserver, even if capture is switched off in between.
  if (!_Observer && MekTessellateBodyStaticObserver::IsCaptureEnabled())
    _Observer = new MekTessellateBodyStaticObserver(this);
  return _Observer;
}

// Out of memory, the event is lost and the query that records it goes on, to answer for itself.
void MekTessellateBodyStatic::RecordEvent(const char* name, const MekCell* cell, int flags) {
  try {
    if (MekTessellateBodyStaticObserver* const observer = Observe())
      observer->RegisterEvent(Name(name), cell ? TagOf(cell) : kNoCell, flags);
  } catch (const std::bad_alloc&) {
  }
}

void MekTessellateBodyStatic::ForgetObserver(const MekTessellateBodyStaticObserver* observer) {
  // After this the destructor neither finishes nor deletes that observer, so its end is up to
  // others. A different observer leaves the member as it is.
  if (_Observer == observer) _Observer = nullptr;
}

// --- Face queries ---

MekStatus MekTessellateBodyStatic::GetPolySurface(MekFace* face, MekIPolySurface*& surface,
                                                  MekMapOfEdgeToPolySurfaceVertexLine* lines,
                                                  MekMapOfVertexToPolySurfaceVertex* vertices, short* form) {
  // Cleared before any check, so an early E_FAIL never leaves an old pointer in the caller's
  // hands. What surface pointed to before is not released.
  surface = nullptr;
  RecordEvent("GetPolySurface", face, MapFlags(lines, vertices));
  if (!_Tessellator || !face) return E_FAIL;
  const MekStatus status =
      Answered([&] { return _Tessellator->GetPolySurface(*face, surface, lines, vertices, form, 0); });
  // RecordEvent has already made the observer when capture is on, so testing the member is enough.
  // The output is registered for a failed query too, and surface may then be null.
  if (_Observer)
    _Observer->RegisterFaceOutput(_Factory, _Parameters.get(), Name("Output_GetPolySurface"), face, surface, lines,
                                  vertices);
  return status;
}

MekStatus MekTessellateBodyStatic::GetPolySurface(MekFace* face, MekIPolySurface*& surface, short* form) {
  surface = nullptr;
  RecordEvent("GetPolySurface", face, kNoFlags);
  if (!_Tessellator || !face) return E_FAIL;
  return Answered([&] {
    // The casts pick the list form of the tessellator's query; a bare nullptr would not say
    // whether a list or a map is meant.
    return _Tessellator->GetPolySurface(*face, surface, static_cast<MekListPtrMekIPolySurfaceVertexLine*>(nullptr),
                                        static_cast<MekListPtrMekIPolySurfaceVertex*>(nullptr), form, 0);
  });
}

MekStatus MekTessellateBodyStatic::GetPolySurfaceLocal(MekFace* face, MekIPolySurface*& surface,
                                                       MekMapOfEdgeToPolySurfaceVertexLine* lines,
                                                       MekMapOfVertexToPolySurfaceVertex* vertices, short* form) {
  surface = nullptr;
  RecordEvent("GetPolySurfaceLocal", face, MapFlags(lines, vertices));
  if (!_Tessellator || !face) return E_FAIL;
  // The final 1 asks for the face alone, where GetPolySurface passes 0.
  return Answered([&] { return _Tessellator->GetPolySurface(*face, surface, lines, vertices, form, 1); });
}

unsigned MekTessellateBodyStatic::GetPolySurfaceIsoVertexLines(MekFace* face, MekIPolySurface& surface,
                                                               MekIPolySurfaceVertexLine**& lines) {
  lines = nullptr;
  RecordEvent("GetPolySurfaceIsoVertexLines", face, kNoFlags);
  // The failure code travels in an unsigned return value, so a caller has to compare it with
  // E_FAIL converted in the same way and cannot test for a negative number.
  if (!_Tessellator || !face) return static_cast<unsigned>(E_FAIL);
  return _Tessellator->GetPolySurfaceIsoVertexLines(*face, surface, lines);
}

MekStatus MekTessellateBodyStatic::GetPolyBuffers(MekFace* face, MekMathPolyBuffers*& buffers, short& orientation,
                                                  int alone) {
  buffers = nullptr;
  RecordEvent("GetPolyBuffers", face, kNoFlags);
  if (!_Tessellator || !face) return E_FAIL;
  // The tessellator fills a pointer to const, so a local receives it before the caller's writable
  // pointer is set.
  const MekMathPolyBuffers* made = nullptr;
  const MekStatus status = Answered([&] { return _Tessellator->GetPolyBuffers(*face, made, orientation, alone); });
  // The buffers are new and the caller's: the tessellator keeps nothing of them.
  buffers = const_cast<MekMathPolyBuffers*>(made);
  if (_Observer)
    _Observer->RegisterFaceOutput(_Factory, _Parameters.get(), Name("Output_GetPolyBuffers"), face, made, orientation,
                                  alone);
  return status;
}

// --- Edge queries ---

MekStatus MekTessellateBodyStatic::GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve,
                                                MekMapOfVertexToPolyCurveVertex* vertices, short* form) {
  curve = nullptr;
  // In edge events the flag 1 means that a vertex map was given, while in face events MapFlags
  // uses 1 for the line map and 2 for the vertex map. The flags can therefore be read only
  // together with the event's name.
  RecordEvent("GetPolyCurve", edge, vertices ? 1 : 0);
  if (!_Tessellator || !edge) return E_FAIL;
  const MekStatus status = Answered([&] { return _Tessellator->GetPolyCurve(*edge, curve, vertices, form, 0); });
  if (_Observer)
    _Observer->RegisterEdgeOutput(_Factory, _Parameters.get(), Name("Output_GetPolyCurve"), edge, curve, vertices);
  return status;
}

MekStatus MekTessellateBodyStatic::GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, short* form) {
  curve = nullptr;
  RecordEvent("GetPolyCurve", edge, kNoFlags);
  if (!_Tessellator || !edge) return E_FAIL;
  // A typed null selects the list overload, both in the tessellator's query and in the observer's
  // output call.
  MekListPtrMekIPolyCurveVertex* const noList = nullptr;
  const MekStatus status = Answered([&] { return _Tessellator->GetPolyCurve(*edge, curve, noList, form, 0); });
  if (_Observer)
    _Observer->RegisterEdgeOutput(_Factory, _Parameters.get(), Name("Output_GetPolyCurve"), edge, curve, noList);
  return status;
}

MekStatus MekTessellateBodyStatic::GetPolyCurveLocal(MekEdge* edge, MekIPolyCurve*& curve,
                                                     MekMapOfVertexToPolyCurveVertex* vertices, short* form) {
  curve = nullptr;
  RecordEvent("GetPolyCurveLocal", edge, vertices ? 1 : 0);
  if (!_Tessellator || !edge) return E_FAIL;
  const MekStatus status = Answered([&] { return _Tessellator->GetPolyCurve(*edge, curve, vertices, form, 1); });
  // Unlike GetPolySurfaceLocal, the local edge query also hands its result to the observer.
  if (_Observer)
    _Observer->RegisterEdgeOutput(_Factory, _Parameters.get(), Name("Output_GetPolyCurveLocal"), edge, curve, vertices);
  return status;
}

MekStatus MekTessellateBodyStatic::GetEdgePolyBuffers(MekEdge* edge, MekMathPolyBuffers*& buffers, short& orientation,
                                                      int alone) {
  buffers = nullptr;
  // In the capture this query is called GetEdgeArrays, and its output below follows that name, not
  // the method's.
  RecordEvent("GetEdgeArrays", edge, kNoFlags);
  if (!_Tessellator || !edge) return E_FAIL;
  const MekMathPolyBuffers* made = nullptr;
  const MekStatus status = Answered([&] { return _Tessellator->GetEdgePolyBuffers(*edge, made, orientation, alone); });
  buffers = const_cast<MekMathPolyBuffers*>(made);
  if (_Observer)
    _Observer->RegisterEdgeOutput(_Factory, _Parameters.get(), Name("Output_GetEdgeArrays"), edge, made, orientation,
                                  alone);
  return status;
}

MekStatus MekTessellateBodyStatic::GetPolyCurve(MekFace* /*face*/, MekEdge* /*edge*/,
                                                MekIPolySurfaceVertexLine*& line) {
  // The vertex line of an edge on a face comes from GetPolySurfaceVertexLine, which also takes the
  // surface; this form has no surface to look in and refuses every request.
  line = nullptr;
  return E_FAIL;
}

MekStatus MekTessellateBodyStatic::GetPolyPoint(MekFace* /*face*/, MekVertex* /*vertex*/,
                                                MekIPolySurfaceVertex*& point) {
  // Likewise, GetPolySurfaceVertex is the form that answers for a vertex on a face, given the
  // surface.
  point = nullptr;
  return E_FAIL;
}

// --- Vertex queries ---

MekStatus MekTessellateBodyStatic::GetPolyPoint(MekVertex* vertex, MekIPolyPoint*& point) {
  point = nullptr;
  RecordEvent("GetPolyPoint", vertex, kNoCell);
  if (!_Tessellator || !vertex) return E_FAIL;
  return _Tessellator->GetPolyPoint(*vertex, point);
}

MekStatus MekTessellateBodyStatic::GetVertexCoordinates(MekVertex* vertex, float*& xyz) {
  RecordEvent("GetVertexCoordinates", vertex, kNoFlags);
  // The coordinates pointer is not cleared here: after this E_FAIL it still holds what the caller
  // passed in. The form for double coordinates does the same.
  if (!_Tessellator || !vertex) return E_FAIL;
  return _Tessellator->GetVertexCoordinates(*vertex, xyz);
}

MekStatus MekTessellateBodyStatic::GetVertexCoordinates(MekVertex* vertex, double*& xyz) {
  RecordEvent("GetVertexCoordinates", vertex, kNoFlags);
  if (!_Tessellator || !vertex) return E_FAIL;
  return _Tessellator->GetVertexCoordinates(*vertex, xyz);
}

// --- Maps of a face's vertices and edges ---

template <class Map, class Fill>
static MekStatus FindOrFill(std::map<const MekFace*, std::unique_ptr<Map>>& maps, const MekFace& face, Map*& map,
                            Fill fill) {
  // Maps are kept by face alone. The surface matters only in the call that fills the map, and
  // later calls for the same face search that map whichever surface they bring.
  if (const auto found = maps.find(&face); found != maps.end()) {
    map = found->second.get();
    return S_OK;
  }
  auto made = std::unique_ptr<Map>(new (std::nothrow) Map());
  if (!made) return E_OUTOFMEMORY;
  // A map whose filling failed is destroyed on return and never stored, so the next call for this
  // face starts afresh.
  if (const MekStatus filled = fill(made.get()); MekFailed(filled)) return filled;
  // The plain pointer is read before ownership moves into maps. It stays good afterwards, because
  // moving the unique_ptr does not move the map it owns.
  map = made.get();
  maps.emplace(&face, std::move(made));
  return S_OK;
}

MekStatus MekTessellateBodyStatic::GetPolySurfaceVertex(MekFace* face, MekVertex* vertex, MekIPolySurface& surface,
                                                        MekIPolySurfaceVertex*& point) {
  point = nullptr;
  if (!_Tessellator || !face) return E_FAIL;
  MekMapOfVertexToPolySurfaceVertex* map = nullptr;
  if (const MekStatus status = FindOrFill(_VertexMaps, *face, map,
                                          [&](MekMapOfVertexToPolySurfaceVertex* made) {
                                            return _Tessellator->FillVertexToPolyPointMap(face, &surface, made);
                                          });
      MekFailed(status))
    return status;
  // An entry may exist with a null point, so both the search and the pointer are tested: S_OK
  // promises a point. A vertex that does not belong to the face ends in E_FAIL even though the map
  // was filled.
  return map->Locate(vertex, point) && point ? S_OK : E_FAIL;
}

MekStatus MekTessellateBodyStatic::GetPolySurfaceVertexLine(MekFace* face, MekEdge* edge, MekIPolySurface& surface,
                                                            MekIPolySurfaceVertexLine*& line) {
  line = nullptr;
  if (!_Tessellator || !face) return E_FAIL;
  MekMapOfEdgeToPolySurfaceVertexLine* map = nullptr;
  if (const MekStatus status = FindOrFill(_LineMaps, *face, map,
                                          [&](MekMapOfEdgeToPolySurfaceVertexLine* made) {
                                            return _Tessellator->FillEdgeToPolyLineMap(face, &surface, made);
                                          });
      MekFailed(status))
    return status;
  // The same promise holds for lines: S_OK comes only with a line that is not null.
  return map->Locate(edge, line) && line ? S_OK : E_FAIL;
}

template <class Map>
static void CleanSupportOfElements(Map& map) {
  // GetPolyObject hands over a reference, which Adopt takes and gives back at the end of each
  // turn. The call inside decltype is never executed, so each element is fetched once.
  for (typename Map::Iterator it(map); !it.IsDone(); it.Next())
    if (const auto element = MekRef<std::remove_pointer_t<decltype(it.GetPolyObject())>>::Adopt(it.GetPolyObject()))
      element->ClearSupport();
}

void MekTessellateBodyStatic::CleanSupport(MekListPtrMekIPolySurfaceVertexLine& lines) {
  // The list holds one reference on each line. It is given back after the support is cleared, and
  // the list is emptied at the end so that no released pointer stays in it. Null entries are
  // passed over.
  for (MekIPolySurfaceVertexLine* line : lines) {
    if (!line) continue;
    line->ClearSupport();
    line->Release();
  }
  lines.RemoveAll();
}

// The map keeps its elements here; the destructor drops them afterwards when it clears
// _VertexMaps.
void MekTessellateBodyStatic::CleanSupport(MekMapOfVertexToPolySurfaceVertex& map) { CleanSupportOfElements(map); }

void MekTessellateBodyStatic::CleanSupport(MekMapOfEdgeToPolySurfaceVertexLine& map) { CleanSupportOfElements(map); }

// --- Tessellation ids ---

MekStatus MekTessellateBodyStatic::GetTessellateID_Private(MekCell* cell, MekRIXTessellateID*& id, int useContainer) {
  id = nullptr;
  // Starts at -1 for cells that are not asked about deltas, such as vertices, and is raised to 0
  // below. Only a value above 0 means that the id must carry delta parameters.
  int status = -1;
  int orientation = 0;
  MekRawColldouble deltas;
  const MekTessDataCache* data = nullptr;
  std::unique_ptr<MekRawColldouble> kept;
  if (_Tessellator && cell) {
    if (MekEdge* const edge = MekCast<MekEdge>(cell)) {
      // An edge has no mesh-against-cache orientation to look up and is given 1. A face gets the
      // tessellator's answer, and a vertex keeps 0.
      orientation = 1;
      _Tessellator->GetDeltaStatus(*edge, status, nullptr, &deltas);
    } else if (MekFace* const face = MekCast<MekFace>(cell)) {
      _Tessellator->GetDeltaStatus(*face, status, nullptr, &deltas);
      _Tessellator->GetMeshVsTessCacheOrientation(*face, orientation);
    }
    if (status < 0) status = 0;
    // With geometric visualisation the cache is not consulted, so the id is named by the
    // registered key when there is one. Cells with the same orientation and no deltas then have
    // equal ids.
    if (!_GeomVisu) _Tessellator->GetCellDataCache(*cell, data);
    if (status > 0) {
      // The id takes these parameters over, so they need a heap copy. With status 0 the pointer
      // stays null, which is how GetCellDataCache recognises an id without deltas.
      kept.reset(new (std::nothrow) MekRawColldouble(deltas));
      if (!kept) {
        // The cache came with a reference in a plain pointer, so this early return has to give it
        // back itself.
        if (data) data->Release();
        return E_OUTOFMEMORY;
      }
    }
  }
  // Only the address of the cache names the tessellation: the id holds no reference on it.
  const void* const named = data             ? static_cast<const void*>(data)
                            : _RegisteredKey ? static_cast<const void*>(_RegisteredKey)
                                             : static_cast<const void*>(cell);
  if (data) data->Release();
  // Either branch takes over the delta parameters. As an example, an edge with status 0 and no
  // data cache gives (key, 1, null), while a face with status 2, orientation 0 and a cache at
  // address A gives (A, 0, copy of the deltas).
  if (useContainer && _Container)
    id = _Container->AddTessellateID(named, orientation, kept.release());
  else
    id = new (std::nothrow) MekTessellateIDDeltaParams(named, orientation, kept.release());
  return id ? S_OK : E_FAIL;
}

MekStatus MekTessellateBodyStatic::GetTessellateID(MekCell* cell, MekRIXTessellateID*& id) {
  RecordEvent("GetTessellateID", cell, kNoCell);
  // With 0 the id is a new object that the container does not know, and the caller has to release
  // it, as GetCellDataCache does.
  return GetTessellateID_Private(cell, id, 0);
}

MekStatus MekTessellateBodyStatic::GetRefCountedTessellateID(MekCell* cell, MekRIXTessellateID*& id) {
  id = nullptr;
  RecordEvent("GetRefCountedTessellateID", cell, kNoFlags);
  // The first id made for a cell is kept as long as the body lives; later calls return the same
  // object with one more reference.
  if (const auto found = _Ids.find(cell); found != _Ids.end()) {
    id = found->second.id;
    id->AddRef();
    return S_OK;
  }
  // Ids are interned only under geometric visualisation, where many cells can share one name. The
  // container is part of the test because GetTessellateID_Private falls back to a separate object
  // when there is none.
  const int interned = _GeomVisu && _Container ? 1 : 0;
  MekRIXTessellateID* made = nullptr;
  if (const MekStatus status = GetTessellateID_Private(cell, made, interned); MekFailed(status) || !made)
    return MekFailed(status) ? status : E_FAIL;
  // The interned flag tells the destructor whether the body's own hold on the id must be released.
  // The AddRef that follows is the caller's reference, separate from that hold.
  _Ids.emplace(cell, HeldId{made, interned != 0});
  made->AddRef();
  id = made;
  return S_OK;
}

MekStatus MekTessellateBodyStatic::GetSettingsTessellateID(MekRIXTessellateID*& id) {
  id = nullptr;
  // Made on first request and named by the key alone, with orientation 1 and no deltas, so it
  // identifies the parameters and no particular cell. Without container or key there is nothing to
  // name and the answer is E_FAIL.
  if (!_SettingsId && _Container && _RegisteredKey)
    _SettingsId = _Container->AddTessellateID(_RegisteredKey, 1, nullptr);
  if (!_SettingsId) return E_FAIL;
  _SettingsId->AddRef();
  id = _SettingsId;
  return S_OK;
}

MekStatus MekTessellateBodyStatic::GetTessID(MekCell* cell, MekRIXTessID& id) {
  int status = -1;
  int orientation = 0;
  MekRef<const MekTessDataCache> data;
  if (_Tessellator && cell) {
    MekListPtrMekCell cells;
    if (MekEdge* const edge = MekCast<MekEdge>(cell)) {
      _Tessellator->GetDeltaStatus(*edge, status, &cells, nullptr);
    } else if (MekFace* const face = MekCast<MekFace>(cell)) {
      _Tessellator->GetDeltaStatus(*face, status, &cells, nullptr);
      _Tessellator->GetMeshVsTessCacheOrientation(*face, orientation);
    }
    // Only a status of exactly 0 brings the data cache in. A cell with deltas has a status above 0
    // and a vertex stays at -1, so both are identified without a cache.
    if (status == 0) {
      const MekTessDataCache* read = nullptr;
      _Tessellator->GetCellDataCache(*cell, read);
      // Adopt takes over the reference that came with the read, so the cache lives until
      // PopulateForClassic has used it and is released on return.
      data = MekRef<const MekTessDataCache>::Adopt(read);
    }
  }
  MekRIXTessIDPopulate::PopulateForClassic(id, this, data.Get(), orientation);
  // The answer is S_OK even with no tessellator or cell; the id is then populated with a null
  // cache and orientation 0.
  return S_OK;
}

MekStatus MekTessellateBodyStatic::GetCellDataCache(MekCell* cell, const MekTessDataCache*& data, int& value) {
  data = nullptr;
  value = 0;
  // No tessellator counts as success with nothing found, so callers must test data and not only
  // the status.
  if (!_Tessellator) return S_OK;
  MekRIXTessellateID* id = nullptr;
  const MekStatus status = GetTessellateID(cell, id);
  if (MekFailed(status) || !id) return status;
  // The cast holds because GetTessellateID passes 0 for the container and so always creates a
  // MekTessellateIDDeltaParams.
  const auto* named = static_cast<const MekTessellateIDDeltaParams*>(id);
  // The temporary id serves to learn whether the cell carries deltas, and its orientation. When
  // there are deltas, data stays null and value 0 although the status is a success.
  if (!named->GetDeltas() && cell) {
    _Tessellator->GetCellDataCache(*cell, data);
    value = named->GetOrientation();
  }
  id->Release();
  return status;
}

// --- Caches ---

MekStatus MekTessellateBodyStatic::EmptyCellCache(MekCell* cell, unsigned char delta) {
  if (!_Tessellator || !cell) return E_FAIL;
  // Outside geometric visualisation the cell's cache item is released and delta is passed on. With
  // it, the tessellator's local data of an edge or face is emptied instead and delta plays no
  // part; a vertex then has nothing to empty and gets S_OK.
  if (!_GeomVisu) return _Tessellator->ReleaseCacheItem(*cell, delta);
  if (MekEdge* const edge = MekCast<MekEdge>(cell)) return _Tessellator->EmptyLocalDataTessellation(*edge);
  if (MekFace* const face = MekCast<MekFace>(cell)) return _Tessellator->EmptyLocalDataTessellation(*face);
  return S_OK;
}

MekStatus MekTessellateBodyStatic::EmptyBodyCache(unsigned char delta) {
  if (!_Tessellator || !_Body) return E_FAIL;
  // The whole body goes through ReleaseCacheItem in either visualisation mode, unlike a single
  // cell.
  return _Tessellator->ReleaseCacheItem(*_Body, delta);
}

MekStatus MekTessellateBodyStatic::CheckAndCreateInsideDeltaCache(MekFace* face) {
  if (!_Tessellator || !face) return E_FAIL;
  return _Tessellator->UpdateFaceInsideDeltaCache(*face, 1);
}

MekStatus MekTessellateBodyStatic::CheckAndCreateInsideDeltaCache(MekListPtrMekCell* cells) {
  // Only the tessellator and the body are checked here; the list is passed on as given, null
  // included.
  if (!_Tessellator || !_Body) return E_FAIL;
  return _Tessellator->CheckAndCreateDeltaCache(*_Body, cells);
}

// --- What no held body gives ---

const MekTessParam& MekTessellateBodyStatic::GetTessParam() const {
  // The base class is named explicitly because an unqualified call would come back to this
  // override and never end.
  return _TessBody ? _TessBody->GetTessParam() : MekHZKTessBody::GetTessParam();
}

const MekTessParamToken& MekTessellateBodyStatic::GetTessToken() const {
  // Uses the same test as GetTessParam, so the token and the parameters come from the same source.
  return _TessBody ? _TessBody->GetTessToken() : MekHZKTessBody::GetTessToken();
}

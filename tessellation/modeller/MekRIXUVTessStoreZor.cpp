/*
 * Passes edge polylines, vertices and face meshes between a mesher and the tessellation caches,
 * with the run's working data in the middle. SetEdge offers the mesher a polyline that is already
 * cached, read one of two ways according to the display setting. GetEdge takes back the polyline
 * the mesher used, records it in the working data and files it in the cache when the edge has none
 * there. The StoreVertex, StoreEdge and StoreFace calls fill the working data with what the mesher
 * delivers. One edge access is shared by all of this and pointed at each edge in turn, and the
 * last stored face is remembered so that SetFaceKo can drop its data.
 */
#include "tessellation/modeller/MekRIXUVTessStoreZor.h"

#include <algorithm>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/MekPoint.h"
#include "platform/math/MekMathSetOfPointsND.h"
#include "platform/math/MekTolerance.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/system/MekReports.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVVertexWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tessellation/results/MekTessFanIter.h"
#include "tessellation/results/MekTessIsoIter.h"
#include "tessellation/results/MekTessPointIter.h"
#include "tessellation/results/MekTessPolyIter.h"
#include "tessellation/results/MekTessStripeIter.h"
#include "tessellation/results/MekTessTrianIter.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"
#include "tessellation/views/MekUVEdgeCacheReader.h"

namespace {

// Modes 1 to 3 pass through and any other value becomes 0, so 3 stays 3 while 4 and -1 both give
// 0.
int FilteredWorkingMode(int mode) { return mode >= 1 && mode <= 3 ? mode : 0; }

// Null settings, or settings without a factory, fall back on the default tolerance, so a
// resolution is found in every case.
double CacheResolution(const MekRIXZorSettings* settings) {
  const MekGeoFactory* factory = settings ? settings->GetGeoFactory() : nullptr;
  const MekTolerance& tolerance = factory ? factory->GetTolerance() : MekGetDefaultTolerance();
  if (tolerance.GetErrorCount() > 0) MekToleranceError();
  return tolerance.GetResolution();
}

// The positions of an edge data cache in double precision, and its Ws: from its combined buffers, else from its own
// records.
struct CachedPolyline {
  explicit CachedPolyline(const MekTessEdgeDataCache& cache) {
    if (const MekMathPolyBuffers* buffers = cache._PolyBuffers.Get()) {
      Take(buffers->GetVertexDoubleCoordinates(), buffers->GetVertexCoordinates(), buffers->GetVertexWs());
      // The number of Ws alone decides whether the combined buffers are used. The cache's own
      // records are read only when those buffers are absent or hold no W.
      if (count > 0) return;
    }
    Take(cache._DoublePositions, cache._Positions, cache._Ws);
  }

  template <class Doubles, class Floats>
  void Take(const Doubles& doubles, const Floats& floats, const std::vector<double>& ws) {
    // Double positions win; the single ones are widened only when there are no doubles, since they
    // have already lost digits.
    positions.assign(doubles.begin(), doubles.end());
    if (positions.empty()) positions.assign(floats.begin(), floats.end());
    params = ws;
    count = static_cast<int>(params.size());
    // Positions must come three to a parameter, or they are dropped whole while count stays. With
    // 4 parameters and 9 numbers, 9 differs from 12, so count is 4 and positions is empty: a
    // caller has to test both.
    if (positions.size() != 3 * params.size()) positions.clear();
  }

  int count = 0;
  std::vector<double> positions;
  std::vector<double> params;
};

// Only running out of memory counts against the run; the filing's other answers leave the edge to a later run.
MekStatus OutOfMemoryOnly(MekStatus status) { return status == E_OUTOFMEMORY ? status : S_OK; }

}  // namespace

// Out-of-range choices are replaced here instead of refused: a cache format other than 0 or 1
// becomes 1, a display setting other than 0 or 1 becomes 0. Settings and data are kept as plain
// pointers and have to outlive the store's use of them.
MekRIXUVTessStoreZor::MekRIXUVTessStoreZor(MekRIXZorSettings* settings, int workingMode, MekRIXUVWTData* data,
                                           int cacheFormat, int geomVisu)
    : _Settings(settings),
      _Data(data),
      _WorkingMode(FilteredWorkingMode(workingMode)),
      _CacheFormat(cacheFormat == 0 || cacheFormat == 1 ? cacheFormat : 1),
      _GeomVisu(geomVisu == 0 || geomVisu == 1 ? geomVisu : 0) {
  AskForCurveDataAsPointsFaceD();
  AskForVertexDataAsPointsFaceM();
  // Caches of the display layout live in the session's container, never in the cells' attributes.
  _EdgeAccess.SetGeomVisu(_GeomVisu);
  // The allocation gives null instead of throwing. A missing topology then leaves the reader null
  // too, so the single test on the reader below covers both failures.
  _Topology.reset(new (std::nothrow) MekRIXUVTopoRIXImpl(CacheResolution(settings)));
  if (_Topology) _Reader.reset(MekUVEdgeCacheReader::Create(*_Topology));
  // Without its reader the store would offer the mesher no cached edge: the run's caches could not be trusted.
  if (!_Reader) _Status = E_OUTOFMEMORY;
}

MekRIXUVTessStoreZor::~MekRIXUVTessStoreZor() {
  // The reader was created over the topology object, so it goes first. The working data is not
  // owned here, and its pointer is merely cleared.
  _Reader.reset();
  _Topology.reset();
  _Data = nullptr;
}

// Looks among the edges of faces first and then among the wire edges, so an edge known as both
// gives its face record. Null when there is no working data or neither lookup knows the edge.
MekRIXUVEdgeWTData* MekRIXUVTessStoreZor::EdgeDataOf(const MekEdge& edge) const {
  if (!_Data) return nullptr;
  if (MekRIXUVEdgeWTData* onFaces = _Data->GetEdgeWTData(&edge)) return onFaces;
  return _Data->GetWireEdgeWTData(&edge);
}

// Leaves the shared edge access pointed at this edge, which GetEdge relies on when it files a
// cache afterwards. Settings are dereferenced untested, so callers check them first.
bool MekRIXUVTessStoreZor::HasCache(MekEdge& edge) {
  MekTessellateParamCache key;
  _Settings->GetTessellateParamCache(key);
  _EdgeAccess.SetCell(edge);
  return _EdgeAccess.IsCacheAvailable(key, _Settings->GetSoftwareConfiguration()) != 0;
}

// --- Vertices ---

void MekRIXUVTessStoreZor::StoreVertex(MekVertex* vertex, const MekMathPoint* point, bool /*isInput*/, MekFace* face,
                                       int numberInFace) {
  if (!_Data || !vertex) return;
  MekRIXUVFaceWTData* faceData = face ? _Data->GetFaceWTData(face) : nullptr;
  // The vertex's number in the face is recorded even when no point comes with the call; the
  // position is handled separately below.
  if (faceData && faceData->GetVertexInFaceMap()) faceData->AddVertexInFace(vertex, numberInFace);
  if (point) WritePosition(_Data->GetVertexWTData(vertex), point->data());
}

void MekRIXUVTessStoreZor::WritePosition(MekRIXUVVertexWTData* vertexData, const double* xyz) {
  if (!vertexData) return;
  // A vertex is written once, by the first delivery that reaches it; one that has no position after that was refused
  // its memory.
  if (double* position = vertexData->GetVertexPosition_ForUpdate())
    std::copy_n(xyz, 3, position);
  else if (!vertexData->GetVertexPosition())
    KeepFirstFailure(E_OUTOFMEMORY);
}

// --- Edges offered to and received from the mesher ---

void MekRIXUVTessStoreZor::Offer(int n, const double* params, const double* positions, int& count, double*& points,
                                 double*& parameters) {
  // The arrays are copied into the store's own vectors because the callers free their sources
  // right after. The pointers handed out stay valid until the next offer overwrites those vectors.
  // For n = 3 that is 3 parameters and 9 coordinates.
  _OfferedParams.assign(params, params + n);
  _OfferedPoints.assign(positions, positions + 3 * n);
  count = n;
  parameters = _OfferedParams.data();
  points = _OfferedPoints.data();
}

// The outputs are written only when a usable polyline of two points or more is found; otherwise
// they keep the empty values that SetEdge gave them.
void MekRIXUVTessStoreZor::OfferFromDataCache(MekEdge& edge, int& count, double*& points, double*& parameters) {
  MekTessellateParamCache key;
  _Settings->GetTessellateParamCache(key);
  _EdgeAccess.SetCell(edge);
  const MekTessDataCache* found = nullptr;
  _EdgeAccess.GetDataCache(key, _Settings->GetSoftwareConfiguration(), found);
  if (!found) return;
  if (const auto* cache = dynamic_cast<const MekTessEdgeDataCache*>(found)) {
    const CachedPolyline polyline(*cache);
    if (polyline.count >= 2 && !polyline.positions.empty())
      Offer(polyline.count, polyline.params.data(), polyline.positions.data(), count, points, parameters);
  }
  // The lookup's reference is given back whether or not the cache was an edge cache. By now the
  // polyline has been copied, so nothing offered points into it.
  found->Release();
}

void MekRIXUVTessStoreZor::OfferFromReader(MekEdge& edge, int& count, double*& points, double*& parameters) {
  MekTessellateParamCache key;
  _Settings->GetTessellateParamCache(key);
  // A cached edge that cannot be read for want of memory is not offered, and the run answers out-of-memory: else the
  // mesher would sample the edge afresh and its faces would leave its cache.
  const MekStatus read = _Reader->Read(&edge, key, _Settings->GetSoftwareConfiguration());
  KeepFirstFailure(OutOfMemoryOnly(read));
  // Any answer other than S_OK offers nothing, including success codes such as S_FALSE.
  if (read != S_OK || _Reader->GetNbPoints() == 0) return;
  unsigned coordCount = 0, tangentCount = 0, paramCount = 0;
  const double *coords = nullptr, *tangents = nullptr, *params = nullptr;
  bool callerOwns = false;
  const MekStatus given = _Reader->GetBuffers(true, coordCount, coords, false, tangentCount, tangents, true, paramCount,
                                              params, callerOwns);
  KeepFirstFailure(OutOfMemoryOnly(given));
  if (MekFailed(given)) return;
  // A polyline needs at least two points and one parameter for each. With 5 points and 4
  // parameters nothing is offered, as the two arrays could not be paired.
  if (coordCount > 1 && coords && paramCount >= 2 && paramCount == coordCount)
    Offer(static_cast<int>(paramCount), params, coords, count, points, parameters);
  // Freed only after Offer has copied them, and also when the counts were refused. Tangents were
  // not asked for, so there are none to free.
  if (callerOwns) {
    MekRIXUVFree(const_cast<double*>(coords));
    MekRIXUVFree(const_cast<double*>(params));
  }
}

void MekRIXUVTessStoreZor::SetEdge(MekEdge* edge, int& count, double*& points, double*& parameters,
                                   MekTessPointOnEdgeCache*& cache) {
  // This return comes before the outputs are reset, so the caller's values are left as they were.
  if (!edge || !_Reader || !_Settings) return;
  count = 0;
  points = nullptr;
  parameters = nullptr;
  if (_GeomVisu == 1)
    OfferFromDataCache(*edge, count, points, parameters);
  else
    OfferFromReader(*edge, count, points, parameters);
  // Without working data the offered points still stand; only the chain in cache is left unset.
  if (count == 0 || !_Data) return;
  MekRIXUVEdgeWTData* edgeData = _Data->GetEdgeWTData(edge);
  if (!edgeData) return;
  // GetData hands out a counted reference, needed here just to learn whether the edge is already
  // filled, so it is released at once. A filled edge keeps its data; an empty one is filled from
  // the offered arrays.
  if (MekTessEdgeDataCache* held = edgeData->GetData())
    held->Release();
  else if (edge->GetStartPoint() && edge->GetEndPoint()) {
    edgeData->Fill(count, parameters, points, nullptr, nullptr);
    // The edge's range is taken from the curve parameters of its two end points, which is why both
    // must exist before anything is filled.
    edgeData->Init(edge->GetStartPoint()->GetParam().GetParam(), edge->GetEndPoint()->GetParam().GetParam());
  }
  // The working data's own copy of the chain; the mesher only reads it.
  cache = const_cast<MekTessPointOnEdgeCache*>(edgeData->GetFirstTessPointOnEdgeCache());
}

void MekRIXUVTessStoreZor::GetEdge(MekEdge* edge, int count, const double* points, const double* parameters,
                                   MekTessPointOnEdgeCache* cache) {
  if (!edge || !_Data || !_Settings || count < 1 || !points || !parameters) return;
  if (edge->GetStartVertex()) WritePosition(_Data->GetVertexWTData(edge->GetStartVertex()), points);
  // The end vertex takes the last point of the polyline: with 5 points its coordinates start at 3
  // * 4 = 12. With a single point both vertices are given the same one.
  if (edge->GetEndVertex()) WritePosition(_Data->GetVertexWTData(edge->GetEndVertex()), points + 3 * (count - 1));
  MekRIXUVEdgeWTData* edgeData = EdgeDataOf(*edge);
  if (!edgeData) return;
  // Whether data existed has to be noted before Fill. A refused Fill on an edge that already held
  // data is then not mistaken for a lack of memory. The pointer is used below only as a yes or no,
  // since its reference is given back immediately.
  MekTessEdgeDataCache* held = edgeData->GetData();
  if (held) held->Release();
  // Fill fails on fresh working data only when memory is refused.
  if (MekFailed(edgeData->Fill(count, parameters, points, cache, &_CacheFormat)) && !held) {
    KeepFirstFailure(E_OUTOFMEMORY);
    return;
  }
  // An edge that already has a cache keeps it. The call also points the edge access at this edge,
  // as the filing below needs.
  if (HasCache(*edge)) return;
  MekTessEdgeDataCache* made = edgeData->GetData();
  if (!made) return;
  MekTessellateParamCache key;
  _Settings->GetTessellateParamCache(key);
  // The reference from GetData is held across the filing and released after it, whatever the
  // filing answers.
  KeepFirstFailure(OutOfMemoryOnly(_EdgeAccess.AddToCache(key, _Settings->GetSoftwareConfiguration(), *made)));
  made->Release();
}

void MekRIXUVTessStoreZor::StoreEdge(MekEdge* edge, bool isInput, int count, MekMathSetOfPointsND* points,
                                     MekMathSetOfPointsND* parameters, MekFace* /*face*/, int* /*numbers*/) {
  // HasCache stands last because it dereferences both the edge and the settings, which the earlier
  // tests have shown to be set. The points are tested for presence but their values are not read
  // here.
  if (!isInput || !edge || !points || !parameters || !_Data || !_Settings || HasCache(*edge)) return;
  MekRIXUVEdgeWTData* edgeData = EdgeDataOf(*edge);
  if (!edgeData || !edge->GetStartPoint() || !edge->GetEndPoint()) return;
  edgeData->Init(edge->GetStartPoint()->GetParam().GetParam(), edge->GetEndPoint()->GetParam().GetParam());
  MekRawColldouble global;
  // The smaller count bounds the loop, so a count of 5 with 3 parameter points reads 3 and never
  // runs past the set.
  const int n = std::min(count, parameters->GetNumberOfPoints());
  // Only the first coordinate of each parameter point is kept, as the parameter along the edge.
  for (int i = 0; i < n; ++i) global.Append(parameters->GetPoint(i)[0]);
  edgeData->SetGlobalParams(global);
  KeepFirstFailure(edgeData->FinishTessellation());
}

// --- Faces ---

MekRIXUVFaceWTData* MekRIXUVTessStoreZor::FaceDataOf(MekGeometry* geometry) {
  auto* face = MekCast<MekFace>(geometry);
  MekRIXUVFaceWTData* faceData = _Data && face ? _Data->GetFaceWTData(face) : nullptr;
  // A geometry that is not a face, or a face without working data, is reported here and the result
  // is null, so each caller tests it before use.
  if (!faceData) MekSysCheckFailure("ExpressionCheck:tessFace!=0");
  return faceData;
}

void MekRIXUVTessStoreZor::StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount,
                                     MekTessPointIter* points, int stripCount, MekTessStripeIter* strips, int fanCount,
                                     MekTessFanIter* fans, int polygonCount, MekTessPolyIter* polygons,
                                     int triangleCount, MekTessTrianIter* triangles) {
  // Cleared before any early return, so that a SetFaceKo following a skipped delivery cannot drop
  // the data of the face before it.
  _LastFace = nullptr;
  if (!flags.isNew) return;
  if (MekRIXModellerSwitches::UseMeshRichItf && (stripCount != 0 || fanCount != 0))
    MekSysCheckFailure("ExpressionCheck:iNbStrips == 0 && iNbFans == 0");
  MekRIXUVFaceWTData* faceData = FaceDataOf(geometry);
  if (!faceData) return;
  const unsigned char planar = flags.isPlanar ? 1 : 0;
  // The display form needs both the display setting and the switch left off; in the other cases
  // the ordinary storage is used.
  const bool forDisplay = _GeomVisu == 1 && !MekRIXModellerSwitches::DoNotStoreDataForGeomVisu;
  const MekStatus stored =
      forDisplay
          ? faceData->StoreDataForGeomVisu(planar, pointCount, points, stripCount, strips, fanCount, fans, polygonCount,
                                           polygons, triangleCount, triangles, _Settings, &_CacheFormat)
          : faceData->StoreData(planar, pointCount, points, stripCount, strips, fanCount, fans, polygonCount, polygons,
                                triangleCount, triangles, _Settings, &_CacheFormat);
  KeepFirstFailure(stored);
  // Remembered even when the storing failed, so SetFaceKo can still clear whatever the face holds.
  _LastFace = faceData;
}

void MekRIXUVTessStoreZor::StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount,
                                     MekTessPointIter* points, int isoCount, MekTessIsoIter* isoLines) {
  // Unlike the triangle overload, this one leaves the remembered face as it is.
  if (!geometry || !flags.isNew) return;
  if (MekRIXModellerSwitches::UseMeshRichItf && isoCount != 0)
    MekSysCheckFailure("ExpressionCheck:iNumberOfIsopares == 0");
  MekRIXUVFaceWTData* faceData = FaceDataOf(geometry);
  if (!faceData) return;
  // Iso lines are an extra: a failure to keep them leaves the status alone.
  faceData->StoreData(flags.isPlanar ? 1 : 0, pointCount, points, isoCount, isoLines, _Settings, &_CacheFormat);
}

void MekRIXUVTessStoreZor::StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount,
                                     MekTessPointIter* points, int stripCount, MekTessStripeIter* strips, int fanCount,
                                     MekTessFanIter* fans, int polygonCount, MekTessPolyIter* polygons,
                                     int triangleCount, MekTessTrianIter* triangles, int isoCount,
                                     MekTessIsoIter* isoLines) {
  if (!geometry) return;
  StoreFace(geometry, flags, pointCount, points, stripCount, strips, fanCount, fans, polygonCount, polygons,
            triangleCount, triangles);
  // The face remembered from the triangle pass is put back after the iso line pass, so SetFaceKo
  // acts on the outcome of the triangles.
  MekRIXUVFaceWTData* const stored = _LastFace;
  // Both passes walk the same point iterator, so it is rewound in between; otherwise the second
  // would start where the first stopped.
  if (points) points->Reset();
  StoreFace(geometry, flags, pointCount, points, isoCount, isoLines);
  _LastFace = stored;
}

// Acts on the face of the latest triangle delivery and then forgets it, so a second call in a row
// does nothing.
void MekRIXUVTessStoreZor::SetFaceKo() {
  if (_LastFace) _LastFace->SetData(nullptr);
  _LastFace = nullptr;
}

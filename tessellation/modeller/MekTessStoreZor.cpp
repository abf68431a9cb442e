/*
 * Takes what a mesher delivers for vertices, edges and faces, writes it into the working data, and
 * files the data caches made from it on the cells through the edge and face accesses. Outside
 * global mode, SetEdge offers the mesher an edge's cached points, GetEdge takes new ones and files
 * their cache, and face caches stay in the working data. In global mode, DoYouNeed tells which
 * cells still want meshing, StoreEdge repacks its points for GetEdge, and StoreFace files each
 * face's cache as it arrives. StoreFace also remembers its face, so SetFaceKo must be called
 * before the next face is delivered.
 */
#include "tessellation/modeller/MekTessStoreZor.h"

#include <algorithm>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/MekPoint.h"
#include "platform/math/MekMathSetOfPointsND.h"
#include "platform/math/MekTolerance.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekReports.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekVertexWTData.h"
#include "tessellation/rebuild/MekWTData.h"
#include "tessellation/results/MekTessFanIter.h"
#include "tessellation/results/MekTessIsoIter.h"
#include "tessellation/results/MekTessPointIter.h"
#include "tessellation/results/MekTessPolyIter.h"
#include "tessellation/results/MekTessStripeIter.h"
#include "tessellation/results/MekTessTrianIter.h"

namespace {

int ZeroOrOne(int value, int otherwise) { return value == 0 || value == 1 ? value : otherwise; }

}  // namespace

// Values out of range are replaced, not refused: a working mode of 5 becomes 0, a cache format of
// 2 becomes 1, and a visualisation or global mode of 2 becomes 0.
MekTessStoreZor::MekTessStoreZor(MekRIXZorSettings* settings, int workingMode, MekWTData* data, int cacheFormat,
                                 int geomVisu, int globalMode)
    : _Settings(settings),
      _Data(data),
      _WorkingMode(workingMode >= 1 && workingMode <= 3 ? workingMode : 0),
      _CacheFormat(ZeroOrOne(cacheFormat, 1)),
      _GeomVisu(ZeroOrOne(geomVisu, 0)),
      _GlobalMode(ZeroOrOne(globalMode, 0)) {
  AskForCurveDataAsPointsFaceD();
  AskForVertexDataAsPointsFaceM();
  // Caches of the display layout live in the query session's container, never in the cells' attributes.
  if (geomVisu == 0 || geomVisu == 1) {
    // The argument itself is tested, not the corrected member: with a value of 2 the accesses keep
    // their own setting, although _GeomVisu reads 0.
    _FaceAccess.SetGeomVisu(geomVisu);
    _EdgeAccess.SetGeomVisu(geomVisu);
  }
  // Without settings or a factory nothing is taken here, and Epsilon and RegisteredKey turn to the
  // cell's own factory, then to the default tolerance.
  if (const MekGeoFactory* factory = settings ? settings->GetGeoFactory() : nullptr)
    _Tolerance = &factory->GetTolerance();
}

// Only lets go of the pointers; a key that RegisteredKey put in the container is not withdrawn
// here.
MekTessStoreZor::~MekTessStoreZor() {
  _Data = nullptr;
  _Tolerance = nullptr;
  _Key = nullptr;
}

// The record among the edges of faces goes before the one among the wire edges; null when neither
// has the edge.
MekEdgeWTData* MekTessStoreZor::EdgeDataOf(const MekEdge& edge) const {
  if (!_Data) return nullptr;
  if (MekEdgeWTData* onFaces = _Data->GetEdgeWTData(&edge)) return onFaces;
  return _Data->GetWireEdgeWTData(&edge);
}

double MekTessStoreZor::Epsilon(const MekEdge& edge) const {
  if (_Tolerance) return _Tolerance->GetRelativeEpsilon();
  if (const MekGeoFactory* factory = edge.GetFactory()) return factory->GetTolerance().GetRelativeEpsilon();
  return MekGetDefaultTolerance().GetRelativeEpsilon();
}

// The key is registered at the first cell that needs it and then serves every later cell, so a
// change of the settings after that has no effect on it. A call that finds no settings or no
// container gives null and leaves the next call to try again.
const MekTessellateParamCache* MekTessStoreZor::RegisteredKey(MekCell& cell) {
  if (_Key || !_Settings) return _Key;
  MekTessellateParamCacheContainer* container = MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  if (!container) return nullptr;
  MekTessellateParamCache key;
  _Settings->GetTessellateParamCache(key);
  // When the settings gave no factory, the first cell's tolerance fixes the resolution under which
  // the key is registered for all cells.
  const MekTolerance* tolerance = _Tolerance;
  if (!tolerance && cell.GetFactory()) tolerance = &cell.GetFactory()->GetTolerance();
  if (!tolerance) tolerance = &MekGetDefaultTolerance();
  if (tolerance->GetErrorCount() > 0) MekToleranceError();
  _Key = container->AddTessellateParamCache(key, tolerance->GetResolution());
  container->Release();
  return _Key;
}

// Needs settings, which the callers check first. It reads the key afresh from them instead of
// using the registered one, and leaves the edge access pointed at the edge, which GetEdge counts
// on.
bool MekTessStoreZor::HasCache(MekEdge& edge) {
  MekTessellateParamCache key;
  _Settings->GetTessellateParamCache(key);
  _EdgeAccess.SetCell(edge);
  return _EdgeAccess.IsCacheAvailable(key, _Settings->GetSoftwareConfiguration()) != 0;
}

// --- What the mesher asks ---

bool MekTessStoreZor::DoYouNeed(MekCell* cell) {
  // Outside global mode every cell is wanted; edges that already have a cache are then offered
  // through SetEdge instead.
  if (!_GlobalMode || !cell) return true;
  const MekTessellateParamCache* key = RegisteredKey(*cell);
  MekSoftwareConfiguration* configuration = _Settings ? _Settings->GetSoftwareConfiguration() : nullptr;
  // Without a configuration or a key no cache can be looked up, so the cell counts as lacking one.
  if (!configuration || !key) return true;
  if (auto* face = MekCast<MekFace>(cell)) {
    _FaceAccess.SetCell(*face);
    if (!_FaceAccess.IsCacheAvailable(*key, configuration)) return true;
    if (!_Settings->GenerateVertexUVs()) return false;
    // A face whose cache can be read is meshed again, so that the new cache gets its UVs.
    const MekTessDataCache* cache = nullptr;
    // The read hands over a reference, which is given back before answering, since only the fact
    // that the cache can be read matters here.
    const bool readable = !MekFailed(_FaceAccess.GetDataCache(*key, configuration, cache)) && cache;
    if (cache) cache->Release();
    return readable;
  }
  if (auto* edge = MekCast<MekEdge>(cell)) {
    _EdgeAccess.SetCell(*edge);
    return !_EdgeAccess.IsCacheAvailable(*key, configuration);
  }
  // Cells that are neither faces nor edges are not wanted.
  return false;
}

bool MekTessStoreZor::IsCacheAvailable(MekEdge* edge) {
  if (_GlobalMode || !edge || !_Settings) return false;
  return HasCache(*edge);
}

// --- Vertices ---

void MekTessStoreZor::StoreVertex(MekVertex* vertex, const MekMathPoint* point, bool /*isInput*/, MekFace* face,
                                  int numberInFace) {
  if (!_Data || !vertex) return;
  // The number in the face is recorded before the position is looked at, so a vertex shared by
  // several faces gets its number in each, though its position is written once.
  MekFaceWTData* faceData = face ? _Data->GetFaceWTData(face) : nullptr;
  if (faceData && faceData->GetVertexInFaceMap()) faceData->AddVertexInFace(vertex, numberInFace);
  MekVertexWTData* vertexData = _Data->GetVertexWTData(vertex);
  if (!vertexData || !point) return;
  // A vertex is written once, by the first delivery that reaches it.
  if (double* position = vertexData->GetVertexPosition_ForUpdate()) std::copy_n(point->data(), 3, position);
}

// --- Edges offered to and received from the mesher ---

void MekTessStoreZor::SetEdge(MekEdge* edge, int& count, double*& points, double*& parameters,
                              MekTessPointOnEdgeCache*& cache) {
  if (_GlobalMode || !edge || !_Settings) return;
  // From here on a count of 0 tells the caller that nothing is offered.
  count = 0;
  points = nullptr;
  cache = nullptr;
  MekTessellateParamCache key;
  _Settings->GetTessellateParamCache(key);
  _EdgeAccess.SetCell(*edge);
  const MekTessDataCache* found = nullptr;
  _EdgeAccess.GetDataCache(key, _Settings->GetSoftwareConfiguration(), found);
  if (!found) return;
  const auto* edgeCache = dynamic_cast<const MekTessEdgeDataCache*>(found);
  const MekMathPolyBuffers* buffers = edgeCache ? edgeCache->_PolyBuffers.Get() : nullptr;
  if (buffers) {
    const std::vector<double>& ws = buffers->GetVertexWs();
    const auto m = static_cast<std::size_t>(buffers->GetNbVertices());
    const auto& doubles = buffers->GetVertexDoubleCoordinates();
    const auto& floats = buffers->GetVertexCoordinates();
    // A usable cache has at least two points, a parameter for each and three coordinates for each:
    // 5 points need 5 parameters and 15 coordinates. Double coordinates are preferred, and floats
    // are widened when the doubles are too few.
    if (m >= 2 && ws.size() >= m && (doubles.size() >= 3 * m || floats.size() >= 3 * m)) {
      // The store keeps the arrays it hands out, one pair reused from call to call.
      _OfferedParams.assign(ws.begin(), ws.begin() + static_cast<long>(m));
      if (doubles.size() >= 3 * m)
        _OfferedPoints.assign(doubles.begin(), doubles.begin() + static_cast<long>(3 * m));
      else
        _OfferedPoints.assign(floats.begin(), floats.begin() + static_cast<long>(3 * m));
      count = static_cast<int>(m);
      // These pointers hold only until the next edge is offered, when the arrays are filled anew.
      parameters = _OfferedParams.data();
      points = _OfferedPoints.data();
    }
  }
  // The offered arrays are copies, so the cache can be let go before the mesher reads them.
  found->Release();
  if (count == 0 || !_Data) return;
  MekEdgeWTData* edgeData = _Data->GetEdgeWTData(edge);
  if (!edgeData) return;
  // A record that already has its data is not filled again; the reference that came with the data
  // is given back.
  if (MekTessEdgeDataCache* held = edgeData->GetData()) {
    held->Release();
    return;
  }
  KeepFirstFailure(edgeData->Fill(count, parameters, points, nullptr, &_CacheFormat));
  // The limits are the curve parameters of the edge's ends.
  if (edge->GetStartPoint() && edge->GetEndPoint())
    edgeData->Init(edge->GetStartPoint()->GetParam().GetParam(), edge->GetEndPoint()->GetParam().GetParam());
}

void MekTessStoreZor::GetEdge(MekEdge* edge, int count, const double* points, const double* parameters,
                              MekTessPointOnEdgeCache* cache) {
  if (!edge || !_Data || !_Settings || count < 1 || !points || !parameters) return;
  const auto writeVertex = [this](MekVertex* vertex, const double* xyz) {
    MekVertexWTData* vertexData = vertex ? _Data->GetVertexWTData(vertex) : nullptr;
    if (double* position = vertexData ? vertexData->GetVertexPosition_ForUpdate() : nullptr)
      std::copy_n(xyz, 3, position);
  };
  writeVertex(edge->GetStartVertex(), points);
  // The last point starts at 3 * (count - 1), so at 9 for 4 points. With a single point both end
  // vertices get the same position.
  writeVertex(edge->GetEndVertex(), points + 3 * (count - 1));
  MekEdgeWTData* edgeData = EdgeDataOf(*edge);
  if (!edgeData) return;
  // The record is filled even when the edge already has a cache; only the filing below is skipped
  // then.
  KeepFirstFailure(edgeData->Fill(count, parameters, points, cache, &_CacheFormat));
  if (HasCache(*edge)) return;
  MekTessEdgeDataCache* made = edgeData->GetData();
  if (!made) return;
  MekTessellateParamCache key;
  _Settings->GetTessellateParamCache(key);
  // No SetCell is needed here: HasCache has just pointed the access at this edge.
  KeepFirstFailure(_EdgeAccess.AddToCache(key, _Settings->GetSoftwareConfiguration(), *made));
  made->Release();
}

void MekTessStoreZor::StoreEdge(MekEdge* edge, bool /*isInput*/, int count, MekMathSetOfPointsND* points,
                                MekMathSetOfPointsND* parameters, MekFace* /*face*/, int* /*numbers*/) {
  if (!_GlobalMode || !edge || !points || !parameters) return;
  // The smallest of the three counts is used, so that no list is read past its end: a count of 10
  // with 8 points and 9 parameters gives 8.
  const int n = std::min({count, points->GetNumberOfPoints(), parameters->GetNumberOfPoints()});
  if (n < 1) return;
  std::vector<double> xyz, ws;
  for (int i = 0; i < n; ++i) {
    const double* point = points->GetPoint(i);
    xyz.insert(xyz.end(), point, point + 3);
    ws.push_back(parameters->GetPoint(i)[0]);
  }
  GetEdge(edge, n, xyz.data(), ws.data(), nullptr);
}

// --- Faces ---

MekFaceWTData* MekTessStoreZor::FaceDataOf(MekGeometry* geometry) const {
  // Gives null, after a report, when there is no working data, the geometry is not a face, or the
  // face has no record.
  auto* face = MekCast<MekFace>(geometry);
  MekFaceWTData* faceData = _Data && face ? _Data->GetFaceWTData(face) : nullptr;
  if (!faceData) MekSysCheckFailure("ExpressionCheck:tessFace!=0");
  return faceData;
}

void MekTessStoreZor::StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount,
                                MekTessPointIter* points, int stripCount, MekTessStripeIter* strips, int fanCount,
                                MekTessFanIter* fans, int polygonCount, MekTessPolyIter* polygons, int triangleCount,
                                MekTessTrianIter* triangles) {
  // Forgotten before anything can return, so that SetFaceKo after a delivery that stored nothing
  // does not strip an earlier face.
  _LastFace = nullptr;
  _LastFiled = nullptr;
  if (!flags.isNew) return;
  if (MekRIXModellerSwitches::UseMeshRichItf && (stripCount != 0 || fanCount != 0))
    MekSysCheckFailure("ExpressionCheck:iNbStrips == 0 && iNbFans == 0");
  MekFaceWTData* faceData = FaceDataOf(geometry);
  if (!faceData) return;
  const unsigned char single = flags.isPlanar ? 1 : 0;
  const bool forDisplay = _GeomVisu == 1 && !MekRIXModellerSwitches::DoNotStoreDataForGeomVisu;
  KeepFirstFailure(
      forDisplay
          ? faceData->StoreDataForGeomVisu(single, pointCount, points, stripCount, strips, fanCount, fans, polygonCount,
                                           polygons, triangleCount, triangles, _Settings, &_CacheFormat)
          : faceData->StoreData(single, pointCount, points, stripCount, strips, fanCount, fans, polygonCount, polygons,
                                triangleCount, triangles, _Settings, &_CacheFormat));
  // Remembered even when storing failed, so that SetFaceKo can still clear what the record holds.
  _LastFace = faceData;
  if (!_GlobalMode) return;
  // The cast cannot fail, since FaceDataOf found a record through the same one.
  MekFace& face = *MekCast<MekFace>(geometry);
  _FaceAccess.SetCell(face);
  MekTessFaceDataCache* cache = faceData->GetData();
  if (!cache) return;
  const MekTessellateParamCache* key = RegisteredKey(face);
  if (MekSoftwareConfiguration* configuration = _Settings->GetSoftwareConfiguration(); configuration && key) {
    const MekStatus added = _FaceAccess.AddToCache(*key, configuration, *cache);
    KeepFirstFailure(added);
    // Only a cache filed by this delivery is noted, so SetFaceKo leaves alone one that could not
    // be added.
    if (!MekFailed(added)) _LastFiled = &face;
  }
  cache->Release();
}

void MekTessStoreZor::StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount,
                                MekTessPointIter* points, int isoCount, MekTessIsoIter* isoLines) {
  if (!geometry || !flags.isNew) return;
  if (MekRIXModellerSwitches::UseMeshRichItf && isoCount != 0)
    MekSysCheckFailure("ExpressionCheck:iNumberOfIsopares == 0");
  // The iso lines go into the face's record only: nothing is filed on the cell, and _LastFace and
  // _LastFiled stay as they were.
  MekFaceWTData* faceData = FaceDataOf(geometry);
  if (!faceData) return;
  faceData->StoreData(flags.isPlanar ? 1 : 0, pointCount, points, isoCount, isoLines, _Settings, &_CacheFormat);
}

void MekTessStoreZor::StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount,
                                MekTessPointIter* points, int stripCount, MekTessStripeIter* strips, int fanCount,
                                MekTessFanIter* fans, int polygonCount, MekTessPolyIter* polygons, int triangleCount,
                                MekTessTrianIter* triangles, int isoCount, MekTessIsoIter* isoLines) {
  if (!geometry) return;
  StoreFace(geometry, flags, pointCount, points, stripCount, strips, fanCount, fans, polygonCount, polygons,
            triangleCount, triangles);
  MekFaceWTData* const stored = _LastFace;
  // Both parts read the same point iterator, so it goes back to its start before the iso part.
  if (points) points->Reset();
  StoreFace(geometry, flags, pointCount, points, isoCount, isoLines);
  _LastFace = stored;
}

void MekTessStoreZor::SetFaceKo() {
  if (_LastFace) {
    _LastFace->SetData(nullptr);
    _LastFace->SetLocalData(nullptr);
  }
  // In global mode the face's cache was filed as it arrived: a face the mesher gave up keeps none on its cell either.
  if (_LastFiled && _Key) {
    // The access may have been pointed at another face since the filing, for instance by
    // DoYouNeed.
    _FaceAccess.SetCell(*_LastFiled);
    _FaceAccess.RemoveFromCache(*_Key, _Settings->GetSoftwareConfiguration());
  }
  // Cleared so that a second call for the same face does nothing.
  _LastFace = nullptr;
  _LastFiled = nullptr;
}

/*
 * Turns mesher deliveries into filled face and edge caches. The shorter overloads forward to one
 * face routine and two edge routines, which share a pattern: stop if the ok byte is cleared, check
 * the arguments, take the reference mesh for an unchanged cell, otherwise ask the builder for the
 * cell's result mesh and fill it. Helper classes do the filling: one writes a face's points,
 * triangles and runs, the other handles the two uses of an edge. Polylines are copied out of face
 * meshes, so a face's points must be stored before an edge whose polyline is read from that face.
 */
#include "tessellation/body/MekTessCacheStore.h"

// The store writes what a run delivers into the caches that its builder has under construction.
//
// A face's points go to the rows of their numbers, so a number at or above the count that sized the caches is a
// broken promise of the run and clears the ok byte. A planar face keeps one normal, that of its first point. An edge
// bounding meshed faces comes as an iterator over its uses: each use's face mesh gets the line of its points along
// the edge, and the first use whose mesh exists gives the edge its polyline, turned round when that use runs against
// the edge, so that a cached polyline always runs from the start vertex to the end vertex.

#include <vector>

#include "platform/math/MekMathSetOfPointsND.h"
#include "platform/math/MekMathVector.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekReports.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/body/MekTessCacheBuilder.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tessellation/results/MekTessFanIter.h"
#include "tessellation/results/MekTessPointIter.h"
#include "tessellation/results/MekTessStripeIter.h"
#include "tessellation/results/MekTessTrianIter.h"
#include "tessellation/store/MekTessEdgeIncrInfo.h"
#include "tessellation/store/MekTessFaceIncrInfo.h"

namespace {

// A null info counts as changed. The overloads that pass nullptr therefore always write a mesh and
// never take over a reference.
template <class Info>
bool IsKnownAndUnchanged(const Info* info) {
  return info && info->IsKnown() && !info->HasChanged();
}

// A requested kind must come with an iterator that has elements.
template <class Iterator, class Count>
bool HasElements(int requested, const Iterator* iterator, Count count) {
  // A request of 0 passes whatever the iterator is, null included, and count is then not called.
  // For a nonzero request the null test comes first, so count may dereference the iterator.
  return requested == 0 || (iterator && count(*iterator) > 0);
}

}  // namespace

// Writes one face's results into its cache under construction.
class MekTessCacheStore::FaceWriter {
 public:
  FaceWriter(MekTessFaceDataCache& cache, int pointCount, bool isPlanar)
      : _Cache(cache), _PointCount(pointCount), _IsPlanar(isPlanar) {}

  // Sizes the point arrays from the count given to the constructor, then fills rows in whatever
  // order the points arrive. Rows whose number never arrives stay zero. On false the rows written
  // so far remain in the cache, and the caller must clear the ok byte.
  bool WritePoints(MekTessPointIter& points) {
    const auto count = static_cast<std::size_t>(_PointCount);
    _Cache._Positions.assign(3 * count, 0.0F);
    // Positions are kept as floats only, so double positions left in the cache would no longer
    // match them.
    _Cache._DoublePositions.clear();
    _Cache._Uvs.assign(2 * count, 0.0);
    // For 4 points a planar face gets 12 position floats, 8 UV values and 3 normal floats; a
    // curved one gets 12 normal floats.
    _Cache._Normals.assign(_IsPlanar ? 3 : 3 * count, 0.0F);
    _Cache._NormalFlags = 0;
    bool isFirst = true;
    for (points.Reset(); !points.IsExhausted(); points.GoToNext()) {
      const int number = points.GetPointNu();
      const double* xyz = points.GetPointXyz();
      const double* uv = points.GetPointUv();
      const MekMathVector* normal = nullptr;
      // On a planar face the normal is asked for at the first delivered point only, whatever that
      // point's number. Later points may come without one.
      const bool wantsNormal = !_IsPlanar || isFirst;
      // The order of the tests matters: GetPointNor fills the pointer that the last test checks
      // for null. The number is tested before it is used as a row, since a row outside 0 to count
      // - 1 would write past the arrays.
      if (number < 0 || number >= _PointCount || !xyz || !uv || (wantsNormal && !points.GetPointNor(normal)) ||
          (wantsNormal && !normal)) {
        MekRIXnull();
        return false;
      }
      const auto row = static_cast<std::size_t>(number);
      for (int axis = 0; axis < 3; ++axis) _Cache._Positions[3 * row + axis] = static_cast<float>(xyz[axis]);
      _Cache._Uvs[2 * row] = uv[0];
      _Cache._Uvs[2 * row + 1] = uv[1];
      if (wantsNormal) {
        // The single planar normal goes to row 0 even when the first point has another number, for
        // example 7.
        const std::size_t normalRow = _IsPlanar ? 0 : row;
        _Cache._Normals[3 * normalRow] = static_cast<float>(normal->GetX());
        _Cache._Normals[3 * normalRow + 1] = static_cast<float>(normal->GetY());
        _Cache._Normals[3 * normalRow + 2] = static_cast<float>(normal->GetZ());
      }
      isFirst = false;
    }
    return true;
  }

  // Writes into the room the triangle array already has, so the array must be sized beforehand.
  // Triangles beyond that room are dropped without failing: with 6 entries the writes start at 0
  // and 3, and a third triangle is not read.
  void WriteTriangles(MekTessTrianIter& triangles) {
    std::size_t at = 0;
    for (triangles.Reset(); !triangles.IsExhausted() && at + 3 <= _Cache._Triangles.size(); triangles.GoToNext()) {
      int numbers[3];
      triangles.GetTrianNuPts(numbers);
      for (const int number : numbers) _Cache._Triangles[at++] = number;
    }
  }

  // Serves strips and fans alike; the two callables hide the different names of their iterators'
  // methods. Each element of the iterator becomes one run.
  template <class Iterator, class CountOf, class NumbersOf>
  static void WriteRuns(Iterator& iterator, MekTessIndexRuns& runs, CountOf countOf, NumbersOf numbersOf) {
    std::vector<int> numbers;
    for (iterator.Reset(); !iterator.IsExhausted(); iterator.GoToNext()) {
      // A negative count is raised to 0 before the cast, because as an unsigned size it would
      // become a huge allocation. The buffer must have its full length before numbersOf writes
      // through the raw pointer.
      numbers.assign(static_cast<std::size_t>(std::max(countOf(iterator), 0)), 0);
      numbersOf(iterator, numbers.data());
      runs.AddRun(numbers);
    }
  }

 private:
  MekTessFaceDataCache& _Cache;
  int _PointCount;
  bool _IsPlanar;
};

// The store keeps a bare pointer to the builder and calls it during deliveries, so the builder
// must outlive the store.
MekTessCacheStore::MekTessCacheStore(MekTessCacheBuilder& builder) : _Builder(&builder) {
  AskForCurveDataAsPointsFaceP();
  AskForVertexDataAsPointsFaceM();
}

void MekTessCacheStore::Fail() { _Ok = false; }

// Replaces the former list. Widening walks the argument while appending to the member, so
// neighbours of an added face are not pulled in; this holds as long as the argument is not the
// store's own list. Locate keeps a face that borders several listed ones from being appended
// twice.
void MekTessCacheStore::SetFaceList(const MekListPtrMekFace& faces, bool widen, const MekBody* body) {
  _Faces = faces;
  if (!widen) return;
  for (const MekFace* face : faces)
    if (face)
      for (MekCell* neighbour : face->GetNeighbours(body))
        if (auto* other = MekCast<MekFace>(neighbour); other && !_Faces.Locate(other)) _Faces.Append(other);
}

// An empty list means no restriction, so cells of any kind are needed. Once the list has a face, a
// cell that is not a face is refused, edges included.
bool MekTessCacheStore::DoYouNeed(MekCell* cell) {
  if (_Faces.IsEmpty()) return true;
  auto* face = MekCast<MekFace>(cell);
  return face && _Faces.Locate(face) != 0;
}

void MekTessCacheStore::StoreEdge(MekEdge* edge, bool isInput, MekTessEdgeIter* iterator) {
  StoreEdge(edge, isInput, iterator, nullptr);
}

void MekTessCacheStore::StoreEdge(MekEdge* edge, bool isInput, int count, MekMathSetOfPointsND* points,
                                  MekMathSetOfPointsND* parameters, MekFace* face, int* numbers) {
  StoreEdge(edge, isInput, count, points, parameters, face, numbers, nullptr);
}

// Takes an edge that brings its own points and parameters, so no face mesh is consulted. Both sets
// may hold more than count points; the extra ones are ignored.
void MekTessCacheStore::StoreEdge(MekEdge* edge, bool /*isInput*/, int count, MekMathSetOfPointsND* points,
                                  MekMathSetOfPointsND* parameters, MekFace* /*face*/, int* /*numbers*/,
                                  MekTessEdgeIncrInfo* info) {
  // With edge data switched off the delivery is skipped before its arguments are checked, and the
  // ok byte stays set.
  if (!_Ok || _Builder->GetNoEdgeDataByte()) return;
  if (!edge || !points || !parameters || count < 0 || points->GetNumberOfPoints() < count ||
      parameters->GetNumberOfPoints() < count) {
    MekRIXnull();
    return Fail();
  }
  if (IsKnownAndUnchanged(info)) {
    if (MekFailed(_Builder->SetRefAsFinal(edge))) Fail();
    return;
  }
  MekTessDataCache* mesh = nullptr;
  if (MekFailed(_Builder->GetFinalMesh(edge, mesh)) || !mesh) return Fail();
  // The cast relies on the builder giving an edge mesh for an edge.
  MekRef<MekTessEdgeDataCache> cache(static_cast<MekTessEdgeDataCache*>(mesh));
  cache->_Positions.assign(3 * static_cast<std::size_t>(count), 0.0F);
  cache->_Ws.assign(static_cast<std::size_t>(count), 0.0);
  for (int i = 0; i < count; ++i) {
    const double* xyz = points->GetPoint(i);
    for (int axis = 0; axis < 3; ++axis) cache->_Positions[3 * i + axis] = static_cast<float>(xyz[axis]);
    // The curve parameter is the first coordinate of the parameter point with the same index.
    cache->_Ws[i] = parameters->GetPoint(i)[0];
  }
}

// Takes an edge's uses one by one: gives each use's face mesh its line along the edge, and the edge its polyline
// from the first use whose mesh exists.
class MekTessCacheStore::EdgeWriter {
 public:
  // One writer serves one StoreEdge call. It keeps references to that call's arguments and carries
  // the polyline flag from the first use to the second.
  EdgeWriter(MekTessCacheStore& store, MekEdge& edge, const MekTessEdgeIter& iterator, const MekTessEdgeIncrInfo* info)
      : _Store(store), _Builder(*store._Builder), _Edge(edge), _Iterator(iterator), _Info(info) {}

  // Adds the line first and the polyline second, because the polyline is read back from the line
  // that the mesh holds for this edge.
  void TakeUse(int use) {
    MekFace* face = _Iterator.GetFace(use);
    if (!face) return;  // a free edge has one use
    bool isReference = false;
    MekTessFaceDataCache* mesh = MeshOf(*face, isReference);
    if (!_Store._Ok || !mesh) return;
    // A reference mesh is not written to: it must already hold its line for the edge. A line
    // already present in a result mesh is kept as well, so a repeated delivery adds no second one.
    if (!isReference && !mesh->GetVertexIndexCache(&_Edge)) AddLine(*mesh, use);
    if (_Store._Ok && !_HasPolyline && !_Builder.GetNoEdgeDataByte()) {
      // Set before writing, so the second use does not write the polyline again, also when the
      // edge took its reference over. A use skipped for want of a mesh leaves it unset, and the
      // other use can still supply the polyline.
      _HasPolyline = true;
      WritePolyline(*mesh);
    }
  }

 private:
  // The mesh of the use's face: its reference when that became its result, else its result. Without face data only
  // a result that already holds points serves, and none is made.
  MekTessFaceDataCache* MeshOf(MekFace& face, bool& isReference) {
    // The flag tells the caller that the mesh is a reference. The const_cast below only gives both
    // cases one return type; the caller must leave such a mesh unmodified.
    isReference = _Builder.IsRefSetAsFinal(&face);
    if (isReference) {
      const MekTessDataCache* reference = nullptr;
      if (MekFailed(_Builder.GetRefMesh(&face, reference))) _Store.Fail();
      return static_cast<MekTessFaceDataCache*>(const_cast<MekTessDataCache*>(reference));
    }
    if (_Builder.GetNoFaceDataByte()) {
      auto* result = static_cast<MekTessFaceDataCache*>(_Builder.FindFinalMesh(&face));
      // Null here is no failure: the ok byte stays set and the caller passes over this use.
      return result && result->GetNbPoints() > 0 ? result : nullptr;
    }
    MekTessDataCache* result = nullptr;
    if (MekFailed(_Builder.GetFinalMesh(&face, result))) _Store.Fail();
    return static_cast<MekTessFaceDataCache*>(result);
  }

  // The iterator hands out numbers, parameters and statuses as separate arrays, which are gathered
  // first and then joined point by point. The line keeps the order of the use; it is not turned
  // round here.
  void AddLine(MekTessFaceDataCache& mesh, int use) {
    const int count = _Iterator.GetEdgeNbPts(use);
    MekTessVertexIndexCache* line = _Builder.NewVertexIndexCache(mesh, &_Edge, count, _Iterator.GetSameSens(use) == 1);
    if (!line) return _Store.Fail();
    std::vector<int> numbers(static_cast<std::size_t>(count));
    std::vector<double> parameters(static_cast<std::size_t>(count));
    std::vector<short> statuses(static_cast<std::size_t>(count));
    _Iterator.GetEdgeNuPts(use, numbers.data());
    _Iterator.GetEdgeW(use, parameters.data(), statuses.data());
    for (std::size_t k = 0; k < numbers.size(); ++k) line->_Points[k] = {numbers[k], parameters[k], statuses[k]};
  }

  // Builds the edge's mesh from the line stored in the given face mesh. A missing line fails the
  // run, which for a reference mesh means that it has none for this edge.
  void WritePolyline(const MekTessFaceDataCache& mesh) {
    if (IsKnownAndUnchanged(_Info)) {
      if (MekFailed(_Builder.SetRefAsFinal(&_Edge))) _Store.Fail();
      return;
    }
    const MekTessVertexIndexCache* line = mesh.GetVertexIndexCache(&_Edge);
    MekTessDataCache* result = nullptr;
    if (!line || MekFailed(_Builder.GetFinalMesh(&_Edge, result)) || !result) return _Store.Fail();
    MekRef<MekTessEdgeDataCache> cache(static_cast<MekTessEdgeDataCache*>(result));
    const std::size_t count = line->_Points.size();
    cache->_Positions.assign(3 * count, 0.0F);
    cache->_Ws.assign(count, 0.0);
    const auto pointCount = static_cast<std::size_t>(mesh.GetNbFloatPoints());
    for (std::size_t k = 0; k < count; ++k) {
      // A line running against the edge is read from its end: with 4 points, k = 0 takes entry 3
      // and k = 3 takes entry 0. Position and parameter come from the same entry, so they stay
      // paired.
      const MekTessVertexIndexCache::Point& point = line->_Points[line->_SameSense ? k : count - 1 - k];
      const auto row = static_cast<std::size_t>(point._Index);
      // Guards the read from the position array. A face mesh whose points are not stored yet has
      // no valid row, so a line with points fails here.
      if (point._Index < 0 || row >= pointCount) {
        MekRIXnull();
        return _Store.Fail();
      }
      // Copies the face's own floats, so the polyline coincides exactly with that face's mesh
      // along the edge.
      for (std::size_t axis = 0; axis < 3; ++axis) cache->_Positions[3 * k + axis] = mesh._Positions[3 * row + axis];
      cache->_Ws[k] = point._W;
    }
  }

  MekTessCacheStore& _Store;
  MekTessCacheBuilder& _Builder;
  MekEdge& _Edge;
  const MekTessEdgeIter& _Iterator;
  const MekTessEdgeIncrInfo* _Info;
  bool _HasPolyline = false;
};

void MekTessCacheStore::StoreEdge(MekEdge* edge, bool /*isInput*/, MekTessEdgeIter* iterator,
                                  MekTessEdgeIncrInfo* info) {
  if (!_Ok) return;
  if (!edge || !iterator) {
    MekRIXnull();
    return Fail();
  }
  EdgeWriter writer(*this, *edge, *iterator, info);
  // Uses are numbered from 1 and an edge has at most two here. A failure in the first use stops
  // the second.
  for (int use = 1; use <= 2 && _Ok; ++use) writer.TakeUse(use);
}

void MekTessCacheStore::StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount,
                                  MekTessPointIter* points, int stripCount, MekTessStripeIter* strips, int fanCount,
                                  MekTessFanIter* fans, int polygonCount, MekTessPolyIter* polygons, int triangleCount,
                                  MekTessTrianIter* triangles) {
  StoreFace(geometry, flags, pointCount, points, stripCount, strips, fanCount, fans, polygonCount, polygons,
            triangleCount, triangles, nullptr);
}

// The polygon arguments are accepted but not read. Checks, reference takeover, points, sizing and
// index writing follow in that order, and a failure at one step leaves the later ones undone.
void MekTessCacheStore::StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount,
                                  MekTessPointIter* points, int stripCount, MekTessStripeIter* strips, int fanCount,
                                  MekTessFanIter* fans, int /*polygonCount*/, MekTessPolyIter* /*polygons*/,
                                  int triangleCount, MekTessTrianIter* triangles, MekTessFaceIncrInfo* info) {
  if (!_Ok) return;
  auto* face = MekCast<MekFace>(geometry);
  int stripTotal = 0;
  int fanTotal = 0;
  // The strip and fan lambdas also fill stripTotal and fanTotal, the index totals used for sizing
  // below. They run only for a nonzero count, so otherwise the totals stay 0.
  const bool isComplete =
      face && HasElements(pointCount, points, [](const MekTessPointIter& it) { return it.GetNbPoint(); }) &&
      HasElements(stripCount, strips, [&](const MekTessStripeIter& it) { return it.GetNbStri(stripTotal); }) &&
      HasElements(fanCount, fans, [&](const MekTessFanIter& it) { return it.GetNbFan(fanTotal); }) &&
      HasElements(triangleCount, triangles, [](const MekTessTrianIter& it) { return it.GetNbTrian(); });
  if (!isComplete) return Fail();
  if (IsKnownAndUnchanged(info)) {
    if (MekFailed(_Builder->SetRefAsFinal(face))) Fail();
    return;
  }
  MekTessDataCache* result = nullptr;
  // Points are demanded only now, after the takeover above, so an unchanged face may be delivered
  // with a point count of 0.
  if (MekFailed(_Builder->GetFinalMesh(face, result)) || !result || pointCount <= 0 || !points) return Fail();
  MekRef<MekTessFaceDataCache> cache(static_cast<MekTessFaceDataCache*>(result));
  FaceWriter writer(*cache, pointCount, flags.isPlanar);
  if (!writer.WritePoints(*points)) return Fail();
  const int stripIndexes = stripCount != 0 ? stripTotal : 0;
  const int fanIndexes = fanCount != 0 ? fanTotal : 0;
  // Must come before the index writers, since WriteTriangles fills only the room it finds.
  if (MekFailed(
          _Builder->NewTriangleStripFanCache(*cache, triangleCount, stripCount, stripIndexes, fanCount, fanIndexes)))
    return Fail();
  cache->_Planar = flags.isPlanar ? 1 : 0;
  // Reduced to a sign: an orientation of 0 is stored as 1.
  cache->_Orientation = face->GetOrientation() < 0 ? -1 : 1;
  // The count tests also protect the dereferences: the completeness check let a null iterator
  // through when its count is 0.
  if (triangleCount != 0) writer.WriteTriangles(*triangles);
  if (stripCount != 0)
    FaceWriter::WriteRuns(
        *strips, cache->_Strips, [](const MekTessStripeIter& it) { return it.GetStriNbPts(); },
        [](const MekTessStripeIter& it, int* numbers) { it.GetStriNuPts(numbers); });
  if (fanCount != 0)
    FaceWriter::WriteRuns(
        *fans, cache->_Fans, [](const MekTessFanIter& it) { return it.GetFanNbPts(); },
        [](const MekTessFanIter& it, int* numbers) { it.GetFanNuPts(numbers); });
}

void MekTessCacheStore::StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int pointCount,
                                  MekTessPointIter* points, int stripCount, MekTessStripeIter* strips, int fanCount,
                                  MekTessFanIter* fans, int polygonCount, MekTessPolyIter* polygons, int triangleCount,
                                  MekTessTrianIter* triangles, int /*isoCount*/, MekTessIsoIter* /*isoLines*/,
                                  MekTessFaceIncrInfo* info) {
  StoreFace(face, flags, pointCount, points, stripCount, strips, fanCount, fans, polygonCount, polygons, triangleCount,
            triangles, info);
}

void MekTessCacheStore::StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int pointCount,
                                  MekTessPointIter* points, int stripCount, MekTessStripeIter* strips, int fanCount,
                                  MekTessFanIter* fans, int polygonCount, MekTessPolyIter* polygons, int triangleCount,
                                  MekTessTrianIter* triangles, int isoCount, MekTessIsoIter* isoLines) {
  StoreFace(face, flags, pointCount, points, stripCount, strips, fanCount, fans, polygonCount, polygons, triangleCount,
            triangles, isoCount, isoLines, nullptr);
}

// Zero counts with null iterators pass the completeness check, so a changed face gets its points,
// UVs and normals with empty triangle data.
void MekTessCacheStore::StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int pointCount,
                                  MekTessPointIter* points, int /*isoCount*/, MekTessIsoIter* /*isoLines*/,
                                  MekTessFaceIncrInfo* info) {
  StoreFace(face, flags, pointCount, points, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, info);
}

void MekTessCacheStore::StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int pointCount,
                                  MekTessPointIter* points, int isoCount, MekTessIsoIter* isoLines) {
  StoreFace(face, flags, pointCount, points, isoCount, isoLines, nullptr);
}

/*
 * Feeds the mesher's output into one set of working data per target and keeps a plain record of
 * the same triangles, iso lines and volume, so that a test can compare what was stored with what
 * was given. The constructor lays out the working data of the body for every target, and the store
 * calls then only fill the records made there. Targets, working data and statuses share one index.
 * A failed face store is noted in its target's status while the other targets go on, and the
 * record of the mesher's own output is kept whatever the stores answer.
 */
#include "tests/rebuild/UVTestStore.h"

#include "examples/FaceMesh.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tessellation/results/MekTessFanIter.h"
#include "tessellation/results/MekTessIsoIter.h"
#include "tessellation/results/MekTessPointIter.h"
#include "tessellation/results/MekTessPolyIter.h"
#include "tessellation/results/MekTessStripeIter.h"
#include "tessellation/results/MekTessTrianIter.h"
#include "tests/support/UVWorkingDataLayout.h"

namespace {

using MeshStore = MekStatus (MekRIXUVFaceWTData::*)(unsigned char, int, MekRIXTessPointIter*, int,
                                                    MekRIXTessStripeIter*, int, MekRIXTessFanIter*, int,
                                                    MekRIXTessPolyIter*, int, MekRIXTessTrianIter*,
                                                    const MekRIXUVCommonSettings*, const int*);

}  // namespace

void UVTestStore::PrepareWorkingData(MekBody& body, MekRIXUVWTData& data) { LayOutUVWorkingData(body, data); }

UVTestStore::UVTestStore(MekBody& body, std::vector<UVStoreTarget> targets) : _Targets(std::move(targets)) {
  AskForCurveDataAsPointsFaceP();
  _Settings.DoGenerateVertexUVs(1);
  // The loop pushes one entry to _Data and one to _Statuses for each target, so index t means the
  // same target in all three vectors; the StoreFace methods rely on this.
  for (const UVStoreTarget& target : _Targets) {
    _Data.push_back(std::make_unique<MekRIXUVWTData>());
    _Statuses.push_back(S_OK);
    PrepareWorkingData(body, *_Data.back());
    // The flag sits on each face's data, so the layout must have made the faces first; before that
    // the iterator would have nothing to visit.
    for (MekRIXUVFaceWTDataIterator it(*_Data.back()); !it.End(); ++it)
      it.GetData()->SetCombinedCaches(target.combined);
  }
}

UVTestStore::~UVTestStore() = default;

// Each side of the edge gives its face's first use of the edge that has no curves yet: its mesh vertices from the
// start vertex to the end vertex, and their parameters between the edge's limits.
void UVTestStore::StoreEdge(MekEdge* edge, bool /*isInput*/, MekTessEdgeIter* iterator) {
  if (!edge || !iterator) return;
  for (auto& data : _Data) {
    MekRIXUVEdgeWTData* edgeData = data->GetEdgeWTData(edge);
    if (!edgeData) continue;
    double smaller = 0, larger = 0;
    int orientation = 1;
    edgeData->GetBoundingLimits(smaller, larger, orientation);
    // a is the parameter at the start vertex and b the one at the end vertex, so a may be the
    // larger. With limits 0 and 10 and an orientation of -1, a = 10 and b = 0.
    const double a = orientation == 1 ? smaller : larger, b = orientation == 1 ? larger : smaller;
    for (int side = 1; side <= 2; ++side) {
      MekFace* face = iterator->GetFace(side);
      MekPCurve* pcurve = iterator->GetPCurve(side);
      MekRIXUVFaceWTData* faceData = face ? data->GetFaceWTData(face) : nullptr;
      if (!faceData || !pcurve) continue;
      MekRIXUVEdgeCurveWTData* use = nullptr;
      // Uses are counted from 1, and the search stops at the first one that belongs to this edge
      // and has no curve. When a face uses the edge on both sides, the curve set for side 1 makes
      // side 2 pass over that use and take the next.
      for (unsigned i = 1; i <= faceData->GetNbCrvs() && !use; ++i) {
        MekRIXUVEdgeCurveWTData* candidate = faceData->GetCrvWTData(i);
        MekEdgeCurve* curve = nullptr;
        MekPCurve* onFace = nullptr;
        candidate->GetOriginalCurve(curve, onFace);
        if (candidate->GetEdgeWTData() == edgeData && !curve) use = candidate;
      }
      const int n = iterator->GetEdgeNbPts(side);
      // Leaving before SetOriginalCurve keeps the use unclaimed when this side has no points.
      if (!use || n < 1) continue;
      use->SetOriginalCurve(edge->GetCurve(), pcurve);
      use->SetLimits(a, b);
      std::vector<int> numbers(static_cast<std::size_t>(n));
      std::vector<double> params(static_cast<std::size_t>(n));
      std::vector<short> statuses(static_cast<std::size_t>(n));
      iterator->GetEdgeNuPts(side, numbers.data());
      iterator->GetEdgeW(side, params.data(), statuses.data());
      const bool same = iterator->GetSameSens(side) != 0;
      for (int k = 0; k < n; ++k) {
        // Numbers and parameters are read through the same index, so both turn together. With n =
        // 4 and the opposite sense, k = 0 reads entry 3 and k = 3 reads entry 0.
        const int at = same ? k : n - 1 - k;
        int count = 0;
        use->AppendMeshVertex(numbers[static_cast<std::size_t>(at)], count);
        // The parameter is filed under the count that AppendMeshVertex has just given back, so the
        // vertex must be appended first. The value runs from 0 at the start vertex to 1 at the end
        // vertex: with a = 10 and b = 0, a parameter of 4 becomes (4 - 10) / (0 - 10) = 0.6.
        use->SetVertexLocalParam(count, (params[static_cast<std::size_t>(at)] - a) / (b - a));
      }
    }
  }
}

void UVTestStore::StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount,
                            MekTessPointIter* points, int stripCount, MekTessStripeIter* strips, int fanCount,
                            MekTessFanIter* fans, int polygonCount, MekTessPolyIter* polygons, int triangleCount,
                            MekTessTrianIter* triangles) {
  auto* face = MekCast<MekFace>(geometry);
  if (!face || !points) return;
  for (std::size_t t = 0; t < _Data.size(); ++t) {
    if (_Targets[t].layout == UVStoreTarget::kIso) continue;
    MekRIXUVFaceWTData* faceData = _Data[t]->GetFaceWTData(face);
    // StoreData has a second overload for iso lines, so the cast to MeshStore is what picks the
    // one with strips, fans, polygons and triangles.
    const MeshStore store = _Targets[t].layout == UVStoreTarget::kMesh ? MeshStore(&MekRIXUVFaceWTData::StoreData)
                                                                       : &MekRIXUVFaceWTData::StoreDataForGeomVisu;
    const MekStatus status =
        (faceData->*store)(flags.isPlanar ? 1 : 0, pointCount, points, stripCount, strips, fanCount, fans, polygonCount,
                           polygons, triangleCount, triangles, &_Settings, &_Targets[t].format);
    // A later failure doesn't replace an earlier one, and the remaining targets are still stored.
    if (MekFailed(status) && !MekFailed(_Statuses[t])) _Statuses[t] = status;
  }
  // The stores read through these same iterators, so they are rewound before FaceMesh walks them
  // again.
  for (MekRIXTessIter* iterator : std::initializer_list<MekRIXTessIter*>{points, strips, fans, polygons, triangles})
    if (iterator) iterator->Reset();
  FaceMesh mesh(1, *points, *strips, *fans, *polygons, *triangles);
  // The entry is made even if the face has no triangles, so GetMesherTriangles, which uses at(),
  // finds every face that got here.
  auto& kept = _Triangles[face];
  for (const auto& [a, b, c] : mesh.triangles) {
    if (a != b && b != c && a != c) kept.push_back({a, b, c});
    const MekMathPoint &p = mesh.points[a].position, &q = mesh.points[b].position, &r = mesh.points[c].position;
    // Adds the signed volume of the tetrahedron between the origin and the triangle, its sign set
    // by the face's flag. Corners (1,0,0), (0,1,0), (0,0,1) add 1/6 with orientation 1 and take
    // away 1/6 with -1. Triangles with a repeated corner are not filtered here, as their triple
    // product is zero.
    _DirectVolume += flags.orientation * Dot(p - MekMathO, Cross(q - MekMathO, r - MekMathO)) / 6;
  }
}

void UVTestStore::StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount,
                            MekTessPointIter* points, int stripCount, MekTessStripeIter* strips, int fanCount,
                            MekTessFanIter* fans, int polygonCount, MekTessPolyIter* polygons, int triangleCount,
                            MekTessTrianIter* triangles, int isoCount, MekTessIsoIter* isoLines) {
  // The mesh goes in first through the other overload, so a target of the mesh layout gets both
  // its mesh and its iso lines, while the iso layout is passed over there and filled only below.
  StoreFace(geometry, flags, pointCount, points, stripCount, strips, fanCount, fans, polygonCount, polygons,
            triangleCount, triangles);
  auto* face = MekCast<MekFace>(geometry);
  if (!face || !points || !isoLines) return;
  for (std::size_t t = 0; t < _Data.size(); ++t) {
    if (_Targets[t].layout == UVStoreTarget::kDisplay) continue;
    const MekStatus status = _Data[t]->GetFaceWTData(face)->StoreData(
        flags.isPlanar ? 1 : 0, pointCount, points, isoCount, isoLines, &_Settings, &_Targets[t].format);
    if (MekFailed(status) && !MekFailed(_Statuses[t])) _Statuses[t] = status;
  }
  int total = 0;
  // GetNbIso returns the number of lines and also writes the number of points of all lines into
  // total. The declarators run from left to right, so numbers has its right size only because it
  // comes after counts.
  std::vector<int> counts(static_cast<std::size_t>(isoLines->GetNbIso(total))),
      numbers(static_cast<std::size_t>(total));
  isoLines->GetIsoAllNuPts(counts.data(), numbers.data());
  auto& lines = _IsoLines[face];
  // Cuts the flat list of point numbers into lines. Counts of 3 and 2 over five numbers give the
  // ranges [0, 3) and [3, 5).
  for (std::size_t start = 0; const int count : counts) {
    lines.emplace_back(numbers.begin() + static_cast<long>(start), numbers.begin() + static_cast<long>(start + count));
    start += static_cast<std::size_t>(count);
  }
}

// Whether a decoded face mesh stands for the mesh it was compressed from. Points along the face's edges correspond by
// their place on the edge; every other point corresponds to the points of the other mesh that lie within the face's
// resolution and agree in UV and normal. Then every triangle must find exactly one triangle whose corners correspond
// in the same turning order, both ways. The points are swept in x order, which finds the same pairs as comparing all
// of them.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekTolerance.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"
#include "tessellation/views/MekRIXUVFaceMeshBasicItf.h"

namespace {

// The cross product's length and the dot product carry the same factor |a||b|, so atan2 gives the
// angle from 0 to pi without normalising either vector. For a = (2,0,0) and b = (0,3,0) the cross
// length is 6 and the dot product 0, which gives pi/2.
double AngleBetween(const double a[3], const double b[3]) {
  const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const double sine = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
  return std::atan2(sine, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

// Holds one comparison of two meshes, kept by reference, so both must outlive it. Run fills the
// tolerances, the edge list and the correspondence tables, and the later steps read them.
class FaceMeshComparison {
 public:
  FaceMeshComparison(const MekRIXUVFaceMeshBasicItf& a, const MekRIXUVFaceMeshBasicItf& b) : _A(a), _B(b) {}

  bool Run() {
    if (_A.CheckMeshCorrectness() != S_OK || _B.CheckMeshCorrectness() != S_OK) return false;
    _Face = _A.GetFace();
    // Equal counts let the triangle step conclude a one-to-one pairing. UV availability is not
    // compared here; UVs are tested later only when both meshes have them.
    if (!_Face || _Face != _B.GetFace() || _A.AreCoordsAvailable() != _B.AreCoordsAvailable() ||
        _A.AreNormalsAvailable() != _B.AreNormalsAvailable() || _A.GetNbPoints() != _B.GetNbPoints() ||
        _A.GetNbTriangles() != _B.GetNbTriangles())
      return false;
    const MekGeoFactory* factory = _Face->GetFactory();
    const MekTolerance& tolerance = factory ? factory->GetTolerance() : MekGetDefaultTolerance();
    const int factor = MekRIXUVCacheDbg::MekRIXUVCacheCheckFaceMesh3DTolFactor;
    // A factor below 1 counts as 1, so the setting can widen the distance tolerance but never
    // narrow it: a resolution of 0.001 gives 0.005 with factor 5 and 0.001 with factor 0.
    _Length = (factor >= 1 ? factor : 1) * tolerance.GetResolution();
    _ParamTolerance = tolerance.GetParameterEpsilon();
    _Relative = MekGetDefaultTolerance().GetRelativeEpsilon();
    _Angle = tolerance.GetAngleTolerance();
    if (MekFailed(MekRIXFaceBoundaryQuery::GetAllEdges(*_Face, _Edges))) return false;
    // The order matters: MatchEdgePoints sizes the tables and marks the edge points that
    // MatchOtherPoints skips, and the triangle step needs the finished tables. The first step that
    // fails ends the comparison.
    return MatchEdgePoints() && MatchOtherPoints() && EveryPointMatched() && MatchTriangles() && CompareEdges();
  }

 private:
  // The allowance grows with the larger magnitude. With an absolute part of 1e-6 and a relative
  // part of 1e-9, values near 1000 may differ by 2e-6.
  bool ParamsAgree(double a, double b) const {
    return std::fabs(a - b) <= _ParamTolerance + std::max(std::fabs(a), std::fabs(b)) * _Relative;
  }

  // Writes both directions together so that the two tables stay mirror images. The same pair can
  // arrive through several edges; storing it once keeps a list longer than 1 meaning truly
  // different correspondents.
  void Correspond(std::uint32_t a, std::uint32_t b) {
    if (std::ranges::find(_OfA[a], b) == _OfA[a].end()) _OfA[a].push_back(b);
    if (std::ranges::find(_OfB[b], a) == _OfB[b].end()) _OfB[b].push_back(a);
  }

  bool Corresponds(std::uint32_t a, std::uint32_t b) const { return std::ranges::find(_OfA[a], b) != _OfA[a].end(); }

  // Pairs the k-th point of an edge in one mesh with the k-th in the other, without looking at
  // coordinates. A point shared by several edges may gather several correspondents.
  bool MatchEdgePoints() {
    _OfA.assign(_A.GetNbPoints(), {});
    _OfB.assign(_B.GetNbPoints(), {});
    _OnEdgeA.assign(_A.GetNbPoints(), false);
    _OnEdgeB.assign(_B.GetNbPoints(), false);
    for (MekCell* cell : _Edges) {
      MekEdge* edge = MekCast<MekEdge>(cell);
      const unsigned n = _A.GetNbPointsOnEdge(edge);
      if (!edge || n != _B.GetNbPointsOnEdge(edge)) return false;
      for (unsigned k = 0; k < n; ++k) {
        unsigned a = 0, b = 0;
        if (MekFailed(_A.GetPointOnEdge(edge, k, a)) || MekFailed(_B.GetPointOnEdge(edge, k, b)) ||
            a >= _A.GetNbPoints() || b >= _B.GetNbPoints())
          return false;
        Correspond(a, b);
        _OnEdgeA[a] = _OnEdgeB[b] = true;
      }
    }
    return true;
  }

  // A quantity the mesh lacks stays zero. Without coordinates all distances are therefore 0, and
  // the UVs and normals that are available decide.
  struct PointData {
    double _Xyz[3] = {};
    double _Uv[2] = {};
    double _Normal[3] = {};
  };

  static bool Read(const MekRIXUVFaceMeshBasicItf& mesh, std::uint32_t i, PointData& data) {
    if (mesh.AreCoordsAvailable() && MekFailed(mesh.GetCoords(i, data._Xyz[0], data._Xyz[1], data._Xyz[2])))
      return false;
    if (mesh.AreUVsAvailable() && MekFailed(mesh.GetUV(i, data._Uv[0], data._Uv[1]))) return false;
    if (mesh.AreNormalsAvailable() && MekFailed(mesh.GetNormal(i, data._Normal[0], data._Normal[1], data._Normal[2])))
      return false;
    return true;
  }

  bool MatchOtherPoints() {
    // Indexed by the mesh's own point numbers; entries of edge points are never filled or read.
    std::vector<PointData> a(_A.GetNbPoints()), b(_B.GetNbPoints());
    std::vector<std::uint32_t> innerA, innerB;
    for (std::uint32_t i = 0; i < a.size(); ++i)
      if (!_OnEdgeA[i]) {
        if (!Read(_A, i, a[i])) return false;
        innerA.push_back(i);
      }
    for (std::uint32_t j = 0; j < b.size(); ++j)
      if (!_OnEdgeB[j]) {
        if (!Read(_B, j, b[j])) return false;
        innerB.push_back(j);
      }
    // The binary search below needs this order.
    std::ranges::sort(innerB, {}, [&](std::uint32_t j) { return b[j]._Xyz[0]; });
    const bool uvs = _A.AreUVsAvailable() && _B.AreUVsAvailable();
    const bool normals = _A.AreNormalsAvailable() && _B.AreNormalsAvailable();
    for (const std::uint32_t i : innerA) {
      // A point further off in x alone is also further off in space, so this window loses no pair.
      // With _Length 0.01 and x = 5 it runs from 4.9 to 5.1.
      const auto first = std::ranges::lower_bound(innerB, a[i]._Xyz[0] - 10 * _Length, {},
                                                  [&](std::uint32_t j) { return b[j]._Xyz[0]; });
      for (auto at = first; at != innerB.end() && b[*at]._Xyz[0] <= a[i]._Xyz[0] + 10 * _Length; ++at) {
        const std::uint32_t j = *at;
        const double d =
            std::hypot(a[i]._Xyz[0] - b[j]._Xyz[0], a[i]._Xyz[1] - b[j]._Xyz[1], a[i]._Xyz[2] - b[j]._Xyz[2]);
        if (d >= 10 * _Length) continue;
        // A near miss is only reported and makes no pair. With _Length 0.01, a distance of 0.03
        // gives a warning and 0.005 goes on to the UV and normal tests.
        if (d >= _Length) {
          MekRIXOutput::GetOut() << "Warning: Face[" << _Face->GetPersistentTag() << "] "
                                 << "Distance between vertices (i:" << i << ",j:" << j << ") = " << d
                                 << " < 10*LenTol()=" << 10 * _Length << "\n";
          continue;
        }
        if (uvs && !(ParamsAgree(a[i]._Uv[0], b[j]._Uv[0]) && ParamsAgree(a[i]._Uv[1], b[j]._Uv[1]))) continue;
        if (normals && !(AngleBetween(a[i]._Normal, b[j]._Normal) < _Angle)) continue;
        Correspond(i, j);
      }
    }
    // Success here does not mean that each point found a partner; EveryPointMatched judges that.
    return true;
  }

  bool EveryPointMatched() const {
    bool duplicates = false;
    for (const auto* side : {&_OfA, &_OfB})
      for (const std::vector<std::uint32_t>& correspondents : *side) {
        if (correspondents.empty()) return false;
        duplicates = duplicates || correspondents.size() > 1;
      }
    if (duplicates)
      MekRIXOutput::GetOut() << "Warning: Face[" << _Face->GetPersistentTag() << "]  Mesh has duplicate points!\n";
    return true;
  }

  // Each triangle of one mesh against the triangles of the other that hold a correspondent of its first corner.
  bool MatchTriangles() const {
    // Maps each point of the second mesh to its triangles, listing a triangle once even if it
    // repeats a corner.
    std::vector<std::vector<std::uint32_t>> trianglesOfB(_B.GetNbPoints());
    std::vector<std::array<unsigned, 3>> cornersA(_A.GetNbTriangles()), cornersB(_B.GetNbTriangles());
    for (std::uint32_t t = 0; t < cornersA.size(); ++t)
      if (MekFailed(_A.GetOrientedTriangleCorners(1, t, cornersA[t][0], cornersA[t][1], cornersA[t][2]))) return false;
    for (std::uint32_t t = 0; t < cornersB.size(); ++t) {
      if (MekFailed(_B.GetOrientedTriangleCorners(1, t, cornersB[t][0], cornersB[t][1], cornersB[t][2]))) return false;
      for (const unsigned corner : cornersB[t]) {
        if (corner >= trianglesOfB.size()) return false;
        if (std::ranges::find(trianglesOfB[corner], t) == trianglesOfB[corner].end()) trianglesOfB[corner].push_back(t);
      }
    }
    std::vector<int> matchesOfB(cornersB.size(), 0);
    for (const auto& triangle : cornersA) {
      if (triangle[0] >= _OfA.size() || triangle[1] >= _OfA.size() || triangle[2] >= _OfA.size()) return false;
      // A triangle reachable through several correspondents must be tried once, or it would count
      // as two matches.
      std::vector<std::uint32_t> candidates;
      for (const std::uint32_t b : _OfA[triangle[0]])
        for (const std::uint32_t t : trianglesOfB[b])
          if (std::ranges::find(candidates, t) == candidates.end()) candidates.push_back(t);
      int matches = 0;
      // Only rotations are tried, so orientation counts. If equal numbers correspond, (0,1,2)
      // meets (1,2,0) at shift 2, while the mirrored (0,2,1) fits no shift. The break counts a
      // triangle once even when several rotations fit.
      for (const std::uint32_t t : candidates)
        for (int shift = 0; shift < 3; ++shift)
          if (Corresponds(triangle[0], cornersB[t][shift]) && Corresponds(triangle[1], cornersB[t][(shift + 1) % 3]) &&
              Corresponds(triangle[2], cornersB[t][(shift + 2) % 3])) {
            ++matches;
            ++matchesOfB[t];
            break;
          }
      if (matches != 1) return false;
    }
    // Catches two triangles of the first mesh claiming the same one here while another stays
    // unclaimed.
    return std::ranges::all_of(matchesOfB, [](int matches) { return matches == 1; });
  }

  // Relies on MatchEdgePoints having established that each cell is an edge with equal point counts
  // in both meshes, so one loop bound serves both.
  bool CompareEdges() const {
    if (_A.AreEdgeParamsAvailable() != _B.AreEdgeParamsAvailable() ||
        _A.AreEdgeTangentsAvailable() != _B.AreEdgeTangentsAvailable())
      return false;
    for (MekCell* cell : _Edges) {
      MekEdge* edge = MekCast<MekEdge>(cell);
      for (unsigned k = 0; k < _A.GetNbPointsOnEdge(edge); ++k) {
        if (_A.AreEdgeParamsAvailable()) {
          double a = 0, b = 0;
          if (MekFailed(_A.GetParamOnEdge(edge, k, a)) || MekFailed(_B.GetParamOnEdge(edge, k, b)) ||
              !ParamsAgree(a, b))
            return false;
        }
        if (_A.AreEdgeTangentsAvailable()) {
          // Tangents are compared by direction only; their lengths play no part.
          double a[3], b[3];
          if (MekFailed(_A.GetTangentOnEdge(edge, k, a[0], a[1], a[2])) ||
              MekFailed(_B.GetTangentOnEdge(edge, k, b[0], b[1], b[2])) || !(AngleBetween(a, b) < _Angle))
            return false;
        }
      }
    }
    return true;
  }

  const MekRIXUVFaceMeshBasicItf& _A;
  const MekRIXUVFaceMeshBasicItf& _B;
  const MekFace* _Face = nullptr;
  MekListPtrMekCell _Edges;
  double _Length = 0, _ParamTolerance = 0, _Relative = 0, _Angle = 0;
  // _OfA[a] lists the points of _B that correspond to point a of _A, and _OfB the reverse.
  std::vector<std::vector<std::uint32_t>> _OfA, _OfB;
  std::vector<bool> _OnEdgeA, _OnEdgeB;
};

}  // namespace

// False means either a difference or data that could not be read; the caller cannot tell which.
bool MekRIXUVFaceMeshDecompressor2::CompareFaceMeshes(const MekRIXUVFaceMeshBasicItf& source,
                                                      const MekRIXUVFaceMeshBasicItf& decoded) {
  return FaceMeshComparison(source, decoded).Run();
}

// The uses of an edge by faces: their limits, their points along the edge and the clean-up of their parameters when
// the face is finished.
//
// A use's local parameters should run from exactly 0 to exactly 1 and ascend. The clean-up walks them once, keeping
// the last value kept: an inner point that goes backwards, or lies within the relative epsilon of that value, is
// dropped with its mesh vertex; when the last point is too close, it is its predecessor that goes, so that the end of
// the edge keeps its vertex.

#include <algorithm>
#include <cmath>

#include "platform/math/MekTolerance.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"

void MekRIXUVEdgeCurveWTData::SetLimits(double a, double b) {
  _Smaller = std::min(a, b);
  _Larger = std::max(a, b);
  _Orientation = b > a ? 1 : -1;
}

void MekRIXUVEdgeCurveWTData::GetLimits(double& first, double& last) const {
  first = _Orientation == 1 ? _Smaller : _Larger;
  last = _Orientation == 1 ? _Larger : _Smaller;
}

void MekRIXUVEdgeCurveWTData::AppendMeshVertex(int index, int& count) {
  _MeshVertices.Append(index);
  count = _MeshVertices.Size();
}

MekStatus MekRIXUVEdgeCurveWTData::SetVertexLocalParam(int i, double value) {
  if (i <= 0) return E_FAIL;
  if (i <= _LocalParams.Size()) {
    _LocalParams[i] = value;
    return S_OK;
  }
  _LocalParams.Resize(i - 1, 0.0);
  _LocalParams.Append(value);
  return S_OK;
}

MekStatus MekRIXUVEdgeCurveWTData::GetCurveLocalParamAtEdgeVertex(int k, double& t) const {
  if (k < 0 || k >= _LocalParams.Size()) return E_FAIL;
  t = _LocalParams[k + 1];
  return S_OK;
}

MekStatus MekRIXUVEdgeCurveWTData::GetCurveParamAtEdgeVertex(int k, double& parameter) const {
  double t = 0.0;
  if (MekFailed(GetCurveLocalParamAtEdgeVertex(k, t))) return E_FAIL;
  parameter = _Orientation == 1 ? (1 - t) * _Smaller + t * _Larger : (1 - t) * _Larger + t * _Smaller;
  return S_OK;
}

MekStatus MekRIXUVEdgeCurveWTData::SetParamsFromLocalParams() {
  const auto count = static_cast<unsigned>(_LocalParams.Size());
  MekRIXUVArray<double> params = MekRIXUVNewArray<double>(count);
  if (count > 0 && !params) return E_OUTOFMEMORY;
  for (unsigned i = 0; i < count; ++i) params[i] = _LocalParams[static_cast<int>(i) + 1];
  SetParams(std::move(params), count);
  return S_OK;
}

MekStatus MekRIXUVEdgeCurveWTData::CheckParams() {
  if (!_FaceData || _LocalParams.IsEmpty()) return E_FAIL;
  if (_LocalParams.Size() == 1) {
    _LocalParams = {0.0, 1.0};
    if (!_MeshVertices.IsEmpty()) _MeshVertices.Append(_MeshVertices[1]);
    return S_OK;
  }
  const MekStatus status = _LocalParams[1] == 0.0 && _LocalParams[_LocalParams.Size()] == 1.0 ? S_OK : E_FAIL;
  const double tolerance = MekGetDefaultTolerance().GetRelativeEpsilon();
  const auto removePoint = [this](int i) {
    _LocalParams.RemovePosition(i);
    if (i <= _MeshVertices.Size()) _MeshVertices.RemovePosition(i);
  };
  if (_LocalParams.Size() > 2) {
    double kept = _LocalParams[1];
    for (int i = 2; i <= _LocalParams.Size();) {
      const double t = _LocalParams[i];
      const bool tooClose = std::abs(t - kept) < tolerance || t < kept;
      if (i < _LocalParams.Size()) {
        if (tooClose || t < 0) {
          removePoint(i);
          continue;
        }
      } else if (tooClose) {
        // The first point stays whatever the last one does.
        if (i > 2) removePoint(i - 1);
        break;
      }
      kept = t;
      ++i;
    }
  }
  return status;
}

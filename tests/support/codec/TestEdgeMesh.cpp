/*
 * Answers queries on an edge mesh from vectors that a test has filled, and looks up such meshes by
 * edge, with an index past the end of its own vector giving E_FAIL and leaving the outputs
 * untouched.
 */
#include "tests/support/codec/TestEdgeMesh.h"

#include "platform/math/MekMathBox.h"
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"

MekStatus TestEdgeMesh::GetCoords(unsigned i, double& x, double& y, double& z) const {
  if (i >= _Coords.size()) return E_FAIL;
  x = _Coords[i][0], y = _Coords[i][1], z = _Coords[i][2];
  return S_OK;
}

MekStatus TestEdgeMesh::GetCoordsBoundingBox(MekMathBox& box) const {
  // The caller's box is emptied first, so what it held is lost even when there are no points and
  // the answer is E_FAIL.
  box = {};
  for (const auto& [x, y, z] : _Coords) box.AddInside(MekMathPoint(x, y, z));
  return _Coords.empty() ? E_FAIL : S_OK;
}

MekStatus TestEdgeMesh::GetTangent(unsigned i, double& x, double& y, double& z) const {
  if (i >= _Tangents.size()) return E_FAIL;
  x = _Tangents[i][0], y = _Tangents[i][1], z = _Tangents[i][2];
  return S_OK;
}

MekStatus TestEdgeMesh::GetNormalizedParam(unsigned i, double& t) const {
  if (i >= _Params.size()) return E_FAIL;
  t = _Params[i];
  return S_OK;
}

MekStatus TestEdgeMesh::GetParamSubdivision(MekRIXUVParamSubdivision1D& subdivision) const {
  if (_Subdivision.empty()) return E_FAIL;
  return subdivision.CopyFrom(static_cast<unsigned>(_Subdivision.size()), _Subdivision.data());
}

const MekRIXUVEdgeMeshRichItf* TestFetcher::FetchEdgeMesh(MekEdge* edge) const {
  // This comes before the lookup, so an edge listed as missing gives null even if it also has a
  // mesh.
  if (_Missing.contains(edge)) return nullptr;
  const auto found = _Meshes.find(edge);
  return found == _Meshes.end() ? nullptr : found->second;
}

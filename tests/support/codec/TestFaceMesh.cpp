/*
 * Serves a face mesh out of vectors and maps that a test fills, and derives from the triangles
 * which ones meet across a side or at a point. Points, triangles and edge data come first, then
 * Finish builds the adjacency, and only after that can the two adjacency queries answer. Flags can
 * hide coordinates, normals, UVs and edge data that are still stored, so a test can withhold them
 * without erasing them. Queries on an edge go through one lookup, which gives null for an edge the
 * mesh does not know.
 */
#include "tests/support/codec/TestFaceMesh.h"

#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"

// The three lists grow together, so the index returned, that of the last point, holds for all of
// them: the first call gives 0.
unsigned TestFaceMesh::AddPoint(const std::array<double, 3>& xyz, const std::array<double, 2>& uv,
                                const std::array<double, 3>& normal) {
  _Coords.push_back(xyz);
  _UVs.push_back(uv);
  _Normals.push_back(normal);
  return static_cast<unsigned>(_Coords.size() - 1);
}

void TestFaceMesh::Finish() {
  // Maps a directed side, from point to point, to the triangle that has it and the corner facing
  // it. If two triangles run along a side in the same direction, the later one replaces the
  // earlier.
  std::map<std::pair<unsigned, unsigned>, std::pair<int, int>> sides;
  // Everything starts as boundary again, so a second call drops what SetOpposite changed.
  // SetOpposite indexes this vector and must therefore come after Finish.
  _Opposite.assign(_Triangles.size(), {std::pair{-1, -1}, std::pair{-1, -1}, std::pair{-1, -1}});
  _TrianglesOfPoint.assign(_Coords.size(), {});
  for (unsigned t = 0; t < _Triangles.size(); ++t)
    for (int k = 0; k < 3; ++k) {
      // The side facing corner k runs from corner k+1 to corner k+2. Triangle 0 = (0, 1, 2) enters
      // (1, 2) for its corner 0, and triangle 1 = (2, 1, 3) enters (2, 1) for its corner 2.
      sides[{_Triangles[t][(k + 1) % 3], _Triangles[t][(k + 2) % 3]}] = {static_cast<int>(t), k};
      // A triangle may name a point that does not exist; the test keeps such an index from writing
      // outside the lists.
      if (_Triangles[t][k] < _TrianglesOfPoint.size()) _TrianglesOfPoint[_Triangles[t][k]].push_back(t);
    }
  // Needs the whole map, since a neighbour may come later in the list. Neighbours oriented alike
  // run along their common side in opposite directions, so the side is looked up reversed: corner
  // 0 of triangle 0 above seeks (2, 1) and gets triangle 1, corner 2.
  for (unsigned t = 0; t < _Triangles.size(); ++t)
    for (int k = 0; k < 3; ++k)
      if (const auto found = sides.find({_Triangles[t][(k + 2) % 3], _Triangles[t][(k + 1) % 3]}); found != sides.end())
        _Opposite[t][k] = found->second;
}

MekStatus TestFaceMesh::GetCoords(unsigned i, double& x, double& y, double& z) const {
  if (!_HasCoords || i >= _Coords.size()) return E_FAIL;
  x = _Coords[i][0], y = _Coords[i][1], z = _Coords[i][2];
  return S_OK;
}

MekStatus TestFaceMesh::GetNormal(unsigned i, double& x, double& y, double& z) const {
  if (!_HasNormals || i >= _Normals.size()) return E_FAIL;
  x = _Normals[i][0], y = _Normals[i][1], z = _Normals[i][2];
  return S_OK;
}

MekStatus TestFaceMesh::GetUV(unsigned i, double& u, double& v) const {
  if (!_HasUVs || i >= _UVs.size()) return E_FAIL;
  u = _UVs[i][0], v = _UVs[i][1];
  return S_OK;
}

MekStatus TestFaceMesh::GetTriangleCorners(unsigned t, unsigned& a, unsigned& b, unsigned& c) const {
  if (t >= _Triangles.size()) return E_FAIL;
  a = _Triangles[t][0], b = _Triangles[t][1], c = _Triangles[t][2];
  return S_OK;
}

const TestFaceMesh::EdgeData* TestFaceMesh::Find(const MekEdge* edge) const {
  const auto found = _Edges.find(edge);
  return found == _Edges.end() ? nullptr : &found->second;
}

unsigned TestFaceMesh::GetNbPointsOnEdge(MekEdge* edge) const {
  const EdgeData* data = Find(edge);
  // Zero stands both for an unknown edge and for a known one without points; GetPointsOnEdge tells
  // them apart by its status.
  return data ? static_cast<unsigned>(data->_Points.size()) : 0;
}

MekStatus TestFaceMesh::GetPointOnEdge(MekEdge* edge, unsigned k, unsigned& index) const {
  const EdgeData* data = Find(edge);
  if (!data || k >= data->_Points.size()) return E_FAIL;
  index = data->_Points[k];
  return S_OK;
}

MekStatus TestFaceMesh::GetPointsOnEdge(MekEdge* edge, MekRawCollMekULONG32& indices) const {
  const EdgeData* data = Find(edge);
  if (!data) return E_FAIL;
  // The indices are added to the collection without emptying it first.
  for (const unsigned point : data->_Points) indices.Append(point);
  return S_OK;
}

MekStatus TestFaceMesh::GetParamOnEdge(MekEdge* edge, unsigned k, double& w) const {
  const EdgeData* data = Find(edge);
  if (!_HasEdgeParams || !data || k >= data->_Params.size()) return E_FAIL;
  w = data->_Params[k];
  return S_OK;
}

MekStatus TestFaceMesh::GetTangentOnEdge(MekEdge* edge, unsigned k, double& x, double& y, double& z) const {
  const EdgeData* data = Find(edge);
  if (!_HasEdgeTangents || !data || k >= data->_Tangents.size()) return E_FAIL;
  x = data->_Tangents[k][0], y = data->_Tangents[k][1], z = data->_Tangents[k][2];
  return S_OK;
}

bool TestFaceMesh::IsCrvParamSubdivisionAvailable() const {
  for (const auto& [edge, data] : _Edges)
    if (!data._Subdivision.empty()) return true;
  return false;
}

bool TestFaceMesh::IsCrvParamSubdivisionAvailableForEdge(MekEdge& edge) const {
  const EdgeData* data = Find(&edge);
  return data && !data->_Subdivision.empty();
}

MekStatus TestFaceMesh::GetCrvParamSubdivision(MekEdge* edge, MekRIXUVParamSubdivision1D& subdivision) const {
  const EdgeData* data = Find(edge);
  if (!data || data->_Subdivision.empty()) return E_FAIL;
  return subdivision.CopyFrom(static_cast<unsigned>(data->_Subdivision.size()), data->_Subdivision.data());
}

MekStatus TestFaceMesh::GetSurfParamSubdivision(MekRIXUVParamSubdivision1D& u, MekRIXUVParamSubdivision1D& v) const {
  if (_USubdivision.empty()) return E_FAIL;
  // u is filled before v is tried, so a failure on v can leave u already changed.
  if (MekFailed(u.CopyFrom(static_cast<unsigned>(_USubdivision.size()), _USubdivision.data()))) return E_FAIL;
  return v.CopyFrom(static_cast<unsigned>(_VSubdivision.size()), _VSubdivision.data());
}

MekStatus TestFaceMesh::GetPositionOnGrid(unsigned i, unsigned& iu, unsigned& iv, unsigned& kind) const {
  if (i >= _Grid.size()) return E_FAIL;
  iu = _Grid[i]._U, iv = _Grid[i]._V, kind = _Grid[i]._Kind;
  return S_OK;
}

MekStatus TestFaceMesh::GetOppositeCorner(unsigned t, unsigned char corner, unsigned& oppositeTriangle,
                                          unsigned char& oppositeCorner) const {
  if (t >= _Opposite.size() || corner > 2) return E_FAIL;
  const auto [triangle, k] = _Opposite[t][corner];
  // A side on the boundary is a valid question with no neighbour: the answer is S_FALSE, not
  // E_FAIL, and the outputs keep their old values.
  if (triangle < 0) return S_FALSE;
  oppositeTriangle = static_cast<unsigned>(triangle);
  oppositeCorner = static_cast<unsigned char>(k);
  return S_OK;
}

MekStatus TestFaceMesh::GetTrianglesOfVertex(unsigned point, MekRawCollMekULONG32& triangles) const {
  if (point >= _TrianglesOfPoint.size()) return E_FAIL;
  for (const unsigned t : _TrianglesOfPoint[point]) triangles.Append(t);
  return S_OK;
}

#pragma once

// Hand-made decoded face meshes over plain arrays, for the exact cases of the readers of such views: a face's
// triangles, points and normals, and the curve of each of its edges, which can hand its arrays over to the caller.

#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"

namespace handmade {

// The values, or a copy of them that the caller frees when they are handed over; null when there are none.
template <class Value>
const Value* HandOut(const std::vector<Value>& values, bool handOver) {
  if (values.empty()) return nullptr;
  if (!handOver) return values.data();
  void* block = MekRIXUVAllocate(values.size() * sizeof(Value));
  std::memcpy(block, values.data(), values.size() * sizeof(Value));
  return static_cast<const Value*>(block);
}

// One edge's curve in a face mesh: its face vertices with their normalised parameters, the curve parameters that
// the curve answers one by one, and the bytes of a compact subdivision.
struct ViewLine {
  ViewLine(std::vector<unsigned> indices = {}, std::vector<double> params = {}, std::vector<double> ws = {},
           std::vector<unsigned char> bytes = {})
      : _Indices(std::move(indices)), _Params(std::move(params)), _Ws(std::move(ws)), _Bytes(std::move(bytes)) {}
  std::vector<unsigned> _Indices;
  std::vector<double> _Params;
  std::vector<double> _Ws;
  std::vector<unsigned char> _Bytes;
};

class CurveView final : public MekRIXUVFaceMeshCurveBuffersItf {
 public:
  CurveView(ViewLine line, bool handOver) : _Line(std::move(line)), _HandOver(handOver) {}
  unsigned GetNbVertices() const override {
    return static_cast<unsigned>(_Line._Indices.empty() ? _Line._Ws.size() : _Line._Indices.size());
  }
  MekStatus GetParam(unsigned i, double& w) const override {
    if (i >= _Line._Ws.size()) return E_FAIL;
    w = _Line._Ws[i];
    return S_OK;
  }
  MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const override {
    bytes = _Line._Bytes.empty() ? nullptr : _Line._Bytes.data();
    byteCount = static_cast<unsigned>(_Line._Bytes.size());
    return bytes ? S_OK : S_FALSE;
  }
  MekStatus GetBuffers(bool, unsigned& indexCount, const unsigned*& indices, bool, unsigned& coordCount,
                       const double*& coords, bool, unsigned& paramCount, const double*& params,
                       bool& callerOwns) const override {
    indexCount = static_cast<unsigned>(_Line._Indices.size());
    paramCount = static_cast<unsigned>(_Line._Params.size());
    coordCount = 0;
    coords = nullptr;
    indices = HandOut(_Line._Indices, _HandOver);
    params = HandOut(_Line._Params, _HandOver);
    callerOwns = _HandOver;
    return S_OK;
  }

 private:
  ViewLine _Line;
  bool _HandOver;
};

// A face mesh of boundary and inner points (the boundary ones without positions), triangles and per-point or single
// normals, with a curve for the edges it knows, or one curve for every edge. The queries it cannot answer (its
// edge and full-vertex iterators) give the answer it is made with, S_FALSE or E_FAIL, and no iterator.
class FaceView final : public MekRIXUVFaceMeshBuffersItf {
 public:
  explicit FaceView(MekStatus unanswered) : _Unanswered(unanswered) {}

  unsigned _Boundary = 0;
  unsigned _Inner = 0;
  std::vector<double> _Coords, _Normals;
  std::vector<unsigned> _Corners;
  std::map<MekUVEdgeHandle, ViewLine> _Lines;
  std::optional<ViewLine> _EveryEdge;
  bool _HandOver = false;

  MekStatus BeginAccess() override { return S_OK; }
  MekStatus EndAccess() override { return S_OK; }
  MekFace* GetFace() const override { return nullptr; }
  MekStatus GetFaceEdgesIterator(MekRIXUVFaceEdgesIter*& iterator) override {
    iterator = nullptr;
    return _Unanswered;
  }
  MekStatus GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter*& iterator) override {
    iterator = nullptr;
    return _Unanswered;
  }
  unsigned GetNbPoints() const override { return _Boundary + _Inner; }
  unsigned GetNbTriangles() const override { return static_cast<unsigned>(_Corners.size() / 3); }
  bool AreCoordsAvailable() const override { return true; }
  bool AreNormalsAvailable() const override { return !_Normals.empty(); }
  bool AreUVsAvailable() const override { return false; }
  MekRIXUVFaceMeshCurveBuffersIter* GetCurveBuffersIterator() override { return nullptr; }
  MekStatus GetCurveBuffers(MekUVEdgeHandle edge, MekRIXUVFaceMeshCurveBuffersItf*& buffers) override {
    const auto line = _Lines.find(edge);
    buffers = line != _Lines.end() ? new CurveView(line->second, _HandOver)
              : _EveryEdge         ? new CurveView(*_EveryEdge, _HandOver)
                                   : nullptr;
    return buffers ? S_OK : E_FAIL;
  }
  MekStatus GetTriangles(unsigned& triangleCount, unsigned& boundaryCount, unsigned& innerCount, bool,
                         const unsigned*& corners, bool& inMeshOrder, bool& callerOwns) const override {
    triangleCount = GetNbTriangles();
    boundaryCount = _Boundary;
    innerCount = _Inner;
    corners = HandOut(_Corners, _HandOver);
    inMeshOrder = false;
    callerOwns = _HandOver;
    return S_OK;
  }
  MekStatus GetBuffers(bool, bool, unsigned& bc, const double*& b, bool, unsigned& bn, const double*& n, bool,
                       unsigned& bu, const double*& u, bool, unsigned& innerCoordCount, const double*& innerCoords,
                       bool, unsigned& innerNormalCount, const double*& innerNormals, bool, unsigned& iu,
                       const double*& innerUVs, bool& callerOwns) const override {
    bc = bn = bu = iu = 0;
    b = n = u = innerUVs = nullptr;
    innerCoordCount = static_cast<unsigned>(_Coords.size() / 3);
    innerNormalCount = static_cast<unsigned>(_Normals.size() / 3);
    innerCoords = HandOut(_Coords, _HandOver);
    innerNormals = HandOut(_Normals, _HandOver);
    callerOwns = _HandOver;
    return S_OK;
  }
  MekStatus GetSurfParamSubdivision(unsigned&, const unsigned char*&, unsigned&, const unsigned char*&, unsigned&,
                                    const unsigned*&, const unsigned*&, const unsigned*&,
                                    unsigned char&) const override {
    return E_FAIL;
  }
  MekStatus GetPolyBuffers(const MekMathPolyBuffers*& buffers) const override {
    buffers = nullptr;
    return E_FAIL;
  }

 private:
  MekStatus _Unanswered;
};

}  // namespace handmade

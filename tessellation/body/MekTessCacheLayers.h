#pragma once

#include <span>
#include <vector>

#include "platform/model/MekTessFaceDataCache.h"
#include "platform/polyhedral/MekPolyLayers.h"

// Constant layers over the arrays of a cell's data cache. Each points into the cache and copies nothing; it also keeps
// the cache alive, so that a layer may outlive the poly object that handed it out. Vertex i occupies entries 3i - 3
// to 3i - 1 of a position, normal or tangent array. A read answers S_OK, or E_FAIL when the layer has no array or the
// array does not reach the vertex.

class MekTessCacheLayer {
 protected:
  explicit MekTessCacheLayer(const MekTessDataCache& cache) : _Cache(&cache) {}

 private:
  MekRef<const MekTessDataCache> _Cache;
};

// Three floats for each vertex.
class MekTessCacheVertexFloatPositionLayer final : public MekIPolyVertexFloatPositionConstLayer, MekTessCacheLayer {
 public:
  MekTessCacheVertexFloatPositionLayer(const MekTessDataCache& cache, std::span<const float> positions)
      : MekTessCacheLayer(cache), _Positions(positions) {}

  MekStatus Get(int vertex, std::array<float, 3>& xyz) const override;

 private:
  std::span<const float> _Positions;
};

// The double positions of a curve's vertices when there are any, else the float ones widened.
class MekTessCacheCurveVertexPositionLayer final : public MekIPolyCurveVertexPositionConstLayer, MekTessCacheLayer {
 public:
  MekTessCacheCurveVertexPositionLayer(const MekTessDataCache& cache, std::span<const double> doubles,
                                       std::span<const float> floats)
      : MekTessCacheLayer(cache), _Doubles(doubles), _Floats(floats) {}

  MekStatus Get(int vertex, std::array<double, 3>& xyz) const override;
  MekStatus Get(int vertex, MekMathPoint& position) const override;

 private:
  std::span<const double> _Doubles;
  std::span<const float> _Floats;
};

// Float tangents, widened.
class MekTessCacheCurveVertexTangentLayer final : public MekIPolyCurveVertexTangentConstLayer, MekTessCacheLayer {
 public:
  MekTessCacheCurveVertexTangentLayer(const MekTessDataCache& cache, std::span<const float> tangents)
      : MekTessCacheLayer(cache), _Tangents(tangents) {}

  MekStatus Get(int vertex, MekMathVector& tangent) const override;

 private:
  std::span<const float> _Tangents;
};

// The W of vertex i is entry i - 1.
class MekTessCacheCurveVertexWLayer final : public MekIPolyCurveVertexWConstLayer, MekTessCacheLayer {
 public:
  MekTessCacheCurveVertexWLayer(const MekTessDataCache& cache, std::span<const double> ws)
      : MekTessCacheLayer(cache), _Ws(ws) {}

  MekStatus Get(int vertex, double& w) const override;

 private:
  std::span<const double> _Ws;
};

// Tangents computed from the edge's curve, held by the layer: 3 doubles for each of n vertices, none for n = 0.
// Vertices whose tangent was not computed hold zeros.
class MekTessComputedCurveVertexTangentLayer final : public MekIPolyCurveVertexTangentLayer {
 public:
  explicit MekTessComputedCurveVertexTangentLayer(int vertexCount) : _Tangents(3 * std::size_t(vertexCount)) {}

  MekStatus Get(int vertex, MekMathVector& tangent) const override;
  MekStatus Set(int vertex, const MekMathVector& tangent) override;
  MekStatus Set(int vertex, double x, double y, double z);

 private:
  std::vector<double> _Tangents;
};

class MekTessCacheSurfaceVertexPositionLayer final : public MekIPolySurfaceVertexPositionConstLayer, MekTessCacheLayer {
 public:
  MekTessCacheSurfaceVertexPositionLayer(const MekTessDataCache& cache, std::span<const float> positions)
      : MekTessCacheLayer(cache), _Positions(positions) {}

  MekStatus Get(int vertex, MekMathPoint& position) const override;

 private:
  std::span<const float> _Positions;
};

// Normals widened, negated when the flag is set.
class MekTessCacheSurfaceVertexNormalLayer final : public MekIPolySurfaceVertexNormalConstLayer, MekTessCacheLayer {
 public:
  MekTessCacheSurfaceVertexNormalLayer(const MekTessDataCache& cache, std::span<const float> normals, bool negate)
      : MekTessCacheLayer(cache), _Normals(normals), _Negate(negate) {}

  MekStatus Get(int vertex, MekMathVector& normal) const override;

 private:
  std::span<const float> _Normals;
  bool _Negate;
};

// Normals as floats, negated when the flag is set.
class MekTessCacheVertexFloatNormalLayer final : public MekIPolyVertexFloatNormalConstLayer, MekTessCacheLayer {
 public:
  MekTessCacheVertexFloatNormalLayer(const MekTessDataCache& cache, std::span<const float> normals, bool negate)
      : MekTessCacheLayer(cache), _Normals(normals), _Negate(negate) {}

  MekStatus Get(int vertex, std::array<float, 3>& xyz) const override;

 private:
  std::span<const float> _Normals;
  bool _Negate;
};

// (u, v) of vertex i are entries 2i - 2 and 2i - 1. Writing is refused with E_FAIL.
class MekTessCacheSurfaceVertexUVLayer final : public MekIPolySurfaceVertexUVLayer, MekTessCacheLayer {
 public:
  MekTessCacheSurfaceVertexUVLayer(const MekTessDataCache& cache, std::span<const double> uvs)
      : MekTessCacheLayer(cache), _Uvs(uvs) {}

  MekStatus Get(int vertex, double& u, double& v) const override;
  MekStatus Set(int /*vertex*/, double /*u*/, double /*v*/) override { return E_FAIL; }

 private:
  std::span<const double> _Uvs;
};

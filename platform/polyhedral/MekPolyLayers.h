#pragma once

#include <array>

#include "platform/math/MekMathPoint.h"
#include "platform/polyhedral/MekIPolyLayer.h"

class MekCell;

// The data layers of polyhedral objects, vertex by vertex. A read answers S_OK, or a failure when the layer has nothing
// for the vertex; a constant layer refuses writes with E_FAIL.

// Positions in single precision, of curve or surface vertices.
class MekIPolyVertexFloatPositionConstLayer : public MekIPolyLayer {
 public:
  virtual MekStatus Get(int vertex, std::array<float, 3>& xyz) const = 0;
};

// Normals in single precision.
class MekIPolyVertexFloatNormalConstLayer : public MekIPolyLayer {
 public:
  virtual MekStatus Get(int vertex, std::array<float, 3>& xyz) const = 0;
};

// Tangents in single precision.
class MekIPolyVertexFloatTangentConstLayer : public MekIPolyLayer {
 public:
  virtual MekStatus Get(int vertex, std::array<float, 3>& xyz) const = 0;
};

// Positions of curve vertices, in double precision.
class MekIPolyCurveVertexPositionConstLayer : public MekIPolyLayer {
 public:
  virtual MekStatus Get(int vertex, std::array<double, 3>& xyz) const = 0;
  virtual MekStatus Get(int vertex, MekMathPoint& position) const = 0;
};

class MekIPolyCurveVertexTangentConstLayer : public MekIPolyLayer {
 public:
  virtual MekStatus Get(int vertex, MekMathVector& tangent) const = 0;
};

class MekIPolyCurveVertexTangentLayer : public MekIPolyCurveVertexTangentConstLayer {
 public:
  virtual MekStatus Set(int vertex, const MekMathVector& tangent) = 0;
};

// The parameter of each curve vertex on the curve that it approximates.
class MekIPolyCurveVertexWConstLayer : public MekIPolyLayer {
 public:
  virtual MekStatus Get(int vertex, double& w) const = 0;
};

class MekIPolyCurveVertexWLayer : public MekIPolyCurveVertexWConstLayer {
 public:
  virtual MekStatus Set(int vertex, double w) = 0;
};

class MekIPolySurfaceVertexPositionConstLayer : public MekIPolyLayer {
 public:
  virtual MekStatus Get(int vertex, MekMathPoint& position) const = 0;
  MekStatus GetCoordinates(int vertex, std::array<double, 3>& xyz) const {
    MekMathPoint position;
    const MekStatus status = Get(vertex, position);
    if (MekSucceeded(status)) position.GetCoord(xyz.data());
    return status;
  }
};

class MekIPolySurfaceVertexPositionLayer : public MekIPolySurfaceVertexPositionConstLayer {
 public:
  virtual MekStatus Set(int vertex, const MekMathPoint& position) = 0;
};

class MekIPolySurfaceVertexNormalConstLayer : public MekIPolyLayer {
 public:
  virtual MekStatus Get(int vertex, MekMathVector& normal) const = 0;
  MekStatus GetCoordinates(int vertex, std::array<double, 3>& xyz) const {
    MekMathVector normal;
    const MekStatus status = Get(vertex, normal);
    if (MekSucceeded(status)) normal.GetCoord(xyz.data());
    return status;
  }
};

class MekIPolySurfaceVertexNormalLayer : public MekIPolySurfaceVertexNormalConstLayer {
 public:
  virtual MekStatus Set(int vertex, const MekMathVector& normal) = 0;
};

// Surface parameters of each vertex.
class MekIPolySurfaceVertexUVLayer : public MekIPolyLayer {
 public:
  virtual MekStatus Get(int vertex, double& u, double& v) const = 0;
  virtual MekStatus Set(int vertex, double u, double v) = 0;
};

class MekIPolySurfaceVertexTextureCoordConstLayer : public MekIPolyLayer {
 public:
  virtual MekStatus Get(int vertex, double& s, double& t) const = 0;
};

// The tangent of an oriented bar (a pair of vertices) across the surface.
class MekIPolyOrientedBarTangentConstLayer : public MekIPolyLayer {
 public:
  virtual MekStatus Get(int from, int to, MekMathVector& tangent) const = 0;
};

// The bar from one vertex to another and the bar back are two entries.
class MekIPolyOrientedBarTangentLayer : public MekIPolyOrientedBarTangentConstLayer {
 public:
  virtual MekStatus Set(int from, int to, const MekMathVector& tangent) = 0;
};

// The modeller cell on which each vertex lies.
class MekIPolyVertexCellLayer : public MekIPolyLayer {
 public:
  virtual MekStatus Get(int vertex, MekCell*& cell) const = 0;
};

// One normal for every vertex of a surface.
class MekPolySurfaceVertexUniqueNormalLayer final : public MekIPolySurfaceVertexNormalConstLayer {
 public:
  static constexpr MekPolyClassID kClassID =
      MekPolyClassID::Make(0x6a1f3c20, 0x51d4, 0x4b7e, {0x9c, 0x02, 0x3e, 0x71, 0xa8, 0x5d, 0x10, 0xc4});

  explicit MekPolySurfaceVertexUniqueNormalLayer(const MekMathVector& normal) : _Normal(normal) {}

  MekPolyClassID GetClassID() const override { return kClassID; }
  MekStatus Get(int /*vertex*/, MekMathVector& normal) const override {
    normal = _Normal;
    return S_OK;
  }
  const MekMathVector& GetNormal() const { return _Normal; }

 private:
  MekMathVector _Normal;
};

// The same in single precision.
class MekPolyVertexUniqueFloatNormalConstLayer final : public MekIPolyVertexFloatNormalConstLayer {
 public:
  static constexpr MekPolyClassID kClassID =
      MekPolyClassID::Make(0x6a1f3c21, 0x51d4, 0x4b7e, {0x9c, 0x02, 0x3e, 0x71, 0xa8, 0x5d, 0x10, 0xc4});

  explicit MekPolyVertexUniqueFloatNormalConstLayer(const std::array<float, 3>& normal) : _Normal(normal) {}

  MekPolyClassID GetClassID() const override { return kClassID; }
  MekStatus Get(int /*vertex*/, std::array<float, 3>& xyz) const override {
    xyz = _Normal;
    return S_OK;
  }

 private:
  std::array<float, 3> _Normal;
};

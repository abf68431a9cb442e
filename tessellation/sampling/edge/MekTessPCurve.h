#pragma once

class MekCrvEvalLocal;
class MekMathPoint;
class MekMathVector2D;
class MekPCurve;
class MekSurParam;
class MekTessCheckResult;
class MekTessPointOnEdgeCache;
class MekTessPointOnSurface;
class MekTessSurface;
class MekTessSurfaceCriterion;

// An edge curve as one face sees it: it makes the edge's points on that face's surface and has the surface's criterion
// judge the segments between them. Parameters are those of the edge curve. P-curves live in an arena.
class MekTessPCurve {
 public:
  // How far the p-curve's parameter can be trusted to follow the edge curve's.
  enum MappingComplexity : short { kPlainMapping = 0, kComplexMapping = 1, kUncheckedMapping = 2 };

  explicit MekTessPCurve(MekTessSurface* surface);

  virtual MekPCurve* GetPCurve() const { return nullptr; }
  virtual void EvalSecondDerivative(double parameter, MekCrvEvalLocal& local) const = 0;
  virtual void GetParamOnSurface(double parameter, MekSurParam& uv) const = 0;
  virtual void EvalUpToSecondDerivative(double parameter, MekSurParam& uv, MekMathVector2D& first,
                                        MekMathVector2D& second) const = 0;

  // Both give null when the surface finds spacePoint too far away for the tolerance. The mapping is then no longer
  // checked, so asking again succeeds.
  MekTessPointOnSurface* CreatePointOnSurface(double parameter, MekMathPoint* spacePoint,
                                              MekTessPointOnSurface* previous, MekTessPointOnSurface* next,
                                              double tolerance);
  MekTessPointOnSurface* CreatePointOnSurface(MekTessPointOnEdgeCache* cached, int index, MekMathPoint* spacePoint,
                                              MekTessPointOnSurface* previous, MekTessPointOnSurface* next,
                                              double tolerance);
  void RemovePoint(MekTessPointOnSurface* point);
  void ForgetPoints() { _CountPoints = 0; }

  void CheckPoints(MekTessPointOnSurface* start, MekTessPointOnSurface* end, MekTessCheckResult& result) const;

  MekTessSurface* GetSurface() const { return _Surface; }
  int GetCountPoints() const { return _CountPoints; }
  MappingComplexity GetMappingComplexity() const { return _MappingComplexity; }
  void SetMappingComplexity(MappingComplexity complexity) { _MappingComplexity = complexity; }

 protected:
  ~MekTessPCurve() = default;

  MekTessSurfaceCriterion* _Criterion = nullptr;

 private:
  template <class Create>
  MekTessPointOnSurface* CreateCheckedPoint(double tolerance, Create create);

  MekTessSurface* _Surface;
  int _CountPoints = 0;
  MappingComplexity _MappingComplexity;
};

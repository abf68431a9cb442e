#pragma once

#include <span>

#include "platform/geometry/curves/MekCrvEvalLocal.h"
#include "platform/geometry/curves/MekCrvParam.h"
#include "platform/system/MekStatus.h"
#include "platform/system/MekTemporaryArray.h"
#include "tessellation/sampling/curve/MekTessPointOnCurve.h"

class MekCurve;
class MekIRIXObject;
class MekSurface;
class MekSurParam;
class MekTessCheckResult;
class MekTessChecker;
class MekTessContainer;
class MekTessCurveCriterion;
class MekTessCurveSampler;
class MekTessStore;

// A parameter at which a curve should get a point, such as a knot. They form a list in ascending order.
class MekTessCrvInitPoint {
 public:
  MekTessCrvInitPoint(double parameter, MekTessCrvInitPoint* previous, MekTessCrvInitPoint* next)
      : _Parameter(parameter), _Next(next) {
    if (previous) previous->_Next = this;
  }

  double GetParameter() const { return _Parameter; }
  MekTessCrvInitPoint* GetNext() const { return _Next; }

 private:
  double _Parameter;
  MekTessCrvInitPoint* _Next;
};

// A curve being turned into a polyline: a chain of points from a start to an end parameter (which may be the lower
// one), refined wherever a criterion rejects a segment. Points, initial points and criterion live in arenas.
class MekTessCurve : public MekPooled {
 public:
  // Without a sampler the curve cannot be discretised, and the parameters are ignored.
  MekTessCurve(const MekCrvParam& start, const MekCrvParam& end, MekTessCurveSampler* sampler);
  virtual ~MekTessCurve() = default;

  // --- The polyline ---

  MekTessPointOnCurve* GetFirstPoint() const { return _FirstPoint; }
  MekTessPointOnCurve* GetLastPoint() const { return _LastPoint; }
  int GetCountPoints() const { return _CountPoints; }

  // Starts the chain with its two ends, at the given positions or else on the curve.
  virtual void GetExtremities(MekTessPointOnCurve*& first, MekTessPointOnCurve*& last, MekTessContainer* container,
                              MekMathPoint* startPoint = nullptr, MekMathPoint* endPoint = nullptr);
  // Links a new point in between two neighbours. Without a zone the curve is evaluated, which also gives the position
  // when there is none.
  virtual MekTessPointOnCurve* InsertPoint(double parameter, MekTessPointOnCurve* previous, MekTessPointOnCurve* next,
                                           MekMathPoint* spacePoint = nullptr, MekTessCurveZone* zone = nullptr) = 0;
  virtual void RemovePoint(MekTessPointOnCurve& point);
  // Cuts the segment between the two ends into equal parameter intervals.
  void InsertEvenPoints(int intervals);
  // Empties the chain and forgets the criterion. With keep, or when an incremental run propagates, the parameters of
  // the chain become the initial points.
  virtual void ReInit(bool keep);
  virtual void SuppPCurve() {}

  // --- Discretisation, driven by the curve sampler ---

  // Choose the criterion, the initial points and the default number of points: the first time, and after a ReInit.
  virtual void InitializeCriterionPartTwo() {}
  virtual void ReInitializeCriterionPartTwo() {}
  // In the regime that shares arenas, a criterion that is set stays until the next ReInit.
  void SetCriterion(MekTessCurveCriterion* criterion);

  // Refines the chain, which has at least its two ends, until the criterion accepts every segment or a limit is met.
  void Discretize();
  virtual void DiscretizeByExternalFunction(MekTessContainer*) {}
  // After a failure the chain is empty.
  virtual MekStatus DiscretizeByChordalDiscretizer(MekTessContainer*) { return E_FAIL; }

  virtual void CheckPoints(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end,
                           MekTessCheckResult& result) const = 0;
  // The parameter at which to split a rejected segment.
  virtual double EstimatePosition(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end) const;
  virtual bool IsMiddleUseless(const MekTessPointOnCurve& before, const MekTessPointOnCurve& middle,
                               const MekTessPointOnCurve& after) const;
  void RemoveUselessPoints();
  // Drop inner points that coincide with a neighbour: in space, and in the parameters of a face.
  void CheckPointsXyz();
  virtual void CheckPointsUv() {}
  virtual void CheckInfiniteAxisLine() {}

  // --- Evaluation and measurement ---

  // Evaluates as much as GetCommand asks for.
  virtual void Eval(const MekCrvParam& parameter, MekCrvEvalLocal& local) const = 0;
  // Both answer false, with a zero tangent, where the first and second derivatives vanish.
  bool EvalPointAndTangent(const MekCrvParam& parameter, MekMathPoint& point, MekMathVector& tangent);
  static bool GetPointAndTangent(const MekCrvEvalLocal& local, MekMathPoint& point, MekMathVector& tangent);
  // Measures how far the curve really strays from a segment, and how much it turns along it.
  void VerifyPoints(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end, double& sag, double& angle);
  void VerifySegment(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end, MekTessChecker& checker);

  // --- Identity and result ---

  // False for the mesh object of a topological edge, which is a MekTessEdge.
  virtual bool IsACurve() const { return true; }
  // A description for traces, valid until the next call on any curve.
  virtual const char* GetId() const = 0;
  virtual unsigned int GetTag() const = 0;
  virtual MekCurve* GetCurve3D() const { return nullptr; }
  virtual void GetResult(MekTessStore&) {}

  MekTessCurveSampler* GetCurveSampler() const { return _CurveSampler; }
  const MekCrvParamReference* GetParamReference() const { return _ParamReference; }
  int GetDefaultNumberOfPoints() const { return _DefaultNumberOfPoints; }
  MekCrvEvalCommand& GetCommand() { return _Command; }
  short GetComplexity() const { return _Complexity; }
  void SetComplexity(short complexity) { _Complexity = complexity; }

 protected:
  // Default numbers of points.
  static constexpr int kEndsOnly = 2;
  static constexpr int kEndsAndMiddle = 3;

  // Takes ascending parameters as initial points, leaving out those too near the previous one or an end of the curve.
  class InitPointWalk {
   public:
    // The margin is kept at both ends; the least gap between points is relativeGap times what remains.
    InitPointWalk(MekTessCurve& curve, double margin, double relativeGap);

    bool HasRoom() const { return _Low < _High; }
    double GetLow() const { return _Low; }
    double GetHigh() const { return _High; }

    // False once the end of the curve is reached.
    bool Offer(double parameter);
    // The knots, with some evenly spaced parameters inside each arc.
    void OfferKnots(std::span<const double> knots, int innerPointsPerArc = 0);

   private:
    MekTessCurve& _Curve;
    double _Low, _High, _Gap, _Last;
    MekTessCrvInitPoint* _Hint = nullptr;
  };

  // Keeps the list sorted. The hint, null at first, makes adding in ascending order linear.
  void AddInitPoint(double parameter, MekTessCrvInitPoint*& hint);
  void InsertInitPoints();
  // Replaces the initial points by a regular subdivision that is about as fine.
  void RegularizeSpecificPoints(double separation);

  // Asks for about as many first points as a path between two places of a surface crosses knot lines.
  void RaiseDefaultPointsForKnots(const MekSurface& surface, const MekSurParam& start, const MekSurParam& end);
  // A lone middle point is only a stand-in for initial points.
  void PreferInitPointsToMiddlePoint();

  // When a coarse, regular mesh is wanted, edge curves mark the points that match grid lines so that they stay.
  virtual void MarkPointsAsOnGrid() {}
  virtual bool IsOnGrid(const MekTessPointOnCurve&) const { return false; }

  // Forgets the points and the criterion.
  virtual void DropPolyline();

  // Hands the polyline to the store as that of a bare curve.
  void DeliverAsCurve(MekCurve* curve, MekTessStore& store) const;
  // The class name and tag, in a buffer that all curves share.
  static const char* Describe(const MekIRIXObject& object);

  MekCrvParam ParamAt(double parameter) const { return MekCrvParam(parameter, _ParamReference); }
  bool RunsUpwards() const { return _StartParameter <= _EndParameter; }
  double LowParameter() const { return RunsUpwards() ? _StartParameter : _EndParameter; }
  double HighParameter() const { return RunsUpwards() ? _EndParameter : _StartParameter; }

  double _StartParameter = 0.0;
  double _EndParameter = 0.0;
  const MekCrvParamReference* _ParamReference = nullptr;
  MekTessCurveSampler* _CurveSampler;
  MekTessPointOnCurve* _FirstPoint = nullptr;
  MekTessPointOnCurve* _LastPoint = nullptr;
  MekTessCurveCriterion* _Criterion = nullptr;
  MekTessCrvInitPoint* _InitPoints = nullptr;
  int _CountPoints = 0;
  int _DefaultNumberOfPoints = kEndsOnly;
  int _MaxNbPoints = 0;
  MekCrvEvalCommand _Command;
  short _Complexity = 0;

 private:
  bool DiscretizeWithFixedStep();
  void Refine(MekTessPointOnCurve& start, MekTessPointOnCurve& end, int budget);
  void MergeInitPointsIntoChain(double low, double high, double gap);
  bool Accepts(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end) const;
};
